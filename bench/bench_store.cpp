// Times the auction store on 10,000 records: a full load, one new record saved into the file,
// and within the save the commit that replaces both files together (write and sync of both,
// marker, renames). Then the load of a list that holds a record with a 50 MB title. Prints the
// median of several runs of each. Not a test: run it by hand.
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "dateipaar.h"
#include "datenordner.h"
#include "debuglog.h"
#include "meldungen.h"
#include "uhr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
constexpr int Sätze = 10000;
constexpr int Runden = 15;

QByteArray auktionsDatei()
{
    QByteArray bytes = "<SPR>\r\n";
    const QDateTime anfang(QDate(2025, 1, 1), QTime(0, 0));
    for (int i = 0; i < Sätze; ++i) {
        bytes += QByteArray::number(3000000000LL + i) + "<S>Gebrauchte Digitalkamera mit Zubeh\xF6r, Nr. "
            + QByteArray::number(i) + "<S>" + anfang.addSecs(i * 37).toString(u"dd.MM.yy HH:mm:ss"_s).toLatin1()
            + "<S>" + QByteArray::number(i % 300) + ",50<S>" + (i % 3 ? "Auto" : "Manuell") + "\r\n";
    }
    return bytes;
}

QByteArray cookieDatei()
{
    QByteArray bytes;
    for (int i = 0; i < Sätze; ++i)
        bytes += i % 4 ? "nonsession=BAQAAAYk" + QByteArray::number(i) + "\r\n" : QByteArray("Leer\r\n");
    return bytes;
}

void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(inhalt) != inhalt.size())
        qFatal("cannot write %s", qPrintable(pfad));
}

QByteArray lesen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(pfad));
    return datei.readAll();
}

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    const std::size_t mitte = werte.size() / 2;
    return werte.size() % 2 ? werte[mitte] : (werte[mitte - 1] + werte[mitte]) / 2.0;
}

// Wall time and the processor time of this thread: on a busy machine the second shows what the
// code costs, the first also what waiting for the disk and for the processor costs.
class Stoppuhr
{
public:
    void start()
    {
        m_wand.start();
        m_cpu = cpuMs();
    }
    double wand() const { return m_wand.nsecsElapsed() / 1e6; }
    double cpu() const { return cpuMs() - m_cpu; }

private:
    static double cpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    QElapsedTimer m_wand;
    double m_cpu = 0;
};

struct Messreihe
{
    std::vector<double> wand;
    std::vector<double> cpu;
    void nehmen(const Stoppuhr &uhr)
    {
        wand.push_back(uhr.wand());
        cpu.push_back(uhr.cpu());
    }
};

void ausgeben(const char *was, const Messreihe &werte)
{
    std::printf("%-36s median %7.2f ms  min %7.2f ms  max %7.2f ms   processor median %7.2f ms  (%zu runs)\n", was,
                median(werte.wand), *std::min_element(werte.wand.begin(), werte.wand.end()),
                *std::max_element(werte.wand.begin(), werte.wand.end()), median(werte.cpu), werte.wand.size());
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    const Datenordner ordner(dir.path());
    const Uhr uhr;
    DebugLog log(uhr, ordner.datei(u"fehlerM.txt"_s));
    log.setAusgabe(false);
    StilleMeldungen meldungen;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher(tabelle, ordner, uhr, log, meldungen);

    const QByteArray auktionen = auktionsDatei();
    const QByteArray cookies = cookieDatei();
    schreiben(ordner.datei(u"DataBas.dat"_s), auktionen);
    schreiben(ordner.datei(u"DataBas.txc"_s), cookies);
    std::printf("auction file: %d records, %lld bytes, in %s\n", Sätze, static_cast<long long>(auktionen.size()),
                qPrintable(dir.path()));

    Messreihe laden;
    Messreihe speichern;
    Stoppuhr uhrzeit;
    for (int runde = 0; runde < Runden; ++runde) {
        uhrzeit.start();
        speicher.AuktionenLaden();
        laden.nehmen(uhrzeit);
        if (tabelle.anzahl() != Sätze)
            qFatal("loaded %d records instead of %d", tabelle.anzahl(), Sätze);
    }
    for (int runde = 0; runde < Runden; ++runde) {
        schreiben(ordner.datei(u"DataBas.dat"_s), auktionen);
        schreiben(ordner.datei(u"DataBas.txc"_s), cookies);
        speicher.AuktionenLaden();
        // A new auction in the middle of the file.
        const QString neu = u"4000000000<S>Neu<S>04.01.25 12:00:10<S>20<S>Auto"_s;
        uhrzeit.start();
        const std::optional<bool> ergebnis = speicher.AuktionSpeichern(neu);
        speichern.nehmen(uhrzeit);
        if (!ergebnis)
            qFatal("the save did not happen");
    }
    // The commit alone, with the contents of the save above.
    const DateiPaar paar(ordner);
    const QByteArray neueAuktionen = lesen(ordner.datei(u"DataBas.dat"_s));
    const QByteArray neueCookies = lesen(ordner.datei(u"DataBas.txc"_s));
    Messreihe wechsel;
    for (int runde = 0; runde < Runden; ++runde) {
        QString fehler;
        uhrzeit.start();
        if (!paar.ersetzen(neueAuktionen, neueCookies, &fehler))
            qFatal("the commit failed: %s", qPrintable(fehler));
        wechsel.nehmen(uhrzeit);
    }

    // One record with a 50 MB title among the others.
    QByteArray gross = auktionen;
    gross.insert(gross.indexOf("\r\n") + 2, "2999999999<S>" + QByteArray(50 * 1024 * 1024, 'T')
                                                 + "<S>01.01.25 00:00:00<S>1<S>Auto\r\n");
    schreiben(ordner.datei(u"DataBas.dat"_s), gross);
    Messreihe riesig;
    for (int runde = 0; runde < 3; ++runde) {
        uhrzeit.start();
        speicher.AuktionenLaden();
        riesig.nehmen(uhrzeit);
        if (tabelle.anzahl() != Sätze + 1)
            qFatal("loaded %d records instead of %d", tabelle.anzahl(), Sätze + 1);
    }

    ausgeben("load 10,000 records (AuktionenLaden)", laden);
    ausgeben("save 1 into 10,000 (AuktionSpeichern)", speichern);
    ausgeben("  of it the pair commit", wechsel);
    ausgeben("load 10,001 with a 50 MB title", riesig);
    return 0;
}
