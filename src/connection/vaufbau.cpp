/*
 * Runs the connection window's decisions from two 300 ms timers and the results of an online
 * check. One tick refreshes the entry list and the status text; the other compares the open
 * connections with the wish to dial, fires due dial and hang-up deadlines and switches the online
 * check on or off. A click to connect only leaves a request that a later tick carries out, while a
 * click to hang up acts at once. Shared flags keep the repeated ticks from repeating a step.
 * Einladen has to run first, because it starts both timers.
 */
#include "vaufbau.h"

#include "debuglog.h"
#include "einstellungen.h"
#include "meldungen.h"
#include "uhr.h"
#include "verbindungszustand.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
using Art = Verbindungszustand::Art;

constexpr int TaktMs = 300;
constexpr int ErsterPingMs = 100;
constexpr int PingNachFehlerMs = 4000;

// The wait after a successful check, in milliseconds; 0, when no kind is chosen, makes
// PingAuswerten schedule no further check.
int pingAbstandMs(int art)
{
    switch (art) {
    case Art::AnalogIsdn:
        return 35000;
    case Art::Dsl:
        return 50000;
    case Art::Lan:
        return 64000;
    default:
        return 0;
    }
}

// A deadline that has passed already, also in the first second after midnight.
double schonFällig(const Uhr &uhr)
{
    // A deadline of 0 stands for none set, so the floor of 0.001 keeps the result a real deadline.
    return std::max(Frist(uhr, -1), 0.001);
}
}

// conect and ping are declared before the m_ references and so are built first; that is why they
// get the parameters themselves.
VAufbau::VAufbau(Verbindungszustand &zustand, Einwahl &netz, Echo &echo, Einstellungen &einstellungen,
                 Meldungen &meldungen, const Uhr &uhr, DebugLog &log, QObject *parent)
    : QObject(parent)
    , onoff(u"Online?"_s)
    , conect(netz, zustand, uhr, log)
    , ping(echo, einstellungen, meldungen, log)
    , m_zustand(zustand)
    , m_netz(netz)
    , m_einstellungen(einstellungen)
    , m_meldungen(meldungen)
    , m_uhr(uhr)
    , m_log(log)
{
    Prüftimer.setInterval(TaktMs);
    Timer1.setInterval(TaktMs);
    connect(&Prüftimer, &QTimer::timeout, this, [this] { PrüftimerTakt(); });
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Takt(); });
    connect(&Ping_Timer, &QTimer::timeout, this, [this] { Ping_TimerTakt(); });
    connect(&ping, &PingBas::ergebnis, this, [this](bool erreicht) { PingAuswerten(erreicht); });
    connect(&m_netz, &Einwahl::aufgelegt, this, [this](const QString &handle) { aufgelegt(handle); });
}

void VAufbau::Einladen()
{
    // A stored kind out of range moves to the nearest valid one: 7 becomes 3 (Lan), -1 becomes 0.
    m_zustand.VerbindungsArt = std::clamp(m_einstellungen.lesen(Einstellung::VerbindugsModus), 0, 3);
    Prüftimer.start();
    Timer1.start();
    Q_EMIT geaendert();
}

QString VAufbau::gewählterEintrag() const
{
    // value() yields an empty string for position -1 or one past the end.
    return Listeneinträge.value(ListenPosition);
}

void VAufbau::VerbindungWahl(bool AutoKv)
{
    WählWunsch = AutoKv;
    WahlGestartet = false;
}

// Holds one request at a time: a newer call replaces the entry and deadline of one still waiting
// for Timer1Takt.
void VAufbau::VerbindungStarten(const QString &ModemN, double TimerMO)
{
    WählEintrag = ModemN;
    WählFrist = TimerMO;
}

void VAufbau::EinträgeLesen()
{
    const QStringList neu = m_netz.einträge();
    // Any change counts, a removed entry too, so the list never offers an entry that is gone.
    if (neu != Einträge) {
        Einträge = neu;
        EinträgeGeändert = true;
    }
    EinträgeDa = !Einträge.isEmpty();
}

void VAufbau::IsOnline()
{
    Verbindungen = m_netz.verbindungen();
    m_zustand.RasVerbunden = !Verbindungen.isEmpty();
    // Clearing the flag here limits the signal to once per manual dial, although both timers call
    // this method.
    if (m_zustand.RasVerbunden && ManuellGewählt) {
        ManuellGewählt = false;
        Q_EMIT Trennen_block();
    }
}

void VAufbau::ListeFüllen()
{
    ListeAn = false;
    Listeneinträge = Einträge;
    const int position = m_einstellungen.lesen(Einstellung::Verbindung);
    m_log.DebugKv(u"Vaufbau  Verbindung  "_s + QString::number(position));
    m_log.DebugKv(u"Vaufbau ListCount: "_s + QString::number(Listeneinträge.size()));
    // A stored position the list does not have falls back to the first entry: with 3 entries, 5
    // becomes 0. The setting itself stays as it was.
    if (position >= 0 && position < Listeneinträge.size()) {
        m_log.DebugKv(u"Verbindung  1 "_s + QString::number(position));
        ListenPosition = position;
    } else {
        m_log.DebugKv(u"Vaufbau Verbindung  2 "_s + QString::number(position));
        ListenPosition = Listeneinträge.isEmpty() ? -1 : 0;
    }
    ListeAn = true;
    EinträgeGeändert = false;
}

void VAufbau::VorschlagPrüfen()
{
    Vorschlag = m_zustand.VerbindungsArt == Art::KeineGewählt && m_netz.netzVerbunden() ? Art::Lan : Art::KeineGewählt;
}

void VAufbau::PrüftimerTakt()
{
    VorschlagPrüfen();
    EinträgeLesen();
    if (EinträgeDa)
        IsOnline();
    if (EinträgeGeändert)
        ListeFüllen();
    // Only a change of status touches the text, so one set by the online check is not overwritten
    // on every tick.
    if (conect.WählStatus != m_gezeigterStatus) {
        m_gezeigterStatus = conect.WählStatus;
        if (m_gezeigterStatus == Einwahl::LeitungSteht)
            onoff = u"Connect Autorisation"_s;
        else if (m_gezeigterStatus == Einwahl::Anmeldung)
            onoff = u"Sende Passwort"_s;
        else if (m_gezeigterStatus == Einwahl::Verbunden)
            onoff = u"Verbunden"_s;
    }
    Q_EMIT geaendert();
    if (m_zustand.VerbindungHinweis == 1) {
        // Reset before the message, so one refused close leads to one message and not one per
        // tick.
        m_zustand.VerbindungHinweis = 0;
        m_meldungen.hinweis(nullptr, Meldungen::Symbol::Information, u"Palvaro Info"_s,
                            u"Bitte Verbindung festlegen."_s);
    }
}

void VAufbau::Timer1Takt()
{
    IsOnline();
    const bool lan = m_zustand.VerbindungsArt == Art::Lan;
    // LAN counts as connected even with no dial-up connection open, so its online check keeps
    // running and nothing is dialled automatically.
    if (!m_zustand.RasVerbunden && !lan) {
        m_zustand.InternetDa = false;
        VerbindenAn = true;
        ListeAn = true;
        AuflegenAn = false;
        if (PingTimerPuffer) {
            PingTimerPuffer = false;
            Ping_Timer.stop();
        }
        // One dial request per outage: WahlGestartet holds back the following ticks until a
        // dial-up connection has been seen open or VerbindungWahl clears it.
        if (WählWunsch && !WahlGestartet) {
            WahlGestartet = true;
            VerbindungStarten(gewählterEintrag(), Frist(m_uhr, 2));
        }
    } else {
        VerbindenAn = false;
        ListeAn = false;
        if (lan) {
            AuflegenAn = false;
        } else {
            WahlGestartet = false;
            AuflegenAn = true;
        }
        // PingTimerPuffer marks the check as switched on. Without it each tick would restart the
        // timer at 100 ms and override the longer waits PingAuswerten sets.
        if (!PingTimerPuffer) {
            PingTimerPuffer = true;
            Ping_Timer.start(ErsterPingMs);
        }
    }
    if (!m_zustand.InternetDa && !m_zustand.RasVerbunden)
        onoff = u"Getrennt"_s;
    if (FristAbgelaufen(WählFrist, m_uhr)) {
        // Cleared before dialling, so the request is carried out once.
        WählFrist = 0;
        VerbindungStartenA(WählEintrag);
    }
    if (FristAbgelaufen(conect.AuflegeFrist, m_uhr)) {
        conect.AuflegeFrist = 0;
        TrennAll(false);
    }
    Q_EMIT geaendert();
}

void VAufbau::VerbindungStartenA(const QString &VnameA)
{
    // Nothing is dialled here; a hang-up falls due in 2 s instead, which does nothing if no
    // connection is open by then.
    if (m_zustand.RasVerbunden || !EinträgeDa) {
        conect.AuflegeFrist = Frist(m_uhr, 2);
        return;
    }
    const bool bekannt = !VnameA.isEmpty() && Einträge.contains(VnameA, Qt::CaseInsensitive);
    if (!bekannt) {
        m_log.DebugKv(u"Wählen: Eintrag "_s + VnameA + u" nicht gefunden"_s);
        return;
    }
    const bool gestartet = conect.EintragWählen(VnameA);
    m_log.DebugKv(u"Wähle "_s + VnameA + (gestartet ? u""_s : u" - nicht gestartet"_s));
    // A started dial gets 30 s before the hang-up falls due, one that did not start 10 s. An
    // unknown entry returns earlier and leaves the deadline alone.
    conect.AuflegeFrist = Frist(m_uhr, gestartet ? 30 : 10);
}

void VAufbau::TrennAll(bool ComarbeiteZurück)
{
    if (!m_auflegen.isEmpty()) {
        m_log.DebugKv(u"TrennAll: Auflegen läuft schon"_s);
        return;
    }
    if (!m_zustand.RasVerbunden)
        return;
    m_log.DebugKv(u"TrennAll "_s + (ComarbeiteZurück ? u"auf Wunsch"_s : u"nach Frist"_s) + u", "_s
                  + QString::number(Verbindungen.size()) + u" Verbindung(en)"_s);
    // All handles are noted before the first hang-up. Were each added after its own call, an
    // aufgelegt signal arriving during that call would find nothing to remove, and the leftover
    // handle would block every later TrennAll.
    for (const Einwahl::OffeneVerbindung &v : std::as_const(Verbindungen))
        m_auflegen.append(v.handle);
    for (const Einwahl::OffeneVerbindung &v : std::as_const(Verbindungen))
        m_netz.auflegen(v.handle);
}

void VAufbau::aufgelegt(const QString &handle)
{
    m_auflegen.removeOne(handle);
}

void VAufbau::Ping_TimerTakt()
{
    // QTimer repeats by default; stopping it makes each start a single shot, and PingAuswerten
    // picks the next wait from the result.
    Ping_Timer.stop();
    ping.InternetPrüfen();
}

void VAufbau::PingAuswerten(bool erreicht)
{
    // The watch stopped the check meanwhile: the connection it was for has gone.
    if (!PingTimerPuffer)
        return;
    const int art = m_zustand.VerbindungsArt;
    if (erreicht) {
        if (const int abstand = pingAbstandMs(art))
            Ping_Timer.start(abstand);
        m_zustand.InternetDa = true;
        onoff = u"Verbunden"_s;
    } else {
        if (art == Art::Lan)
            Q_EMIT Statusweitergabe(u"Keine Internetverbindung"_s);
        // InternetDa still holds the previous result here, so only the change from online to
        // offline hangs up. The next failure, after 4 s, finds it false. Analog and ISDN
        // connections stay open.
        if (m_zustand.InternetDa && (art == Art::Dsl || art == Art::Lan))
            TrennAll(true);
        m_zustand.InternetDa = false;
        Ping_Timer.start(PingNachFehlerMs);
    }
    Q_EMIT geaendert();
}

void VAufbau::VerbindenKlick()
{
    const int art = m_zustand.VerbindungsArt;
    if (art == Art::Dsl || art == Art::AnalogIsdn) {
        WählWunsch = true;
        // Marks the automatic dial as already requested; otherwise Timer1Takt would replace this
        // immediate request with its own, due 2 s later.
        WahlGestartet = true;
    }
    if (art == Art::AnalogIsdn)
        ManuellGewählt = true;
    VerbindungStarten(gewählterEintrag(), schonFällig(m_uhr));
}

void VAufbau::AuflegenKlick()
{
    AuflegenAn = false;
    const int art = m_zustand.VerbindungsArt;
    // The wish to dial goes before the hang-up, or Timer1Takt would dial again as soon as the line
    // is down.
    if (art == Art::AnalogIsdn || art == Art::Dsl)
        VerbindungWahl(false);
    TrennAll(true);
    Q_EMIT geaendert();
}

void VAufbau::ArtGewählt(int art)
{
    static const QStringList sockel = {u"6"_s, u"14"_s, u"20"_s};
    // Keeps the index below within the list: kinds 1, 2 and 3 give "6", "14" and "20".
    // KeineGewählt is ignored, so a choice cannot be undone here.
    if (art < Art::AnalogIsdn || art > Art::Lan)
        return;
    m_zustand.VerbindungsArt = art;
    Q_EMIT SockelSp(sockel.at(art - 1));
    m_einstellungen.schreiben(Einstellung::VerbindugsModus, art);
}

void VAufbau::EintragGeklickt(int position)
{
    m_log.DebugKv(u"Master1 "_s + QString::number(position));
    m_einstellungen.schreiben(Einstellung::Verbindung, position);
    ListenPosition = position;
}

bool VAufbau::VorschlagNehmen()
{
    if (m_zustand.VerbindungsArt == Art::KeineGewählt && Vorschlag != Art::KeineGewählt) {
        m_log.DebugKv(u"Verbindung: vorgeschlagene Art "_s + QString::number(Vorschlag) + u" übernommen"_s);
        ArtGewählt(Vorschlag);
    }
    return m_zustand.VerbindungsArt != Art::KeineGewählt;
}

bool VAufbau::SchließenErlaubt()
{
    if (VorschlagNehmen())
        return true;
    // PrüftimerTakt picks this up on its next tick and shows the hint.
    m_zustand.VerbindungHinweis = 1;
    return false;
}
