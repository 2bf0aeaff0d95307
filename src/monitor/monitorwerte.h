#pragma once

#include <QString>

// Values the monitor keeps for the other windows.
struct Monitorwerte
{
    // Time of day at which the last item page arrived.
    QString LetzteDatenZeit;
};
