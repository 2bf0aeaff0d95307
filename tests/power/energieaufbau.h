#pragma once

#include "anwendungsname.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "energiesparmodus.h"
#include "energiewerte.h"
#include "logind.h"
#include "testeinstellungen.h"
#include "testmeldungen.h"
#include "testuhr.h"
#include "wecktimerattrappe.h"

#include <QDBusConnection>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// The power settings with their own settings store, a clock that stands still, message boxes that
// answer themselves, a wake timer that only records, and logind on the bus given. Every call
// out to the rest of the program is written to `ereignisse`, in order.
struct EnergieAufbau : Energielage
{
    explicit EnergieAufbau(const QDBusConnection &bus, const QMap<QString, QString> &werte = {})
    {
        EinstellungenIsolieren(ordner.filePath(QStringLiteral("einstellungen")));
        {
            QSettings roh(QSettings::NativeFormat, QSettings::UserScope, Anwendungsname::Hersteller,
                          Anwendungsname::Titel);
            for (auto it = werte.begin(); it != werte.end(); ++it)
                roh.setValue(it.key(), it.value());
        }
        einstellungen = std::make_unique<Einstellungen>();
        log = std::make_unique<DebugLog>(uhr, ordner.filePath(QStringLiteral("fehlerM.txt")));
        logind = std::make_unique<Logind>(*log, bus);
        energie = std::make_unique<Energiesparmodus>(uhr, *einstellungen, meldungen, *log, werte_, timer, *logind, *this);
        Energiesparmodus *e = energie.get();
        const auto merken = [this](const QString &was) { ereignisse << was; };
        QObject::connect(e, &Energiesparmodus::sitzungStoppen, [merken] { merken(QStringLiteral("Stoppen")); });
        QObject::connect(e, &Energiesparmodus::verbindungWahlAnfordern,
                         [merken](bool a) { merken(QStringLiteral("VerbindungWahl(%1)").arg(int(a))); });
        QObject::connect(e, &Energiesparmodus::trennAllAnfordern,
                         [merken](bool z) { merken(QStringLiteral("TrennAll(%1)").arg(int(z))); });
        QObject::connect(e, &Energiesparmodus::internetWeg, [merken] { merken(QStringLiteral("InternetWeg")); });
        QObject::connect(e, &Energiesparmodus::pingNeustarten, [merken] { merken(QStringLiteral("PingNeustarten")); });
        QObject::connect(e, &Energiesparmodus::hilfeVerbergen, [merken] { merken(QStringLiteral("HilfeVerbergen")); });
        QObject::connect(e, &Energiesparmodus::schlafCountdownAnfordern,
                         [merken](double s) { merken(QStringLiteral("SleepTimerStart(%1)").arg(s)); });
        QObject::connect(e, &Energiesparmodus::zweimalPiepen, [merken] { merken(QStringLiteral("Piepen")); });
        timer.beimScharfStellen = [merken](int s) { merken(QStringLiteral("Weck-Timer(%1)").arg(s)); };
        QObject::connect(e, &Energiesparmodus::symbol, [this](bool da, const QString &tip) {
            symbole << (da ? tip : QStringLiteral("-"));
        });
    }

    bool RasVerbunden() const override { return rasVerbunden; }
    int VerbindungsArt() const override { return verbindungsArt; }
    bool BietphaseAktiv() const override { return bietphase; }
    QString BietAuktionen() const override { return bietAuktionen; }

    // Reads the raw store past Einstellungen; a key that was never written gives an empty string.
    QString einstellung(const char *schlüssel) const
    {
        const QSettings roh(QSettings::NativeFormat, QSettings::UserScope, Anwendungsname::Hersteller,
                            Anwendungsname::Titel);
        return roh.value(QLatin1StringView(schlüssel)).toString();
    }

    // Declared first and so destroyed last: the folder outlives the log that writes into it.
    QTemporaryDir ordner;
    TestUhr uhr;
    TestMeldungen meldungen;
    Energiewerte werte_;
    WeckTimerAttrappe timer;
    // These four are destroyed from the bottom up, so energie goes before the objects it was given
    // by reference.
    std::unique_ptr<Einstellungen> einstellungen;
    std::unique_ptr<DebugLog> log;
    std::unique_ptr<Logind> logind;
    std::unique_ptr<Energiesparmodus> energie;

    QStringList ereignisse;
    // Every change of the power notification icon: its tip, or "-" when removed.
    QStringList symbole;
    bool rasVerbunden = false;
    int verbindungsArt = 3;
    bool bietphase = false;
    QString bietAuktionen;
};
