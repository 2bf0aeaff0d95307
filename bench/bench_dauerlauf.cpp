// Soak run: the program's fetch rotation with 8 fetchers against the simulated site (200
// auctions, a process of its own) for SEITEN pages, while the event log takes ZEILEN lines per
// page through the program's DebugLog, its file and its 900 ms trimming timer included. Prints
// the resident memory and the length and buffer of the log's text every 1,000 pages; a program
// that runs for weeks needs these to stay flat.
//
//   build/bench/bench_dauerlauf [SEITEN [ZEILEN]]    default 10000 pages, 100 lines per page

#include "abrufaufbau.h"
#include "testeinstellungen.h"
#include "uhr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int ziel = argc > 1 ? std::max(1000, atoi(argv[1])) : 10000;
    const int zeilenJeSeite = argc > 2 ? std::max(0, atoi(argv[2])) : 100;
    QTemporaryDir dir;
    EinstellungenIsolieren(dir.filePath(QStringLiteral("config")));
    Echtzeituhr uhr;

    Messseite site(uhr, dir.path());
    const QString adresse = site.starten();
    if (adresse.isEmpty())
        return 1;
    Abrufseite programm(uhr, dir.filePath(QStringLiteral("daten")), site.auktionsdatei(), adresse, 8);

    std::printf("%8s %10s %8s %12s %12s %9s\n", "Seiten", "Logzeilen", "Minuten", "RSS KiB", "Log Zeichen",
                "Puffer");
    QElapsedTimer laufzeit;
    laufzeit.start();
    int seiten = 0;
    int fehler = 0;
    long zeilen = 0;
    long rss1000 = 0;
    const auto stand = [&] {
        const long rss = statusKiB("VmRSS");
        if (seiten == 1000)
            rss1000 = rss;
        const QString text = programm.log.text(); // shares the log's buffer
        std::printf("%8d %10ld %8.1f %12ld %12lld %9lld\n", seiten, zeilen, laufzeit.elapsed() / 60000.0, rss,
                    static_cast<long long>(text.size()), static_cast<long long>(text.capacity()));
        std::fflush(stdout);
    };
    stand();
    programm.jedeSeite(&app, [&](bool mitInhalt) {
        if (!mitInhalt) {
            ++fehler;
            return;
        }
        ++seiten;
        for (int i = 0; i < zeilenJeSeite; ++i) {
            ++zeilen;
            programm.log.DebugKv(QStringLiteral("Dauerlauf Zeile %1: Seite %2 gelesen, Größe %3 Bytes")
                                     .arg(zeilen)
                                     .arg(seiten)
                                     .arg(4000 + zeilen % 997));
        }
        if (seiten % 1000 == 0)
            stand();
        if (seiten == ziel)
            app.quit();
    });
    app.exec();
    const qint64 datei = QFile(programm.ordner.datei(QStringLiteral("fehlerM.txt"))).size();
    std::printf("RSS von 1000 bis %d Seiten: %+ld KiB; höchster RSS des Laufs: %ld KiB\n", seiten,
                statusKiB("VmRSS") - rss1000, statusKiB("VmHWM"));
    std::printf("Fehlschläge: %d; fehlerM.txt: %lld Bytes\n", fehler, static_cast<long long>(datei));
    return 0;
}
