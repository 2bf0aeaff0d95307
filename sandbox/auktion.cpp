/*
 * Runs one simulated auction: the rivals are sorted by time once, then bid when fortschreiben
 * reaches their moment. Bids go through m_stand, which works out leader and price. A purchase sets
 * m_kaeufer, after which preis and hoechstbieter answer from the purchase instead.
 */
#include "auktion.h"

#include <algorithm>

Auktion::Auktion(AuktionsDaten daten)
    : m_daten(std::move(daten))
    , m_stand(m_daten.startpreis)
{
    std::stable_sort(m_daten.rivalen.begin(), m_daten.rivalen.end(),
                     [](const Rivale &a, const Rivale &b) { return a.zeit < b.zeit; });
}

void Auktion::fortschreiben(const QDateTime &jetzt)
{
    // Rivals bid at their moments; those due are placed before anything that happens now.
    while (!m_daten.rivalen.isEmpty() && m_daten.rivalen.first().zeit <= jetzt
           && m_daten.rivalen.first().zeit < m_daten.ende && m_kaeufer.isEmpty()) {
        const Rivale r = m_daten.rivalen.takeFirst();
        m_stand.bieten(r.name, r.maximum);
    }
}

bool Auktion::beendet(const QDateTime &jetzt) const
{
    return jetzt >= m_daten.ende;
}

bool Auktion::sofortKaufMoeglich(const QDateTime &jetzt) const
{
    return m_daten.sofortKaufPreis > 0 && m_stand.anzahlGebote() == 0 && !beendet(jetzt);
}

Gebotsstand::Ergebnis Auktion::bieten(const QString &bieter, Cent maximum, const QDateTime &jetzt)
{
    // Rivals due by jetzt go first, so on equal maximums an earlier rival keeps the lead.
    fortschreiben(jetzt);
    return m_stand.bieten(bieter, maximum);
}

void Auktion::sofortKaufen(const QString &kaeufer, const QDateTime &jetzt)
{
    m_kaeufer = kaeufer;
    // With the end at jetzt, beendet is true from this moment on.
    m_daten.ende = jetzt;
}

Cent Auktion::preis() const
{
    return m_kaeufer.isEmpty() ? m_stand.preis() : m_daten.sofortKaufPreis;
}

QString Auktion::hoechstbieter() const
{
    return m_kaeufer.isEmpty() ? m_stand.hoechstbieter() : m_kaeufer;
}
