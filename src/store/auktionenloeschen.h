#pragma once

#include <QList>

class AuktionsSpeicher;
class AuktionsTabelle;
class Meldungen;
class Uhr;
class QWidget;

// The main window's commands that delete several auctions at once.
class AuktionenLöschen
{
public:
    AuktionenLöschen(AuktionsSpeicher &speicher, const AuktionsTabelle &tabelle, Meldungen &meldungen, const Uhr &uhr);

    // Deletes the selected rows (from 1) after asking; listKlick is the row last clicked.
    void markierte(int listKlick, const QList<int> &markierteZeilen, QWidget *eltern);

    // Deletes every auction whose end time lies before now, without asking.
    void beendete();

private:
    AuktionsSpeicher &m_speicher;
    const AuktionsTabelle &m_tabelle;
    Meldungen &m_meldungen;
    const Uhr &m_uhr;
    bool m_läuft = false;
};
