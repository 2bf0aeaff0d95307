// Time queries of the time window against the simulated site's RFC 868 service on loopback, each
// with its refinement: the error of the internet time against the site's millisecond clock after
// the first answer (up to half a second: RFC 868 cuts the fraction off) and after the refinement,
// with the number of answers, the width left, the least distance between two answers and how long
// a refinement takes. Each query starts at another fraction of the site's second; the table shows
// the fraction the site's clock stood at for the first answer. Target: every refined error within
// 50 ms. Argument: the number of queries (default 8; each takes some 25 s, as the same server is
// asked at most every 4 s).

#include "debuglog.h"
#include "einstellungen.h"
#include "internettime.h"
#include "sandbox.h"
#include "seitenzeit.h"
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
    void drucken(const char *name, const char *einheit = "ms") const
    {
        std::printf("%-40s median %9.1f %s   worst %9.1f %s\n", name, median(), einheit, schlimmste(), einheit);
    }
};

// The machine's time at the start, carried on by the steady clock. Whatever keeps the machine's
// own clock may slew or step it while the bench runs; the site's seconds would then move against
// the steady clock the window counts with, and the bench would measure that instead of the window.
class StetigeUhr : public Uhr
{
public:
    QDateTime jetzt() const override { return m_start.addMSecs(monotonMs() - m_startMs); }

private:
    QDateTime m_start = Uhr::jetzt();
    qint64 m_startMs = Uhr::monotonMs();
};

void warten(int ms)
{
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 8;
    QTemporaryDir ordner;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner.path());

    const StetigeUhr uhr;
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
    Seitenzeit seitenzeit;
    InternetTime zeit(uhr, einstellungen, log, verbindung, systemuhr, seitenzeit);
    zeit.Install();

    // The site reads its clock as it takes a connection: the steady moments of the answers.
    QList<qint64> antwortMs;
    QObject::connect(&site.zeitdienst(), &QTcpServer::newConnection, &site,
                     [&] { antwortMs.append(uhr.monotonMs()); });

    Reihe umlauf, ersteFehler, fehler, betrag, breite, antworten, abstand, dauer;
    std::printf("%d RFC 868 queries with refinement against 127.0.0.1:%d\n", anzahl, site.zeitPort());
    std::printf("%5s %10s %10s %10s %8s %8s %8s\n", "query", "fraction", "first ms", "refined ms", "width", "answers",
                "took s");
    // The site's clock runs ahead of the machine's.
    const qint64 versatzMs = 7000;
    site.zeitdienst().setVersatzMs(versatzMs);
    const auto wahr = [&] { return uhr.jetzt().addMSecs(versatzMs); };
    for (int i = 0; i < anzahl; ++i) {
        // Fractions spread by the golden ratio: none of them at a place where the halvings meet.
        const int bruchteilZiel = (101 + i * 618) % 1000;
        warten((bruchteilZiel - wahr().time().msec() + 1000) % 1000);
        antwortMs.clear();

        QEventLoop schleife;
        double erster = NAN;
        int bruchteil = 0;
        const QMetaObject::Connection c = QObject::connect(&zeit, &InternetTime::geaendert, &schleife, [&] {
            if (!zeit.InternetZeitGültig)
                return;
            if (std::isnan(erster)) {
                erster = double(wahr().msecsTo(zeit.internetZeitUtc()));
                bruchteil = site.zeitdienst().letzteAntwort().time().msec();
                umlauf.dazu(double(zeit.UmlaufMs));
            }
            if (!zeit.VerfeinerungAktiv)
                schleife.quit();
        });
        QTimer::singleShot(60000, &schleife, &QEventLoop::quit);
        QElapsedTimer lauf;
        lauf.start();
        zeit.ZeitAbfrage(false, false);
        schleife.exec();
        QObject::disconnect(c);
        if (std::isnan(erster) || zeit.VerfeinerungAktiv) {
            std::fprintf(stderr, "Abfrage %d ohne Ende: %s\n", i, qPrintable(zeit.InternetZeit));
            return 1;
        }
        // The window's internet time against the site's clock, read at the same moment.
        const double verfeinert = double(wahr().msecsTo(zeit.internetZeitUtc()));
        const double sekunden = double(lauf.elapsed()) / 1000.0;
        std::printf("%5d %10d %10.0f %10.0f %8lld %8d %8.1f\n", i + 1, bruchteil, erster, verfeinert, zeit.versatz().breiteMs(), zeit.versatz().antworten(), sekunden);
        ersteFehler.dazu(erster);
        fehler.dazu(verfeinert);
        betrag.dazu(std::abs(verfeinert));
        breite.dazu(double(zeit.versatz().breiteMs()));
        antworten.dazu(zeit.versatz().antworten());
        for (qsizetype k = 1; k < antwortMs.size(); ++k)
            abstand.dazu(double(antwortMs.at(k) - antwortMs.at(k - 1)) / 1000.0);
        dauer.dazu(sekunden);
        // The next query keeps the distance the program keeps from the same server.
        warten(int(InternetTime::AbstandMs));
    }
    umlauf.drucken("round trip the window measured");
    ersteFehler.drucken("error after the first answer");
    fehler.drucken("error after the refinement");
    betrag.drucken("  its amount (target <= 50 ms)");
    breite.drucken("width left");
    antworten.drucken("answers", "  ");
    double kürzester = 1e9;
    for (double a : abstand.werte)
        kürzester = std::min(kürzester, a);
    std::printf("%-40s least  %9.3f s\n", "between two answers", kürzester);
    dauer.drucken("one refinement", "s ");
    const bool ziel = std::abs(fehler.schlimmste()) <= 50.0 && kürzester >= 4.0;
    std::printf("every refined error within 50 ms, answers at least 4 s apart: %s\n", ziel ? "yes" : "NO");
    return ziel ? 0 : 2;
}
