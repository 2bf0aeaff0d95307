// Saves a record at the front of the list and removes it again, in turn, until it is killed:
// before each step it gives the last auction a new cookie, so that both files change with
// every step. Writes the number of every finished step to stdout. After the first step it
// arms a timer that kills it at a random moment within the next few steps (seeded by the
// caller). Used by the crash-safety test.
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "datenordner.h"
#include "debuglog.h"
#include "meldungen.h"
#include "uhr.h"
#include "zufallstod.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    // ordner, Satzzeile vorne, Runde (seed)
    if (argumente.size() != 4)
        return 2;
    const Datenordner ordner(argumente.at(1));
    const QString vorne = argumente.at(2);
    const QString nummer = vorne.section(QStringLiteral("<S>"), 0, 0);
    const QString runde = argumente.at(3);
    const Uhr uhr;
    DebugLog log(uhr, ordner.datei(QStringLiteral("fehlerM.txt")));
    log.setAusgabe(false);
    StilleMeldungen meldungen;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher(tabelle, ordner, uhr, log, meldungen);
    speicher.AuktionenLaden();

    QRandomGenerator zufall(runde.toUInt());
    QElapsedTimer dauer;
    dauer.start();
    for (long schritt = 1; schritt < 1000000; ++schritt) {
        const int letzte = tabelle.anzahl();
        speicher.setCookie(letzte, QStringLiteral("c%1; r%2s%3").arg(tabelle.zeile(letzte).AuktionsNr, runde).arg(schritt));
        if (schritt % 2) {
            if (!speicher.AuktionSpeichern(vorne))
                return 1;
        } else {
            speicher.AuktionenEntfernen(nummer + QStringLiteral("<S>"));
        }
        speicher.AuktionenLaden();
        const QByteArray fertig = QByteArray::number(qlonglong(schritt)) + '\n';
        if (::write(STDOUT_FILENO, fertig.constData(), size_t(fertig.size())) != fertig.size())
            return 1;
        if (schritt == 1)
            TodNach(1 + zufall.bounded(3 * qMax<qint64>(1, dauer.nsecsElapsed() / 1000)));
    }
    return 0;
}
