#pragma once

#include "betrag.h"
#include "zustand.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A field can be megabytes long (the file keeps what the page gave); the list holds and shows
// only its start, so that loading, measuring and drawing a row stay quick.
constexpr qsizetype SichtbareZeichen = 1000;

// The text colour of a row; grey is the system's colour for disabled text.
enum class Zeilenfarbe : quint8 { Schwarz, Orange, Rot, Grau };

// What the item page says beside the price: the number of bids, a multi-item listing, a
// buy-it-now listing, or none of these.
enum class Angebotsart : quint8 { Keine, Gebote, Liste, Sofort };

// One watched auction as a row of the list. Values are kept as what they are; the list model
// and the auction file make the text.
struct AuctionEntry
{
    QString AuktionsNr;
    QString Titel;  // at most SichtbareZeichen characters
    QString Status; // at most SichtbareZeichen characters
    QString Endzeit;        // the end as the auction file or the item page writes it
    QDateTime EndzeitDatum; // the moment Endzeit names, in UTC; invalid when unknown
    // Seconds left as the countdown shows them; negative once ended; none while the list shows
    // the end time.
    std::optional<qint64> Restzeit;
    std::optional<Betrag> Preis; // current price, read from the item page
    Angebotsart Angebot = Angebotsart::Keine;
    qint64 GeboteAnzahl = 0;          // with Angebotsart::Gebote
    std::optional<Betrag> MeinGebot; // none when no bid is set
    // Seconds before the end at which this auction's bid is confirmed ("Bieten … s vor Ende");
    // none: the account's "Zeit".
    std::optional<qint64> Vorlauf;
    Zustand zustand = Zustand::Keiner;
    bool Sofortkauf = false; // a buy-it-now listing, read from the item page
    Betrag HBPreis{0};       // price last seen while the account was the high bidder; 0 = never
    Zeilenfarbe Farbe = Zeilenfarbe::Schwarz;
    // Why an armed row inside its bid window gets no bid ("Sofort-Kauf", "kein Gebot"); the
    // status cell shows it instead of "Auto". "" when it is bid on.
    QString KeinGebot;
    // The bid is above the price but below the lowest bid the site takes now; the status cell
    // shows "Gebot zu niedrig" instead of the bid state while no bid runs.
    bool UnterMindestgebot = false;
    int satz = 0; // index of the auction's record in the auction file, from 0
};
