#pragma once

#include "betrag.h"
#include "zustand.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

struct Anzeigeschalter;
class AuktionsTabelle;
class Belegung;
class DebugLog;
struct Kontowerte;
class Löscher;
class Uhr;
struct AuctionEntry;

// What an item page says, cut out of its text front to back.
struct Seitenangaben
{
    QString Endezeit;     // "13.12.06 19:45:30"
    QString Preis;        // "12,50"
    QString GeboteText;   // the link text before the bid marker, "5 "
    QString Höchstbieter; // user id of the first member link before the seller section
    // Positions (from 1; 0 = absent) after the title and the item number.
    qsizetype PosSofort = 0;
    qsizetype PosListe = 0;
    qsizetype PosBeschreibung = 0;
};

// The head of an item page as cut between its markers: the end time text, the title and the
// item number, unchanged. Cuts the page so that it begins behind the item number's marker.
struct Seitenkopf
{
    QString EndeText;
    QString Titel;
    QString Nummer;
};
Seitenkopf SeitenkopfLesen(QString &seite);

// Reads a page text; nothing when it carries no end time that can be cut.
std::optional<Seitenangaben> SeiteLesen(QString seite);

// Reads the item pages the fetchers stored and writes what they say into the rows of the
// auction list and their per-row data.
class Seitenauswertung : public QObject
{
    Q_OBJECT
public:
    // konto: the eBay user name of the bidding account; schalter: whether the list shows the
    // countdown instead of the end time.
    Seitenauswertung(const Uhr &uhr, AuktionsTabelle &tabelle, const Belegung &belegung, const Kontowerte &konto,
                     const Anzeigeschalter &schalter, Löscher &löscher, DebugLog &log);

    // Parses the page file for row `zeile` (from 1). False when nothing was done because the
    // store is busy or the file is missing: the caller keeps the file for the next turn.
    bool SeiteAuswerten(const QString &datei, int zeile);

    // Writes what a page says into row `zeile`; stops at the first value that cannot be read.
    void Anwenden(const Seitenangaben &angaben, int zeile);

Q_SIGNALS:
    // After the end the item page decided the outcome ("H. B.": won, "Ü. B.": another member won),
    // once per auction and outcome: on the first page after the end of an auction whose page was
    // read while it ran, and whenever it turns the outcome round (another member won an auction
    // the row showed "H. B." for, or the account leads where the bid had failed).
    void ausgangNachEnde(const QString &nummer, const QString &titel, Zustand ausgang);
    // A page read after the auction's end has been written into its row; bieter is the high
    // bidder as the page names it.
    void nachEndeGelesen(const QString &nummer, const QString &bieter);

private:
    // The end time the page gives; false when it is no date.
    bool endeÜbernehmen(const Seitenangaben &a, AuctionEntry &neu) const;
    // Who leads, with the price when it is the account.
    void statusÜbernehmen(const Seitenangaben &a, AuctionEntry &neu, const std::optional<Betrag> &preis) const;

    const Uhr &m_uhr;
    AuktionsTabelle &m_tabelle;
    const Belegung &m_belegung;
    const Kontowerte &m_konto;
    const Anzeigeschalter &m_schalter;
    Löscher &m_löscher;
    DebugLog &m_log;
    // Auctions whose page was read while they ran, and the outcome told after their end.
    QSet<QString> m_laufendGelesen;
    QHash<QString, Zustand> m_ausgangGemeldet;
};

// The status line's text for an outcome told after the end.
QString AusgangNachEndeText(const QString &nummer, Zustand ausgang);
