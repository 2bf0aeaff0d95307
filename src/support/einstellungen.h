#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// One setting: its key in the store and the value a missing key reads as.
template <typename T>
struct Einstellung
{
    const char *schlüssel;
    T standard;
};

// Every key the program keeps, with its default, in one place.
// Qt's moc cannot parse a namespace whose name holds an umlaut and stops with a parse error in
// every moc'd file that includes this header; it needs nothing from here, so it skips the table.
#ifndef Q_MOC_RUN
namespace Schlüssel {
inline const Einstellung<bool> CondDown{"CondDown", true};
inline const Einstellung<bool> SofortNachricht{"SofortNachricht", true};
inline const Einstellung<int> DirectHilfe{"DirectHilfe", 1};
inline const Einstellung<bool> AutoStart{"AutoStart", false};
inline const Einstellung<bool> HelpInfoEndet{"HelpInfoEndet", true};
inline const Einstellung<int> VerbindugsModus{"VerbindugsModus", 0};
inline const Einstellung<int> Verbindung{"Verbindung", 0};
inline const Einstellung<QString> Energie{"Energie", QStringLiteral("False")};
inline const Einstellung<QString> Ruhemodus{"Ruhemodus", QStringLiteral("False")};
inline const Einstellung<bool> Auktion{"Auktion", false};
inline const Einstellung<QString> RuheTimer{"RuheTimer", QStringLiteral("0")};
inline const Einstellung<int> FAQ{"FAQ", 1};
// Host the online check pings.
inline const Einstellung<QString> ReferenzHost{"ReferenzHost", QStringLiteral("www.ebay.de")};
// Access code of the event log's full view.
inline const Einstellung<QString> DebugZugang{"DebugZugang", QStringLiteral("7Kv#q2")};
}
#endif

// The per-user settings store ("Ombrix Software" / "Ombrix Palvaro 2.2"). Each write reaches
// the disk at once, so a switch of the menus survives a crash.
class Einstellungen
{
public:
    Einstellungen();

    template <typename T>
    T lesen(const Einstellung<T> &e) const
    {
        return m_store.value(QLatin1StringView(e.schlüssel), QVariant::fromValue(e.standard)).template value<T>();
    }

    template <typename T>
    void schreiben(const Einstellung<T> &e, const T &wert)
    {
        m_store.setValue(QLatin1StringView(e.schlüssel), QVariant::fromValue(wert));
        m_store.sync();
    }

private:
    QSettings m_store;
};
