#include "energiesparmodus.h"

#include "anwendungsname.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "energiewerte.h"
#include "logind.h"
#include "meldungen.h"
#include "uhr.h"
#include "wecktimer.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {
// Settings of the power window are the texts "True" and "False".
std::optional<bool> wahrheitswert(const QString &text)
{
    // Letter case does not count, so "TRUE" is true, while "1" gives nullopt and is reported by
    // Einladen.
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString text(bool wert)
{
    return wert ? u"True"_s : u"False"_s;
}

// Seconds until the wake timer of a test sleep; the stored WakeupKv is neither used nor changed by
// a test.
constexpr int TestWeckzeit = 80;
}

Energiesparmodus::Energiesparmodus(const Uhr &uhr, Einstellungen &einstellungen, Meldungen &meldungen,
                                   DebugLog &log, Energiewerte &energie, WeckTimer &weckTimer, Logind &logind,
                                   const Energielage &lage, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_einstellungen(einstellungen)
    , m_meldungen(meldungen)
    , m_log(log)
    , m_energie(energie)
    , m_weckTimer(weckTimer)
    , m_logind(logind)
    , m_lage(lage)
{
    WaitTimer.setInterval(300);
    connect(&WaitTimer, &QTimer::timeout, this, [this] { WaitTimerTakt(); });
    connect(&m_logind, &Logind::aufgewacht, this, [this] { Aufgewacht(); });
}

void Energiesparmodus::starten()
{
    WaitTimer.start();
}

bool Energiesparmodus::Einladen()
{
    // One unreadable value does not end the loading: it is logged, counts as false, and the
    // remaining settings are still read.
    bool gelesen = true;
    const auto lesen = [&](const Einstellungswert<QString> &e) {
        const QString wert = m_einstellungen.lesen(e);
        const std::optional<bool> b = wahrheitswert(wert);
        if (!b) {
            m_log.DebugKv(u"Energie einlade fehler"_s);
            m_log.DebugKv(u"Energie: Einstellung "_s + QLatin1StringView(e.schlüssel) + u" unlesbar: "_s + wert);
            gelesen = false;
        }
        return b.value_or(false);
    };
    const bool energie = lesen(Einstellung::Energie);
    RuheModusAn = lesen(Einstellung::Ruhemodus);
    NachAuktionSparen = lesen(Einstellung::Auktion);
    // The stored number named a timer of an earlier run; nothing of this run is closed by it.
    const QString ruheTimer = m_einstellungen.lesen(Einstellung::RuheTimer);
    // "0" is what CloseWakeTimer stores, so any other text means that the earlier run did not
    // close its timer.
    if (ruheTimer != u"0"_s)
        m_log.DebugKv(u"Energie: Weck-Timer eines früheren Laufs: "_s + ruheTimer);
    EnergieAn = energie;
    if (energie) {
        IconFrist = Frist(m_uhr, 3);
        symbolSetzen(true, symbolTip());
    }
    // Set before geaendert goes out. Until then Speichern returns at once, so an early click
    // cannot overwrite the stored settings with values not yet loaded.
    Geladen = true;
    m_energie.WakeupKv = 0;
    Q_EMIT geaendert();
    return gelesen;
}

QString Energiesparmodus::symbolTip() const
{
    return RuheModusAn ? u"Ruhemodus"_s : u"Standby"_s;
}

void Energiesparmodus::symbolSetzen(bool da, const QString &tip)
{
    SymbolDa = da;
    SymbolTip = da ? tip : QString();
    Q_EMIT symbol(da, SymbolTip);
}

void Energiesparmodus::Speichern(bool aktivieren, bool ruhemodus, bool auktion)
{
    if (!Geladen)
        return;
    // Taken over before symbolSetzen, because symbolTip picks its word from RuheModusAn.
    RuheModusAn = ruhemodus;
    EnergieAn = aktivieren;
    symbolSetzen(aktivieren, symbolTip());
    NachAuktionSparen = auktion;
    m_einstellungen.schreiben(Einstellung::Auktion, text(NachAuktionSparen));
    m_einstellungen.schreiben(Einstellung::Energie, text(EnergieAn));
    m_einstellungen.schreiben(Einstellung::Ruhemodus, text(RuheModusAn));
}

void Energiesparmodus::wakeStop(double wert)
{
    m_energie.WakeStop = wert;
    Q_EMIT wakeStopGeaendert(wert);
}

void Energiesparmodus::Einschläfern(int WakeUpMsg)
{
    if (WakeUpMsg > 0)
        m_energie.WakeupKv = WakeUpMsg;
    if (m_energie.WakeupKv < 0)
        m_energie.WakeupKv = 1;
    m_log.DebugKv(u"Einschläfern, Weckzeit in Sekunden: "_s + QString::number(m_energie.WakeupKv));
    if (!EnergieAn)
        return;
    wakeStop(Frist(m_uhr, 40));
    Q_EMIT sitzungStoppen();
    const bool ruhezustand = RuheModusAn;
    if (EnterPowerSaving(!ruhezustand, ruhezustand, m_energie.WakeupKv) >= Vorbereitungsfehler)
        nichtVerfügbar(ruhezustand);
}

void Energiesparmodus::nichtVerfügbar(bool ruhezustand)
{
    // Power saving is also stored as off, so the next Einschläfern stops at its EnergieAn check
    // instead of failing again.
    m_meldungen.hinweis(fenster, Meldungen::Symbol::Warnung, u"Fehler"_s,
                        ruhezustand ? u"Ruhezustand nicht verfügbar"_s : u"Standbymodus nicht verfügbar"_s);
    // As if the user had cleared "&Energiesparmodus Aktivieren".
    Speichern(false, RuheModusAn, NachAuktionSparen);
    Q_EMIT geaendert();
}

int Energiesparmodus::EnterPowerSaving(bool standby, bool hibernate, int wakeDelay)
{
    const bool ruhezustand = hibernate && !standby;
    QString fehler;
    const QString antwort = m_logind.kann(ruhezustand, fehler);
    const bool erlaubt = antwort == u"yes"_s || antwort == u"challenge"_s;
    if (!fehler.isEmpty() || !erlaubt) {
        m_log.DebugKv(u"EnterPowerSaving: "_s + (fehler.isEmpty() ? antwort : fehler));
        if (!ruhezustand)
            return Vorbereitungsfehler;
        return fehler.isEmpty() ? NichtErlaubt : AbfrageFehlgeschlagen;
    }
    if (m_lage.RasVerbunden()) {
        Q_EMIT verbindungWahlAnfordern(false);
        Q_EMIT trennAllAnfordern(true);
    }
    if (wakeDelay > 0) {
        // Without its wake timer the PC would sleep through the auction.
        if (!ArmWakeTimer(wakeDelay, fehler)) {
            m_log.DebugKv(u"EnterPowerSaving: Weck-Timer: "_s + fehler);
            return Vorbereitungsfehler;
        }
        WaitT = true;
    }
    m_logind.schlafen(ruhezustand);
    return ruhezustand ? RuhezustandBetreten : StandbyBetreten;
}

bool Energiesparmodus::ArmWakeTimer(int sekunden, QString &fehler)
{
    // A timer still held is closed first, which also stores "0"; if the new arming then fails, the
    // settings do not name a closed timer.
    if (m_weckTimer.gehalten())
        CloseWakeTimer();
    if (!m_weckTimer.ArmWakeTimer(sekunden, fehler))
        return false;
    m_einstellungen.schreiben(Einstellung::RuheTimer, QString::number(m_weckTimer.nummer()));
    return true;
}

void Energiesparmodus::CloseWakeTimer()
{
    m_weckTimer.CloseWakeTimer();
    m_einstellungen.schreiben(Einstellung::RuheTimer, u"0"_s);
}

bool Energiesparmodus::WaitForWakeTimer()
{
    // A held timer that has not run out means something else woke the PC. An expired one is closed
    // below, and with no timer held the answer is false as well.
    if (m_weckTimer.gehalten() && !m_weckTimer.abgelaufen())
        return true;
    if (m_weckTimer.gehalten())
        CloseWakeTimer();
    return false;
}

void Energiesparmodus::WaitTTakt()
{
    if (!WaitT || m_energie.WakeStop == 0)
        return;
    // The watch looks once, after the sleep: a PC woken by its timer stays silent.
    WaitT = false;
    if (WaitForWakeTimer()) {
        m_log.DebugKv(u"Energie: nicht vom Weck-Timer geweckt"_s);
        Q_EMIT zweimalPiepen();
    }
}

void Energiesparmodus::Aufgewacht()
{
    if (m_energie.WakeStop == 0)
        return;
    WaitTTakt();
    wakeStop(0);
    if (NachAuktionSparen && !m_energie.WiederSchlafenAus)
        m_energie.SchläferAktiv = true;
    if (m_lage.VerbindungsArt() == 2)
        Q_EMIT verbindungWahlAnfordern(true);
    Q_EMIT internetWeg();
    Q_EMIT pingNeustarten();
}

void Energiesparmodus::WaitTimerTakt()
{
    if (m_energie.WakeStop != 0 && FristAbgelaufen(m_energie.WakeStop, m_uhr))
        Aufgewacht();
    const bool bietphase = m_lage.BietphaseAktiv();
    if (IconFrist != 0 && FristAbgelaufen(IconFrist, m_uhr) && !bietphase) {
        if (EnergieAn) {
            symbolSetzen(true, u"Aktualisieren"_s);
            symbolSetzen(true, symbolTip());
        }
        IconFrist = Frist(m_uhr, 120);
    }
    sperreFolgen();
}

void Energiesparmodus::sperreFolgen()
{
    const bool bietphase = m_lage.BietphaseAktiv();
    if (bietphase && !m_logind.gesperrt()) {
        const QString auktionen = m_lage.BietAuktionen();
        m_logind.sperren(u"Ombrix Palvaro bietet gleich auf die Auktion "_s + auktionen);
    } else if (!bietphase && m_logind.gesperrt()) {
        m_logind.freigeben();
    }
}

void Energiesparmodus::IconKlick()
{
    if (m_energie.WakeStop != 0)
        return;
    m_energie.WiederSchlafenAus = false;
    wakeStop(Frist(m_uhr, 35));
    Q_EMIT schlafCountdownAnfordern(10.0);
}

void Energiesparmodus::Testen()
{
    Q_EMIT hilfeVerbergen();
    if (!EnergieAn) {
        m_meldungen.hinweis(fenster, Meldungen::Symbol::Warnung, u"Fehler"_s,
                            u"Bitte erst den Energiesparmodus einschalten"_s);
        return;
    }
    const QString frage = u"Ihr System wird jetzt den Energiesparmodus testen.\r\n"
                          "Bitte den Computer nicht ausschalten. Wird der \r\n"
                          "Computer nicht nach  1 - 3 Minuten wieder aufgeweckt,\r\n"
                          "dann drücken Sie bitte den Power - Knopf oder Reset.        \r\n"
                          "\r\n"
                          "Energiesparmodus jetzt testen ?"_s;
    if (!m_meldungen.frage(fenster, u"Energiesparmodus testen ?"_s, frage, Meldungen::Antwort::Nein))
        return;
    wakeStop(Frist(m_uhr, 25));
    Q_EMIT sitzungStoppen();
    m_energie.WiederSchlafenAus = true;
    const bool ruhezustand = RuheModusAn;
    if (EnterPowerSaving(!ruhezustand, ruhezustand, TestWeckzeit) >= Vorbereitungsfehler)
        nichtVerfügbar(ruhezustand);
}

void Energiesparmodus::ProblemBeheben()
{
    // The automatic fix exists only for one old system; everywhere else the user is told what to
    // switch off by hand.
    m_log.DebugKv(u"Problem beheben: nicht auf diesem System"_s);
    m_meldungen.hinweis(fenster, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                        u"Das Problem kann leider nicht automatisch beseitigt werden,\r\n"
                        "stellen Sie sicher das in der Energieverwaltung der Abschnitt\r\n"
                        "\"Kennwortanforderung bei Reaktiverung\" ausgeschalltet ist."_s);
}

void Energiesparmodus::SchlafAbbrechen()
{
    // With WakeStop at 0 a later wake-up signal is ignored, and IconKlick accepts clicks again.
    wakeStop(0);
    m_energie.SchläferAktiv = false;
}
