// Times the auction store on 10,000 records: a full load, and one new record saved into the
// file. Prints the median of several runs of each. Not a test: run it by hand.
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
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

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    const std::size_t mitte = werte.size() / 2;
    return werte.size() % 2 ? werte[mitte] : (werte[mitte - 1] + werte[mitte]) / 2.0;
}

void ausgeben(const char *was, const std::vector<double> &werte)
{
    std::printf("%-40s median %7.2f ms   min %7.2f ms   max %7.2f ms   (%zu runs)\n", was, median(werte),
                *std::min_element(werte.begin(), werte.end()), *std::max_element(werte.begin(), werte.end()),
                werte.size());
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
    Meldungen meldungen;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher(tabelle, ordner, uhr, log, meldungen);

    const QByteArray auktionen = auktionsDatei();
    const QByteArray cookies = cookieDatei();
    schreiben(ordner.datei(u"DataBas.dat"_s), auktionen);
    schreiben(ordner.datei(u"DataBas.txc"_s), cookies);
    std::printf("auction file: %d records, %lld bytes, in %s\n", Sätze, static_cast<long long>(auktionen.size()),
                qPrintable(dir.path()));

    std::vector<double> laden;
    std::vector<double> speichern;
    QElapsedTimer uhrzeit;
    for (int runde = 0; runde < Runden; ++runde) {
        uhrzeit.start();
        speicher.AuktionenLaden();
        laden.push_back(uhrzeit.nsecsElapsed() / 1e6);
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
        speichern.push_back(uhrzeit.nsecsElapsed() / 1e6);
        if (!ergebnis)
            qFatal("the save did not happen");
    }
    ausgeben("load 10,000 records (AuktionenLaden)", laden);
    ausgeben("save 1 into 10,000 (AuktionSpeichern)", speichern);
    return 0;
}
