#pragma once

#include <QString>

// The bid state of a row; a row is armed from Auto on.
enum class Zustand : qint16 {
    Keiner = 0,
    Manuell = 1,
    Auto = 2,
    Setzen = 3,
    Warten = 4,
    Bieten = 5,
    Fehler = 7, // the bid did not reach the site in time; stays armed so that it may still go out
    Überboten = 8,
    Höchstbieter = 9,
};

// The text the "Status" column shows for a state ("" for Keiner).
QString ZustandText(Zustand zustand);

// The state a stored status starts a row with: "Manuel…" 1, "Auto…" 2, anything else 0.
Zustand ZustandAusStatus(const QString &status);

inline bool IstScharf(Zustand zustand)
{
    return static_cast<qint16>(zustand) >= static_cast<qint16>(Zustand::Auto);
}
