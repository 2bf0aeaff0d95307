#include "palvaro.h"

#include "abschaltenfragefenster.h"
#include "anwendungsname.h"
#include "debugform.h"
#include "doppelton.h"
#include "energiesparmodusfrm.h"
#include "faqkv.h"
#include "fenster.h"
#include "frmadditem.h"
#include "frmanzeige.h"
#include "frmresource.h"
#include "internettimefenster.h"
#include "login.h"
#include "meldungen.h"
#include "reggist.h"
#include "sitzung.h"
#include "texthelfer.h"
#include "vaufbaufenster.h"
#include "x11fangquelle.h"

#include <QApplication>
#include <QDBusConnection>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// The key file lives in the data folder, which must exist before the key is made.
std::unique_ptr<Kontoschutz> schutzEinrichten(const Datenordner &ordner, const Einstellungen &einstellungen,
                                              DebugLog &log)
{
    ordner.anlegen();
    return Kontoschutz::einrichten(ordner.pfad(), Kontospeicher::versiegelt(einstellungen),
                                   [&log](const QString &zeile) { log.DebugKv(zeile); });
}
} // namespace

Palvaro::Palvaro(const Uhr &uhr, Meldungen &meldungen, const QString &pfad, IE_Kv::MotorFabrik browser,
                 QObject *parent)
    : Palvaro(uhr, meldungen, Datenordner::fürLauf(pfad), std::move(browser), parent)
{
}

Palvaro::Palvaro(const Uhr &uhr, Meldungen &meldungen, const Datenordner &datenordner, IE_Kv::MotorFabrik browser,
                 QObject *parent)
    : QObject(parent)
    , uhr(uhr)
    , meldungen(meldungen)
    , ordner(datenordner)
    , log(uhr, ordner.datei(u"fehlerM.txt"_s))
    , benachrichtigung(einstellungen, log, QDBusConnection::sessionBus())
    , speicher(tabelle, ordner, uhr, log, meldungen)
    , löschen(speicher, tabelle, meldungen, uhr)
    , einwahl(log, QDBusConnection::systemBus())
    , echo(log)
    , vaufbau(verbindung, einwahl, echo, einstellungen, meldungen, uhr, log)
    , abschaltenFrage(uhr, log)
    , abruf(uhr, log, tabelle, speicher, verbindung, einstellungen, löscher, monitor, ordner.temp())
    , tray(log)
    , anzeige(std::make_unique<frmAnzeige>(*this))
    , vaufbauFenster(std::make_unique<VAufbauFenster>(vaufbau, anzeige.get()))
    , resource(std::make_unique<frmResource>(abruf))
    , kontoschutz(schutzEinrichten(ordner, einstellungen, log))
    , kontodaten(einstellungen, kontoschutz.get())
    , sitzung(std::make_unique<Sitzung>(
          uhr, browser, einstellungen, kontodaten, log,
          Sitzung::Anbindung{[this] { return verbindung.InternetDa; }, [this] { verbindung.InternetDa = false; },
                             [this] { return monitor.BietphaseAktiv; }, [this] { return abruf.WakeStop == 0; },
                             [this](const QString &text) {
                                 if (login)
                                     login->Statusweitergabe(text);
                             },
                             [this] {
                                 if (login)
                                     login->zugangsdatenFalsch();
                             }}))
    , gebote(uhr, browser, tabelle, log,
             Gebotsverteilung::Anbindung{[this] { return sitzung->EingeLogt; },
                                         [this] { return login ? login->bietZugang() : Gebotsverteilung::Zugang{}; },
                                         [this](const QString &text) {
                                             if (login)
                                                 login->Statusweitergabe(text);
                                         }})
    , lauf(uhr, log, tabelle, speicher, verbindung, energie, monitor, gebote)
    , systemuhr(log, QDBusConnection::systemBus())
    , internetTime(uhr, einstellungen, log, verbindung, systemuhr)
    , internetTimeFenster(std::make_unique<InternetTimeFenster>(internetTime, anzeige.get()))
    , logind(log, QDBusConnection::systemBus())
    , energiesparmodus(uhr, einstellungen, meldungen, log, energie, weckTimer, logind)
    , energiesparmodusFRM(std::make_unique<EnergiesparmodusFRM>(energiesparmodus, anzeige.get()))
    , abschaltenFrageFenster(std::make_unique<AbschaltenFrageFenster>(abschaltenFrage, anzeige.get()))
    , schnellhilfe(uhr, zeigerumgebung)
    , nachricht(uhr, schnellhilfe)
    , fangquelle(std::make_unique<X11Fangquelle>(log))
    , fang(uhr, *fangquelle, tabelle)
    , faq(std::make_unique<FAQKv>(einstellungen, anzeige.get()))
    , login(std::make_unique<LogIN>(uhr, browser, einstellungen, kontodaten, meldungen, log, *sitzung,
                                    LogIN::Anbindung{[this](int anzahl) { abruf.Lader(anzahl); },
                                                     [this](const QString &text) { anzeige->Status->setText(text); },
                                                     [this] { debugForm().KvABKv(); }},
                                    anzeige.get()))
    , browserFabrik(browser)
    , meinEbay(uhr, [this]() -> Motor * { return browserFabrik ? browserFabrik() : nullptr; }, einstellungen, tabelle,
               meldungen, log, {})
{
    connect(&vaufbau, &VAufbau::Statusweitergabe, login.get(), &LogIN::Statusweitergabe);
    connect(&vaufbau, &VAufbau::SockelSp, login.get(), &LogIN::SockelSp);
    connect(vaufbauFenster.get(), &VAufbauFenster::verborgen, this, [this] { kontoPrüfen(vaufbauFenster.get()); });
    abruf.auswertung.AuktionsUser = [this] { return login->AuktionsUser; };
    connect(&abruf, &Abrufrotation::status, anzeige->Status, &QLabel::setText);
    abruf.auswertung.CountdownAn = [this] { return anzeige->CountdownAn; };
    lauf.CountdownAn = [this] { return anzeige->CountdownAn; };
    lauf.InfoEndetBald = [this] { return anzeige->InfoEndetBaldAn; };
    lauf.Zeit = [this] { return Zeit(); };
    connect(&lauf, &Monitorlauf::gesamtPreis, anzeige.get(), [this](double preis) { anzeige->GesamtPreis = preis; });
    connect(&lauf, &Monitorlauf::zeitabgleichAnfordern, anzeige.get(), [this](double um) { anzeige->senTim = um; });
    lauf.VerbindungWahl = [this](bool autoKv) { vaufbau.VerbindungWahl(autoKv); };
    connect(&vaufbau, &VAufbau::Trennen_block, this, [this] { lauf.Trennen_block(); });
    connect(&internetTime, &InternetTime::statusMelden, anzeige->Status, &QLabel::setText);
    schnellhilfe.SchnellHilfeAn = [this] { return anzeige->SchnellHilfeAn == 1; };
    schnellhilfe.SofortNachrichtAn = [this] { return anzeige->SofortNachrichtAn; };
    schnellhilfe.Nachricht = [this] { nachricht.Nachricht(anzeige->SofortNachrichtAn, monitor.Meldungsliste); };
    schnellhilfe.Fangen = [this] {
        if (fangquelle->verfügbar())
            fang.Fangen();
    };
    fang.AuktionSenden = [this](const QString &nummer) { AddItem().AuktionSenden(nummer, false); };
    connect(&fang, &Auktionsfang::status, anzeige->Status, &QLabel::setText);
    faq->Symbol = energiesparmodusFRM->windowIcon();
    MeinEbayImport::Anbindung &import = meinEbay.anbindung();
    import.eingeLogt = [this] { return sitzung->EingeLogt; };
    import.eBay = [this] { return sitzung->eBay; };
    import.name = [this] { return kontodaten.laden().name; };
    import.pass = [this] { return kontodaten.laden().pass; };
    import.statusweitergabe = [this](const QString &text) { login->Statusweitergabe(text); };
    import.auktionSenden = [this](const QString &nummer, bool ende) { AddItem().AuktionSenden(nummer, ende); };
    import.eltern = [this]() -> QWidget * { return anzeige.get(); };
    connect(anzeige.get(), &frmAnzeige::meinEbayAngefordert, this, &Palvaro::MeinEbaySenden);
    powerAnbinden();
    benachrichtigungAnbinden();
}

void Palvaro::benachrichtigungAnbinden()
{
    connect(&benachrichtigung, &Benachrichtigung::angeklickt, this, &Palvaro::nachVorneHolen);
    connect(&gebote, &Gebotsverteilung::ausgang, &benachrichtigung, &Benachrichtigung::gebotsausgang);
    abruf.auswertung.AusgangNachEnde = [this](const QString &nummer, const QString &titel, Zustand ausgang) {
        benachrichtigung.gebotsausgang(nummer, titel, ausgang);
    };
    connect(sitzung.get(), &Sitzung::anmeldungAbgewiesen, &benachrichtigung, &Benachrichtigung::anmeldungAbgewiesen);
    // Only a setting that the bids of this phase rely on is worth a notification.
    connect(&internetTime, &InternetTime::automatischNichtGestellt, &benachrichtigung, [this](const QString &grund) {
        if (monitor.BietphaseAktiv)
            benachrichtigung.uhrNichtGestellt(monitor.BietAuktionen, grund);
    });
}

void Palvaro::MeinEbaySenden()
{
    meinEbay.MeinEbaySenden();
}

void Palvaro::powerAnbinden()
{
    lauf.SleepTimerStart = [this](int sekunden) { abschaltenFrage.SleepTimerStart(sekunden); };
    lauf.VerbindungTrennen = [this](int sekunden) { abschaltenFrage.VerbindungTrennen(sekunden); };
    abschaltenFrage.Einschläfern = [this](int weckzeit) { energiesparmodus.Einschläfern(weckzeit); };
    abschaltenFrage.SchlafAbbrechen = [this] { energiesparmodus.SchlafAbbrechen(); };
    abschaltenFrage.VerbindungWahl = [this](bool autoKv) { vaufbau.VerbindungWahl(autoKv); };
    abschaltenFrage.TrennAll = [this](bool zurück) { vaufbau.TrennAll(zurück); };
    energiesparmodus.Stoppen = [this] { sitzung->Stoppen(); };
    energiesparmodus.RasVerbunden = [this] { return verbindung.RasVerbunden; };
    energiesparmodus.VerbindungsArt = [this] { return verbindung.VerbindungsArt; };
    energiesparmodus.VerbindungWahl = [this](bool autoKv) { vaufbau.VerbindungWahl(autoKv); };
    energiesparmodus.TrennAll = [this](bool zurück) { vaufbau.TrennAll(zurück); };
    energiesparmodus.InternetWeg = [this] { verbindung.InternetDa = false; };
    energiesparmodus.PingNeustarten = [this] {
        vaufbau.Ping_Timer.stop();
        vaufbau.Ping_Timer.start(400);
    };
    energiesparmodus.HilfeVerbergen = [this] { schnellhilfe.HilfeVerbergen(); };
    energiesparmodus.BietphaseAktiv = [this] { return monitor.BietphaseAktiv; };
    energiesparmodus.BietAuktionen = [this] { return monitor.BietAuktionen; };
    energiesparmodus.SleepTimerStart = [this](double sekunden) { abschaltenFrage.SleepTimerStart(sekunden); };
    energiesparmodus.ZweimalPiepen = [this] { Doppelton(this, &QApplication::beep); };
    energiesparmodus.WakeStopGeändert = [this](double wakeStop) { abruf.WakeStop = wakeStop != 0 ? 1 : 0; };
    connect(energiesparmodusFRM.get(), &EnergiesparmodusFRM::verborgen, this,
            [this] { abschaltenFrageFenster->OderformAB = anzeige.get(); });
}

QString Palvaro::Zeit() const
{
    return login->BieterZeitKv->text().trimmed();
}

void Palvaro::AuktionEntfernenFrage(int zeile, QWidget *eltern)
{
    if (zeile <= 0 || zeile > tabelle.anzahl()) {
        meldungen.hinweis(eltern, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                          u"Bitte erst eine Auktion auswählen."_s);
        return;
    }
    const QString nummer = tabelle.zeile(zeile).AuktionsNr;
    if (meldungen.frage(eltern, u"Auktion Nr."_s + Zitat(nummer), u"Auktion wirklich Löschen ?"_s,
                        Meldungen::Antwort::Nein))
        speicher.AuktionenEntfernen(nummer + FeldTrenner);
}

void Palvaro::listeNeuLaden()
{
    abruf.Closer();
    speicher.AuktionenLaden();
}

void Palvaro::kontoFensterZeigen(QWidget *über)
{
    login->EinstellungeLaden();
    login->adjustSize();
    FormMittig(über, login.get());
    login->show();
    login->raise();
    login->activateWindow();
}

void Palvaro::kontoPrüfen(QWidget *über)
{
    if (login->LogInDaten())
        return;
    // Stored values that no key at hand opens are there, only locked: asking for them anew would
    // meet a save that refuses to overwrite them.
    if (!kontodaten.unlesbar().isEmpty()) {
        meldungen.hinweis(über, Meldungen::Symbol::Warnung, Anwendungsname::Titel,
                          Kontospeicher::unlesbarHinweis());
        return;
    }
    login->adjustSize();
    FormMittig(über, login.get());
    login->show();
    login->raise();
    meldungen.hinweis(über, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                      u"Bitte Geben Sie Ihre Acound - Daten ein."_s);
}

Palvaro::~Palvaro() = default;

bool Palvaro::automatischGestartet(QStringList argumente)
{
    argumente.removeFirst();
    const qsizetype stelle = argumente.indexOf(u"--data-dir"_s);
    if (stelle >= 0)
        argumente.remove(stelle, std::min<qsizetype>(2, argumente.size() - stelle));
    return argumente == QStringList{u"/auto"_s};
}

void Palvaro::starten(bool autoStart)
{
    WindowsName = WindowsNameLesen();
    anzeige->FormFest();
    if (!autoStart)
        anzeige->show();
    Vorher(autoStart);
}

void Palvaro::Vorher(bool autoStart)
{
    if (m_vorherGelaufen)
        return;
    m_vorherGelaufen = true;

    const Datenordner::Bericht &bericht = ordner.bericht();
    for (const QString &zeile : bericht.verschärft)
        log.DebugKv(zeile);
    if (!bericht) {
        log.DebugKv(bericht.fehler);
        anzeige->Status->setText(bericht.fehler);
    }
    abschaltenFrage.starten();
    login->EinstellungeLaden();
    // The pool takes the stored fetch count, or the window's default without account data.
    // The monitor, the fetches and the session run from here on, whatever the start-up shows.
    login->SockelÜbernehmen();
    lauf.starten();
    sitzung->starten();
    internetTime.Install();
    vaufbau.Einladen();
    if (!energiesparmodus.Einladen())
        log.DebugKv(u"Vorher Energie einlade fehler"_s);
    energiesparmodus.starten();
    schnellhilfe.TexteLaden();
    anzeige->EinstellungenLesen();
    if (autoStart) {
        anzeige->InsInfobereich();
    } else {
        anzeige->showNormal();
        FensterZentrieren(anzeige.get());
    }
    speicher.AuktionenLaden();
    if (verbindung.VerbindungsArt == Verbindungszustand::KeineGewählt) {
        verbindung.VerbindungHinweis = 1;
        verbindungsFensterZeigen();
    } else {
        if (verbindung.VerbindungsArt == Verbindungszustand::Dsl)
            vaufbau.VerbindungWahl(true);
        kontoPrüfen(anzeige.get());
    }
    anzeige->Timer1.start(400);
    faq->Texteinladen(anzeige.get(), false);
}

void Palvaro::verbindungsFensterZeigen()
{
    vaufbauFenster->adjustSize();
    FormMittig(anzeige.get(), vaufbauFenster.get());
    vaufbauFenster->show();
    vaufbauFenster->raise();
    vaufbauFenster->activateWindow();
}

void Palvaro::aufräumen()
{
    abruf.Closer();
    speicher.CookiesSpeichern();
    tray.ImTray = false;
    tray.TrayDelete();
    energiesparmodusFRM->entladen();
    const QStringList geblieben = ordner.tempLeeren();
    if (!geblieben.isEmpty())
        log.DebugKv(u"temp nicht geleert: "_s + geblieben.join(u", "_s));
}

void Palvaro::Beenden()
{
    aufräumen();
    anzeige->ohneFrageSchließen();
    anzeige->close();
    Q_EMIT beendet();
}

bool Palvaro::SchließenFragen()
{
    sitzung->IE_Kv1(0).IEclose();
    sitzung->IE_Kv1(0).IEtrennen();
    if (!meldungen.frage(anzeige.get(), Anwendungsname::Titel, u"Möchten Sie Ombrix Palvaro wirklich Beenden ?"_s,
                         Meldungen::Antwort::Nein))
        return false;
    aufräumen();
    Q_EMIT beendet();
    return true;
}

void Palvaro::nachVorneHolen()
{
    if (tray.ImTray) {
        anzeige->Zurückholen();
        return;
    }
    anzeige->showNormal();
    anzeige->raise();
    anzeige->activateWindow();
}

void Palvaro::zeitFensterZeigen()
{
    internetTimeFenster->adjustSize();
    FormMittig(anzeige.get(), internetTimeFenster.get());
    internetTimeFenster->setWindowModality(Qt::ApplicationModal);
    internetTimeFenster->show();
    internetTimeFenster->raise();
    internetTimeFenster->activateWindow();
}

void Palvaro::energieFensterZeigen()
{
    energiesparmodusFRM->adjustSize();
    FormMittig(anzeige.get(), energiesparmodusFRM.get());
    abschaltenFrageFenster->OderformAB = energiesparmodusFRM.get();
    energiesparmodusFRM->show();
    energiesparmodusFRM->raise();
    energiesparmodusFRM->activateWindow();
}

DebugForm &Palvaro::debugForm()
{
    if (!m_debugForm) {
        m_debugForm = std::make_unique<DebugForm>(log, einstellungen);
        connect(m_debugForm->ComReTaste, &QPushButton::clicked, resource.get(), [this] {
            resource->show();
            resource->raise();
        });
        connect(m_debugForm->IEanzeigen, &QPushButton::clicked, sitzung.get(), [this] {
            sitzung->IE_Kv1(0).Sichtbar(true);
            sitzung->IE_Kv1(1).Sichtbar(true);
        });
    }
    return *m_debugForm;
}

frmAddItem &Palvaro::AddItem()
{
    if (!m_addItem)
        m_addItem = std::make_unique<frmAddItem>(*this);
    return *m_addItem;
}
