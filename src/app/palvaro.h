#pragma once

#include "abrufrotation.h"
#include "abschaltenfrage.h"
#include "anzeigeschalter.h"
#include "auktionsaufnahme.h"
#include "auktionsfang.h"
#include "auktionenloeschen.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "auktionswerte.h"
#include "benachrichtigung.h"
#include "benachrichtigungssymbol.h"
#include "datenbank.h"
#include "datenordner.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "energiesparmodus.h"
#include "energiewerte.h"
#include "frmanzeige.h"
#include "gebotsverteilung.h"
#include "gruppen.h"
#include "icmpecho.h"
#include "ie_kv.h"
#include "kontodaten.h"
#include "kontowerte.h"
#include "login.h"
#include "kontoschutz.h"
#include "loescher.h"
#include "logind.h"
#include "meinebay.h"
#include "monitorlauf.h"
#include "internettime.h"
#include "monitorwerte.h"
#include "schnellhilfe.h"
#include "seitenzeit.h"
#include "sitzung.h"
#include "sofortnachricht.h"
#include "networkmanagereinwahl.h"
#include "timedateduhr.h"
#include "timerfdwecktimer.h"
#include "vaufbau.h"
#include "verlaufsdatenbank.h"
#include "verbindungszustand.h"
#include "wiederaufnahme.h"
#include "verlaufsschreiber.h"
#include "webserver.h"
#include "zeigerumgebung.h"

#include <QObject>
#include <QTimer>

#include <memory>

class AbschaltenFrageFenster;
class DebugForm;
class EnergiesparmodusFRM;
class FAQKv;
class Fensterlos;
class InternetTimeFenster;
class Meldungen;
class Uhr;
class VAufbauFenster;
class VerlaufsFenster;
class frmAddItem;
class frmResource;

// Owns every window and service of the program and wires them; the windows get only the parts
// and procedures they use.
class Palvaro : public QObject, public Hauptfensterbefehle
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

    // The start-up without showing any window: what they would show goes to ausgabe; a window
    // of the first run becomes a line that says what is missing, and the start goes on.
    void ohneFensterStarten(Fensterlos &ausgabe);

    // The start-up that runs once after the main window has been shown.
    void Vorher(bool autoStart);

    // Ends the program without a question.
    void Beenden() override;

    // The main window's close box: asks, and ends the program on Yes (then true).
    bool SchließenFragen() override;

    // Shows the FAQ of the start when the setting asks for it, once no window of the first run
    // (connection, account) is open: one window in front at a time.
    void startFaq();

    // A later start of the program asked this copy to come forward.
    void nachVorneHolen();

    // Shows the connection window centred over the main window.
    void verbindungsFensterZeigen() override;

    // Shows the time window modally, centred over the main window.
    void zeitFensterZeigen() override;

    // Shows the power window centred over the main window; the countdown attaches to it meanwhile.
    void energieFensterZeigen() override;

    // The event-log window, created on first use.
    DebugForm &debugForm();

    // The add and change dialog, created on first use.
    frmAddItem &AddItem();

    // The main window's "Lösche Auktion": asks whether the auction of row zeile (from 1; 0 when
    // none is selected) is to go, and removes it on Yes.
    void AuktionEntfernenFrage(int zeile, QWidget *eltern);

    // Stops the fetches and reads the auction file again, so that list and rotation show what it
    // holds now.
    void listeNeuLaden();
    // Saves the cookies and the list's state first, then reads the auction file again.
    void gespeichertNeuLaden() override;

    // The add dialog for a new auction, and for changing the bid of row zeile.
    void AuktionNeu(QWidget *über) override;
    void GebotÄndern(int zeile, QWidget *über) override;
    // Deletes row zeile after the user's Yes, then reads the list again.
    void auktionLöschen(int zeile, QWidget *über) override;
    // Deletes the selected rows (or the clicked one) after the user's Yes.
    void markierteLöschen(int zeile, const QList<int> &markiert, QWidget *über) override;
    // Deletes every ended auction.
    void beendeteLöschen() override;
    // Shows the window "Verlauf", created on first use, centred over the main window.
    void verlaufZeigen() override;
    // Shows or hides the ended auctions in the list.
    void beendeteZeigen(bool an) override;
    // Opens the site's search for the auction of row zeile in a browser window for the user.
    void zurAuktion(int zeile) override;
    void seiteÖffnen(const QString &seite) override;
    void faqZeigen(QWidget *über) override;
    void hilfeVerbergen() override;
    void zeitabgleichStarten() override;

    // Shows the account window centred over the given window, with the stored data.
    void kontoFensterZeigen(QWidget *über) override;
    // Without complete account data: the account window and the request to fill it in; when stored
    // values open with no key at hand, the note that they stay as they are.
    void kontoPrüfen(QWidget *über);
    // Imports the auctions watched in "Mein eBay" (the main window's "&Mein eBay").
    void MeinEbaySenden();

    // The main window's switches and the monitor's totals it shows.
    Anzeigeschalter &schalter() { return m_schalter; }
    // The bid lead "Zeit" and the member name, as the account window hands them over.
    const Kontowerte &kontowerte() const { return m_kontowerte; }

    // The parts, for the tests that look into them.
    Einstellungen &einstellungen() { return m_einstellungen; }
    const Datenordner &ordner() const { return m_ordner; }
    DebugLog &log() { return m_log; }
    Benachrichtigung &benachrichtigung() { return m_benachrichtigung; }
    AuktionsTabelle &tabelle() { return m_tabelle; }
    AuktionsSpeicher &speicher() { return m_speicher; }
    Datenbank &datenbank() { return m_datenbank; }
    Auktionswerte &auktionswerte() { return m_auktionswerte; }
    Verlaufsdatenbank &verlauf() { return m_verlauf; }
    Verbindungszustand &verbindung() { return m_verbindung; }
    NetworkManagerEinwahl &einwahl() { return m_einwahl; }
    VAufbau &vaufbau() { return m_vaufbau; }
    Monitorwerte &monitor() { return m_monitor; }
    AbschaltenFrage &abschaltenFrage() { return m_abschaltenFrage; }
    Abrufrotation &abruf() { return m_abruf; }
    Auktionsaufnahme &aufnahme() { return m_aufnahme; }
    VerlaufsFenster *verlaufsFenster() const { return m_verlaufsFenster.get(); }
    Benachrichtigungssymbol &tray() { return m_tray; }
    frmAnzeige *anzeige() const { return m_anzeige.get(); }
    VAufbauFenster *vaufbauFenster() const { return m_vaufbauFenster.get(); }
    frmResource *resource() const { return m_resource.get(); }
    Energiewerte &energie() { return m_energie; }
    Kontospeicher &kontodaten() { return m_kontodaten; }
    Sitzung *sitzung() const { return m_sitzung.get(); }
    Gebotsverteilung &gebote() { return m_gebote; }
    Monitorlauf &lauf() { return m_lauf; }
    Gruppen &gruppen() { return m_gruppen; }
    // The system's product name, read at start.
    const QString &WindowsName() const { return m_WindowsName; }
    InternetTime &internetTime() { return m_internetTime; }
    InternetTimeFenster *internetTimeFenster() const { return m_internetTimeFenster.get(); }
    TimerfdWeckTimer &weckTimer() { return m_weckTimer; }
    Logind &logind() { return m_logind; }
    Energiesparmodus &energiesparmodus() { return m_energiesparmodus; }
    EnergiesparmodusFRM *energiesparmodusFRM() const { return m_energiesparmodusFRM.get(); }
    AbschaltenFrageFenster *abschaltenFrageFenster() const { return m_abschaltenFrageFenster.get(); }
    Schnellhilfe &schnellhilfe() { return m_schnellhilfe; }
    Auktionsfang &fang() { return m_fang; }
    FAQKv *faq() const { return m_faq.get(); }
    LogIN *login() const { return m_login.get(); }
    MeinEbayImport &meinEbay() { return m_meinEbay; }
    Webserver &web() { return m_web; }
    // Drives the "Mein eBay" import on another engine than the program's own.
    void importBrowserSetzen(IE_Kv::MotorFabrik fabrik) { m_browserFabrik = std::move(fabrik); }

Q_SIGNALS:
    // The program has saved what it keeps and wants the process to end.
    void beendet();

private:
    Hauptfensterteile hauptfensterTeile();
    void fensterAnbinden();
    void kontoAnbinden();
    void gebotsschritteLaden();
    void monitorAnbinden();
    void hilfeAnbinden();
    void importAnbinden();
    void aufnahmeAnbinden();
    void webStarten();
    void powerAnbinden();
    void benachrichtigungAnbinden();
    void gruppenAnbinden();
    void verlaufAnbinden();
    void aufräumen();
    // The main window's status line, and the run's output when no window shows it.
    void statusZeigen(const QString &text);
    // The first run's windows, or without windows the lines of what they would ask for.
    void ersterStart();

    const Uhr &m_uhr;
    Meldungen &m_meldungen;
    // Set for a run without windows.
    Fensterlos *m_fensterlos = nullptr;
    // Written by the main window and the account window, read by the monitor and the help.
    Anzeigeschalter m_schalter;
    Kontowerte m_kontowerte;
    // Written by the time queries, read by the monitor.
    Seitenzeit m_seitenzeit;
    Einstellungen m_einstellungen;
    Datenordner m_ordner;
    DebugLog m_log;
    // The desktop's notifications of outcomes; a click brings the main window forward.
    Benachrichtigung m_benachrichtigung;
    AuktionsTabelle m_tabelle;
    AuktionsSpeicher m_speicher;
    // Palvaro.sqlite: the history of ended and removed auctions, fed by the list and the bids.
    Datenbank m_datenbank;
    // The leads of the auctions' own.
    Auktionswerte m_auktionswerte;
    Verlaufsdatenbank m_verlauf;
    Verlaufsschreiber m_verlaufsschreiber;
    // Moves the database's journal into its file, outside the bid phases.
    QTimer m_datenbankTakt;
    AuktionenLöschen m_löschen;
    Verbindungszustand m_verbindung;
    NetworkManagerEinwahl m_einwahl;
    IcmpEcho m_echo;
    VAufbau m_vaufbau;
    Monitorwerte m_monitor;
    // The countdown window's logic; it also holds the deferred deletion.
    AbschaltenFrage m_abschaltenFrage;
    Löscher &m_löscher = m_abschaltenFrage.löscher;
    Abrufrotation m_abruf;
    // Takes auctions in from the add dialog, the capture and the import.
    Auktionsaufnahme m_aufnahme;
    // Puts auctions of the history back in the list.
    Wiederaufnahme m_wiederaufnahme;
    Benachrichtigungssymbol m_tray;
    std::unique_ptr<frmAnzeige> m_anzeige;
    std::unique_ptr<VAufbauFenster> m_vaufbauFenster;
    std::unique_ptr<frmResource> m_resource;
    Energiewerte m_energie;
    // The account data, encrypted with the user's key; null when no key can be had.
    std::unique_ptr<Kontoschutz> m_kontoschutz;
    Kontospeicher m_kontodaten;
    // What the session reads of the connection, the monitor and power management.
    struct Sitzungsstand : Sitzung::Lage
    {
        const Verbindungszustand &verbindung;
        const Monitorwerte &monitor;
        const Abrufrotation &abruf;
        Sitzungsstand(const Verbindungszustand &v, const Monitorwerte &m, const Abrufrotation &a)
            : verbindung(v)
            , monitor(m)
            , abruf(a)
        {
        }
        bool internetDa() const override { return verbindung.InternetDa; }
        bool bietphaseAktiv() const override { return monitor.BietphaseAktiv; }
        bool wakeStopFrei() const override { return abruf.WakeStop == 0; }
    } m_sitzungsstand{m_verbindung, m_monitor, m_abruf};
    // The site session of the account window.
    std::unique_ptr<Sitzung> m_sitzung;
    // The account window's bid controls, fed by the monitor.
    // What the bid dispatch needs of the account window and the session.
    struct Bietanbindung : Gebotsverteilung::Anbindung
    {
        explicit Bietanbindung(Palvaro &p)
            : palvaro(p)
        {
        }
        bool eingeloggt() const override;
        Gebotsverteilung::Zugang zugang() const override;
        void statusweitergabe(const QString &text) override;
        Palvaro &palvaro;
    } m_bietanbindung{*this};
    Gebotsverteilung m_gebote;
    Monitorlauf m_lauf;
    Gruppen m_gruppen;
    QString m_WindowsName;
    TimedatedUhr m_systemuhr;
    InternetTime m_internetTime;
    std::unique_ptr<InternetTimeFenster> m_internetTimeFenster;
    TimerfdWeckTimer m_weckTimer;
    Logind m_logind;
    // What the power settings read of the connection and the monitor.
    struct Energiestand : Energielage
    {
        const Verbindungszustand &verbindung;
        const Monitorwerte &monitor;
        Energiestand(const Verbindungszustand &v, const Monitorwerte &m)
            : verbindung(v)
            , monitor(m)
        {
        }
        bool RasVerbunden() const override { return verbindung.RasVerbunden; }
        int VerbindungsArt() const override { return verbindung.VerbindungsArt; }
        bool BietphaseAktiv() const override { return monitor.BietphaseAktiv; }
        QString BietAuktionen() const override { return monitor.BietAuktionen; }
    } m_energiestand{m_verbindung, m_monitor};
    Energiesparmodus m_energiesparmodus;
    std::unique_ptr<EnergiesparmodusFRM> m_energiesparmodusFRM;
    std::unique_ptr<AbschaltenFrageFenster> m_abschaltenFrageFenster;
    QtZeigerumgebung m_zeigerumgebung;
    Schnellhilfe m_schnellhilfe;
    Sofortnachricht m_nachricht;
    std::unique_ptr<Fangquelle> m_fangquelle;
    Auktionsfang m_fang;
    std::unique_ptr<FAQKv> m_faq;
    // The account window " Mein eBay Account".
    std::unique_ptr<LogIN> m_login;
    // Makes the browser of the "Mein eBay" import's control: the one the program was given,
    // unless a test drives the import on another engine.
    IE_Kv::MotorFabrik m_browserFabrik;
    // What the "Mein eBay" import reads of the session and the stored account.
    struct Importanbindung : MeinEbayImport::Anbindung
    {
        explicit Importanbindung(Palvaro &p)
            : palvaro(p)
        {
        }
        bool eingeloggt() const override;
        QString eBay() const override;
        QString name() const override;
        QString pass() const override;
        QWidget *eltern() const override;
        Palvaro &palvaro;
    } m_importanbindung{*this};
    // The "Mein eBay" import.
    MeinEbayImport m_meinEbay;
    // The web interface and the take-in of its calls, with fetchers and input of its own.
    Auktionsaufnahme m_webAufnahme;
    Webserver m_web;

    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

    bool m_vorherGelaufen = false;
    // The FAQ of the start waits until the connection and account windows of a first run are closed.
    bool m_faqWartet = false;
    std::unique_ptr<DebugForm> m_debugForm;
    std::unique_ptr<frmAddItem> m_addItem;
    std::unique_ptr<VerlaufsFenster> m_verlaufsFenster;
};
