#pragma once

#include <QStringList>
#include <QtGlobal>

// The processes below this one (the browser engine's helpers and page processes), by /proc.
QStringList Nachkommen();

// The resident memory of this process and, summed, of those below it, in KiB.
struct Prozessspeicher
{
    int prozesse = 0;
    qint64 eigenKiB = 0;
    qint64 kinderKiB = 0;
};
Prozessspeicher ProzessbaumMessen();
