#pragma once

#include <QString>

// Amounts are whole cents, so that increments and comparisons are exact.
using Cent = qint64;

// eBay's bid increment at a current price (the table of the US site, through which every bid
// of the program goes).
Cent Gebotsschritt(Cent preis);

// The proxy bidding of one auction: every bidder gives a maximum, the site bids for him just
// as much as needed to lead.
class Gebotsstand
{
public:
    enum class Ergebnis { Hoechstbieter, Ueberboten, ZuNiedrig };

    explicit Gebotsstand(Cent startpreis);

    Ergebnis bieten(const QString &bieter, Cent maximum);

    // The lowest bid that is accepted now.
    Cent mindestgebot() const;

    Cent preis() const { return m_preis; }
    QString hoechstbieter() const { return m_hoechstbieter; }
    Cent hoechstgebot() const { return m_hoechstgebot; }
    int anzahlGebote() const { return m_anzahl; }

private:
    Cent m_startpreis;
    Cent m_preis;
    QString m_hoechstbieter;
    Cent m_hoechstgebot = 0;
    int m_anzahl = 0;
};
