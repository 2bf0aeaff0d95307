// The setting of the system clock to the internet time, and what the system tells about how it
// keeps its clock.
#include "internettime.h"

#include "debuglog.h"
#include "uhr.h"

#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Gives an empty text for Keine, which synchronEnde takes as success. Anderer is the one case that
// leaves the switch and shows the service's own meldung; the others have fixed sentences.
QString Ablehnungstext(Systemuhr::Ablehnung ablehnung, const QString &meldung)
{
    switch (ablehnung) {
    case Systemuhr::Ablehnung::Keine:
        return {};
    case Systemuhr::Ablehnung::NtpAn:
        return u"Die Uhr wurde nicht gestellt: die automatische Zeitsynchronisation (NTP) ist eingeschaltet."_s;
    case Systemuhr::Ablehnung::NichtErlaubt:
        return u"Die Uhr wurde nicht gestellt: Sie dürfen die Systemzeit nicht ändern."_s;
    case Systemuhr::Ablehnung::NichtErreichbar:
        return u"Die Uhr wurde nicht gestellt: systemd-timedated ist nicht erreichbar."_s;
    case Systemuhr::Ablehnung::Anderer:
        break;
    }
    return u"Die Uhr wurde nicht gestellt: "_s + meldung;
}
}

// Carries the held line on by the steady clock, so moving the system clock does not move it. A
// line of 12:00:00 at steady 5000 ms gives 12:01:00 at steady 65000 ms. Invalid while there is no
// line.
QDateTime InternetTime::gehalteneZeitUtc() const
{
    if (!m_gehalteneLinie)
        return {};
    return QDateTime::fromMSecsSinceEpoch(m_gehalteneLinie->utcMs + m_uhr.monotonMs() - m_gehalteneLinie->monotonMs,
                                          QTimeZone::utc());
}

void InternetTime::Synchronisieren()
{
    // A click during a running setting is dropped, as it would overwrite that setting's target and
    // state.
    if (!SynAn || m_synchron != Synchron::Aus)
        return;
    m_schließenDanach = false;
    synchronisieren(true);
}

// Checks the internet time and either ends in synchronEnde or goes on to wait for a whole second.
// The user's own setting skips the 15-minute limits and the NTP check, but not the test against
// frühesteZeit.
void InternetTime::synchronisieren(bool interaktiv)
{
    // Must come before the first synchronEnde, which puts this value back into VerbindenAn.
    m_verbindenVorher = VerbindenAn;
    SynAn = false;
    VerbindenAn = false;
    m_synInteraktiv = interaktiv;
    const QDateTime utc = internetZeitUtc();
    if (!utc.isValid()) {
        synchronEnde(u"Die Uhr wurde nicht gestellt: es liegt keine Internetzeit vor."_s);
        return;
    }
    if (utc < frühesteZeit) {
        synchronEnde(u"Die Uhr wurde nicht gestellt: die Zeit des Servers ("_s + utc.toString(Anzeigeformat)
                     + u" UTC) liegt vor dem Erstellungsdatum dieses Programms."_s);
        return;
    }
    if (!interaktiv && qAbs(m_uhr.jetzt().msecsTo(utc)) > AutomatikGrenzeMs) {
        synchronEnde(u"Die Uhr wurde nicht automatisch gestellt: sie weicht um mehr als 15 Minuten von der "
                     "Internetzeit ab. Mit \"Synchronisieren\" können Sie sie selbst stellen."_s);
        return;
    }
    // NTP keeps the clock: timedated would refuse, and the bids go by the measured offset anyway.
    if (!interaktiv && m_ntp.ntp && m_ntp.synchronisiert) {
        // The offset is still measured, so bids follow the internet time although the clock stays.
        // The false below keeps automatischNichtGestellt from being sent.
        versatzMessen(u"Zeitserver "_s + m_zielServer + u", die Systemuhr hält NTP"_s);
        synchronEnde(u"Die Uhr wurde nicht gestellt: die automatische Zeitsynchronisation (NTP) hält sie; Gebote "
                     "richten sich nach der Internetzeit."_s,
                     false);
        return;
    }
    const QDateTime gehalten = gehalteneZeitUtc();
    // Catches drift in small steps: if earlier settings moved the clock 10 minutes from the held
    // line and the server now says 20, the check against the system clock sees 10 and passes,
    // while this one sees 20 and refuses.
    if (!interaktiv && gehalten.isValid() && qAbs(gehalten.msecsTo(utc)) > AutomatikGrenzeMs) {
        m_log.DebugKv(u"InternetTime: seit der letzten guten Synchronisation gilt "_s
                      + gehalten.toString(Qt::ISODateWithMs) + u" UTC"_s);
        synchronEnde(GewandertText);
        return;
    }
    m_synchron = Synchron::Warten;
    m_synStartMs = m_uhr.monotonMs();
    // The next whole second: 12:00:00.300 aims at 12:00:01.000, and an exact 12:00:00.000 aims
    // there too.
    m_synZielMs = (utc.toMSecsSinceEpoch() / 1000 + 1) * 1000;
    synchronWarten();
    Q_EMIT geaendert();
}

void InternetTime::synchronWarten()
{
    if (m_synchron != Synchron::Warten)
        return;
    const QDateTime utc = internetZeitUtc();
    if (!utc.isValid()) {
        synchronEnde(u"Die Uhr wurde nicht gestellt: es liegt keine Internetzeit vor."_s);
        return;
    }
    // Worked out anew at each pass, because the internet time may have shifted since the target
    // was chosen. The steady clock bounds the whole wait, so a shift backwards cannot prolong it
    // beyond SekundenWartenMs.
    const qint64 rest = m_synZielMs - utc.toMSecsSinceEpoch();
    if (rest > 0 && m_uhr.monotonMs() - m_synStartMs <= SekundenWartenMs) {
        m_synTimer.start(int(std::min<qint64>(rest, SekundenWartenMs)));
        return;
    }
    if (rest > 0)
        m_log.DebugKv(u"InternetTime: Sekundenanfang nicht erreicht, die Uhr wird ohne ihn gestellt"_s);
    m_synTimer.stop();
    // The state and both moments below are stored before stellen() is called, so an answer that
    // comes during the call already finds them.
    m_synchron = Synchron::Stellen;
    // Computed afresh at the moment of setting; the Linux clock runs in UTC.
    const QDateTime jetzt = internetZeitUtc();
    m_log.DebugKv(u"InternetTime: Systemzeit wird gestellt auf "_s + jetzt.toString(Qt::ISODateWithMs)
                  + u" (war "_s + m_uhr.jetzt().toString(Qt::ISODateWithMs) + u")"_s);
    m_gestelltAuf = {jetzt.toMSecsSinceEpoch(), m_uhr.monotonMs()};
    m_vorherUtcMs = m_uhr.jetzt().toMSecsSinceEpoch();
    m_systemuhr.stellen(m_gestelltAuf.utcMs * 1000, m_synInteraktiv);
}

void InternetTime::gestellt(Systemuhr::Ablehnung ablehnung, const QString &meldung)
{
    if (m_synchron != Synchron::Stellen)
        return;
    if (ablehnung == Systemuhr::Ablehnung::Keine) {
        // The user's setting restarts the held line at the new time. The first automatic one
        // starts it at the clock's reading from before: a clock moved from 12:00 to 12:10 leaves
        // the line at 12:00, so those 10 minutes count towards the limit.
        if (m_synInteraktiv)
            m_gehalteneLinie = m_gestelltAuf;
        else if (!m_gehalteneLinie)
            m_gehalteneLinie = Zeitpunkt{m_vorherUtcMs, m_gestelltAuf.monotonMs};
        // A service may take the time and leave the clock as it was: what counts is where it stands now.
        const bool verstellt = qAbs(m_uhr.jetzt().msecsTo(internetZeitUtc())) <= VersatzMeldenAbMs;
        // Measured after the setting, since the offset is relative to the system clock that has
        // just been moved.
        versatzMessen(u"Zeitserver "_s + m_zielServer
                      + (verstellt ? u", Systemuhr gestellt"_s : u", Systemuhr trotz Stellen unverändert"_s));
    }
    synchronEnde(ablehnung == Systemuhr::Ablehnung::Keine ? QString() : Ablehnungstext(ablehnung, meldung));
    m_systemuhr.ntpAbfragen();
}

// Every setting ends here, refused or done; an empty ablehnung means the clock was set. It resets
// the state, reports the result and gives the buttons back.
void InternetTime::synchronEnde(const QString &ablehnung, bool benachrichtigen)
{
    m_synchron = Synchron::Aus;
    m_synTimer.stop();
    Hinweis = ablehnung.isEmpty() ? u"Die Systemzeit wurde gestellt."_s : ablehnung;
    if (!ablehnung.isEmpty())
        m_log.DebugKv(u"InternetTime: "_s + ablehnung + u" Systemzeit "_s + m_uhr.jetzt().toString(Qt::ISODateWithMs)
                      + u", Internetzeit "_s + internetZeitUtc().toString(Qt::ISODateWithMs));
    if (m_schließenDanach)
        Q_EMIT verbergen();
    // A refusal is reported in the main window in either case, a success just when the window is
    // being hidden.
    if (!ablehnung.isEmpty())
        Q_EMIT statusMelden(ablehnung);
    else if (m_schließenDanach)
        Q_EMIT statusMelden(u"Zeit-update um "_s + m_uhr.jetzt().toString(Anzeigeformat));
    m_schließenDanach = false;
    if (!ablehnung.isEmpty() && !m_synInteraktiv && benachrichtigen)
        Q_EMIT automatischNichtGestellt(ablehnung);
    // A query started meanwhile keeps its buttons.
    if (!ersteAbfrageLäuft()) {
        VerbindenAn = m_verbindenVorher;
        SynAn = InternetZeitGültig;
    }
    Q_EMIT geaendert();
}

// Besides the text, this keeps the state by which the next automatic setting decides whether NTP
// holds the clock.
void InternetTime::ntpGelesen(const Systemuhr::NtpStand &stand)
{
    m_ntp = stand;
    if (!stand.bekannt)
        NtpText = u"NTP: unbekannt (systemd-timedated antwortet nicht)"_s;
    else if (!stand.ntp)
        NtpText = u"NTP: aus"_s;
    else if (stand.synchronisiert)
        NtpText = u"NTP: an, synchronisiert"_s;
    else
        NtpText = u"NTP: an, nicht synchronisiert"_s;
    Q_EMIT geaendert();
}
