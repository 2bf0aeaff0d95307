#pragma once

#include <QString>

// Values the monitor keeps for the other windows.
struct Monitorwerte
{
    // Time of day at which the last item page arrived.
    QString LetzteDatenZeit;
    // The last monitor pass handed at least one row to the bid dispatch.
    bool BietphaseAktiv = false;
    // The auction numbers the last pass handed to the bid dispatch, joined by ", ".
    QString BietAuktionen;
    // The last pass's messages for the instant message, joined by "<S>".
    QString Meldungsliste;
    // The running auction that ends next and its countdown, "Nächstes Ende: 3001 Radio in
    // 00:04:05"; "" while none runs.
    QString NächstesEnde;
};
