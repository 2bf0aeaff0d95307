/*
 * Builds the program's parts and ties them together. The constructor creates them, hands them
 * references to one another and to shared state such as m_tabelle, m_schalter, m_verbindung and
 * m_monitor, and the Anbinden methods then connect their signals. starten() or
 * ohneFensterStarten() leads to Vorher(), which loads settings and starts the running parts in an
 * order that matters. It ends with the first-run windows or, without windows, with messages to
 * Fensterlos. The other methods open windows, change the auction list and clean up at the end
 * through aufräumen().
 */
#include "palvaro.h"

#include "abschaltenfragefenster.h"
#include "anwendungsname.h"
#include "debugform.h"
#include "doppelton.h"
#include "energiesparmodusfrm.h"
#include "faqkv.h"
#include "fensterlos.h"
#include "fenster.h"
#include "frmadditem.h"
#include "frmresource.h"
#include "internettimefenster.h"
#include "meldungen.h"
#include "reggist.h"
#include "sitzung.h"
#include "texthelfer.h"
#include "verlaufcsv.h"
#include "verlaufsfenster.h"
#include "vaufbaufenster.h"
#include "x11fangquelle.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// The key file lives in the data folder, which must exist before the key is made.
std::unique_ptr<Kontoschutz> schutzEinrichten(const Datenordner &ordner, const Einstellungen &einstellungen,
                                              DebugLog &log)
{
    ordner.anlegen();
    // The callback holds log by reference, so the log has to be constructed before this call and
    // must outlive the returned object if that keeps the callback.
    return Kontoschutz::einrichten(ordner.pfad(), Kontospeicher::versiegelt(einstellungen),
                                   [&log](const QString &zeile) { log.DebugKv(zeile); });
}
} // namespace

// Turns the path into a Datenordner first and leaves the rest to the other constructor, so both
// ways of construction share one set of members and one wiring.
Palvaro::Palvaro(const Uhr &uhr, Meldungen &meldungen, const QString &pfad, IE_Kv::MotorFabrik browser,
                 QObject *parent)
    : Palvaro(uhr, meldungen, Datenordner::fürLauf(pfad), std::move(browser), parent)
{
}

// C++ initialises members in the order the class declares them, not in the order of this list.
// What is dereferenced here, such as *m_sitzung, *m_fangquelle or m_anzeige.get(), must therefore
// be declared before the member that takes it. The lambdas capture this and look up their targets
// when called, so they may name members that are built later, as long as nobody calls them during
// construction.
Palvaro::Palvaro(const Uhr &uhr, Meldungen &meldungen, const Datenordner &datenordner, IE_Kv::MotorFabrik browser,
                 QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_meldungen(meldungen)
    , m_ordner(datenordner)
    , m_log(uhr, m_ordner.datei(u"fehlerM.txt"_s))
    , m_benachrichtigung(m_einstellungen, m_log, QDBusConnection::sessionBus())
    , m_speicher(m_tabelle, m_ordner, uhr, m_log, meldungen)
    , m_datenbank(m_ordner.datei(Datenbank::dateiName()), uhr, &m_log)
    , m_auktionswerte(m_datenbank, m_tabelle, m_log)
    , m_verlauf(m_datenbank, uhr)
    , m_verlaufsschreiber(m_tabelle, m_verlauf, uhr, m_seitenzeit)
    , m_löschen(m_speicher, m_tabelle, meldungen, uhr)
    , m_einwahl(m_log, QDBusConnection::systemBus())
    , m_echo(m_log)
    , m_vaufbau(m_verbindung, m_einwahl, m_echo, m_einstellungen, meldungen, uhr, m_log)
    , m_abschaltenFrage(uhr, m_log)
    , m_abruf(uhr, m_log, m_tabelle, m_speicher, m_kontowerte, m_schalter, m_verbindung, m_einstellungen, m_löscher,
              m_monitor, m_ordner.temp())
    , m_aufnahme(uhr, m_log, m_speicher, m_löscher, m_abruf, m_ordner.temp())
    , m_wiederaufnahme(uhr, m_log, m_tabelle, m_aufnahme,
                       [this](const QString &nummer) { m_verlauf.entfernen(nummer); })
    , m_tray(m_log)
    , m_anzeige(std::make_unique<frmAnzeige>(hauptfensterTeile(), *this))
    , m_vaufbauFenster(std::make_unique<VAufbauFenster>(m_vaufbau, m_anzeige.get()))
    , m_resource(std::make_unique<frmResource>(m_abruf))
    , m_kontoschutz(schutzEinrichten(m_ordner, m_einstellungen, m_log))
    , m_kontodaten(m_einstellungen, m_kontoschutz.get())
    , m_sitzung(std::make_unique<Sitzung>(uhr, browser, m_einstellungen, m_kontodaten, m_log, m_sitzungsstand))
    , m_gebote(uhr, browser, m_tabelle, m_log, m_bietanbindung)
    , m_lauf(uhr, m_log, m_tabelle, m_speicher, m_verbindung, m_energie, m_monitor, m_gebote, m_schalter, m_kontowerte,
             m_seitenzeit)
    , m_gruppen(m_datenbank, uhr, m_seitenzeit, m_tabelle, m_log,
                [this](const QString &nummer) { m_abruf.vorziehen(nummer); })
    , m_systemuhr(m_log, QDBusConnection::systemBus())
    , m_internetTime(uhr, m_einstellungen, m_log, m_verbindung, m_systemuhr, m_seitenzeit)
    , m_internetTimeFenster(std::make_unique<InternetTimeFenster>(m_internetTime, m_anzeige.get()))
    , m_logind(m_log, QDBusConnection::systemBus())
    , m_energiesparmodus(uhr, m_einstellungen, meldungen, m_log, m_energie, m_weckTimer, m_logind, m_energiestand)
    , m_energiesparmodusFRM(std::make_unique<EnergiesparmodusFRM>(m_energiesparmodus, m_anzeige.get()))
    , m_abschaltenFrageFenster(std::make_unique<AbschaltenFrageFenster>(m_abschaltenFrage, m_anzeige.get()))
    , m_schnellhilfe(uhr, m_zeigerumgebung, m_schalter)
    , m_nachricht(uhr, m_schnellhilfe)
    , m_fangquelle(std::make_unique<X11Fangquelle>(m_log))
    , m_fang(uhr, *m_fangquelle, m_tabelle)
    , m_faq(std::make_unique<FAQKv>(m_einstellungen, m_anzeige.get()))
    , m_login(std::make_unique<LogIN>(uhr, browser, m_einstellungen, m_kontodaten, meldungen, m_log, *m_sitzung,
                                      m_kontowerte, m_anzeige.get()))
    , m_browserFabrik(browser)
    , m_meinEbay(uhr, [this]() -> Motor * { return m_browserFabrik ? m_browserFabrik() : nullptr; }, m_einstellungen,
                 m_tabelle, meldungen, m_log, m_importanbindung)
    , m_webAufnahme(uhr, m_log, m_speicher, m_löscher, m_abruf, m_ordner.temp())
    , m_web(WebApi::Teile{uhr, m_seitenzeit, m_log, m_tabelle, m_speicher, m_webAufnahme, [this] { listeNeuLaden(); },
                          [this]() -> std::optional<QList<Verlaufseintrag>> {
                              // No value means that the history cannot be read at present; an
                              // empty list means that it can be read and holds nothing. The two
                              // must stay distinct for the web side.
                              if (!m_datenbank.offen())
                                  return std::nullopt;
                              return m_verlauf.alle();
                          },
                          &m_gruppen.bildung(), &m_gebote.bietplan()},
            m_log)
{
    // Every control of the account signs in at the session's pace.
    m_gebote.setAnmeldetakt(&m_sitzung->anmeldetakt());
    m_meinEbay.IeMeinEbay().setAnmeldetakt(&m_sitzung->anmeldetakt());
    // The order counts in two ways. verlaufAnbinden() opens the database that gruppenAnbinden()
    // reads, so it has to come first. Qt also runs directly connected slots in the order of their
    // connection: on Gebotsverteilung::ausgang the notification comes first, then the history
    // writer, then the groups.
    fensterAnbinden();
    kontoAnbinden();
    monitorAnbinden();
    hilfeAnbinden();
    importAnbinden();
    aufnahmeAnbinden();
    powerAnbinden();
    benachrichtigungAnbinden();
    verlaufAnbinden();
    gruppenAnbinden();
}

// Runs inside the initialiser list, while m_anzeige is being built and later members do not exist
// yet. A part added here must be declared before m_anzeige if the window's constructor touches it.
Hauptfensterteile Palvaro::hauptfensterTeile()
{
    return {m_uhr,  m_log,  m_meldungen, m_einstellungen, m_tabelle, m_tray, m_verbindung, m_monitor,
            m_schalter};
}

bool Palvaro::Bietanbindung::eingeloggt() const
{
    return palvaro.m_sitzung->EingeLogt;
}

// Without an account window the answer is a default-constructed Zugang instead of a null access.
// m_gebote is given this adapter ahead of m_login in the initialiser list, so a caller has to cope
// with the empty answer.
Gebotsverteilung::Zugang Palvaro::Bietanbindung::zugang() const
{
    return palvaro.m_login ? palvaro.m_login->bietZugang() : Gebotsverteilung::Zugang{};
}

// The text goes to the account window, which passes status on; with no such window it is dropped.
void Palvaro::Bietanbindung::statusweitergabe(const QString &text)
{
    if (palvaro.m_login)
        palvaro.m_login->Statusweitergabe(text);
}

// Links the session with the account window. Neither knows the fetches, the connection state or
// the log window, so requests that concern those pass through this object.
void Palvaro::kontoAnbinden()
{
    connect(m_sitzung.get(), &Sitzung::internetVergessen, this, [this] { m_verbindung.InternetDa = false; });
    connect(m_sitzung.get(), &Sitzung::statusweitergabe, m_login.get(), &LogIN::Statusweitergabe);
    connect(m_sitzung.get(), &Sitzung::zugangsdatenFalsch, m_login.get(), &LogIN::zugangsdatenFalsch);
    connect(m_login.get(), &LogIN::laderAnfordern, this, [this](int anzahl) { m_abruf.Lader(anzahl); });
    connect(m_login.get(), &LogIN::hauptStatus, this, &Palvaro::statusZeigen);
    // debugForm() builds the log window on first use, so the first request for access to the log
    // may create it.
    connect(m_login.get(), &LogIN::protokollzugangAnfordern, this, [this] { debugForm().KvABKv(); });
}

// Most status texts end in one of two places: statusZeigen() writes straight to the main window,
// while LogIN::Statusweitergabe takes those that go through the account window, whose hauptStatus
// signal leads back to statusZeigen().
void Palvaro::fensterAnbinden()
{
    connect(&m_vaufbau, &VAufbau::Statusweitergabe, m_login.get(), &LogIN::Statusweitergabe);
    connect(&m_vaufbau, &VAufbau::SockelSp, m_login.get(), &LogIN::SockelSp);
    // Second link of the first-run chain: ersterStart() opens the connection window and returns,
    // and its closing starts the account check here. Without this connection a first run would not
    // ask for account data.
    connect(m_vaufbauFenster.get(), &VAufbauFenster::verborgen, this, [this] { kontoPrüfen(m_vaufbauFenster.get()); });
    // Both windows report their events to eventFilter(), which waits for a Hide to bring up a
    // postponed FAQ.
    m_vaufbauFenster->installEventFilter(this);
    m_login->installEventFilter(this);
    connect(m_anzeige.get(), &frmAnzeige::meinEbayAngefordert, this, &Palvaro::MeinEbaySenden);
    connect(&m_speicher, &AuktionsSpeicher::geladen, m_anzeige.get(), &frmAnzeige::ListKlickSub);
    // Connected after ListKlickSub, so the main window handles the freshly loaded table first and
    // the stored values are applied to it afterwards.
    connect(&m_speicher, &AuktionsSpeicher::geladen, this, [this] { m_auktionswerte.anwenden(); });
    connect(&m_speicher, &AuktionsSpeicher::entfernt, this,
            [this](const QStringList &nummern) { m_auktionswerte.entfernt(nummern); });
    connect(&m_speicher, &AuktionsSpeicher::status, this, &Palvaro::statusZeigen);
    connect(&m_abruf, &Abrufrotation::status, this, &Palvaro::statusZeigen);
    connect(&m_internetTime, &InternetTime::statusMelden, this, &Palvaro::statusZeigen);
    connect(&m_fang, &Auktionsfang::status, this, &Palvaro::statusZeigen);
}

// The monitor run announces results and wishes by signal, and the handlers here store them in
// m_schalter, which the main window, the fetches and the quick help receive too, or pass them on
// to the connection set-up.
void Palvaro::monitorAnbinden()
{
    connect(&m_lauf, &Monitorlauf::gesamtPreis, this, [this](Betrag preis) { m_schalter.GesamtPreis = preis; });
    connect(&m_lauf, &Monitorlauf::zeitabgleichAnfordern, this, [this](double um) { m_schalter.senTim = um; });
    connect(&m_lauf, &Monitorlauf::verbindungWahlAnfordern, this,
            [this](bool autoKv) { m_vaufbau.VerbindungWahl(autoKv); });
    connect(&m_vaufbau, &VAufbau::Trennen_block, this, [this] { m_lauf.Trennen_block(); });
    // Page reads and rewrites of the auction file keep out of the last moments before a bid.
    m_abruf.setBietplan(&m_gebote.bietplan());
    m_speicher.setBietplan(&m_gebote.bietplan());
    // The item pages' dates check the site's time, or stand in while no time server answers.
    connect(&m_abruf, &Abrufrotation::seitenDatum, &m_internetTime, &InternetTime::seitenDatum);
}

// Replaces the table of bid steps in m_lauf only when the setting can be parsed. Otherwise
// Schritte keeps the value it already has and the unreadable text is logged. Vorher() calls this
// before m_lauf.starten(), so the run begins with the right table.
void Palvaro::gebotsschritteLaden()
{
    const QString schritte = m_einstellungen.lesen(Einstellung::Gebotsschritte);
    if (const std::optional<Gebotsschritte> tabelle = Gebotsschritte::lesen(schritte))
        m_lauf.Schritte = *tabelle;
    else
        m_log.DebugKv(u"Einstellung Gebotsschritte unlesbar, es gilt die Tabelle von eBay: "_s + schritte);
}

void Palvaro::hilfeAnbinden()
{
    connect(&m_schnellhilfe, &Schnellhilfe::Nachricht, this,
            [this] { m_nachricht.Nachricht(m_schalter.SofortNachrichtAn, m_monitor.Meldungsliste); });
    // Capturing needs the X11 source. Where that is not available, the request ends here without a
    // message.
    connect(&m_schnellhilfe, &Schnellhilfe::Fangen, this, [this] {
        if (m_fangquelle->verfügbar())
            m_fang.Fangen();
    });
    // The energy window doubles as the source of the icon: the FAQ, the history window and the add
    // window all take theirs from it, so it has to exist before them.
    m_faq->Symbol = m_energiesparmodusFRM->windowIcon();
}

bool Palvaro::Importanbindung::eingeloggt() const
{
    return palvaro.m_sitzung->EingeLogt;
}

QString Palvaro::Importanbindung::eBay() const
{
    return palvaro.m_sitzung->eBay;
}

// The account data are asked for at the moment of the call and not kept here, so an import started
// after a change of account works with the new name. pass() does the same.
QString Palvaro::Importanbindung::name() const
{
    return palvaro.m_kontodaten.laden().name;
}

QString Palvaro::Importanbindung::pass() const
{
    return palvaro.m_kontodaten.laden().pass;
}

QWidget *Palvaro::Importanbindung::eltern() const
{
    return palvaro.m_anzeige.get();
}

void Palvaro::importAnbinden()
{
    connect(&m_meinEbay, &MeinEbayImport::statusweitergabe, m_login.get(), &LogIN::Statusweitergabe);
    connect(&m_meinEbay, &MeinEbayImport::auktionSenden, &m_aufnahme, &Auktionsaufnahme::AuktionSenden);
}

// Auctions reach m_aufnahme from the screen capture and, through importAnbinden(), from the
// import. Its end is handled in one place for both.
void Palvaro::aufnahmeAnbinden()
{
    connect(&m_fang, &Auktionsfang::gefunden, &m_aufnahme,
            [this](const QString &nummer) { m_aufnahme.AuktionSenden(nummer, false); });
    connect(&m_aufnahme, &Auktionsaufnahme::Statusweitergabe, m_login.get(), &LogIN::Statusweitergabe);
    // The request flag is cleared before the reload, so whatever runs in response to the reloaded
    // list already finds the import finished.
    connect(&m_aufnahme, &Auktionsaufnahme::fertig, this, [this] {
        m_meinEbay.MeinEbayAnfrage = false;
        listeNeuLaden();
    });
    // The web side has an Auktionsaufnahme of its own. Only its status is connected here; the list
    // is reloaded through the callback handed to m_web in the constructor.
    connect(&m_webAufnahme, &Auktionsaufnahme::Statusweitergabe, m_login.get(), &LogIN::Statusweitergabe);
}

// The password hash is read once and used twice, so the plan and the server start cannot work with
// different values. The address, the certificate and the key enter through the plan.
void Palvaro::webStarten()
{
    const QString hash = m_einstellungen.lesen(Einstellung::WebPasswort);
    m_web.starten(WebPlanen(m_einstellungen.lesen(Einstellung::WebAdresse), hash,
                            m_einstellungen.lesen(Einstellung::WebZertifikat),
                            m_einstellungen.lesen(Einstellung::WebSchluessel)),
                  hash);
}

void Palvaro::benachrichtigungAnbinden()
{
    connect(&m_benachrichtigung, &Benachrichtigung::angeklickt, this, &Palvaro::nachVorneHolen);
    connect(&m_benachrichtigung, &Benachrichtigung::mitgeteilt, this,
            [this](const QString &überschrift, const QString &text) {
                // Checked when the signal arrives and not when it is connected: m_fensterlos is
                // set by ohneFensterStarten(), long after this wiring. With windows the pointer
                // stays null and the text is not repeated.
                if (m_fensterlos)
                    m_fensterlos->mitteilung(überschrift, text);
            });
    connect(&m_gebote, &Gebotsverteilung::ausgang, &m_benachrichtigung, &Benachrichtigung::gebotsausgang);
    connect(&m_lauf, &Monitorlauf::gebotZuNiedrig, &m_benachrichtigung, &Benachrichtigung::gebotZuNiedrig);
    // The status line follows the end: a bid control's last word is no longer true then.
    connect(&m_abruf.auswertung, &Seitenauswertung::ausgangNachEnde, this,
            [this](const QString &nummer, const QString &titel, Zustand ausgang) {
                // The desktop notification and the status line get the same outcome from one
                // signal, so they cannot name different results for an auction.
                m_benachrichtigung.auktionsende(nummer, titel, ausgang);
                m_login->Statusweitergabe(AusgangNachEndeText(nummer, ausgang));
            });
    connect(m_sitzung.get(), &Sitzung::anmeldungAbgewiesen, &m_benachrichtigung,
            &Benachrichtigung::anmeldungAbgewiesen);
    connect(m_sitzung.get(), &Sitzung::anmeldungenAusgesetzt, &m_benachrichtigung,
            &Benachrichtigung::anmeldungenAusgesetzt);
    // Only a setting that the bids of this phase rely on is worth a notification.
    connect(&m_internetTime, &InternetTime::automatischNichtGestellt, &m_benachrichtigung,
            [this](const QString &grund) {
                if (m_monitor.BietphaseAktiv)
                    m_benachrichtigung.uhrNichtGestellt(m_monitor.BietAuktionen, grund);
            });
}

void Palvaro::gruppenAnbinden()
{
    // The database is open by now. A member won before a restart still counts for its group.
    m_gruppen.neuLesen();
    // Replays earlier wins into the group rule. If a group lists auction 123 and the history holds
    // it as Gewonnen, the rule is told Höchstbieter for 123, just as if the end page had been read
    // now. Numbers without a history entry, or with another outcome, are passed over.
    for (const QString &nummer : m_gruppen.regel().zuordnung().keys()) {
        if (const auto e = m_verlauf.eintrag(nummer); e && e->ausgang == Ausgang::Gewonnen)
            m_gruppen.ausgangNachEnde(nummer, Zustand::Höchstbieter);
    }
    // Handed over after the replay above, so the bid distribution never consults a rule that still
    // lacks the wins of an earlier run.
    m_gebote.setFreigabe(&m_gruppen.regel());
    // The group's state is worked out anew at each question, because bids and auction ends change
    // the rule while the program runs. The writer must not be given a snapshot taken here.
    m_verlaufsschreiber.setGruppenauskunft([this](const QString &nummer) {
        const Gruppenregel &regel = m_gruppen.regel();
        return Verlaufsschreiber::Gruppenstand{regel.gruppeVon(nummer), regel.grund(nummer), regel.zurückgehalten(nummer)};
    });
    // The history writer was connected to the same signal earlier and so runs before this. If it
    // asks for the group's state while handling an outcome, it sees the state from before that
    // outcome was counted.
    connect(&m_gebote, &Gebotsverteilung::ausgang, &m_gruppen,
            [this](const QString &nummer, const QString &, Zustand zustand, const QString &) {
                m_gruppen.gebotsausgang(nummer, zustand);
            });
    connect(&m_abruf.auswertung, &Seitenauswertung::ausgangNachEnde, &m_gruppen,
            [this](const QString &nummer, const QString &, Zustand ausgang) { m_gruppen.ausgangNachEnde(nummer, ausgang); });
}

void Palvaro::verlaufAnbinden()
{
    // Connected before m_datenbank.öffnen() at the end of this method, so a status sent while
    // opening already reaches the main window.
    connect(&m_datenbank, &Datenbank::status, this, &Palvaro::statusZeigen);
    // A later status (a bid control's last word) may replace it soon: the event log keeps it.
    connect(&m_verlaufsschreiber, &Verlaufsschreiber::status, this, [this](const QString &text) {
        statusZeigen(text);
        m_log.DebugKv(text);
    });
    Verlaufsschreiber *schreiber = &m_verlaufsschreiber;
    connect(&m_abruf.auswertung, &Seitenauswertung::nachEndeGelesen, schreiber, &Verlaufsschreiber::seiteNachEnde);
    connect(&m_gebote, &Gebotsverteilung::ausgang, schreiber,
            [schreiber](const QString &nummer, const QString &, Zustand zustand, const QString &grund) {
                schreiber->gebotsausgang(nummer, zustand, grund);
            });
    connect(&m_gebote, &Gebotsverteilung::gelandet, schreiber, [schreiber](const Landebericht &bericht) {
        schreiber->bestätigt(bericht.AuktionsNr, bericht.gesendet, bericht.antwortArt);
    });
    connect(&m_speicher, &AuktionsSpeicher::entfernt, schreiber, &Verlaufsschreiber::entfernt);
    // The import brings back nothing the user deleted; the dialog and the capture do.
    m_meinEbay.setEntfernt([this](const QString &nummer) { return m_verlauf.gelöscht(nummer); });
    connect(&m_aufnahme, &Auktionsaufnahme::aufgenommen, schreiber, [schreiber](const Aufnahmeergebnis &e) {
        // An auction that was not stored must not enter the history, so results without a
        // successful save are ignored.
        if (e.gespeichert())
            schreiber->aufgenommen(e.AuktionsNr);
    });
    // The tidying is tried every 60 × 1000 ms, that is once a minute, and left out while a bid
    // phase is active, since database work on this thread would delay the bids. Nothing is made up
    // for directly; the next tick after the phase does it.
    connect(&m_datenbankTakt, &QTimer::timeout, this, [this] {
        if (!m_monitor.BietphaseAktiv)
            m_datenbank.aufräumen();
    });
    m_datenbankTakt.start(60 * 1000);
    // The folder exists by now: the account's key file was made in it.
    m_datenbank.öffnen();
}

void Palvaro::MeinEbaySenden()
{
    m_meinEbay.MeinEbaySenden();
}

// Sleep takes a path in steps. The monitor run asks for a countdown, m_abschaltenFrage counts and
// then asks for sleep with a wake time, and m_energiesparmodus carries it out. That part may in
// turn request a new countdown, a disconnect or a reconnect, which is why the two are joined in
// both directions.
void Palvaro::powerAnbinden()
{
    connect(&m_lauf, &Monitorlauf::schlafCountdownAnfordern, this,
            [this](int sekunden) { m_abschaltenFrage.SleepTimerStart(sekunden); });
    connect(&m_lauf, &Monitorlauf::trennCountdownAnfordern, this,
            [this](int sekunden) { m_abschaltenFrage.VerbindungTrennen(sekunden); });
    AbschaltenFrage *frage = &m_abschaltenFrage;
    connect(frage, &AbschaltenFrage::einschlaefernAnfordern, this,
            [this](int weckzeit) { m_energiesparmodus.Einschläfern(weckzeit); });
    connect(frage, &AbschaltenFrage::schlafAbbrechen, &m_energiesparmodus, &Energiesparmodus::SchlafAbbrechen);
    connect(frage, &AbschaltenFrage::verbindungWahlAnfordern, this,
            [this](bool autoKv) { m_vaufbau.VerbindungWahl(autoKv); });
    connect(frage, &AbschaltenFrage::trennAllAnfordern, this, [this](bool zurück) { m_vaufbau.TrennAll(zurück); });
    Energiesparmodus *e = &m_energiesparmodus;
    connect(e, &Energiesparmodus::sitzungStoppen, this, [this] { m_sitzung->Stoppen(); });
    connect(e, &Energiesparmodus::verbindungWahlAnfordern, this,
            [this](bool autoKv) { m_vaufbau.VerbindungWahl(autoKv); });
    connect(e, &Energiesparmodus::trennAllAnfordern, this, [this](bool zurück) { m_vaufbau.TrennAll(zurück); });
    connect(e, &Energiesparmodus::internetWeg, this, [this] { m_verbindung.InternetDa = false; });
    // Begins the interval anew, so the next ping is a full 400 ms away, however much of the old
    // interval had already passed.
    connect(e, &Energiesparmodus::pingNeustarten, this, [this] {
        m_vaufbau.Ping_Timer.stop();
        m_vaufbau.Ping_Timer.start(400);
    });
    connect(e, &Energiesparmodus::hilfeVerbergen, this, [this] { m_schnellhilfe.HilfeVerbergen(); });
    connect(e, &Energiesparmodus::schlafCountdownAnfordern, this,
            [this](double sekunden) { m_abschaltenFrage.SleepTimerStart(sekunden); });
    connect(e, &Energiesparmodus::zweimalPiepen, this, [this] { Doppelton(this, &QApplication::beep); });
    // Reduces a number to a switch: 0 stays 0 and every other value, for example 250.5 or -3,
    // becomes 1.
    connect(e, &Energiesparmodus::wakeStopGeaendert, this,
            [this](double wakeStop) { m_abruf.WakeStop = wakeStop != 0 ? 1 : 0; });
    // Undoes what energieFensterZeigen() sets. Once the energy window is hidden, the shutdown
    // question must refer to the main window again and not to an invisible one.
    connect(m_energiesparmodusFRM.get(), &EnergiesparmodusFRM::verborgen, this,
            [this] { m_abschaltenFrageFenster->OderformAB = m_anzeige.get(); });
}

// Rows count from 1 to anzahl(), so 0 stands for no selection. With three auctions, 1 to 3 are
// accepted, while 0 and 4 lead to the request to choose one first.
void Palvaro::AuktionEntfernenFrage(int zeile, QWidget *eltern)
{
    if (zeile <= 0 || zeile > m_tabelle.anzahl()) {
        m_meldungen.hinweis(eltern, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                            u"Bitte erst eine Auktion auswählen."_s);
        return;
    }
    // Taken before the question opens. Should the table change while the user thinks, the deletion
    // still concerns the auction named in the title and not whatever has moved into that row.
    const QString nummer = m_tabelle.zeile(zeile).AuktionsNr;
    // No is the default answer. The store expects numbers that are each followed by FeldTrenner,
    // so a single number gets one as well.
    if (m_meldungen.frage(eltern, u"Auktion Nr."_s + Zitat(nummer), u"Auktion wirklich Löschen ?"_s,
                          Meldungen::Antwort::Nein))
        m_speicher.AuktionenEntfernen(nummer + FeldTrenner);
}

// Closer() deals with the fetches before the table is filled again. Other methods that replace or
// delete rows keep the same order.
void Palvaro::listeNeuLaden()
{
    m_abruf.Closer();
    m_speicher.AuktionenLaden();
}

// Saves first and loads second. The other way round, the load would replace changes in the table
// that had not been written yet.
void Palvaro::gespeichertNeuLaden()
{
    m_speicher.CookiesSpeichern();
    listeNeuLaden();
}

void Palvaro::AuktionNeu(QWidget *über)
{
    AddItem().AuktionNeu(über);
}

void Palvaro::GebotÄndern(int zeile, QWidget *über)
{
    AddItem().Ändern(zeile, über);
}

// The list is reloaded whatever the user answered, even after a No or an invalid row, because
// AuktionEntfernenFrage() does not report what it did.
void Palvaro::auktionLöschen(int zeile, QWidget *über)
{
    m_schnellhilfe.HilfeVerbergen();
    AuktionEntfernenFrage(zeile, über);
    listeNeuLaden();
}

void Palvaro::markierteLöschen(int zeile, const QList<int> &markiert, QWidget *über)
{
    m_schnellhilfe.HilfeVerbergen();
    m_abruf.Closer();
    m_löschen.markierte(zeile, markiert, über);
}

void Palvaro::beendeteLöschen()
{
    m_abruf.Closer();
    m_löschen.beendete();
}

// The window is built on the first call and kept. Its set-up, the connection to the history and
// the centring sit inside the condition, so later calls just bring it to the front and no row
// update is connected twice.
void Palvaro::verlaufZeigen()
{
    if (!m_verlaufsFenster) {
        m_verlaufsFenster = std::make_unique<VerlaufsFenster>(
            VerlaufsFenster::Teile{m_uhr, m_wiederaufnahme, [this] { return m_verlauf.alle(); },
                                   [](const QString &pfad, const QList<Verlaufseintrag> &zeilen) {
                                       return VerlaufCsv::dateiSchreiben(zeilen, pfad);
                                   }},
            m_anzeige.get());
        m_verlaufsFenster->setWindowIcon(m_energiesparmodusFRM->windowIcon());
        // What ends while the window is open stands in it at once; only that row is read, so that a
        // long history holds up no bid.
        connect(&m_verlauf, &Verlaufsdatenbank::geaendert, m_verlaufsFenster.get(), [this](const QString &nummer) {
            // A hidden window causes no database read. The entry is optional, so the window must
            // also accept a number for which no entry is found.
            if (m_verlaufsFenster->isVisible())
                m_verlaufsFenster->zeileGeändert(nummer, m_verlauf.eintrag(nummer));
        });
        FormMittig(m_anzeige.get(), m_verlaufsFenster.get());
    }
    m_verlaufsFenster->show();
    m_verlaufsFenster->raise();
    m_verlaufsFenster->activateWindow();
}

// The store keeps the opposite meaning, so showing ended auctions sets BeendeteAusblenden to
// false. The switch has to be set before the save and reload that follow, as the reload goes by
// it.
void Palvaro::beendeteZeigen(bool an)
{
    m_speicher.BeendeteAusblenden = !an;
    gespeichertNeuLaden();
}

// A row outside 1 to anzahl() is ignored without a message, unlike in AuktionEntfernenFrage().
void Palvaro::zurAuktion(int zeile)
{
    if (zeile <= 0 || zeile > m_tabelle.anzahl())
        return;
    // The number becomes part of a query, so outer blanks are cut and special characters encoded:
    // " 123 " gives 123, and "12 3" gives 12%203. Unencoded, a character such as & would end the
    // search term early.
    const QString nummer = m_tabelle.zeile(zeile).AuktionsNr.trimmed();
    m_login->AuktionsLink(u"https://"_s + m_einstellungen.lesen(Einstellung::SucheHostDE)
                          + u"/search/search.dll?from=R40&satitle="_s
                          + QString::fromLatin1(QUrl::toPercentEncoding(nummer)));
}

void Palvaro::seiteÖffnen(const QString &seite)
{
    m_login->WebLInk(seite);
}

void Palvaro::faqZeigen(QWidget *über)
{
    m_faq->Texteinladen(über, true);
}

void Palvaro::hilfeVerbergen()
{
    m_schnellhilfe.HilfeVerbergen();
}

void Palvaro::zeitabgleichStarten()
{
    m_internetTime.ZeitAbfrage(true, true);
}

// The stored settings are loaded before the size is adjusted and the window is centred, so an
// opening after an abandoned edit starts from the stored values.
void Palvaro::kontoFensterZeigen(QWidget *über)
{
    m_login->EinstellungeLaden();
    m_login->adjustSize();
    FormMittig(über, m_login.get());
    m_login->show();
    m_login->raise();
    m_login->activateWindow();
}

// Checks in a fixed order whether the account can be used: data present, data locked, no window
// available, and last the account window with a request. The first case that applies ends the
// check, so the user meets one message at most.
void Palvaro::kontoPrüfen(QWidget *über)
{
    if (m_login->LogInDaten())
        return;
    // Stored values that no key at hand opens are there, only locked: asking for them anew would
    // meet a save that refuses to overwrite them.
    if (!m_kontodaten.unlesbar().isEmpty()) {
        m_meldungen.hinweis(über, Meldungen::Symbol::Warnung, Anwendungsname::Titel,
                            Kontospeicher::unlesbarHinweis());
        return;
    }
    // Without windows nobody could fill in a form, so the missing data are reported as text
    // together with the command that stores them.
    if (m_fensterlos) {
        m_fensterlos->fehlt(u"keine Kontodaten, Palvaro bietet nicht. Palvaro beenden und „palvaro --konto NAME“ "
                            "aufrufen (das Passwort kommt von der Standardeingabe)."_s);
        return;
    }
    m_login->adjustSize();
    FormMittig(über, m_login.get());
    m_login->show();
    m_login->raise();
    // The request belongs to the account window and stands above it.
    m_meldungen.hinweis(m_login.get(), Meldungen::Symbol::Keins, Anwendungsname::Titel,
                        u"Bitte Geben Sie Ihre Acound - Daten ein."_s);
}

// The Fensterlos object belongs to the caller and may live longer than this one, while the log it
// was given is a member here. Taking the log back keeps it from writing to a destroyed object.
Palvaro::~Palvaro()
{
    if (m_fensterlos)
        m_fensterlos->protokollSetzen(nullptr);
}

// True when /auto is the sole argument besides the program name and an optional --data-dir with
// its value. The list must contain at least the program name, since removeFirst() requires an
// element. It is passed by value because it is cut down here.
bool Palvaro::automatischGestartet(QStringList argumente)
{
    argumente.removeFirst();
    const qsizetype stelle = argumente.indexOf(u"--data-dir"_s);
    // The minimum covers a missing value at the end. From "--data-dir X /auto" two entries go and
    // /auto remains, so the answer is true. In "/auto --data-dir" the option stands at 1 of 2
    // entries, so min(2, 1) removes just one and the answer is again true.
    if (stelle >= 0)
        argumente.remove(stelle, std::min<qsizetype>(2, argumente.size() - stelle));
    return argumente == QStringList{u"/auto"_s};
}

// m_fensterlos must be set before Vorher(), which decides by it whether windows and the FAQ
// appear. The output object has to stay alive as long as this one uses it. The false passed on has
// no effect, because autoStart is read only when there are windows.
void Palvaro::ohneFensterStarten(Fensterlos &ausgabe)
{
    m_fensterlos = &ausgabe;
    ausgabe.protokollSetzen(&m_log);
    m_log.DebugKv(u"Palvaro läuft ohne Fenster"_s);
    m_WindowsName = WindowsNameLesen();
    Vorher(false);
}

void Palvaro::starten(bool autoStart)
{
    m_WindowsName = WindowsNameLesen();
    m_anzeige->FormFest();
    if (!autoStart)
        m_anzeige->show();
    Vorher(autoStart);
}

// The common start-up for both modes. Settings are loaded before the parts that use them start,
// and the first-run questions come near the end, when fetches, monitor and session are already
// running.
void Palvaro::Vorher(bool autoStart)
{
    if (m_vorherGelaufen)
        return;
    // Set before the work and not after it, so a call that arrives while the start-up is still
    // under way returns at once too.
    m_vorherGelaufen = true;

    const Datenordner::Bericht &bericht = m_ordner.bericht();
    // Data folder, settings and autostart entry each return lines about access rights they had to
    // tighten, and all of them go into the log.
    for (const QString &zeile :
         bericht.verschärft + m_einstellungen.rechteVerschärfen() + AutostartVerschärfen(AutostartName))
        m_log.DebugKv(zeile);
    if (!bericht) {
        m_log.DebugKv(bericht.fehler);
        statusZeigen(bericht.fehler);
    }
    m_abschaltenFrage.starten();
    m_login->EinstellungeLaden();
    // The pool takes the stored fetch count, or the window's default without account data.
    // The m_monitor, the fetches and the session run from here on, whatever the start-up shows.
    m_login->SockelÜbernehmen();
    gebotsschritteLaden();
    m_lauf.starten();
    m_sitzung->starten();
    m_internetTime.Install();
    m_vaufbau.Einladen();
    // A failure is logged and the start-up goes on: the energy part is started either way.
    if (!m_energiesparmodus.Einladen())
        m_log.DebugKv(u"Vorher Energie einlade fehler"_s);
    m_energiesparmodus.starten();
    webStarten();
    m_schnellhilfe.TexteLaden();
    m_anzeige->EinstellungenLesen();
    if (!m_fensterlos) {
        if (autoStart) {
            m_anzeige->InsInfobereich();
        } else {
            m_anzeige->showNormal();
            FensterZentrieren(m_anzeige.get());
        }
    }
    // Must come before AuktionenLaden(): the store's geladen signal calls
    // m_auktionswerte.anwenden(), which needs the stored values in memory by then.
    m_auktionswerte.laden();
    m_speicher.AuktionenLaden();
    // Comes before startFaq(), which checks whether one of the first-run windows is open.
    ersterStart();
    m_anzeige->Timer1().start(400);
    if (!m_fensterlos)
        startFaq();
}

// With windows, a missing connection type opens the connection window and ends the method; the
// account check follows when that window closes. Without windows the proposal is taken directly,
// and the account check runs even if that fails, so both gaps are reported in one start.
void Palvaro::ersterStart()
{
    if (m_verbindung.VerbindungsArt == Verbindungszustand::KeineGewählt) {
        if (!m_fensterlos) {
            m_verbindung.VerbindungHinweis = 1;
            verbindungsFensterZeigen();
            return;
        }
        // The connection window would propose LAN on a network; closing it takes the proposal.
        m_vaufbau.VorschlagPrüfen();
        if (!m_vaufbau.VorschlagNehmen())
            m_fensterlos->fehlt(u"keine Verbindungsart gewählt und kein Netz, Palvaro ruft nichts ab. Einstellung "
                                "„VerbindugsModus“: 1 Analog/ISDN, 2 DSL, 3 LAN."_s);
    }
    // Read after the proposal above, so a type that was just taken counts here as well as a stored
    // one.
    if (m_verbindung.VerbindungsArt == Verbindungszustand::Dsl)
        m_vaufbau.VerbindungWahl(true);
    kontoPrüfen(m_anzeige.get());
}

// The label is set in both modes, because the main window object exists even when it is never
// shown.
void Palvaro::statusZeigen(const QString &text)
{
    m_anzeige->Status()->setText(text);
    if (m_fensterlos)
        m_fensterlos->status(text);
}

// While a first-run window is open the FAQ is only filled and marked as waiting, so it does not
// cover the questions. eventFilter() calls this method again after a window is hidden, and the
// mark is renewed if the next one is open by then.
void Palvaro::startFaq()
{
    if (m_vaufbauFenster->isVisible() || m_login->isVisible()) {
        m_faq->Füllen();
        m_faqWartet = true;
        return;
    }
    m_faqWartet = false;
    m_faq->Texteinladen(m_anzeige.get(), false);
}

bool Palvaro::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // Closing one window of the first run may open the next (the account window after the
    // connection window), so the FAQ looks once that has happened.
    if (ereignis->type() == QEvent::Hide && m_faqWartet)
        QTimer::singleShot(0, this, [this] {
            // Asked again inside the delayed call: two windows hidden in quick succession queue
            // two calls, and the first may already have shown the FAQ and cleared the mark.
            if (m_faqWartet)
                startFaq();
        });
    return QObject::eventFilter(objekt, ereignis);
}

void Palvaro::verbindungsFensterZeigen()
{
    m_vaufbauFenster->adjustSize();
    FormMittig(m_anzeige.get(), m_vaufbauFenster.get());
    m_vaufbauFenster->show();
    m_vaufbauFenster->raise();
    m_vaufbauFenster->activateWindow();
}

// Shared end of Beenden() and SchließenFragen(). The fetches are dealt with first, then the
// auctions are saved, and the temp folder that the fetches and captures use is emptied last. Files
// that remain there are logged and do not stop the exit.
void Palvaro::aufräumen()
{
    m_abruf.Closer();
    m_speicher.CookiesSpeichern();
    m_tray.ImTray = false;
    m_tray.TrayDelete();
    m_energiesparmodusFRM->entladen();
    const QStringList geblieben = m_ordner.tempLeeren();
    if (!geblieben.isEmpty())
        m_log.DebugKv(u"temp nicht geleert: "_s + geblieben.join(u", "_s));
}

// Ends the program without asking. ohneFrageSchließen() has to precede close(), or the main window
// would put its closing question to the user.
void Palvaro::Beenden()
{
    aufräumen();
    m_anzeige->ohneFrageSchließen();
    m_anzeige->close();
    Q_EMIT beendet();
}

// Returns whether the main window may close. No is the default and leaves everything running;
// after a Yes the clean-up is done here and the closing itself is left to the caller.
bool Palvaro::SchließenFragen()
{
    m_sitzung->IE_Kv1(0).IEclose();
    m_sitzung->IE_Kv1(0).IEtrennen();
    if (!m_meldungen.frage(m_anzeige.get(), Anwendungsname::Titel, u"Möchten Sie Ombrix Palvaro wirklich Beenden ?"_s,
                         Meldungen::Antwort::Nein))
        return false;
    aufräumen();
    Q_EMIT beendet();
    return true;
}

// Three cases: without windows there is just a log line, from the tray the main window restores
// itself through Zurückholen(), and otherwise it is shown, raised and activated. The tray case
// comes first because showing the window directly would bypass that way back.
void Palvaro::nachVorneHolen()
{
    if (m_fensterlos) {
        m_log.DebugKv(u"Nach vorne geholt: Palvaro läuft ohne Fenster und zeigt keins"_s);
        return;
    }
    if (m_tray.ImTray) {
        m_anzeige->Zurückholen();
        return;
    }
    m_anzeige->showNormal();
    m_anzeige->raise();
    m_anzeige->activateWindow();
}

void Palvaro::zeitFensterZeigen()
{
    m_internetTimeFenster->adjustSize();
    FormMittig(m_anzeige.get(), m_internetTimeFenster.get());
    // Has to be set before show(): Qt does not apply a changed modality to a window that is
    // already visible.
    m_internetTimeFenster->setWindowModality(Qt::ApplicationModal);
    m_internetTimeFenster->show();
    m_internetTimeFenster->raise();
    m_internetTimeFenster->activateWindow();
}

void Palvaro::energieFensterZeigen()
{
    m_energiesparmodusFRM->adjustSize();
    FormMittig(m_anzeige.get(), m_energiesparmodusFRM.get());
    // While the energy window is open, the shutdown question refers to it. The connection to its
    // verborgen signal in powerAnbinden() sets the main window again.
    m_abschaltenFrageFenster->OderformAB = m_energiesparmodusFRM.get();
    m_energiesparmodusFRM->show();
    m_energiesparmodusFRM->raise();
    m_energiesparmodusFRM->activateWindow();
}

// Created on first use and then kept. The buttons are connected inside the condition, so repeated
// calls do not connect them again and one click has one effect.
DebugForm &Palvaro::debugForm()
{
    if (!m_debugForm) {
        m_debugForm = std::make_unique<DebugForm>(m_log, m_einstellungen);
        connect(m_debugForm->ComReTaste, &QPushButton::clicked, m_resource.get(), [this] {
            m_resource->show();
            m_resource->raise();
        });
        connect(m_debugForm->IEanzeigen, &QPushButton::clicked, m_sitzung.get(), [this] {
            m_sitzung->IE_Kv1(0).Sichtbar(true);
            m_sitzung->IE_Kv1(1).Sichtbar(true);
        });
    }
    return *m_debugForm;
}

// Built once like the log window and used for adding as well as for changing an auction. Were the
// connections made on every call, a single listeNeuLaden signal would reload the list several
// times.
frmAddItem &Palvaro::AddItem()
{
    if (!m_addItem) {
        m_addItem = std::make_unique<frmAddItem>(
            frmAddItem::Teile{m_log, m_meldungen, m_tabelle, m_speicher, m_aufnahme, m_auktionswerte,
                              m_gruppen.bildung()},
            m_anzeige.get());
        connect(m_addItem.get(), &frmAddItem::listeNeuLaden, this, &Palvaro::listeNeuLaden);
        connect(m_addItem.get(), &frmAddItem::statusweitergabe, m_login.get(), &LogIN::Statusweitergabe);
        m_addItem->setWindowIcon(m_energiesparmodusFRM->windowIcon());
    }
    return *m_addItem;
}
