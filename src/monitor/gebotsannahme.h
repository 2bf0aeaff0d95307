#pragma once

#include <QDateTime>
#include <QString>

// Where the monitor hands the automatic bids of the armed rows.
class Gebotsannahme
{
public:
    virtual ~Gebotsannahme() = default;

    // Arms or changes the bid of row ListIndex; GebotEuro "0" withdraws it. Called on every
    // monitor pass while the row is in its bid window, with the same values each time.
    virtual void GebotSet(const QString &GebotEuro, const QString &NummerSet, const QDateTime &Timerset, int ListIndex,
                          bool Sofortkauf) = 0;
    // The list was rebuilt: every armed bid must find its row again.
    virtual void GebotRE() = 0;
};
