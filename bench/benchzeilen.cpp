/*
 * Measures thread CPU time, takes medians and builds auction rows from the index and the given
 * time alone.
 */
#include "benchzeilen.h"

#include <algorithm>
#include <ctime>

using namespace Qt::StringLiterals;

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    // Upper middle value for an even count; at() throws on an empty list.
    return werte.at(werte.size() / 2);
}

QList<AuctionEntry> benchZeilen(int anzahl, const QDateTime &jetzt)
{
    QList<AuctionEntry> liste;
    liste.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        AuctionEntry e;
        e.AuktionsNr = QString::number(3000000000LL + i);
        e.Titel = u"Gebrauchte Digitalkamera mit Zubehör, Nr. "_s + QString::number(i);
        // An int product would overflow from row 3551 on. Of 1000 rows, row 1 ends 604 - 600 = 4 s
        // ahead.
        e.EndzeitDatum = jetzt.addSecs(-600 + static_cast<qint64>(i) * 604800 / anzahl).toUTC();
        e.Preis = Betrag((i % 300) * 100 + 50);
        e.Angebot = Angebotsart::Gebote;
        e.GeboteAnzahl = i % 40;
        // Every fifth row bids below its price.
        e.MeinGebot = Betrag((i % 300 + (i % 5 ? 20 : -5)) * 100);
        e.zustand = i % 3 ? Zustand::Auto : Zustand::Manuell;
        e.Status = ZustandText(e.zustand);
        liste.append(e);
    }
    return liste;
}
