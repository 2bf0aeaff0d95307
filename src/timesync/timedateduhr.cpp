/*
 * Sets the system clock and reads its NTP state through asynchronous D-Bus calls to
 * org.freedesktop.timedate1. Each call gets a watcher that turns the reply into a gestellt or
 * ntpGelesen signal and then frees itself. Each path through a request ends in one such signal,
 * errors included, so a caller can wait for it. Without a bus connection the signal comes before
 * the method returns, so callers need their state ready beforehand.
 */
#include "timedateduhr.h"

#include "debuglog.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {
const QString Dienst = u"org.freedesktop.timedate1"_s;
const QString Pfad = u"/org/freedesktop/timedate1"_s;
const QString Schnittstelle = u"org.freedesktop.timedate1"_s;
}

TimedatedUhr::TimedatedUhr(DebugLog &log, const QDBusConnection &bus, QObject *parent)
    : Systemuhr(parent)
    , m_log(log)
    , m_bus(bus)
{
}

// Compares whole D-Bus error names. An empty name counts as not reachable; an unknown one becomes
// Anderer, for which the service's own message is shown.
Systemuhr::Ablehnung TimedatedUhr::ablehnungAus(const QString &fehlerName)
{
    if (fehlerName == u"org.freedesktop.timedate1.AutomaticTimeSyncEnabled"_s)
        return Ablehnung::NtpAn;
    if (fehlerName == u"org.freedesktop.DBus.Error.AccessDenied"_s
        || fehlerName == u"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"_s
        || fehlerName == u"org.freedesktop.PolicyKit1.Error.NotAuthorized"_s)
        return Ablehnung::NichtErlaubt;
    if (fehlerName == u"org.freedesktop.DBus.Error.ServiceUnknown"_s
        || fehlerName == u"org.freedesktop.DBus.Error.NoReply"_s
        || fehlerName == u"org.freedesktop.DBus.Error.Disconnected"_s
        || fehlerName == u"org.freedesktop.DBus.Error.NoServer"_s
        || fehlerName == u"org.freedesktop.DBus.Error.NotSupported"_s || fehlerName.isEmpty())
        return Ablehnung::NichtErreichbar;
    return Ablehnung::Anderer;
}

// The call may take 120 s when the user can be asked, otherwise 25 s. Running out of time arrives
// as a NoReply error and so is reported as NichtErreichbar.
void TimedatedUhr::stellen(qint64 mikrosekundenUtc, bool interaktiv)
{
    if (!m_bus.isConnected()) {
        m_log.DebugKv(u"InternetTime: SetTime: kein System-D-Bus ("_s + m_bus.lastError().message() + u")"_s);
        Q_EMIT gestellt(Ablehnung::NichtErreichbar, m_bus.lastError().message());
        return;
    }
    QDBusMessage anfrage = QDBusMessage::createMethodCall(Dienst, Pfad, Schnittstelle, u"SetTime"_s);
    // The false marks the time as absolute, not as a shift of the present clock. The arguments
    // must keep the D-Bus types of SetTime, hence the explicit 64-bit value.
    anfrage.setArguments({QVariant::fromValue(mikrosekundenUtc), false, interaktiv});
    anfrage.setInteractiveAuthorizationAllowed(interaktiv);
    // polkit may wait for the user's password; the answer comes when it has decided.
    auto *wächter = new QDBusPendingCallWatcher(m_bus.asyncCall(anfrage, interaktiv ? 120000 : 25000), this);
    // With this as context and parent, no reply is handled after the object is gone.
    connect(wächter, &QDBusPendingCallWatcher::finished, this, [this, wächter] {
        // Deferred, because the watcher is still emitting its signal.
        wächter->deleteLater();
        const QDBusMessage antwort = wächter->reply();
        // SetTime returns no value, so a reply that is not an error means the clock was set.
        if (antwort.type() != QDBusMessage::ErrorMessage) {
            Q_EMIT gestellt(Ablehnung::Keine, {});
            return;
        }
        m_log.DebugKv(u"InternetTime: SetTime abgelehnt: "_s + antwort.errorName() + u" "_s + antwort.errorMessage());
        Q_EMIT gestellt(ablehnungAus(antwort.errorName()), antwort.errorMessage());
    });
}

void TimedatedUhr::ntpAbfragen()
{
    if (!m_bus.isConnected()) {
        // A default NtpStand has bekannt false, which is shown as unknown.
        Q_EMIT ntpGelesen({});
        return;
    }
    QDBusMessage anfrage
        = QDBusMessage::createMethodCall(Dienst, Pfad, u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s);
    // GetAll brings both properties in one reply, so they belong to the same moment.
    anfrage.setArguments({Schnittstelle});
    auto *wächter = new QDBusPendingCallWatcher(m_bus.asyncCall(anfrage), this);
    connect(wächter, &QDBusPendingCallWatcher::finished, this, [this, wächter] {
        wächter->deleteLater();
        const QDBusMessage antwort = wächter->reply();
        if (antwort.type() == QDBusMessage::ErrorMessage) {
            m_log.DebugKv(u"InternetTime: timedated: "_s + antwort.errorName() + u" "_s + antwort.errorMessage());
            Q_EMIT ntpGelesen({});
            return;
        }
        // A reply without arguments gives an empty map, and so bekannt false below.
        const QVariantMap werte = qdbus_cast<QVariantMap>(antwort.arguments().value(0));
        NtpStand stand;
        stand.bekannt = werte.contains(u"NTP"_s);
        stand.ntp = werte.value(u"NTP"_s).toBool();
        stand.synchronisiert = werte.value(u"NTPSynchronized"_s).toBool();
        Q_EMIT ntpGelesen(stand);
    });
}
