/*
 * Stores auction groups as rows for the groups and rows for their members, and rebuilds the list
 * from a join of the two. Both changes run as a callback inside the database's write call, stop
 * with false at the first statement that fails, and finish by deleting groups left without
 * members.
 */
#include "gruppendatenbank.h"

#include "datenbank.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {
// A group whose last member left is gone too.
bool LeereEntfernen(QSqlQuery &q)
{
    return q.exec(u"DELETE FROM gruppen WHERE name NOT IN (SELECT gruppe FROM gruppenmitglieder)"_s);
}
}

QList<Gruppe> Gruppendatenbank::gruppen() const
{
    QList<Gruppe> liste;
    // Read again once the database is open.
    if (!m_datenbank.offen())
        return liste;
    QSqlQuery q(m_datenbank.verbindung());
    q.setForwardOnly(true);
    // The inner join yields one row per member, and sorting by name keeps a group's rows together,
    // which the loop below relies on.
    if (!q.exec(u"SELECT g.name, g.anzahl, m.nummer FROM gruppen g JOIN gruppenmitglieder m ON m.gruppe = g.name "
                "ORDER BY g.name, m.nummer"_s))
        return liste;
    while (q.next()) {
        const QString name = q.value(0).toString();
        // A new name starts a new group: rows A/1, A/2, B/3 give A with two members and B with
        // one.
        if (liste.isEmpty() || liste.last().name != name)
            liste.append({name, q.value(1).toInt(), {}});
        liste.last().mitglieder << q.value(2).toString();
    }
    return liste;
}

bool Gruppendatenbank::eintragen(const QString &name, int anzahl, const QStringList &nummern)
{
    return m_datenbank.schreiben(u"Gruppe %1"_s.arg(name), [&](QSqlQuery &q) {
        // An existing group keeps its row and only takes the new count.
        q.prepare(u"INSERT INTO gruppen (name, anzahl) VALUES (?, ?) "
                  "ON CONFLICT (name) DO UPDATE SET anzahl = excluded.anzahl"_s);
        q.addBindValue(name);
        q.addBindValue(anzahl);
        if (!q.exec())
            return false;
        for (const QString &nr : nummern) {
            q.prepare(u"INSERT OR REPLACE INTO gruppenmitglieder (nummer, gruppe) VALUES (?, ?)"_s);
            q.addBindValue(nr);
            q.addBindValue(name);
            if (!q.exec())
                return false;
        }
        // This has to follow the member inserts, or a newly added group would be deleted as empty.
        return LeereEntfernen(q);
    });
}

bool Gruppendatenbank::austragen(const QStringList &nummern)
{
    return m_datenbank.schreiben(u"Gruppen ohne %1"_s.arg(nummern.join(u", "_s)), [&](QSqlQuery &q) {
        for (const QString &nr : nummern) {
            q.prepare(u"DELETE FROM gruppenmitglieder WHERE nummer = ?"_s);
            q.addBindValue(nr);
            if (!q.exec())
                return false;
        }
        return LeereEntfernen(q);
    });
}
