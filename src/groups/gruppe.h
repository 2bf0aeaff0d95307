#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A bid group: of its member auctions the account wants to win at most `anzahl`.
struct Gruppe
{
    QString name;
    int anzahl = 1;
    QStringList mitglieder; // auction numbers, digits

    bool operator==(const Gruppe &) const = default;
};

// Where the groups are kept. An auction is in at most one group; a group without members is none.
class Gruppenspeicher
{
public:
    virtual ~Gruppenspeicher() = default;
    // Every group with its members, by name; nothing when none or when it cannot be read.
    virtual QList<Gruppe> gruppen() const = 0;
    // In one step: group `name` (made when new) wants `anzahl`, and the numbers leave any other
    // group for it. False when it could not be written: nothing changed.
    virtual bool eintragen(const QString &name, int anzahl, const QStringList &nummern) = 0;
    // The numbers leave their groups. False when it could not be written: nothing changed.
    virtual bool austragen(const QStringList &nummern) = 0;
};
