// 50 time queries of the time window against the simulated site's RFC 868 service on loopback:
// the time from connect to the fourth byte, and the error of the internet time the window then
// runs against the site's millisecond clock. RFC 868 cuts the fraction of the second off and the
// window takes the middle of the second, so the error splits into the part no single answer can
// know (500 ms less the fraction the site's clock stood at) and the rest. Target: the rest under
// 5 ms, the whole error within half a second.

#include "debuglog.h"
#include "einstellungen.h"
#include "internettime.h"
#include "sandbox.h"
#include "systemuhrattrappe.h"
#include "uhr.h"
#include "verbindungszustand.h"
#include "zeitdienst.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
struct Reihe
{
    QList<double> werte;
    void dazu(double w) { werte.append(w); }
    double median() const
    {
        QList<double> s = werte;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s.at(s.size() / 2);
    }
    double schlimmste() const
    {
        double w = 0;
        for (double x : werte)
            w = std::abs(x) > std::abs(w) ? x : w;
        return w;
    }
    void drucken(const char *name) const
    {
        std::printf("%-36s median %8.3f ms   worst %8.3f ms\n", name, median(), schlimmste());
    }
};
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ordner;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner.path());

    const Uhr uhr;
    Sandbox site(uhr);
    if (!site.starten()) {
        std::fprintf(stderr, "Sandbox startet nicht\n");
        return 1;
    }
    Einstellungen einstellungen;
    einstellungen.schreiben(Einstellung::Zeitserver1, QStringLiteral("127.0.0.1:%1").arg(site.zeitPort()));
    einstellungen.schreiben(Einstellung::SommerTabelle, QStringLiteral("http://%1/sommer.mic").arg(site.adresse()));
    DebugLog log(uhr, ordner.filePath(QStringLiteral("fehlerM.txt")));
    log.setAusgabe(false);
    Verbindungszustand verbindung;
    SystemuhrAttrappe systemuhr;
    InternetTime zeit(uhr, einstellungen, log, verbindung, systemuhr);
    zeit.Install();

    Reihe bisViertesByte, umlauf, gesamt, betrag, unbekannt, rest;
    const int anzahl = 50;
    for (int i = 0; i <= anzahl; ++i) {
        QEventLoop schleife;
        QElapsedTimer dauer;
        qint64 nsBisViertesByte = -1;
        const QMetaObject::Connection c = QObject::connect(&zeit, &InternetTime::geaendert, &schleife, [&] {
            if (zeit.InternetZeitGültig && nsBisViertesByte < 0) {
                nsBisViertesByte = dauer.nsecsElapsed();
                schleife.quit();
            }
        });
        QTimer::singleShot(5000, &schleife, &QEventLoop::quit);
        // The first query also fetches the summer-time table; it is not counted.
        dauer.start();
        zeit.ZeitAbfrage(false, false);
        schleife.exec();
        QObject::disconnect(c);
        if (nsBisViertesByte < 0) {
            std::fprintf(stderr, "Abfrage %d ohne Zeit: %s\n", i, qPrintable(zeit.InternetZeit));
            return 1;
        }
        // The window's internet time against the site's clock, read at the same moment.
        const QDateTime internet = zeit.internetZeitUtc();
        const QDateTime site_ = uhr.jetzt();
        const QDateTime geantwortet = site.zeitdienst().letzteAntwort();
        if (i == 0)
            continue;
        const double fehler = double(site_.msecsTo(internet));
        const double mitteStattBruchteil = double(InternetTime::SekundenMitteMs - geantwortet.time().msec());
        bisViertesByte.dazu(double(nsBisViertesByte) / 1e6);
        umlauf.dazu(double(zeit.UmlaufMs));
        gesamt.dazu(fehler);
        betrag.dazu(std::abs(fehler));
        unbekannt.dazu(mitteStattBruchteil);
        rest.dazu(fehler - mitteStattBruchteil);
        // Queries at varied moments of the second.
        QEventLoop warten;
        QTimer::singleShot(37 + (i * 53) % 200, &warten, &QEventLoop::quit);
        warten.exec();
    }
    std::printf("%d RFC 868 queries against 127.0.0.1:%d\n", anzahl, site.zeitPort());
    bisViertesByte.drucken("connect to fourth byte");
    umlauf.drucken("round trip the window measured");
    gesamt.drucken("error of the internet time");
    betrag.drucken("  its amount");
    unbekannt.drucken("  of it the middle for the fraction");
    rest.drucken("  of it the rest (target < 5 ms)");
    const bool ziel = std::abs(rest.schlimmste()) < 5.0 && std::abs(gesamt.schlimmste()) <= 505.0;
    std::printf("rest under 5 ms, error within half a second: %s\n", ziel ? "yes" : "NO");
    return ziel ? 0 : 2;
}
