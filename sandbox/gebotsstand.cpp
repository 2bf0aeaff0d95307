/*
 * Keeps the leader's maximum apart from the current price. bieten first handles the leader raising
 * himself, then rejects anything below mindestgebot, and lastly compares the newcomer's maximum
 * with the leader's. A rejected bid changes nothing.
 */
#include "gebotsstand.h"

#include <algorithm>
#include <array>
#include <utility>

Cent Gebotsschritt(Cent preis)
{
    // (price from, increment), in cents.
    static constexpr std::array<std::pair<Cent, Cent>, 10> tabelle{{
        {500000, 10000}, {250000, 5000}, {100000, 2500}, {50000, 1000}, {25000, 500},
        {10000, 250}, {2500, 100}, {500, 50}, {100, 25}, {0, 5},
    }};
    // The rows descend, so the first threshold reached is the right one: 2499 gives 50, 2500 gives
    // 100.
    for (const auto &[ab, schritt] : tabelle) {
        if (preis >= ab)
            return schritt;
    }
    return 5;
}

Gebotsstand::Gebotsstand(Cent startpreis)
    : m_startpreis(startpreis)
    , m_preis(startpreis)
{
}

Cent Gebotsstand::mindestgebot() const
{
    return m_anzahl == 0 ? m_startpreis : m_preis + Gebotsschritt(m_preis);
}

Gebotsstand::Ergebnis Gebotsstand::bieten(const QString &bieter, Cent maximum)
{
    if (m_anzahl > 0 && bieter == m_hoechstbieter) {
        // The leader may only raise his own maximum; the price stays.
        if (maximum <= m_hoechstgebot)
            return Ergebnis::ZuNiedrig;
        m_hoechstgebot = maximum;
        ++m_anzahl;
        return Ergebnis::Hoechstbieter;
    }
    if (maximum < mindestgebot())
        return Ergebnis::ZuNiedrig;
    ++m_anzahl;
    // A first bid leaves the price at m_startpreis.
    if (m_anzahl == 1) {
        m_hoechstbieter = bieter;
        m_hoechstgebot = maximum;
        return Ergebnis::Hoechstbieter;
    }
    if (maximum > m_hoechstgebot) {
        // Against a leader's 1000, a bid of 2000 sets the price to 1050, but 1020 sets it to its
        // own maximum, 1020.
        m_preis = std::min(maximum, m_hoechstgebot + Gebotsschritt(m_hoechstgebot));
        m_hoechstbieter = bieter;
        m_hoechstgebot = maximum;
        return Ergebnis::Hoechstbieter;
    }
    // The leader's maximum holds; on a tie the earlier bid wins.
    m_preis = std::min(m_hoechstgebot, maximum + Gebotsschritt(maximum));
    return Ergebnis::Ueberboten;
}
