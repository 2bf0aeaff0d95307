#pragma once

#include "betrag.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The site's bid increments: from which price on a bid must top the price by how much. The
// table is a setting, written "ab=Schritt" with German amounts and ";" between the steps,
// "0,00=0,05;1,00=0,25;…", lowest price first.
class Gebotsschritte
{
public:
    // The table eBay's site uses, and so the simulated one.
    static const Gebotsschritte &standard();

    // None when the text is no table: a step that is no pair of amounts, a first step that does
    // not start at 0,00, prices that do not rise, an increment that is not above 0,00.
    static std::optional<Gebotsschritte> lesen(const QString &text);
    QString text() const;

    // The increment at this price.
    Betrag schritt(Betrag preis) const;
    // The lowest bid the site takes at this price after so many bids: before the first bid
    // the price itself (the start price), after it the price plus its increment.
    Betrag mindestgebot(Betrag preis, qint64 gebote) const;

private:
    explicit Gebotsschritte(QList<std::pair<Betrag, Betrag>> stufen)
        : m_stufen(std::move(stufen))
    {
    }

    QList<std::pair<Betrag, Betrag>> m_stufen; // (price from, increment), the price rising
};
