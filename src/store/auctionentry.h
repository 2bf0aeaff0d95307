#pragma once

#include "zustand.h"

#include <QDateTime>
#include <QString>

// A field can be megabytes long (the file keeps what the page gave); the list holds and shows
// only its start, so that loading, measuring and drawing a row stay quick.
constexpr qsizetype SichtbareZeichen = 1000;

// One watched auction as a row of the list: the six columns and the data kept beside them.
struct AuctionEntry
{
    // Farbe for the system's grey text colour.
    static constexpr int GrauText = -1;

    QString AuktionsNr;
    QString Titel;      // at most SichtbareZeichen characters
    QString Endzeit;    // as shown: the stored end time, or the countdown while it runs
    QString Gebote;     // read from the item page, never stored
    QString MeinGebot;  // as shown, formatted as an amount
    QString Status;     // at most SichtbareZeichen characters
    Zustand zustand = Zustand::Keiner;
    QDateTime EndzeitDatum;
    bool Sofortkauf = false; // a buy-it-now listing, read from the item page
    double HBPreis = 0;      // price last seen while the account was the high bidder; 0 = never
    int Farbe = 0;           // text colour of the row as RGB value 0x00BBGGRR, or GrauText
    int satz = 0;       // index of the auction's record in the auction file, from 0
};
