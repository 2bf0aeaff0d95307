#pragma once

#include "betrag.h"

// The main window's switches that the monitor and the help read, and the monitor's totals that
// the main window shows. The main window sets the switches when a menu item toggles; nothing
// reads them from its widgets.
struct Anzeigeschalter
{
    // The countdown column of the list.
    bool CountdownAn = true;
    bool SofortNachrichtAn = true;
    // The quick help: 1 on, 0 off, as the settings keep it.
    int SchnellHilfeAn = 1;
    // The hint that an auction ends soon.
    bool InfoEndetBaldAn = true;
    // Clock synchronisation: 0 to be scheduled, 1 nothing due, above 1 when it starts.
    double senTim = 0;
    // What the user would have to pay.
    Betrag GesamtPreis{0};
};
