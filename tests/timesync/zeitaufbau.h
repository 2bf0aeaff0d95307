#pragma once

#include "debuglog.h"
#include "einstellungen.h"
#include "internettime.h"
#include "systemuhrattrappe.h"
#include "testuhr.h"
#include "verbindungszustand.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

// A time window's logic with its own settings, a clock that stands still and a system clock
// that records what it is asked (or the one given). Every time server and the table point at loopback.
struct ZeitAufbau
{
    explicit ZeitAufbau(const QStringList &server = {}, const QString &tabelle = {},
                        const QDateTime &start = QDateTime(QDate(2030, 1, 15), QTime(12, 0), QTimeZone::utc()),
                        Systemuhr *andereSystemuhr = nullptr)
        : uhr(start)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ordner.filePath(QStringLiteral("einstellungen"))));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           ordner.filePath(QStringLiteral("einstellungen")));
        {
            Einstellungen e;
            const Einstellungswert<QString> *alle[] = {&Einstellung::Zeitserver1, &Einstellung::Zeitserver2,
                                                       &Einstellung::Zeitserver3, &Einstellung::Zeitserver4,
                                                       &Einstellung::Zeitserver5, &Einstellung::Zeitserver6,
                                                       &Einstellung::Zeitserver7};
            for (int i = 0; i < 7; ++i)
                e.schreiben(*alle[i], server.value(i, QStringLiteral("127.0.0.1:1")));
            e.schreiben(Einstellung::SommerTabelle,
                        tabelle.isEmpty() ? QStringLiteral("http://127.0.0.1:1/sommer.mic") : tabelle);
        }
        einstellungen = std::make_unique<Einstellungen>();
        log = std::make_unique<DebugLog>(uhr, ordner.filePath(QStringLiteral("fehlerM.txt")));
        zeit = std::make_unique<InternetTime>(uhr, *einstellungen, *log, verbindung,
                                              andereSystemuhr ? *andereSystemuhr : systemuhr);
        zeit->TimI.stop(); // tests tick by hand
        zeit->Install();
    }

    // The clock moves on; time passes.
    void vor(double sekunden)
    {
        uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000)));
        zeit->TimITakt();
    }

    // An RFC 868 answer for the moment t.
    static QByteArray bytesFür(const QDateTime &t)
    {
        const auto s = quint32(t.toSecsSinceEpoch() + 2208988800LL);
        const char b[4] = {char(s >> 24), char(s >> 16), char(s >> 8), char(s)};
        return QByteArray(b, 4);
    }

    // A server that connects and sends these pieces (and closes when schließen).
    void antwort(const QList<QByteArray> &stücke, bool schließen = false)
    {
        zeit->TimeGVerbunden();
        for (const QByteArray &s : stücke)
            zeit->TimeGDaten(s);
        if (schließen)
            zeit->TimeGGeschlossen();
    }

    // Starts a query with the table already accepted; the socket goes to a closed port.
    void abfrageOhneTabelle(bool automatik = false, bool schließen = false,
                            const QByteArray &tabelle = "30.03.2030*26.10.2030*")
    {
        zeit->SommerGeladen = true;
        zeit->SommerTabelle = tabelle;
        zeit->ZeitAbfrage(automatik, schließen);
    }

    QTemporaryDir ordner;
    TestUhr uhr;
    std::unique_ptr<Einstellungen> einstellungen;
    std::unique_ptr<DebugLog> log;
    Verbindungszustand verbindung;
    SystemuhrAttrappe systemuhr;
    std::unique_ptr<InternetTime> zeit;
};
