#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// One setting: its key in the store and the value a missing key reads as.
template <typename T>
struct Einstellungswert
{
    const char *schlüssel;
    T standard;
};

// Every key the program keeps, with its default, in one place.
namespace Einstellung {
inline const Einstellungswert<bool> CondDown{"CondDown", true};
inline const Einstellungswert<bool> SofortNachricht{"SofortNachricht", true};
inline const Einstellungswert<int> DirectHilfe{"DirectHilfe", 1};
inline const Einstellungswert<bool> AutoStart{"AutoStart", false};
inline const Einstellungswert<bool> HelpInfoEndet{"HelpInfoEndet", true};
inline const Einstellungswert<int> VerbindugsModus{"VerbindugsModus", 0};
inline const Einstellungswert<int> Verbindung{"Verbindung", 0};
inline const Einstellungswert<QString> Energie{"Energie", QStringLiteral("False")};
inline const Einstellungswert<QString> Ruhemodus{"Ruhemodus", QStringLiteral("False")};
inline const Einstellungswert<bool> Auktion{"Auktion", false};
inline const Einstellungswert<QString> RuheTimer{"RuheTimer", QStringLiteral("0")};
inline const Einstellungswert<int> FAQ{"FAQ", 1};
// Host the online check pings.
inline const Einstellungswert<QString> ReferenzHost{"ReferenzHost", QStringLiteral("www.ebay.de")};
// Access code of the event log's full view.
inline const Einstellungswert<QString> DebugZugang{"DebugZugang", QStringLiteral("7Kv#q2")};
}

// The per-user settings store ("Ombrix Software" / "Ombrix Palvaro 2.2"). Each write reaches
// the disk at once, so a switch of the menus survives a crash.
class Einstellungen
{
public:
    Einstellungen();

    template <typename T>
    T lesen(const Einstellungswert<T> &e) const
    {
        return m_store.value(QLatin1StringView(e.schlüssel), QVariant::fromValue(e.standard)).template value<T>();
    }

    template <typename T>
    void schreiben(const Einstellungswert<T> &e, const T &wert)
    {
        m_store.setValue(QLatin1StringView(e.schlüssel), QVariant::fromValue(wert));
        m_store.sync();
    }

private:
    QSettings m_store;
};
