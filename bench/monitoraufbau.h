#pragma once

#include "anzeigeschalter.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "datenordner.h"
#include "debuglog.h"
#include "energiewerte.h"
#include "gebotsprotokoll.h"
#include "kontowerte.h"
#include "meldungen.h"
#include "monitorlauf.h"
#include "monitorwerte.h"
#include "seitenzeit.h"
#include "uhr.h"
#include "verbindungszustand.h"

#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <vector>

// The monitor pass over a list of realistic rows on a folder of its own, for the benchmarks.

// CPU time of this thread: on a busy machine the wall clock also counts other programs' turns.
inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte.at(werte.size() / 2);
}

class Benchuhr : public Uhr
{
public:
    QDateTime jetzt() const override { return m_jetzt; }
    QDateTime m_jetzt{QDate(2026, 12, 15), QTime(12, 0, 0)};
};

inline QList<AuctionEntry> benchZeilen(int anzahl, const QDateTime &jetzt)
{
    QList<AuctionEntry> liste;
    liste.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        AuctionEntry e;
        e.AuktionsNr = QString::number(3000000000LL + i);
        e.Titel = QStringLiteral("Gebrauchte Digitalkamera mit Zubehör, Nr. ") + QString::number(i);
        // From ended a while ago to a week ahead; a few inside their bid window.
        e.EndzeitDatum = jetzt.addSecs(-600 + static_cast<qint64>(i) * 604800 / anzahl).toUTC();
        e.Preis = Betrag((i % 300) * 100 + 50);
        e.Angebot = Angebotsart::Gebote;
        e.GeboteAnzahl = i % 40;
        e.MeinGebot = Betrag((i % 300 + (i % 5 ? 20 : -5)) * 100);
        e.zustand = i % 3 ? Zustand::Auto : Zustand::Manuell;
        e.Status = ZustandText(e.zustand);
        liste.append(e);
    }
    return liste;
}

struct Monitoraufbau
{
    explicit Monitoraufbau(int anzahl) { tabelle.setzen(benchZeilen(anzahl, uhr.m_jetzt)); }

    QTemporaryDir dir;
    Benchuhr uhr;
    Datenordner ordner{dir.path()};
    DebugLog log{uhr, ordner.datei(QStringLiteral("fehlerM.txt"))};
    StilleMeldungen meldungen;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher{tabelle, ordner, uhr, log, meldungen};
    Verbindungszustand verbindung;
    Energiewerte energie;
    Monitorwerte werte;
    Gebotsprotokoll gebote{tabelle, log};
    Anzeigeschalter schalter;
    Kontowerte konto;
    Seitenzeit seitenzeit;
    Monitorlauf lauf{uhr, log, tabelle, speicher, verbindung, energie, werte, gebote, schalter, konto, seitenzeit};
};
