#pragma once

#include "auktionsbestand.h"
#include "testmeldungen.h"
#include "testuhr.h"
#include "verbindungszustand.h"

#include <QTemporaryDir>

// What the monitor and the rotation stand on: a temp folder, a clock that stands still,
// message boxes that answer themselves, the auction list on its data folder, and the connection.
struct ListenGrund
{
    QTemporaryDir dir;
    TestUhr uhr{QDateTime(QDate(2026, 12, 13), QTime(14, 0, 0))};
    TestMeldungen meldungen;
};

struct ListenUmgebung : ListenGrund, Auktionsbestand
{
    ListenUmgebung()
        : Auktionsbestand(uhr, dir.filePath(QStringLiteral("daten")), meldungen)
    {
    }

    Verbindungszustand verbindung;
};
