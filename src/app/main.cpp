#include "anwendungsname.h"
#include "browserprofil.h"
#include "datenordner.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "einzelinstanz.h"
#include "endesignale.h"
#include "kontobefehl.h"
#include "kontodaten.h"
#include "kontoschutz.h"
#include "meldungen.h"
#include "palvaro.h"
#include "uhr.h"

#include <QApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Stores the account values and ends; needs no display and leaves a running copy alone.
int kontoSetzen(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(Anwendungsname::Hersteller);
    QCoreApplication::setApplicationName(Anwendungsname::Titel);
    QTextStream aus(stdout);
    QTextStream fehler(stderr);
    const Datenordner ordner(Datenordner::wählen(QCoreApplication::arguments()));
    // A folder of another user is refused here too: the account values go nowhere else.
    const Datenordner::Bericht bericht = ordner.anlegen();
    if (!bericht) {
        fehler << bericht.fehler + u'.' << Qt::endl;
        return 1;
    }
    const Uhr uhr;
    DebugLog log(uhr, ordner.datei(u"fehlerM.txt"_s));
    for (const QString &zeile : bericht.verschärft)
        log.DebugKv(zeile);
    Einstellungen einstellungen;
    const auto schutz = Kontoschutz::einrichten(ordner.pfad(), Kontospeicher::versiegelt(einstellungen),
                                                [&log](const QString &z) { log.DebugKv(z); });
    Kontospeicher speicher(einstellungen, schutz.get());
    return KontoBefehl::ausführen(QCoreApplication::arguments(), &KontoBefehl::passwortVonStdin, &speicher, aus,
                                  fehler);
}

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (QLatin1StringView(argv[i]) == "--konto"_L1)
            return kontoSetzen(argc, argv);

    QApplication app(argc, argv);
    QApplication::setOrganizationName(Anwendungsname::Hersteller);
    QApplication::setApplicationName(Anwendungsname::Titel);
    // The program lives on in the notification area when its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool qtDeutsch = QtDeutschLaden();

    EinzelInstanz instanz(EinzelInstanz::nameFür(Anwendungsname::Titel));
    if (!instanz.übernehmen())
        return 0;

    const Echtzeituhr uhr;
    Meldungen meldungen;
    const Datenordner datenordner = Datenordner::fürLauf(Datenordner::wählen(QApplication::arguments()));
    // Before any other use of the web engine; it outlives the program's browsers (owned by app).
    BrowserProfil *browser = BrowserProfil::imDatenordner(datenordner.pfad(), &app);
    Palvaro palvaro(uhr, meldungen, datenordner, browser->fabrik());
    if (!qtDeutsch)
        palvaro.log.DebugKv(u"Qt-Übersetzung qtbase_de fehlt: Knöpfe erscheinen englisch"_s);
    QObject::connect(&instanz, &EinzelInstanz::nachVorne, &palvaro, &Palvaro::nachVorneHolen);
    // exit, not quit: quit first closes every window, and one that only hides itself (the account
    // window, the event log) would keep the program running. An end that comes while start-up
    // still shows a message box leaves that box's loop; the main loop must then not start.
    bool beendet = false;
    QObject::connect(
        &palvaro, &Palvaro::beendet, &app,
        [&beendet] {
            beendet = true;
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    // A logout or a shutdown of the system ends the program as "Beenden" does.
    Endesignale signale(palvaro.log);
    QObject::connect(&signale, &Endesignale::beenden, &palvaro, &Palvaro::Beenden);
    palvaro.starten(Palvaro::automatischGestartet(QApplication::arguments()));
    return beendet ? 0 : QApplication::exec();
}
