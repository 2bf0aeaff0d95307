// Times one monitor pass over 1,000 and over 10,000 rows with realistic column texts, the
// clock moving on by 140 ms between passes as the timer would. Prints the median and the
// worst pass, the share of one core at one pass per 140 ms, and how many rows a pass redraws.
// Not a test: run it by hand.
#include "monitoraufbau.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
constexpr int Durchläufe = 300;
constexpr qint64 Takt = 140;

void messen(int anzahl)
{
    Monitoraufbau m(anzahl);
    Benchuhr &uhr = m.uhr;
    AuktionsTabelle &tabelle = m.tabelle;
    Gebotsprotokoll &gebote = m.gebote;
    Monitorlauf &lauf = m.lauf;
    int geänderteZeilen = 0;
    QObject::connect(&tabelle, &QAbstractItemModel::dataChanged, &tabelle, [&] { ++geänderteZeilen; });
    lauf.Durchlauf(); // the first pass writes every row

    std::vector<double> ms;
    std::vector<double> cpu;
    std::vector<int> neuGezeichnet;
    for (int i = 0; i < Durchläufe; ++i) {
        uhr.m_jetzt = uhr.m_jetzt.addMSecs(Takt);
        geänderteZeilen = 0;
        gebote.aufrufe.clear();
        QElapsedTimer t;
        const double cpuAnfang = cpuMs();
        t.start();
        lauf.Durchlauf();
        ms.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - cpuAnfang);
        neuGezeichnet.push_back(geänderteZeilen);
    }
    const double cpuMedian = median(cpu);
    std::sort(neuGezeichnet.begin(), neuGezeichnet.end());
    std::printf("%6d rows: CPU median %.3f ms, worst %.3f ms; wall median %.3f ms, worst %.3f ms; "
                "%.1f %% of one core at one pass per %lld ms; rows redrawn per pass: median %d, most %d\n",
                anzahl, cpuMedian, *std::max_element(cpu.begin(), cpu.end()), median(ms),
                *std::max_element(ms.begin(), ms.end()), 100.0 * cpuMedian / Takt, static_cast<long long>(Takt),
                neuGezeichnet.at(neuGezeichnet.size() / 2), neuGezeichnet.back());
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    messen(1000);
    messen(10000);
    return 0;
}
