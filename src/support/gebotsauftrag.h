#pragma once

#include "betrag.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What the monitor asks of the bid dispatch for one auction, and the dispatch of a browser
// control: bid at most this amount, confirmed at this moment.
struct Gebotsauftrag
{
    QString AuktionsNr;
    // None: no bid, the bid is withdrawn.
    std::optional<Betrag> MaxGebot;
    // In UTC; invalid: none (withdrawn).
    QDateTime Gebottime;
    bool BietenSofort = false;

    // The order that withdraws the bid on an auction.
    static Gebotsauftrag Rückzug(const QString &nummer) { return {nummer, std::nullopt, QDateTime(), false}; }

    bool operator==(const Gebotsauftrag &) const = default;
};
