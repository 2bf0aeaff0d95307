/*
 * Decides per auction whether its bid may be confirmed, from the stands of the other members of
 * its group. The decision itself records the new stand, so asking is not free of effects: an
 * allowed member counts as open in the next member's check until its outcome is reported.
 */
#include "gruppenregel.h"

using namespace Qt::StringLiterals;

void Gruppenregel::setGruppen(const QList<Gruppe> &gruppen)
{
    // Only the group tables are rebuilt; stands and reasons stay, so a member won earlier still
    // counts.
    m_gruppeVon.clear();
    m_anzahl.clear();
    m_mitglieder.clear();
    for (const Gruppe &g : gruppen) {
        m_anzahl.insert(g.name, g.anzahl);
        m_mitglieder.insert(g.name, g.mitglieder);
        for (const QString &nr : g.mitglieder)
            m_gruppeVon.insert(nr, g.name);
    }
}

std::optional<QString> Gruppenregel::zurückhalten(const QString &nummer)
{
    const auto gruppe = m_gruppeVon.constFind(nummer);
    if (gruppe == m_gruppeVon.cend())
        return std::nullopt;
    int gewonnen = 0;
    QStringList offen;
    for (const QString &nr : m_mitglieder.value(*gruppe)) {
        const Stand s = stand(nr);
        // The member asked about can count as won but not as open, so its own earlier permission
        // does not block it.
        if (s == Stand::Gewonnen)
            ++gewonnen;
        else if (s == Stand::Offen && nr != nummer)
            offen << nr;
    }
    const int k = m_anzahl.value(*gruppe);
    if (gewonnen >= k) {
        m_stand.insert(nummer, Stand::Erfüllt);
        m_grund.insert(nummer, u"Gruppe erfüllt: %1 von %2 gewonnen"_s.arg(gewonnen).arg(k));
        return u"Gruppe erfüllt"_s;
    }
    // With K = 2, one won and one open, 1 + 1 reaches 2 and this member waits; had the open one
    // lost, 1 + 0 would let it through. The list cannot be empty here, since the wins alone are
    // below K.
    if (gewonnen + offen.size() >= k) {
        m_stand.insert(nummer, Stand::Übersprungen);
        const QString text = u"Gruppe: Ausgang von %1 offen"_s.arg(offen.join(u", "_s));
        m_grund.insert(nummer, text);
        return text;
    }
    m_stand.insert(nummer, Stand::Offen);
    m_grund.insert(nummer, u"geboten: %1 gewonnen, %2 offen, %3 gewünscht"_s.arg(gewonnen).arg(offen.size()).arg(k));
    return std::nullopt;
}

void Gruppenregel::ausgang(const QString &nummer, bool gewonnen)
{
    // A win counts whoever placed the bid; a loss ends only a member that was bid on, and the
    // item page may turn an outcome round.
    if (!m_gruppeVon.contains(nummer))
        return;
    if (gewonnen)
        m_stand.insert(nummer, Stand::Gewonnen);
    else if (stand(nummer) == Stand::Offen || stand(nummer) == Stand::Gewonnen)
        m_stand.insert(nummer, Stand::Verloren);
}

QStringList Gruppenregel::offen() const
{
    QStringList liste;
    for (auto s = m_stand.cbegin(); s != m_stand.cend(); ++s) {
        // Stands outlive a change of groups, so numbers that left their group are passed over.
        if (*s == Stand::Offen && m_gruppeVon.contains(s.key()))
            liste << s.key();
    }
    // The hash has no fixed order; sorting makes the result repeatable.
    liste.sort();
    return liste;
}
