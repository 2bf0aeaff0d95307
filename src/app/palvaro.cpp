#include "palvaro.h"

#include "anwendungsname.h"
#include "debugform.h"
#include "fenster.h"
#include "frmadditem.h"
#include "frmanzeige.h"
#include "frmresource.h"
#include "internettimefenster.h"
#include "meldungen.h"
#include "reggist.h"
#include "vaufbaufenster.h"

#include <QDBusConnection>

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

Palvaro::Palvaro(const Uhr &uhr, Meldungen &meldungen, const QString &datenordner, QObject *parent)
    : QObject(parent)
    , uhr(uhr)
    , meldungen(meldungen)
    , ordner(datenordner)
    , log(uhr, ordner.datei(u"fehlerM.txt"_s))
    , speicher(tabelle, ordner, uhr, log, meldungen)
    , löschen(speicher, tabelle, meldungen, uhr)
    , einwahl(log, QDBusConnection::systemBus())
    , echo(log)
    , vaufbau(verbindung, einwahl, echo, einstellungen, meldungen, uhr, log)
    , abruf(uhr, log, tabelle, speicher, verbindung, einstellungen, löscher, monitor, ordner.temp())
    , tray(log)
    , anzeige(std::make_unique<frmAnzeige>(*this))
    , vaufbauFenster(std::make_unique<VAufbauFenster>(vaufbau, anzeige.get()))
    , resource(std::make_unique<frmResource>(abruf))
    , gebote(tabelle, log)
    , lauf(uhr, log, tabelle, speicher, verbindung, energie, monitor, gebote, anzeige->GesamtPreis, anzeige->senTim)
    , systemuhr(log, QDBusConnection::systemBus())
    , internetTime(uhr, einstellungen, log, verbindung, systemuhr)
    , internetTimeFenster(std::make_unique<InternetTimeFenster>(internetTime, anzeige.get()))
    , meinEbay(uhr, [this]() -> Motor * { return browserFabrik ? browserFabrik() : nullptr; }, einstellungen, tabelle,
               meldungen, log, {})
{
    // The account window's status line comes with the account window; until then the main
    // window's status label shows what the connection reports.
    connect(&vaufbau, &VAufbau::Statusweitergabe, anzeige->Status, &QLabel::setText);
    connect(&abruf, &Abrufrotation::status, anzeige->Status, &QLabel::setText);
    abruf.auswertung.CountdownAn = [this] { return anzeige->CountdownAn; };
    lauf.CountdownAn = [this] { return anzeige->CountdownAn; };
    lauf.InfoEndetBald = [this] { return anzeige->InfoEndetBaldAn; };
    lauf.Zeit = [this] { return Zeit(); };
    lauf.VerbindungWahl = [this](bool autoKv) { vaufbau.VerbindungWahl(autoKv); };
    connect(&vaufbau, &VAufbau::Trennen_block, this, [this] { lauf.Trennen_block(); });
    connect(&internetTime, &InternetTime::statusMelden, anzeige->Status, &QLabel::setText);
    MeinEbayImport::Anbindung &import = meinEbay.anbindung();
    import.statusweitergabe = [this](const QString &text) { anzeige->Status->setText(text); };
    import.auktionSenden = [this](const QString &nummer, bool ende) { AddItem().AuktionSenden(nummer, ende); };
    import.eltern = [this]() -> QWidget * { return anzeige.get(); };
    connect(anzeige.get(), &frmAnzeige::meinEbayAngefordert, this, &Palvaro::MeinEbaySenden);
}

void Palvaro::MeinEbaySenden()
{
    meinEbay.MeinEbaySenden();
}

QString Palvaro::Zeit() const
{
    // Account data; until the account window keeps them, the bid lead is its default.
    return u"4"_s;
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

    if (!ordner.anlegen()) {
        const QString text = u"Datenordner %1 kann nicht angelegt werden"_s.arg(ordner.pfad());
        log.DebugKv(text);
        anzeige->Status->setText(text);
    }
    internetTime.Install();
    vaufbau.Einladen();
    anzeige->EinstellungenLesen();
    if (autoStart) {
        anzeige->InsInfobereich();
    } else {
        anzeige->showNormal();
        FensterZentrieren(anzeige.get());
    }
    speicher.AuktionenLaden();
    // The pool size "Sockel" is account data; until the account window reads it, the pool
    // starts with its default.
    abruf.Lader(8);
    lauf.starten();
    if (verbindung.VerbindungsArt == Verbindungszustand::KeineGewählt) {
        verbindung.VerbindungHinweis = 1;
        verbindungsFensterZeigen();
    } else if (verbindung.VerbindungsArt == Verbindungszustand::Dsl) {
        vaufbau.VerbindungWahl(true);
    }
    anzeige->Timer1.start(400);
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
    if (!meldungen.frage(anzeige.get(), Anwendungsname::Titel, u"Möchten Sie Ombrix Palvaro wirklich Beenden ?"_s))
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

DebugForm &Palvaro::debugForm()
{
    if (!m_debugForm) {
        m_debugForm = std::make_unique<DebugForm>(log, einstellungen);
        connect(m_debugForm->ComReTaste, &QPushButton::clicked, resource.get(), [this] {
            resource->show();
            resource->raise();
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
