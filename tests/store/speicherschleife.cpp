// Saves one auction over and over, alternating between two versions of it, until it is killed.
// Writes a line to stdout after every finished save. Used by the crash-safety test.
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "datenordner.h"
#include "debuglog.h"
#include "meldungen.h"
#include "uhr.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() != 4)
        return 2;
    const Datenordner ordner(argumente.at(1));
    const Uhr uhr;
    DebugLog log(uhr, ordner.datei(QStringLiteral("fehlerM.txt")));
    log.setAusgabe(false);
    Meldungen meldungen;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher(tabelle, ordner, uhr, log, meldungen);
    speicher.AuktionenLaden();
    for (long runde = 0; runde < 1000000; ++runde) {
        if (!speicher.AuktionSpeichern(argumente.at(2 + runde % 2)))
            return 1;
        if (::write(STDOUT_FILENO, "+\n", 2) != 2)
            return 1;
    }
    return 0;
}
