#pragma once

#include "anzeigeschalter.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "benchzeilen.h"
#include "datenordner.h"
#include "debuglog.h"
#include "energiewerte.h"
#include "gebotsprotokoll.h"
#include "kontowerte.h"
#include "meldungen.h"
#include "monitorlauf.h"
#include "monitorwerte.h"
#include "seitenzeit.h"
#include "verbindungszustand.h"

#include <QTemporaryDir>

// The monitor pass over a list of realistic rows on a folder of its own, for the benchmarks.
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
