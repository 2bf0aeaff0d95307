#include "anwendungsname.h"
#include "browserprofil.h"
#include "datenbank.h"
#include "datenordner.h"
#include "datenordnersperre.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "einzelinstanz.h"
#include "endesignale.h"
#include "fensterlos.h"
#include "gruppenbefehl.h"
#include "gruppenbildung.h"
#include "gruppendatenbank.h"
#include "kontobefehl.h"
#include "kontodaten.h"
#include "kontoschutz.h"
#include "meldungsboxen.h"
#include "motormeldungen.h"
#include "palvaro.h"
#include "uhr.h"
#include "verlaufcsv.h"
#include "verlaufsdatenbank.h"
#include "webpasswort.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Printed before any Qt object exists, so they need no display and no settings.
constexpr char Hilfe[] =
    "Aufruf: palvaro [/auto] [--data-dir ORDNER]\n"
    "        palvaro --ohne-fenster [--data-dir ORDNER]\n"
    "        palvaro --konto NAME [--bieterzeit SEKUNDEN] [--sockel ANZAHL] [--data-dir ORDNER]\n"
    "        palvaro --web-passwort\n"
    "        palvaro --gruppe NAME [--anzahl K] NR... [--data-dir ORDNER]\n"
    "        palvaro --gruppen [--data-dir ORDNER]\n"
    "        palvaro --verlauf [--data-dir ORDNER]\n"
    "        palvaro --help | --version\n"
    "\n"
    "Ombrix Palvaro beobachtet eBay-Auktionen und gibt Ihr Maximalgebot kurz vor dem Ende ab.\n"
    "\n"
    "  /auto                  versteckt im Infobereich starten (so startet der Autostart-Eintrag)\n"
    "  --ohne-fenster         ohne Fenster und ohne Anzeige laufen (als Dienst palvaro.service);\n"
    "                         Statuszeilen und Meldungen gehen ins Ereignisprotokoll und auf stderr\n"
    "  --data-dir ORDNER      Ordner der Daten: DataBas.dat, DataBas.txc, fehlerM.txt, temp;\n"
    "                         sonst $PALVARO_DATA, sonst ~/.local/share/Ombrix Software/Ombrix Palvaro 2.2\n"
    "  --konto NAME           Mitgliedsname und Passwort speichern und beenden; das Passwort kommt\n"
    "                         von der Standardeingabe; braucht keine Anzeige\n"
    "  --bieterzeit SEKUNDEN  mit --konto: so viele Sekunden vor dem Ende wird geboten (Standard 4)\n"
    "  --sockel ANZAHL        mit --konto: gleichzeitige Seitenabrufe (Standard 8)\n"
    "  --web-passwort         Passwort der Weboberfläche von der Standardeingabe lesen und\n"
    "                         nur als Argon2id-Hash speichern; braucht keine Anzeige\n"
    "  --gruppe NAME NR...    die Auktionen in die Bietgruppe NAME legen: von ihr wird höchstens\n"
    "                         K gewonnen (--anzahl K, Standard 1 oder die bisherige Anzahl)\n"
    "  --gruppen              die Bietgruppen mit ihren Auktionen zeigen\n"
    "  --verlauf              den Verlauf beendeter Auktionen als CSV ausgeben und beenden; braucht\n"
    "                         keine Anzeige und geht auch, während Palvaro läuft\n"
    "  --help                 diese Hilfe zeigen\n"
    "  --version              die Version zeigen\n"
    "\n"
    "Einstellungen: $XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf. Als root braucht der\n"
    "Browser QTWEBENGINE_DISABLE_SANDBOX=1 und\n"
    "QTWEBENGINE_CHROMIUM_FLAGS=\"--disable-gpu --no-sandbox\".\n"
    "Mehr in man palvaro.\n";
constexpr char Version[] = "Ombrix Palvaro " PALVARO_VERSION "\n";

constexpr QLatin1StringView OhneFenster("--ohne-fenster");

// Exit status of a command line the program does not understand.
constexpr int FalscherAufruf = 2;

// A window start takes "/auto", "--data-dir ORDNER" and words of its own (they show the main
// window); an option it does not know, "-h" among them, would start the windows for nothing, or
// end in Qt's abort where there is no display. Such a command line gets the usage on standard
// error, before any Qt object exists.
bool fensterAufrufGültig(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QLatin1StringView argument(argv[i]);
        if (argument == "--data-dir"_L1 && i + 1 < argc) {
            ++i;
            continue;
        }
        if (!argument.startsWith(u'-') || argument == OhneFenster)
            continue;
        if (argument == "-h"_L1)
            std::fputs(Hilfe, stderr);
        else if (argument == "--data-dir"_L1)
            std::fprintf(stderr, "palvaro: --data-dir braucht einen Ordner\n\n%s", Hilfe);
        else
            std::fprintf(stderr, "palvaro: unbekannte Option „%s“\n\n%s", argv[i], Hilfe);
        return false;
    }
    return true;
}

// A command that needs no display: the application object under the program's names, so that
// it finds the settings, and the two streams it answers on.
struct Befehlsumgebung
{
    Befehlsumgebung(int &argc, char *argv[])
        : app(argc, argv)
    {
        QCoreApplication::setOrganizationName(Anwendungsname::Hersteller);
        QCoreApplication::setApplicationName(Anwendungsname::Titel);
    }
    QCoreApplication app;
    QTextStream aus{stdout};
    QTextStream fehler{stderr};
};

// Stores the account values and ends; needs no display. A copy running on the data folder is
// left alone: its folder is not touched, its account window takes the values.
int kontoSetzen(int argc, char *argv[])
{
    Befehlsumgebung umgebung(argc, argv);
    QTextStream &aus = umgebung.aus;
    QTextStream &fehler = umgebung.fehler;
    const Datenordner ordner(Datenordner::wählen(QCoreApplication::arguments()));
    // A folder of another user is refused here too: the account values go nowhere else.
    const Datenordner::Bericht bericht = ordner.anlegen();
    if (!bericht) {
        fehler << bericht.fehler + u'.' << Qt::endl;
        return 1;
    }
    Datenordnersperre sperre;
    if (!sperre.nehmen(ordner)) {
        fehler << sperre.fehler()
               << u": nichts gespeichert. Die Kontodaten im laufenden Palvaro unter „Einstellungen“ → „Mein Account“ "
                  "eingeben oder es erst beenden."_s
               << Qt::endl;
        return 1;
    }
    const Uhr uhr;
    DebugLog log(uhr, ordner.datei(u"fehlerM.txt"_s));
    Einstellungen einstellungen;
    for (const QString &zeile : bericht.verschärft + einstellungen.rechteVerschärfen())
        log.DebugKv(zeile);
    const auto schutz = Kontoschutz::einrichten(ordner.pfad(), Kontospeicher::versiegelt(einstellungen),
                                                [&log](const QString &z) { log.DebugKv(z); });
    Kontospeicher speicher(einstellungen, schutz.get());
    return KontoBefehl::ausführen(QCoreApplication::arguments(), &KontoBefehl::passwortVonStdin, &speicher, aus,
                                  fehler);
}

// Stores the web interface's password hash in the settings and ends; needs no display.
int webPasswortSetzen(int argc, char *argv[])
{
    Befehlsumgebung umgebung(argc, argv);
    QTextStream &aus = umgebung.aus;
    QTextStream &fehler = umgebung.fehler;
    Einstellungen einstellungen;
    return Webpasswort::befehl(&KontoBefehl::passwortVonStdin, einstellungen, aus, fehler);
}

// A group command goes to the running copy of the session; without one it is carried out on
// the data folder's database, which no other copy may hold meanwhile. Needs no display.
int gruppenBefehl(int argc, char *argv[])
{
    Befehlsumgebung umgebung(argc, argv);
    QTextStream &aus = umgebung.aus;
    QTextStream &fehler = umgebung.fehler;
    const auto ausgeben = [&](int code, const QString &text) {
        (code == 0 ? aus : fehler) << text << Qt::flush;
        return code;
    };
    const QStringList befehl = Gruppenbefehl::aus(QCoreApplication::arguments()).value_or(QStringList());
    if (const auto a = EinzelInstanz::befehlSenden(EinzelInstanz::nameFür(Anwendungsname::Titel), befehl))
        return ausgeben(a->code, a->text);
    const Datenordner ordner(Datenordner::wählen(QCoreApplication::arguments()));
    const Datenordner::Bericht bericht = ordner.anlegen();
    if (!bericht)
        return ausgeben(1, bericht.fehler + u".\n"_s);
    Datenordnersperre sperre;
    if (!sperre.nehmen(ordner))
        return ausgeben(1, sperre.fehler() + u": nichts geändert. Den Befehl in der Sitzung des laufenden Palvaro geben "
                                              "oder es erst beenden.\n"_s);
    const Uhr uhr;
    DebugLog log(uhr, ordner.datei(u"fehlerM.txt"_s));
    Datenbank datenbank(ordner.datei(Datenbank::dateiName()), uhr, &log);
    if (!datenbank.öffnen())
        return ausgeben(1, u"%1 ist nicht zu öffnen; fehlerM.txt nennt den Grund.\n"_s.arg(datenbank.pfad()));
    Gruppendatenbank speicher(datenbank);
    Gruppenbildung bildung(speicher, log);
    const Gruppenbefehl::Antwort a = Gruppenbefehl::ausführen(befehl, bildung);
    return ausgeben(a.code, a.text);
}

// Writes the history as CSV to standard output and ends. Needs no display and takes no lock: it
// reads the database without changing it, also while a copy of the program writes to it.
int verlaufAusgeben(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QLatin1StringView argument(argv[i]);
        if (argument == "--data-dir"_L1 && i + 1 < argc)
            ++i;
        else if (argument != "--verlauf"_L1) {
            std::fprintf(stderr, "palvaro: „%s“ passt nicht zu --verlauf\n\n%s", argv[i], Hilfe);
            return FalscherAufruf;
        }
    }
    QCoreApplication app(argc, argv);
    const Datenordner ordner(Datenordner::wählen(QCoreApplication::arguments()));
    const QString pfad = ordner.datei(Datenbank::dateiName());
    QFile aus;
    if (!aus.open(stdout, QIODevice::WriteOnly))
        return 1;
    const Uhr uhr;
    Datenbank datenbank(pfad, uhr, nullptr);
    QList<Verlaufseintrag> zeilen;
    // A folder that has no history yet has an empty one.
    if (QFile::exists(pfad)) {
        if (!datenbank.öffnen(Datenbank::Zugriff::Lesen)) {
            QTextStream(stderr) << datenbank.meldung() << Qt::endl;
            return 1;
        }
        zeilen = Verlaufsdatenbank(datenbank, uhr).alle();
    }
    return VerlaufCsv::schreiben(zeilen, aus) && aus.flush() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // What the program and its browser engine make (data, settings, the engine's profile) is the
    // user's alone, whatever umask the session hands down.
    ::umask(077);
    for (int i = 1; i < argc; ++i) {
        const QLatin1StringView argument(argv[i]);
        if (argument == "--help"_L1 || argument == "--version"_L1) {
            std::fputs(argument == "--help"_L1 ? Hilfe : Version, stdout);
            return 0;
        }
        if (argument == "--konto"_L1)
            return kontoSetzen(argc, argv);
        if (argument == "--web-passwort"_L1)
            return webPasswortSetzen(argc, argv);
        if (argument == "--gruppe"_L1 || argument == "--gruppen"_L1)
            return gruppenBefehl(argc, argv);
        if (argument == "--verlauf"_L1)
            return verlaufAusgeben(argc, argv);
    }
    if (!fensterAufrufGültig(argc, argv))
        return FalscherAufruf;
    bool ohneFenster = false;
    for (int i = 1; i < argc; ++i)
        ohneFenster = ohneFenster || QLatin1StringView(argv[i]) == OhneFenster;
    // Without windows nothing needs a display, whatever the caller's environment names; the
    // browser engine draws its pages offscreen.
    if (ohneFenster)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Before the browser engine starts, which writes its notes while it does.
    Motormeldungen motormeldungen;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(Anwendungsname::Hersteller);
    QApplication::setApplicationName(Anwendungsname::Titel);
    // Ties the windows to the installed desktop entry (name and icon in the task bar).
    QApplication::setDesktopFileName(u"de.ombrix.palvaro"_s);
    // The program lives on in the notification area when its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool qtDeutsch = QtDeutschLaden();

    const Echtzeituhr uhr;
    // The data folder is prepared and locked only when no copy of this session answers, and in
    // turn with the other starts of the session; the lock is held until the end of main.
    EinzelInstanz instanz(EinzelInstanz::nameFür(Anwendungsname::Titel));
    std::optional<Datenordner> datenordner;
    Datenordnersperre sperre;
    switch (instanz.übernehmen([&] {
        datenordner = Datenordner::fürLauf(Datenordner::wählen(QApplication::arguments()));
        return sperre.nehmen(*datenordner);
    })) {
    case EinzelInstanz::Ausgang::Erste:
        break;
    case EinzelInstanz::Ausgang::Weitergereicht:
        return 0;
    case EinzelInstanz::Ausgang::Abgelehnt: {
        // Held by a copy of another session, which this one cannot bring forward.
        const QString meldung = sperre.fehler() + u": dieser Start endet."_s;
        QTextStream(stderr) << meldung << Qt::endl;
        DebugLog(uhr, datenordner->datei(u"fehlerM.txt"_s)).DebugKv(meldung);
        return 1;
    }
    }

    QFile standardfehler;
    standardfehler.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    Fensterlos fensterlos(standardfehler);
    Meldungsboxen boxen;
    Meldungen &meldungen = ohneFenster ? static_cast<Meldungen &>(fensterlos) : boxen;
    // Before any other use of the web engine; it outlives the program's browsers (owned by app).
    BrowserProfil *browser = BrowserProfil::imDatenordner(
        datenordner->pfad(), Einstellungen().lesen(Einstellung::ZusatzZertifikat), &app);
    // The browsers that palvaro let go at its end are deleted later; they must go before the
    // profile does (with app), or the engine warns on the terminal and keeps pages of a dead profile.
    const auto browserLoslassen = qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    Palvaro palvaro(uhr, meldungen, *datenordner, browser->fabrik());
    motormeldungen.protokollSetzen(&palvaro.log());
    // The event log goes with palvaro; the engine's notes of the end after it go nowhere.
    const auto ohneProtokoll = qScopeGuard([&motormeldungen] { motormeldungen.protokollSetzen(nullptr); });
    if (!qtDeutsch)
        palvaro.log().DebugKv(u"Qt-Übersetzung qtbase_de fehlt: Knöpfe erscheinen englisch"_s);
    QObject::connect(&instanz, &EinzelInstanz::nachVorne, &palvaro, &Palvaro::nachVorneHolen);
    instanz.setBefehlsannahme([&palvaro](const QStringList &befehl) {
        const Gruppenbefehl::Antwort a = Gruppenbefehl::ausführen(befehl, palvaro.gruppen().bildung());
        return EinzelInstanz::Antwort{a.code, a.text};
    });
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
    Endesignale signale(palvaro.log());
    QObject::connect(&signale, &Endesignale::beenden, &palvaro, &Palvaro::Beenden);
    if (ohneFenster)
        palvaro.ohneFensterStarten(fensterlos);
    else
        palvaro.starten(Palvaro::automatischGestartet(QApplication::arguments()));
    return beendet ? 0 : QApplication::exec();
}
