#pragma once

#include "uhr.h"

#include <QDateTime>
#include <QString>

// The site's time: the PC's clock plus the offset the time queries measured, whether the system
// clock could be set or not. Bids, countdowns and bid windows are timed on it. The time window's
// logic writes it whenever a query measures the offset; the monitor reads it on every pass.
struct Seitenzeit
{
    // The site's clock minus the PC's, in milliseconds.
    qint64 versatzMs = 0;
    // Where the offset comes from, as the time window shows it; empty while nothing is measured.
    QString quelle;

    QDateTime jetzt(const Uhr &uhr) const { return uhr.jetzt().addMSecs(versatzMs); }
    // A moment of the site's clock as the PC's clock reads it then.
    QDateTime aufPcUhr(const QDateTime &seitenzeit) const { return seitenzeit.addMSecs(-versatzMs); }
};
