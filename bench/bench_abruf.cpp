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

#include "abrufrotation.h"
#include "abschaltenfrage.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "datenordner.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "meldungen.h"
#include "monitorwerte.h"
#include "sandbox.h"
#include "seiten.h"
#include "seitenauswertung.h"
#include "uhr.h"
#include "verbindungszustand.h"
#include "wincoms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace {
class StilleMeldungen : public Meldungen
{
public:
    void hinweis(QWidget *, Symbol, const QString &, const QString &) override {}
    bool frage(QWidget *, const QString &, const QString &, Antwort) override { return false; }
};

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

long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}
}

// Starts a child process and reads the first line it prints.
QByteArray kindStarten(QProcess &kind, const QString &programm, const QStringList &argumente)
{
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(programm, argumente);
    if (!kind.waitForStarted(5000) || !kind.waitForReadyRead(10000))
        return {};
    return kind.readLine().trimmed();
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
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    Echtzeituhr uhr; // the clock the program runs on

    // 200 auctions for the site, ending in two hours.
    QJsonArray liste;
    QByteArray dat = "<SPR>\r\n";
    for (int i = 1; i <= 200; ++i) {
        const QString nummer = QString::number(300000 + i);
        const QDateTime ende = uhr.jetzt().addSecs(7200 + i);
        liste.append(QJsonObject{{QStringLiteral("nummer"), nummer},
                                 {QStringLiteral("titel"), QStringLiteral("Auktion %1").arg(i)},
                                 {QStringLiteral("ende"), ende.toOffsetFromUtc(ende.offsetFromUtc()).toString(Qt::ISODateWithMs)},
                                 {QStringLiteral("startpreis"), i}});
        dat += nummer.toLatin1() + "<S>Auktion " + QByteArray::number(i) + "<S>"
            + ende.toString(QStringLiteral("dd.MM.yy HH:mm:ss")).toLatin1() + "<S>50<S>Auto\r\n";
    }
    QFile json(dir.filePath(QStringLiteral("auktionen.json")));
    json.open(QIODevice::WriteOnly);
    json.write(QJsonDocument(liste).toJson());
    json.close();
    QProcess site;
    const QByteArray siteZeile = kindStarten(site, QStringLiteral(PALVARO_SANDBOX),
                                             {QStringLiteral("--auktionen"), json.fileName()});
    if (!siteZeile.startsWith("http 127.0.0.1:")) {
        std::fprintf(stderr, "Sandbox meldet sich nicht: %s\n", siteZeile.constData());
        return 1;
    }
    QProcess verzoegerer;
    const QByteArray proxyPort = kindStarten(verzoegerer, QCoreApplication::applicationFilePath(),
                                             {QStringLiteral("--verzoegerer"), QString::fromLatin1(siteZeile.mid(15)),
                                              schliessen ? QStringLiteral("schliessen") : QStringLiteral("halten")});
    if (proxyPort.toInt() <= 0)
        return 1;

    Datenordner ordner(dir.filePath(QStringLiteral("daten")));
    ordner.anlegen();
    QFile datei(ordner.datei(QStringLiteral("DataBas.dat")));
    datei.open(QIODevice::WriteOnly);
    datei.write(dat);
    datei.close();

    DebugLog log(uhr, ordner.datei(QStringLiteral("fehlerM.txt")));
    StilleMeldungen meldungen;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher(tabelle, ordner, uhr, log, meldungen);
    speicher.AuktionenLaden();
    Einstellungen einstellungen;
    einstellungen.schreiben(Einstellung::ArtikelHost, QString(QStringLiteral("127.0.0.1:") + QString::fromLatin1(proxyPort)));
    Verbindungszustand verbindung;
    verbindung.InternetDa = true;
    // Parsed pages are deleted by the program's 400 ms countdown, as they are in the program;
    // without it the temp folder fills and every free-name search grows with it.
    AbschaltenFrage abschaltenFrage(uhr, log);
    abschaltenFrage.starten();
    Löscher &löscher = abschaltenFrage.löscher;
    Monitorwerte monitor;
    Abrufrotation abruf(uhr, log, tabelle, speicher, verbindung, einstellungen, löscher, monitor, ordner.temp());
    abruf.Lader(abrufer);

    int seiten = 0;
    int fehler = 0;
    long rss1000 = 0;
    QElapsedTimer laufzeit;
    double cpuAnfang = 0;
    for (int a = 1; a <= abrufer; ++a) {
        QObject::connect(&abruf.abrufer(a), &WinComS::Empfangen, &app,
                         [&](const QString &d, int, const QString &, const QString &) {
                             if (d.isEmpty()) {
                                 ++fehler;
                                 return;
                             }
                             if (++seiten == 1) {
                                 laufzeit.start();
                                 cpuAnfang = cpuSekunden();
                             }
                             if (seiten == 1000)
                                 rss1000 = rssKiB();
                             if (seiten % 1000 == 0)
                                 std::printf("%d Seiten, %.1f s\n", seiten, laufzeit.elapsed() / 1000.0);
                             if (seiten == ziel)
                                 app.quit();
                         });
    }
    app.exec();
    const double sekunden = laufzeit.elapsed() / 1000.0;
    const double cpu = cpuSekunden() - cpuAnfang;
    const long rssEnde = rssKiB();
    const double rate = (seiten - 1) / sekunden;

    // The parser alone, on a page of the site as the fetcher stores it.
    const QString muster = ordner.datei(QStringLiteral("muster.txt"));
    AuktionsDaten daten;
    daten.nummer = QStringLiteral("300001");
    daten.titel = QStringLiteral("Auktion 1");
    daten.ende = uhr.jetzt().addSecs(7200);
    const QByteArray seite = Seiten::artikel(Auktion(daten), uhr.jetzt(), QStringLiteral("http://127.0.0.1:1")).toLatin1();
    bool belegt = false;
    Seitenauswertung auswertung(uhr, tabelle, belegt, löscher, log);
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

    site.kill();
    verzoegerer.kill();
    site.waitForFinished();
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
