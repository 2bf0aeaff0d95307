#pragma once

#include "abrufrotation.h"
#include "abschaltenfrage.h"
#include "auktionsfang.h"
#include "auktionenloeschen.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "benachrichtigung.h"
#include "benachrichtigungssymbol.h"
#include "datenordner.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "energiesparmodus.h"
#include "energiewerte.h"
#include "gebotsverteilung.h"
#include "icmpecho.h"
#include "ie_kv.h"
#include "kontodaten.h"
#include "kontoschutz.h"
#include "loescher.h"
#include "logind.h"
#include "meinebay.h"
#include "monitorlauf.h"
#include "internettime.h"
#include "monitorwerte.h"
#include "schnellhilfe.h"
#include "sofortnachricht.h"
#include "networkmanagereinwahl.h"
#include "timedateduhr.h"
#include "timerfdwecktimer.h"
#include "vaufbau.h"
#include "verbindungszustand.h"
#include "zeigerumgebung.h"

#include <QObject>

#include <memory>

class AbschaltenFrageFenster;
class DebugForm;
class EnergiesparmodusFRM;
class FAQKv;
class InternetTimeFenster;
class LogIN;
class Meldungen;
class Sitzung;
class Uhr;
class VAufbauFenster;
class frmAddItem;
class frmResource;
class frmAnzeige;

// Owns every window and service of the program; the windows reach each other through it.
class Palvaro : public QObject
{
    Q_OBJECT
public:
    // browser: makes the browsers of the account window's controls; without one they have none.
    // datenordner: the data folder as Datenordner::fürLauf prepared it.
    Palvaro(const Uhr &uhr, Meldungen &meldungen, const Datenordner &datenordner, IE_Kv::MotorFabrik browser = {},
            QObject *parent = nullptr);
    // The same on the folder pfad, prepared here.
    Palvaro(const Uhr &uhr, Meldungen &meldungen, const QString &pfad, IE_Kv::MotorFabrik browser = {},
            QObject *parent = nullptr);
    ~Palvaro() override;

    // Whether the command line (without the data-folder option) is exactly "/auto".
    static bool automatischGestartet(QStringList argumente);

    // Lays out and shows the main window and runs the start-up; autoStart hides the program in
    // the notification area instead.
    void starten(bool autoStart);

    // The start-up that runs once after the main window has been shown.
    void Vorher(bool autoStart);

    // Ends the program without a question.
    void Beenden();

    // The main window's close box: asks, and ends the program on Yes (then true).
    bool SchließenFragen();

    // A later start of the program asked this copy to come forward.
    void nachVorneHolen();

    // Shows the connection window centred over the main window.
    void verbindungsFensterZeigen();

    // Shows the time window modally, centred over the main window.
    void zeitFensterZeigen();

    // Shows the power window centred over the main window; the countdown attaches to it meanwhile.
    void energieFensterZeigen();

    // The event-log window, created on first use.
    DebugForm &debugForm();

    // The add and change dialog, created on first use.
    frmAddItem &AddItem();

    // The bid lead "Zeit" in seconds, as the account window holds it.
    QString Zeit() const;

    // The main window's "Lösche Auktion": asks whether the auction of row zeile (from 1; 0 when
    // none is selected) is to go, and removes it on Yes.
    void AuktionEntfernenFrage(int zeile, QWidget *eltern);

    // Stops the fetches and reads the auction file again, so that list and rotation show what it
    // holds now.
    void listeNeuLaden();

    // Shows the account window centred over the given window, with the stored data.
    void kontoFensterZeigen(QWidget *über);
    // Without complete account data: the account window and the request to fill it in; when stored
    // values open with no key at hand, the note that they stay as they are.
    void kontoPrüfen(QWidget *über);
    // Imports the auctions watched in "Mein eBay" (the main window's "&Mein eBay").
    void MeinEbaySenden();

    const Uhr &uhr;
    Meldungen &meldungen;
    Einstellungen einstellungen;
    Datenordner ordner;
    DebugLog log;
    // The desktop's notifications of outcomes; a click brings the main window forward.
    Benachrichtigung benachrichtigung;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher;
    AuktionenLöschen löschen;
    Verbindungszustand verbindung;
    NetworkManagerEinwahl einwahl;
    IcmpEcho echo;
    VAufbau vaufbau;
    Monitorwerte monitor;
    // The countdown window's logic; it also holds the deferred deletion.
    AbschaltenFrage abschaltenFrage;
    Löscher &löscher = abschaltenFrage.löscher;
    Abrufrotation abruf;
    Benachrichtigungssymbol tray;
    std::unique_ptr<frmAnzeige> anzeige;
    std::unique_ptr<VAufbauFenster> vaufbauFenster;
    std::unique_ptr<frmResource> resource;
    Energiewerte energie;
    // The account data, encrypted with the user's key; null when no key can be had.
    std::unique_ptr<Kontoschutz> kontoschutz;
    Kontospeicher kontodaten;
    // The site session of the account window.
    std::unique_ptr<Sitzung> sitzung;
    // The account window's bid controls, fed by the monitor.
    Gebotsverteilung gebote;
    Monitorlauf lauf;
    // The system's product name, read at start.
    QString WindowsName;
    TimedatedUhr systemuhr;
    InternetTime internetTime;
    std::unique_ptr<InternetTimeFenster> internetTimeFenster;
    TimerfdWeckTimer weckTimer;
    Logind logind;
    Energiesparmodus energiesparmodus;
    std::unique_ptr<EnergiesparmodusFRM> energiesparmodusFRM;
    std::unique_ptr<AbschaltenFrageFenster> abschaltenFrageFenster;
    QtZeigerumgebung zeigerumgebung;
    Schnellhilfe schnellhilfe;
    Sofortnachricht nachricht;
    std::unique_ptr<Fangquelle> fangquelle;
    Auktionsfang fang;
    std::unique_ptr<FAQKv> faq;
    // The account window " Mein eBay Account".
    std::unique_ptr<LogIN> login;
    // Makes the browser of the "Mein eBay" import's control: the one the program was given,
    // unless a test drives the import on another engine.
    IE_Kv::MotorFabrik browserFabrik;
    // The "Mein eBay" import.
    MeinEbayImport meinEbay;

Q_SIGNALS:
    // The program has saved what it keeps and wants the process to end.
    void beendet();

private:
    void aufräumen();
    void powerAnbinden();
    void benachrichtigungAnbinden();

    bool m_vorherGelaufen = false;
    std::unique_ptr<DebugForm> m_debugForm;
    std::unique_ptr<frmAddItem> m_addItem;
};
