#pragma once

#include "debuglog.h"
#include "testuhr.h"

#include <QTemporaryDir>

// A fresh data folder for the program's database, with a clock that stands still and the event log.
struct DatenbankUmgebung
{
    QTemporaryDir dir;
    TestUhr uhr{QDateTime(QDate(2027, 1, 1), QTime(23, 59, 0))};
    DebugLog log{uhr, dir.filePath(QStringLiteral("fehlerM.txt"))};
    QString pfad() const { return dir.filePath(QStringLiteral("Palvaro.sqlite")); }
};
