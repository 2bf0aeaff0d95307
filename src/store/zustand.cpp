/*
 * Maps a bid state to its column text and a stored status back to a state. The way back knows only
 * Manuell and Auto, so a row saved as "Bieten" or "H. B." starts as Keiner and is not armed.
 */
#include "zustand.h"

using namespace Qt::StringLiterals;

QString ZustandText(Zustand zustand)
{
    switch (zustand) {
    case Zustand::Keiner: return {};
    case Zustand::Manuell: return u"Manuell"_s;
    case Zustand::Auto: return u"Auto"_s;
    case Zustand::Setzen: return u"Setzen"_s;
    case Zustand::Warten: return u"Warten"_s;
    case Zustand::Bieten: return u"Bieten"_s;
    case Zustand::Fehler: return u"Fehler"_s;
    case Zustand::Überboten: return u"Ü. B."_s;
    case Zustand::Höchstbieter: return u"H. B."_s;
    }
    return {};
}

Zustand ZustandAusStatus(const QString &status)
{
    if (status.startsWith(u"Manuel"_s))
        return Zustand::Manuell;
    if (status.startsWith(u"Auto"_s))
        return Zustand::Auto;
    return Zustand::Keiner;
}
