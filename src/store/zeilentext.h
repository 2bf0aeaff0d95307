#pragma once

#include "auctionentry.h"

#include <QString>

// The texts of a row as the list shows them and the auction file keeps them, made from the
// row's values.

// The countdown text of s seconds left: "00:04:05", "1 Tag  01:01:01", "2 Tage 00:00:10".
QString CountdownText(qint64 s);

// An end time as a change in the dialog writes it, with a four-digit year: "13.12.2026 19:45:30"
// for "13.12.26 19:45:30". The clock time is the one the text gives; "" when it is no date.
QString EndzeitVierstellig(const QString &endzeit);

// The "Endzeit" column: the countdown while it runs, "Auktion beendet" after it, else the end
// time as it was read.
QString EndzeitSpalte(const AuctionEntry &e);

// The "Gebote" column: the price and what the page says beside it, "12,50  G. 003"; "" before
// the first page.
QString GeboteSpalte(const AuctionEntry &e);

// The status cell of a group member: its status and its group, "Auto · Kamera".
QString GruppenStatus(const QString &status, const QString &gruppe);
