#pragma once

#include "palvaro.h"
#include "skriptbrowser.h"
#include "testmeldungen.h"
#include "testuhr.h"

#include <QTemporaryDir>

#include <memory>

// A program with its own settings and data folder, a clock that stands still and message
// boxes that answer themselves. Nothing is shown until a test starts it.
struct PalvaroFixture
{
    // sitzungsbus: the address of the session bus the program is to use; none by default.
    explicit PalvaroFixture(const QString &sitzungsbus = {});

    // Writes DataBas.dat with these record lines (Windows-1252, CR LF).
    void auktionsdatei(const QStringList &sätze) const;
    QString datei(const QString &name) const;
    // The bytes of a file of the data folder; empty when there is none.
    QByteArray dateiBytes(const QString &name) const;

    // Moves the clock on in small steps, letting the add dialog's fetchers work, until they are
    // all idle; false when they do not end.
    bool aufnahmeAbwarten();

    QTemporaryDir ordner;
    TestUhr uhr;
    TestMeldungen meldungen;
    // The scripted browsers of the account window's controls.
    SkriptBrowser browser;
    std::unique_ptr<Palvaro> palvaro;
};

// Points the time servers and the summer-time table at a closed port of loopback.
void ZeithostsAufLoopback();
