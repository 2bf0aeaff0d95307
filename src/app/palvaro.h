#pragma once

#include "abrufrotation.h"
#include "auktionenloeschen.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "benachrichtigungssymbol.h"
#include "datenordner.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "energiewerte.h"
#include "gebotsprotokoll.h"
#include "icmpecho.h"
#include "loescher.h"
#include "meinebay.h"
#include "monitorlauf.h"
#include "internettime.h"
#include "monitorwerte.h"
#include "networkmanagereinwahl.h"
#include "timedateduhr.h"
#include "vaufbau.h"
#include "verbindungszustand.h"

#include <QObject>

#include <memory>

class DebugForm;
class InternetTimeFenster;
class Meldungen;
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
    Palvaro(const Uhr &uhr, Meldungen &meldungen, const QString &datenordner, QObject *parent = nullptr);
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

    // The event-log window, created on first use.
    DebugForm &debugForm();

    // The add and change dialog, created on first use.
    frmAddItem &AddItem();

    // The bid lead "Zeit" in seconds, as the account data hold it.
    QString Zeit() const;

    // Imports the auctions watched in "Mein eBay" (the main window's "&Mein eBay").
    void MeinEbaySenden();

    const Uhr &uhr;
    Meldungen &meldungen;
    Einstellungen einstellungen;
    Datenordner ordner;
    DebugLog log;
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher;
    AuktionenLöschen löschen;
    Verbindungszustand verbindung;
    NetworkManagerEinwahl einwahl;
    IcmpEcho echo;
    VAufbau vaufbau;
    Monitorwerte monitor;
    Löscher löscher;
    Abrufrotation abruf;
    Benachrichtigungssymbol tray;
    std::unique_ptr<frmAnzeige> anzeige;
    std::unique_ptr<VAufbauFenster> vaufbauFenster;
    std::unique_ptr<frmResource> resource;
    Energiewerte energie;
    // Takes the monitor's bids until bids are placed.
    Gebotsprotokoll gebote;
    Monitorlauf lauf;
    // The system's product name, read at start.
    QString WindowsName;
    TimedatedUhr systemuhr;
    InternetTime internetTime;
    std::unique_ptr<InternetTimeFenster> internetTimeFenster;
    // Makes the browser of each browser control; none until it is set (the program: its browser
    // profile; tests: the engine they drive).
    IE_Kv::MotorFabrik browserFabrik;
    // The "Mein eBay" import. The account window fills in what it needs from the session
    // (meinEbay.anbindung(): eingeLogt, eBay, name, pass, statusweitergabe).
    MeinEbayImport meinEbay;

Q_SIGNALS:
    // The program has saved what it keeps and wants the process to end.
    void beendet();

private:
    void aufräumen();

    bool m_vorherGelaufen = false;
    std::unique_ptr<DebugForm> m_debugForm;
    std::unique_ptr<frmAddItem> m_addItem;
};
