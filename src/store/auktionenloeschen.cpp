/*
 * Deletes several auctions in one pass: both commands collect auction numbers from the table, have
 * the store remove those records from the files, then reload the list. A flag shared by both keeps
 * deletions from overlapping.
 */
#include "auktionenloeschen.h"

#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "meldungen.h"
#include "texthelfer.h"
#include "uhr.h"

using namespace Qt::StringLiterals;

AuktionenLöschen::AuktionenLöschen(AuktionsSpeicher &speicher, const AuktionsTabelle &tabelle, Meldungen &meldungen,
                                   const Uhr &uhr)
    : m_speicher(speicher)
    , m_tabelle(tabelle)
    , m_meldungen(meldungen)
    , m_uhr(uhr)
{
}

void AuktionenLöschen::markierte(int listKlick, const QList<int> &markierteZeilen, QWidget *eltern)
{
    if (m_läuft)
        return;
    if (listKlick == 0) {
        m_meldungen.hinweis(eltern, Meldungen::Symbol::Keins, u"Fehler"_s,
                            u"Bitte wählen Sie zu erst eine Auktion aus."_s);
        return;
    }
    // Set before the question, because events can still arrive while it waits for an answer; a
    // second delete command then returns at once.
    m_läuft = true;
    if (m_meldungen.frage(eltern, u"Frage"_s, u"Auktion(en) wirklich Löschen ?"_s, Meldungen::Antwort::Nein)
        && m_tabelle.anzahl() > 0) {
        QString nummern;
        for (const int zeile : markierteZeilen)
            nummern += m_tabelle.zeile(zeile).AuktionsNr + FeldTrenner;
        // This changes only the files; the table keeps the old rows until the reload.
        m_speicher.AuktionenEntfernen(nummern);
        m_speicher.AuktionenLaden();
    }
    m_läuft = false;
}

void AuktionenLöschen::beendete()
{
    if (m_läuft || m_tabelle.anzahl() == 0)
        return;
    m_läuft = true;
    const QDateTime jetzt = m_uhr.jetzt();
    QString nummern;
    for (int zeile = 1; zeile <= m_tabelle.anzahl(); ++zeile) {
        // Strictly before now: an auction ending at this very moment stays.
        if (m_tabelle.zeile(zeile).EndzeitDatum < jetzt)
            nummern += m_tabelle.zeile(zeile).AuktionsNr + FeldTrenner;
    }
    m_speicher.AuktionenEntfernen(nummern);
    m_speicher.AuktionenLaden();
    m_läuft = false;
}
