#pragma once

// What the power window shares with the monitor: the wake delay the monitor computes on every
// pass, and the sleep switches the power window sets.
struct Energiewerte
{
    // Seconds until the PC must be awake for the nearest armed auction; 0 = none armed.
    int WakeupKv = 0;
    // Send the PC back to sleep when nothing is due.
    bool SchläferAktiv = false;
    // The next sleep is the last one: nothing armed remains to wake for.
    bool WiederSchlafenAus = false;
    // Deadline (seconds since midnight) around a sleep: while it is not 0 nothing is fetched
    // and nobody signs in; when it passes, the wake handling runs.
    double WakeStop = 0;
};
