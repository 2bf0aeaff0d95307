/*
 * Holds the groups in two maps, one from name to wanted count and one from auction number to group
 * name, and builds the member lists from them on each read. As a number is a key, it can belong to
 * one group only, and the maps' key order sorts the result by name.
 */
#pragma once

#include "gruppe.h"

#include <QMap>

// Groups kept in memory, for tests; `defekt` makes every write fail and change nothing.
class Gruppenablage : public Gruppenspeicher
{
public:
    bool defekt = false;

    QList<Gruppe> gruppen() const override
    {
        QList<Gruppe> liste;
        for (auto g = m_anzahl.cbegin(); g != m_anzahl.cend(); ++g) {
            Gruppe gruppe{g.key(), g.value(), {}};
            for (auto m = m_gruppeVon.cbegin(); m != m_gruppeVon.cend(); ++m) {
                if (m.value() == g.key())
                    gruppe.mitglieder << m.key();
            }
            liste << gruppe;
        }
        return liste;
    }
    bool eintragen(const QString &name, int anzahl, const QStringList &nummern) override
    {
        if (defekt)
            return false;
        m_anzahl.insert(name, anzahl);
        // insert replaces an earlier assignment, which moves the auction: if 5 was the sole member
        // of A and is entered for B, aufräumen then drops A.
        for (const QString &nr : nummern)
            m_gruppeVon.insert(nr, name);
        aufräumen();
        return true;
    }
    bool austragen(const QStringList &nummern) override
    {
        if (defekt)
            return false;
        for (const QString &nr : nummern)
            m_gruppeVon.remove(nr);
        aufräumen();
        return true;
    }

private:
    void aufräumen()
    {
        // erase returns the following iterator, so the loop advances in either case.
        for (auto g = m_anzahl.begin(); g != m_anzahl.end();)
            g = m_gruppeVon.values().contains(g.key()) ? std::next(g) : m_anzahl.erase(g);
    }

    QMap<QString, int> m_anzahl;       // name -> K
    QMap<QString, QString> m_gruppeVon; // auction number -> name
};
