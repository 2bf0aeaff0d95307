// The fetch rotation with 8 fetchers against the simulated site serving 200 auctions, each
// answer held back 100 ms. Prints the pages per second against the ceiling of one fetch start
// per 70 ms, the CPU time per page, and the resident memory after 1,000 and 10,000 pages.
//
//   build/bench/bench_abruf [SEITEN [ABRUFER [schliessen]]]    default 10000 pages, 8 fetchers
//
// With "schliessen" the site closes each connection after its answer, as a server may do
// although the fetcher asks it to keep the connection; the fetch then ends 0.2 s after the
// close instead of 0.3 s after the last byte.
//
// The site and the delay run in processes of their own, so that the CPU time measured here is
// the program's side alone: fetchers, rotation and parser.

#include "abrufaufbau.h"
#include "sandbox.h"
#include "seiten.h"
#include "seitenauswertung.h"
#include "testeinstellungen.h"
#include "uhr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace {
// Passes each request on to the site 100 ms after it came in; when schliessen, asks the site
// to close the connection after answering.
class Verzoegerer
{
public:
    Verzoegerer(quint16 ziel, int ms, bool schliessen)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, ziel, ms, schliessen] {
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                auto *oben = new QTcpSocket(client);
                oben->connectToHost(QHostAddress::LocalHost, ziel);
                QObject::connect(client, &QTcpSocket::readyRead, client, [client, oben, ms, schliessen] {
                    QByteArray anfrage = client->readAll();
                    if (schliessen)
                        anfrage.replace("\r\nConnection: Keep-Alive\r\n", "\r\nConnection: close\r\n");
                    QTimer::singleShot(ms, Qt::PreciseTimer, oben, [oben, anfrage] { oben->write(anfrage); });
                });
                QObject::connect(oben, &QTcpSocket::readyRead, client, [client, oben] { client->write(oben->readAll()); });
                QObject::connect(oben, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

constexpr int Verzögerung = 100; // ms each answer is held back

double cpuSekunden()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

double threadCpuSekunden()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--verzoegerer") {
        Verzoegerer verzoegerer(quint16(atoi(argv[2])), Verzögerung, QByteArray(argv[3]) == "schliessen");
        std::printf("%d\n", verzoegerer.port());
        std::fflush(stdout);
        return app.exec();
    }
    const int ziel = argc > 1 ? std::max(1000, atoi(argv[1])) : 10000;
    const int abrufer = argc > 2 ? std::max(1, atoi(argv[2])) : 8;
    const bool schliessen = argc > 3 && QByteArray(argv[3]) == "schliessen";
    QTemporaryDir dir;
    EinstellungenIsolieren(dir.filePath(QStringLiteral("config")));
    Echtzeituhr uhr; // the clock the program runs on

    Messseite site(uhr, dir.path());
    const QString siteAdresse = site.starten();
    if (siteAdresse.isEmpty())
        return 1;
    QProcess verzoegerer;
    const QByteArray proxyPort = kindStarten(verzoegerer, QCoreApplication::applicationFilePath(),
                                             {QStringLiteral("--verzoegerer"), siteAdresse.section(u':', 1),
                                              schliessen ? QStringLiteral("schliessen") : QStringLiteral("halten")});
    if (proxyPort.toInt() <= 0)
        return 1;

    Abrufseite programm(uhr, dir.filePath(QStringLiteral("daten")), site.auktionsdatei(),
                        QStringLiteral("127.0.0.1:") + QString::fromLatin1(proxyPort), abrufer);

    int seiten = 0;
    int fehler = 0;
    long rss1000 = 0;
    QElapsedTimer laufzeit;
    double cpuAnfang = 0;
    programm.jedeSeite(&app, [&](bool mitInhalt) {
        if (!mitInhalt) {
            ++fehler;
            return;
        }
        if (++seiten == 1) {
            laufzeit.start();
            cpuAnfang = cpuSekunden();
        }
        if (seiten == 1000)
            rss1000 = statusKiB("VmRSS");
        if (seiten % 1000 == 0)
            std::printf("%d Seiten, %.1f s\n", seiten, laufzeit.elapsed() / 1000.0);
        if (seiten == ziel)
            app.quit();
    });
    app.exec();
    const double sekunden = laufzeit.elapsed() / 1000.0;
    const double cpu = cpuSekunden() - cpuAnfang;
    const long rssEnde = statusKiB("VmRSS");
    const double rate = (seiten - 1) / sekunden;

    // The parser alone, on a page of the site as the fetcher stores it.
    const QString muster = programm.ordner.datei(QStringLiteral("muster.txt"));
    AuktionsDaten daten;
    daten.nummer = QStringLiteral("300001");
    daten.titel = QStringLiteral("Auktion 1");
    daten.ende = uhr.jetzt().addSecs(7200);
    const QByteArray seite = Seiten::artikel(Auktion(daten), uhr.jetzt(), QStringLiteral("http://127.0.0.1:1")).toLatin1();
    Seitenauswertung auswertung(uhr, programm.tabelle, programm.speicher, programm.konto, programm.schalter,
                                programm.löscher, programm.log);
    const int runden = 2000;
    double parserCpu = 0;
    for (int i = 0; i < runden; ++i) {
        QFile f(muster);
        f.open(QIODevice::WriteOnly);
        f.write(seite);
        f.close();
        const double vorher = threadCpuSekunden();
        auswertung.SeiteAuswerten(muster, 1 + i % 200);
        parserCpu += threadCpuSekunden() - vorher;
    }

    verzoegerer.kill();
    verzoegerer.waitForFinished();
    std::printf("Abrufer: %d, Seiten: %d in %.1f s, Fehlschläge: %d; der Server %s\n", abrufer, seiten, sekunden,
                fehler, schliessen ? "schließt jede Verbindung nach der Antwort" : "hält die Verbindungen offen");
    std::printf("Seiten je Sekunde: %.2f von höchstens %.2f (%.0f %%)\n", rate, 1000.0 / 70, rate * 70 / 10);
    // The bound the fetcher's deadlines leave: a fetch connects on the second 90 ms tick (after
    // 0.1 s), has its answer after the delay and ends on the first tick 0.3 s after the last
    // byte (0.2 s after the server closes); its slot is offered to the parser only every
    // (fetchers x 70 ms), so a fetch that misses a turn waits for the next.
    const int abrufMs = 90 * ((180 + Verzögerung + (schliessen ? 200 : 300)) / 90 + 1);
    const int runde = abrufer * 70;
    const int umläufe = (abrufMs + runde - 1) / runde;
    const double schranke = 1000.0 / (70 * umläufe);
    std::printf("Schranke aus den Fristen: %.2f Seiten je Sekunde (Abruf %d ms, Runde %d ms); erreicht %.0f %%\n",
                schranke, abrufMs, runde, rate / schranke * 100);
    std::printf("CPU je Seite (Abruf, Rotation und Auswertung): %.3f ms\n", cpu * 1000 / seiten);
    std::printf("CPU je Seite (Auswertung allein, %d Seiten zu %lld Bytes): %.3f ms\n", runden,
                static_cast<long long>(seite.size()), parserCpu * 1000 / runden);
    std::printf("Speicher (RSS) nach 1000 Seiten: %ld KiB, nach %d Seiten: %ld KiB\n", rss1000, seiten, rssEnde);
    return 0;
}
