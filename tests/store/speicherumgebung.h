#pragma once

#include "auktionsspeicher.h"
#include "beispielauktionen.h"
#include "auktionstabelle.h"
#include "datenordner.h"
#include "debuglog.h"
#include "testdateien.h"
#include "testmeldungen.h"
#include "testuhr.h"

#include <QByteArrayList>
#include <QFile>
#include <QTemporaryDir>

// A store on a fresh data folder, with a clock that stands still and message boxes that
// answer themselves.
struct SpeicherUmgebung
{
    QTemporaryDir dir;
    Datenordner ordner{dir.path()};
    TestUhr uhr{QDateTime(QDate(2024, 12, 20), QTime(12, 0, 0))};
    DebugLog log{uhr, ordner.datei(QStringLiteral("fehlerM.txt"))};
    TestMeldungen meldungen;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher{tabelle, ordner, uhr, log, meldungen};

    QString dat() const { return ordner.datei(QStringLiteral("DataBas.dat")); }
    QString txc() const { return ordner.datei(QStringLiteral("DataBas.txc")); }
    QByteArray datBytes() const { return dateiBytes(dat()); }
    QByteArray txcBytes() const { return dateiBytes(txc()); }
};
