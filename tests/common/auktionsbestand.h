#pragma once

#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "datenordner.h"
#include "debuglog.h"

#include <QByteArray>
#include <QString>

class Meldungen;
class Uhr;

// The auction list on a data folder of its own, with its files and event log, as the program
// keeps it; the ground of the monitor, rotation and fetch set-ups.
struct Auktionsbestand
{
    // Prepares the data folder at the path.
    Auktionsbestand(const Uhr &uhr, const QString &ordnerPfad, Meldungen &meldungen);

    // Writes the auction file, and the cookie file when one is given, and loads the list from them.
    void laden(const QByteArray &auktionsdatei, const QByteArray &cookiedatei = {});

    Datenordner ordner;
    DebugLog log;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher;
};
