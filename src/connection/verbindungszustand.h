#pragma once

// How the PC reaches the internet and whether it does now; read by the main window, the
// page fetching, the session and the time queries.
struct Verbindungszustand
{
    enum Art : int { KeineGewählt = 0, AnalogIsdn = 1, Dsl = 2, Lan = 3 };

    bool InternetDa = false;
    bool RasVerbunden = false;
    int VerbindungsArt = KeineGewählt;
    int VerbindungHinweis = 0;
};
