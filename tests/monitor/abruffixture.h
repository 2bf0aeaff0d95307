#pragma once

#include "debuglog.h"
#include "testuhr.h"
#include "wincoms.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

// One fetcher on a temp folder of its own, with a clock that stands still until the test
// moves it.
struct AbrufFixture
{
    QTemporaryDir dir;
    TestUhr uhr;
    DebugLog log{uhr, dir.filePath(QStringLiteral("fehlerM.txt"))};
    QString temp = [this] {
        QDir(dir.path()).mkpath(QStringLiteral("temp"));
        return dir.filePath(QStringLiteral("temp"));
    }();
    WinComS w{uhr, log, temp};
    QSignalSpy empfangen{&w, &WinComS::Empfangen};
    QSignalSpy fortschritt{&w, &WinComS::Fortschritt};

    // Moves the clock on and lets the fetcher's timer tick (a tick does one thing at most).
    void gehen(double sekunden)
    {
        uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000.0)));
        for (int i = 0; i < 3; ++i)
            w.Takt();
    }

    // Seconds from now until the request's deadline.
    double rest() const { return uhr.jetzt().time().msecsTo(w.TimeOutState()) / 1000.0; }

    // How many log lines contain text.
    qsizetype logZeilen(const QString &text) const { return log.text().count(text); }
};
