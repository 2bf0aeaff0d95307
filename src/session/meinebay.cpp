#include "meinebay.h"

#include "auktionstabelle.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "meldungen.h"
#include "texthelfer.h"
#include "uhr.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {
const QString KeineDaten = u"Fehler, keine Daten von Mein eBay"_s;

// From "no connection" up, the control reports what keeps it from the watch list: the import ends
// and the user reads why on the status line.
bool ImportEndet(Statuscode code)
{
    // The comparison is by number, so the order of the Statuscode values matters: a code placed
    // above KeineVerbindung ends the import.
    return qint16(code) >= qint16(Statuscode::KeineVerbindung);
}
}

MeinEbayImport::MeinEbayImport(const Uhr &uhr, IE_Kv::MotorFabrik fabrik, const Einstellungen &einstellungen,
                               const AuktionsTabelle &tabelle, Meldungen &meldungen, DebugLog &log,
                               const Anbindung &anbindung, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_einstellungen(einstellungen)
    , m_tabelle(tabelle)
    , m_meldungen(meldungen)
    , m_log(log)
    , m_a(anbindung)
    , m_kv(uhr, std::move(fabrik))
{
    m_wächter.setInterval(1000);
    connect(&m_wächter, &QTimer::timeout, this, &MeinEbayImport::WächterTakt);
    connect(&m_kv, &IE_Kv::StatusGeb, this, [this](const QString &t, qint16 c, qint32) {
        if (ImportEndet(Statuscode(c)))
            Q_EMIT statusweitergabe(t);
        statusGeb(c);
    });
    connect(&m_kv, &IE_Kv::Complett, this, &MeinEbayImport::complett);
    connect(&m_kv, &IE_Kv::DebugSend, &m_log, &DebugLog::DebugKv);
}

QString MeinEbayImport::Beobachtungsliste(const QString &name) const
{
    return u"https://"_s + m_einstellungen.lesen(Einstellung::MeinEbayHostDE) + u"/ws/eBayISAPI.dll?MyeBay&LogUID="_s
           + name.trimmed()
           + u"&CurrentPage=MyeBayWatching&SessionId=0&BuyingReminders.Page=1&SellingReminders.Page=1"
             "&Watching.Page=1&Watching.Filter=Active&Selling.Page=1&Announcements.Page=1&AllBuyingTotals.Page=1"
             "&AllBuyingTotals.Period=Last62Days&Won.Page=1&Won.Period=Last62Days&AllSellingTotals.Page=1"
             "&AllSellingTotals.Period=Last62Days&Sold.Page=1&Sold.Period=Last62Days"
             "&CommunitySpaceOverride.Page=1&Survey.Page=1&MiniSubscriptions.Page=1"_s;
}

void MeinEbayImport::MeinEbaySenden()
{
    if (!m_a.eingeloggt()) {
        m_meldungen.hinweis(m_a.eltern(), Meldungen::Symbol::Warnung, u"Palvaro: Fehler"_s,
                            u"Nicht bei eBay eingeloggt."_s);
        return;
    }
    if (MeinEbayAnfrage)
        return;
    MeinEbayAnfrage = true;
    m_seiteOffen = true;
    m_fristMs = m_uhr.monotonMs() + HöchstdauerMs;
    m_wächter.start();
    Q_EMIT statusweitergabe(u"Mein eBay wird abgefragt."_s);
    m_log.DebugKv(u"Mein eBay wird abgefragt"_s);

    const QString eBay = m_a.eBay();
    const bool us = !eBay.isEmpty() && eBay == m_einstellungen.lesen(Einstellung::SeiteUS);
    const QString anmeldung = u"https://"_s
                              + m_einstellungen.lesen(us ? Einstellung::AnmeldeHostUS : Einstellung::AnmeldeHostDE)
                              + u"/ws2/eBayISAPI.dll?SignIn"_s;
    const QString name = m_a.name();
    m_kv.LoginDaten(eBay, anmeldung, name, m_a.pass());
    m_kv.HtmlSet(Beobachtungsliste(name), true, false, true);
}

void MeinEbayImport::statusGeb(qint16 Code)
{
    if (!ImportEndet(Statuscode(Code)))
        return;
    MeinEbayAnfrage = false;
    // The control's job ends with the import: it would load the list again on its own after a
    // page whose process ended.
    if (std::exchange(m_seiteOffen, false))
        m_kv.IEclose();
    m_wächter.stop();
}

void MeinEbayImport::beenden(const QString &text)
{
    Q_EMIT statusweitergabe(text);
    MeinEbayAnfrage = false;
    m_wächter.stop();
}

void MeinEbayImport::complett()
{
    QString html = m_kv.UrlHtml();
    // The control lets go of its browser: the next import starts with a new one.
    m_kv.Refresh();
    m_kv.IEclose();
    m_kv.IEtrennen();
    m_seiteOffen = false;

    int start = 1;
    QString abschnitt = TextZwischen(html, u"Nächster Schritt"_s, u"Löschen"_s, start);
    // Plain text containment, as the numbers stand in the list.
    QString gelistet;
    for (int r = 1; r <= m_tabelle.anzahl(); ++r)
        gelistet += m_tabelle.zeile(r).AuktionsNr + u' ';
    bool gefunden = false;
    QString neu;
    for (;;) {
        const QString text = TextZwischen(abschnitt, u"item="_s, u"&"_s, start);
        if (text.isEmpty())
            break;
        const std::optional<QString> nummer = Artikelnummer(text);
        if (!nummer) {
            m_log.DebugKv(
                u"Mein eBay: Artikelnummer \"%1\" ist keine Zahl, übergangen"_s.arg(Zitat(text.simplified())));
            continue;
        }
        gefunden = true;
        if (neu.contains(*nummer) || gelistet.contains(*nummer))
            continue;
        if (m_entfernt && m_entfernt(*nummer)) {
            m_log.DebugKv(u"Mein eBay: Auktion %1 wurde aus der Liste gelöscht, übergangen"_s.arg(*nummer));
            continue;
        }
        neu += (neu.isEmpty() ? QString() : FeldTrenner) + *nummer;
    }
    if (!gefunden) {
        m_log.DebugKv(u"Mein eBay: keine Artikelnummern auf der Seite"_s);
        beenden(KeineDaten);
        return;
    }
    if (neu.isEmpty()) {
        beenden(u"Keine neuen Auktionen vorhanden."_s);
        return;
    }
    int anzahl = 0;
    while (!neu.isEmpty()) {
        const QString nummer = FeldNehmen(neu);
        ++anzahl;
        Q_EMIT auktionSenden(nummer, false);
    }
    m_log.DebugKv(u"Mein eBay: "_s + QString::number(anzahl) + u" neue Auktionen an den Dialog"_s);
    Q_EMIT statusweitergabe(u"Mein eBay Daten Verarbeiten"_s);
    // Taking them in ends the import when they are saved; the watchdog gives it as long again.
    m_fristMs = m_uhr.monotonMs() + HöchstdauerMs;
}

void MeinEbayImport::WächterTakt()
{
    // The add dialog clears only the flag, not the timer, so the timer stops itself here on its
    // next tick.
    if (!MeinEbayAnfrage) {
        m_wächter.stop();
        return;
    }
    if (m_uhr.monotonMs() < m_fristMs)
        return;
    // While the page is still open the browser must be given up and the user told. After the
    // hand-over only the flag and the timer are left to reset, and the log alone records it.
    if (m_seiteOffen) {
        // The control would keep reloading a page that never completes.
        m_log.DebugKv(u"Mein eBay: Seite nicht rechtzeitig geladen, Abfrage beendet"_s);
        m_kv.IEclose();
        m_kv.IEtrennen();
        m_seiteOffen = false;
        beenden(KeineDaten);
        return;
    }
    // Taking them in did not finish (its fetches failed or the add dialog was closed).
    m_log.DebugKv(u"Mein eBay: Auktionen nicht rechtzeitig gespeichert, Abfrage beendet"_s);
    MeinEbayAnfrage = false;
    m_wächter.stop();
}
