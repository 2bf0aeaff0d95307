#include "anwendungsname.h"
#include "datenordner.h"
#include "einzelinstanz.h"
#include "meldungen.h"
#include "palvaro.h"
#include "uhr.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(Anwendungsname::Hersteller);
    QApplication::setApplicationName(Anwendungsname::Titel);
    // The program lives on in the notification area when its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool qtDeutsch = QtDeutschLaden();

    EinzelInstanz instanz(EinzelInstanz::nameFür(Anwendungsname::Titel));
    if (!instanz.übernehmen())
        return 0;

    const Uhr uhr;
    Meldungen meldungen;
    Palvaro palvaro(uhr, meldungen, Datenordner::wählen(QApplication::arguments()));
    if (!qtDeutsch)
        palvaro.log.DebugKv(u"Qt-Übersetzung qtbase_de fehlt: Knöpfe erscheinen englisch"_s);
    QObject::connect(&instanz, &EinzelInstanz::nachVorne, &palvaro, &Palvaro::nachVorneHolen);
    QObject::connect(&palvaro, &Palvaro::beendet, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    palvaro.starten(Palvaro::automatischGestartet(QApplication::arguments()));
    return QApplication::exec();
}
