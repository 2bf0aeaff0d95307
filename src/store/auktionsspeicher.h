#pragma once

#include "auctionentry.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class AuktionsTabelle;
class Datenordner;
class DebugLog;
class Meldungen;
class Uhr;
class QWidget;

// The stored auction list: the auction file DataBas.dat (ordered by end time), the cookie
// file DataBas.txc (one line per record) and the cookies in memory. Every rewrite replaces
// a file in one atomic step.
class AuktionsSpeicher : public QObject
{
    Q_OBJECT
public:
    AuktionsSpeicher(AuktionsTabelle &tabelle, const Datenordner &ordner, const Uhr &uhr, DebugLog &log,
                     Meldungen &meldungen, QObject *parent = nullptr);

    // Rebuilds the list from the files. A damaged record stops the load there; the rows
    // before it stay and the user is told the line.
    void AuktionenLaden();

    // Adds the record line, or replaces the record with the same number, keeping the file
    // ordered by end time. Returns whether the record kept the place of the one it replaced;
    // nothing when nothing was saved. Does not touch the list.
    std::optional<bool> AuktionSpeichern(const QString &zeile);

    // Removes the records whose numbers the list names, each number followed by "<S>".
    void AuktionenEntfernen(const QString &nummernListe);

    // Asks the user and removes the auction of row `zeile` (0 = none selected).
    void AuktionEntfernenFrage(int zeile, QWidget *eltern);

    // Writes the cookie file from memory.
    void CookiesSpeichern();

    // Whether both lines are non-empty and line a ends strictly after line b.
    static bool EndetSpäter(const QString &a, const QString &b);

    // The cookie last received for the auction of row `zeile` (from 1).
    QString cookie(int zeile) const;
    void setCookie(int zeile, const QString &cookie);

    bool Belegt = false;
    bool LadenAktiv = false;
    bool ListeNeu = false;
    bool BeendeteAusblenden = false;

Q_SIGNALS:
    // After every reload: the selected row is forgotten.
    void geladen();
    // A message for the status label.
    void status(const QString &text);

private:
    struct Satzzeile
    {
        QString text;
        int zeilenNr; // line number in the file, from 1
    };

    QString datPfad() const;
    QString cookiePfad() const;
    QList<Satzzeile> satzzeilenLesen(bool *gefunden) const;
    QStringList cookieZeilenLesen() const;
    QString gespeichertesCookie(int satz) const;
    bool dateienSchreiben(const QStringList &auktionen, const QStringList &cookies, const QString &schritt);
    struct LadeStand; // what one load pass reads once: the time zone, the current time
    std::optional<QString> ZeileAnfügen(const QString &zeile, int satz, const LadeStand &stand,
                                        QList<AuctionEntry> &zeilen) const;
    void fehler(const QString &text);

    AuktionsTabelle &m_tabelle;
    const Datenordner &m_ordner;
    const Uhr &m_uhr;
    DebugLog &m_log;
    Meldungen &m_meldungen;
    QStringList m_cookies; // record order; "" when none
};
