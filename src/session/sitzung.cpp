/*
 * Drives the eBay session as a small state machine fed from two sides: the timer tick, which
 * opens, drops and refreshes the session, and the statuses of the first control. A start runs in
 * stages: LogInGo sends a sign-out, statusGeb answers the signed-out status with a short deadline,
 * and a later tick turns that deadline into the sign-in. The stages share no call stack, only the
 * flags and the two deadlines, so each path that ends a session has to reset them.
 */
#include "sitzung.h"

#include "debuglog.h"
#include "einstellungen.h"
#include "kontodaten.h"
#include "uhr.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int AuffrischSekunden = 300;
}

Sitzung::Sitzung(const Uhr &uhr, IE_Kv::MotorFabrik fabrik, const Einstellungen &einstellungen,
                 const Kontospeicher &konto, DebugLog &log, const Lage &lage, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_einstellungen(einstellungen)
    , m_konto(konto)
    , m_log(log)
    , m_lage(lage)
    , m_takt(uhr)
    , m_kv0(uhr, fabrik)
    , m_kv1(uhr, fabrik)
{
    // Both controls hold a pointer to the same pace object; m_takt is declared before them, so it
    // is destroyed after them.
    m_kv0.setAnmeldetakt(&m_takt);
    m_kv1.setAnmeldetakt(&m_takt);
    connect(&m_takt, &Anmeldetakt::pausiert, this, [this](int minuten, int anmeldungen) {
        const QString text = u"Anmeldung bei eBay ausgesetzt: %1 Anmeldungen nacheinander ohne Erfolg, nächster "
                             "Versuch in %2 Min."_s.arg(anmeldungen).arg(minuten);
        m_log.DebugKv(text);
        Q_EMIT statusweitergabe(text);
        // The user hears of it once a row; the longer pauses after it go to the status line only.
        if (minuten == Anmeldetakt::PausenMinuten[0])
            Q_EMIT anmeldungenAusgesetzt(minuten, anmeldungen);
    });
    m_timer1.setInterval(800);
    connect(&m_timer1, &QTimer::timeout, this, &Sitzung::Timer1Tick);
    connect(&m_kv0, &IE_Kv::StatusGeb, this, [this](const QString &t, qint16 c, qint32) { statusGeb(t, c); });
    connect(&m_kv0, &IE_Kv::DebugSend, &m_log, &DebugLog::DebugKv);
    connect(&m_kv1, &IE_Kv::DebugSend, &m_log, &DebugLog::DebugKv);
}

// The schema is passed with its "://", because the address is put together by plain joining;
// signing out and signing in differ only in this part.
QString Sitzung::anmeldeSeite(bool deutsch, const QString &schema) const
{
    return schema + m_einstellungen.lesen(deutsch ? Einstellung::AnmeldeHostDE : Einstellung::AnmeldeHostUS)
           + u"/ws2/eBayISAPI.dll?SignIn"_s;
}

QString Sitzung::meinEbaySeite(bool deutsch) const
{
    return u"https://"_s + m_einstellungen.lesen(deutsch ? Einstellung::MeinEbayHostDE : Einstellung::MeinEbayHostUS)
           + u"/ws/eBayISAPI.dll?MyeBay"_s;
}

// Everything but the US site counts as German.
bool Sitzung::deutscheSeite() const
{
    return eBay != m_einstellungen.lesen(Einstellung::SeiteUS);
}

// An invalid date means that no deadline is set and never expires; assigning {} is therefore how a
// deadline is cancelled. The exact moment already counts as expired.
bool Sitzung::abgelaufen(const QDateTime &frist) const
{
    return frist.isValid() && m_uhr.jetzt() >= frist;
}

// Returns whether a complete account is stored, not whether anything was sent: without a
// connection the result is still true. A half-filled account fails without a status text.
bool Sitzung::LogInGo()
{
    EingeLogt = false;
    const Kontodaten konto = m_konto.laden();
    const bool name = !konto.name.isEmpty();
    const bool pass = !konto.pass.isEmpty();
    if (!name && !pass) {
        Q_EMIT statusweitergabe(u"Bitte Account anlegen."_s);
        return false;
    }
    if (!name || !pass)
        return false;
    if (m_lage.internetDa()) {
        // Tells statusGeb that the coming signed-out status is to be followed by a sign-in;
        // without it a sign-out stays one.
        m_anmeldenNachAbmelden = true;
        AuslogenSenden(true);
    }
    return true;
}

void Sitzung::AuslogenSenden(bool DEUS)
{
    // No refresh may load a page into the first control while it signs out.
    m_auffrischFrist = {};
    m_auffrischung = false;
    Q_EMIT statusweitergabe(u"Ausloggen bei Ebay"_s);
    eBay = m_einstellungen.lesen(DEUS ? Einstellung::SeiteDE : Einstellung::SeiteUS);
    EingeLogt = false;
    const Kontodaten konto = m_konto.laden();
    // The site ends a running session when its sign-in page is fetched over plain http; a sign-in
    // form found there is not filled in (only the https page gets the password).
    m_kv0.LoginDaten(eBay, anmeldeSeite(DEUS, u"https://"_s), konto.name, konto.pass);
    m_kv0.HtmlSet(anmeldeSeite(DEUS, u"http://"_s), false);
    m_kv1.LoginDaten(m_einstellungen.lesen(Einstellung::SeiteUS), anmeldeSeite(false, u"https://"_s), konto.name,
                     konto.pass);
    m_kv1.HtmlSet(anmeldeSeite(false, u"http://"_s), false);
    m_log.DebugKv(u"Ausloggen bei "_s + eBay);
}

void Sitzung::EinloggenSenden(bool deutsch)
{
    Q_EMIT statusweitergabe(u"Anmeldung bei eBay"_s);
    m_auffrischung = false;
    eBay = m_einstellungen.lesen(deutsch ? Einstellung::SeiteDE : Einstellung::SeiteUS);
    m_log.DebugKv(u"Anmeldung bei "_s + eBay);
    EingeLogt = false;
    const Kontodaten konto = m_konto.laden();
    m_kv0.LoginDaten(eBay, anmeldeSeite(deutsch, u"https://"_s), konto.name, konto.pass);
    m_kv0.HtmlSet(meinEbaySeite(deutsch), true, true, false);
    m_kv1.LoginDaten(m_einstellungen.lesen(Einstellung::SeiteUS), anmeldeSeite(false, u"https://"_s), konto.name,
                     konto.pass);
    m_kv1.HtmlSet(meinEbaySeite(false), true, true, false);
}

void Sitzung::statusGeb(const QString &Text, qint16 Code)
{
    const Statuscode code = Statuscode(Code);
    const bool abgewiesen = code == Statuscode::ZugangUngültig || code == Statuscode::Verifizierung;
    // Reports a refusal only when it differs from the last one: wrong data, wrong data,
    // verification gives two signals, not three.
    if (abgewiesen && m_abgewiesen != code) {
        m_abgewiesen = code;
        Q_EMIT anmeldungAbgewiesen(code);
    } else if (code == Statuscode::Angemeldet || code == Statuscode::NeuEinloggen) {
        m_abgewiesen.reset();
    }
    // Freshly saved data was refused: with the refresh deadline cleared and the early return, the
    // same data is not tried again every five minutes.
    if (code == Statuscode::ZugangUngültig && GeradeGespeichert) {
        GeradeGespeichert = false;
        m_auffrischFrist = {};
        EingeLogt = false;
        m_auffrischung = false;
        Q_EMIT zugangsdatenFalsch();
        Q_EMIT statusweitergabe(Text);
        return;
    }
    EingeLogt = false;
    QString anzeigen = Text;
    if (code == Statuscode::Angemeldet) {
        EingeLogt = true;
        if (m_auffrischung)
            anzeigen = u"eBay Login erfolgreich aktualisiert."_s;
        if (GeradeGespeichert) {
            GeradeGespeichert = false;
            Q_EMIT gespeichertEingeloggt();
        }
    }
    if (code == Statuscode::NeuEinloggen) {
        EingeLogt = true;
        AuslogenSenden(true);
    }
    // Has to follow the branch above, since AuslogenSenden clears this deadline.
    if (code != Statuscode::Abgemeldet) {
        m_auffrischFrist = m_uhr.jetzt().addSecs(AuffrischSekunden);
    } else {
        // The tick comes every 800 ms, so a status arriving right after one leads to the sign-in
        // at the second tick, about 1.6 s later.
        if (m_anmeldenNachAbmelden)
            m_anmeldeFrist = m_uhr.jetzt().addSecs(1);
        m_auffrischFrist = {};
    }
    m_auffrischung = false;
    Q_EMIT statusweitergabe(anzeigen);
}

void Sitzung::Timer1Tick()
{
    if (m_lage.wakeStopFrei() && m_lage.internetDa() && !m_sitzungAktiv) {
        m_sitzungAktiv = true;
        LogInGo();
        // Set after LogInGo, whose sign-out clears the deadline.
        m_auffrischFrist = m_uhr.jetzt().addSecs(AuffrischSekunden);
        m_log.DebugKv(u"Sitzung geöffnet"_s);
    }
    if (m_sitzungAktiv && !m_lage.internetDa()) {
        m_sitzungAktiv = false;
        EingeLogt = false;
        m_auffrischFrist = {};
        m_auffrischung = false;
        m_anmeldeFrist = {};
        m_kv0.IEclose();
        m_log.DebugKv(u"Sitzung geschlossen: keine Internetverbindung"_s);
    }
    // During a bid phase the expired deadline stays as it is, so the refresh follows at the first
    // tick after it.
    if (abgelaufen(m_auffrischFrist) && !m_lage.bietphaseAktiv() && m_lage.internetDa()) {
        // Moved on before the page answers, or the next tick would start the same refresh again.
        m_auffrischFrist = m_uhr.jetzt().addSecs(AuffrischSekunden);
        m_log.DebugKv(u"eBay Login wird aufgefrischt"_s);
        m_kv0.HtmlSet(meinEbaySeite(deutscheSeite()), true, false, true);
        m_auffrischung = true;
        Q_EMIT statusweitergabe(u"Ebay Login wird aufgefrischt"_s);
    }
    if (abgelaufen(m_anmeldeFrist)) {
        m_log.DebugKv(u"Anmelden nach dem Abmelden"_s);
        // Cleared before signing in, so that a later signed-out status does not start another
        // sign-in.
        m_anmeldenNachAbmelden = false;
        m_anmeldeFrist = {};
        EinloggenSenden(true);
    }
}

void Sitzung::Stoppen()
{
    m_auffrischFrist = {};
    m_sitzungAktiv = false;
    EingeLogt = false;
    m_auffrischung = false;
    m_anmeldeFrist = {};
    m_kv0.IEclose();
    // The timer keeps running and m_sitzungAktiv is false, so a connection still reported as
    // present would open a new session at the next tick.
    Q_EMIT internetVergessen();
}
