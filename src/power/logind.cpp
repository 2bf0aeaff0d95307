/*
 * Talks to logind over the D-Bus connection given to the constructor. kann() waits for its answer,
 * while schlafen() and sperren() send their request and handle the reply later in a watcher, so
 * they need a running event loop. The sleep lock lasts as long as m_sperre holds its descriptor;
 * m_sperreGewünscht and m_sperrAnfrage decide whether a late answer may still fill it. Without a
 * bus each request ends early with a message.
 */
#include "logind.h"

#include "debuglog.h"

#include <QDBusAbstractInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

using namespace Qt::StringLiterals;

namespace {
const QString Dienst = u"org.freedesktop.login1"_s;
const QString Pfad = u"/org/freedesktop/login1"_s;
const QString Schnittstelle = u"org.freedesktop.login1.Manager"_s;
// logind answers its queries at once; a service that hangs must not freeze the windows long.
constexpr int AbfrageMs = 5000;

// Declaring the signal with the name and signature of the D-Bus signal is enough:
// QDBusAbstractInterface subscribes to it once something connects. Renaming it would cut the
// wake-up notice.
class LogindSignale : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    LogindSignale(const QDBusConnection &bus, QObject *eltern)
        : QDBusAbstractInterface(Dienst, Pfad, "org.freedesktop.login1.Manager", bus, eltern)
    {
    }
Q_SIGNALS:
    void PrepareForSleep(bool start);
};
}

Logind::Logind(DebugLog &log, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_bus(bus)
{
    if (!m_bus.isConnected()) {
        m_log.DebugKv(u"Energie: kein System-D-Bus ("_s + m_bus.lastError().message() + u")"_s);
        // Without a bus no signal is subscribed, so aufgewacht() is never emitted by this object.
        return;
    }
    auto *signale = new LogindSignale(m_bus, this);
    connect(signale, &LogindSignale::PrepareForSleep, this, [this](bool start) {
        // The signal comes twice per sleep, with true before it and false after it; only the
        // second is passed on.
        m_log.DebugKv(start ? u"Energie: PC schläft ein"_s : u"Energie: PC ist aufgewacht"_s);
        if (!start)
            Q_EMIT aufgewacht();
    });
}

QString Logind::kann(bool ruhezustand, QString &fehler)
{
    const QString methode = ruhezustand ? u"CanHibernate"_s : u"CanSuspend"_s;
    if (!m_bus.isConnected()) {
        fehler = methode + u": kein System-D-Bus"_s;
        return {};
    }
    const QDBusMessage anfrage = QDBusMessage::createMethodCall(Dienst, Pfad, Schnittstelle, methode);
    // Blocks the calling thread until the answer or the timeout. A reply that is not a string
    // counts as invalid too and ends in fehler.
    const QDBusReply<QString> antwort = m_bus.call(anfrage, QDBus::Block, AbfrageMs);
    if (!antwort.isValid()) {
        fehler = methode + u": "_s + antwort.error().name() + u" "_s + antwort.error().message();
        return {};
    }
    return antwort.value();
}

void Logind::schlafen(bool ruhezustand)
{
    const QString methode = ruhezustand ? u"Hibernate"_s : u"Suspend"_s;
    if (!m_bus.isConnected()) {
        m_log.DebugKv(u"Energie: "_s + methode + u": kein System-D-Bus"_s);
        return;
    }
    QDBusMessage anfrage = QDBusMessage::createMethodCall(Dienst, Pfad, Schnittstelle, methode);
    // The false is logind's "interactive" flag: the user is not to be asked for authorization.
    anfrage.setArguments({false});
    auto *wächter = new QDBusPendingCallWatcher(m_bus.asyncCall(anfrage), this);
    connect(wächter, &QDBusPendingCallWatcher::finished, this, [this, wächter, methode] {
        // The watcher is still emitting its signal here, so it is deleted only once control is
        // back in the event loop.
        wächter->deleteLater();
        const QDBusMessage antwort = wächter->reply();
        if (antwort.type() == QDBusMessage::ErrorMessage)
            m_log.DebugKv(u"Energie: "_s + methode + u" abgelehnt: "_s + antwort.errorName() + u" "_s
                          + antwort.errorMessage());
    });
}

void Logind::sperren(const QString &grund)
{
    // A second call while the lock is wanted sends nothing, and the reason given first stays in
    // force.
    if (m_sperreGewünscht)
        return;
    m_sperreGewünscht = true;
    if (!m_bus.isConnected()) {
        m_log.DebugKv(u"Energie: Schlafsperre nicht möglich: kein System-D-Bus"_s);
        return;
    }
    QDBusMessage anfrage = QDBusMessage::createMethodCall(Dienst, Pfad, Schnittstelle, u"Inhibit"_s);
    anfrage.setArguments({u"sleep:idle"_s, u"Ombrix Palvaro"_s, grund, u"block"_s});
    // The number ties the answer to its request. After sperren() (1), freigeben() (2) and
    // sperren() (3), the answer to request 1 finds 3 and is dropped, although a lock is wanted
    // again.
    const int nummer = ++m_sperrAnfrage;
    auto *wächter = new QDBusPendingCallWatcher(m_bus.asyncCall(anfrage), this);
    connect(wächter, &QDBusPendingCallWatcher::finished, this, [this, wächter, nummer] {
        wächter->deleteLater();
        const QDBusReply<QDBusUnixFileDescriptor> antwort = *wächter;
        if (!antwort.isValid()) {
            m_log.DebugKv(u"Energie: Schlafsperre abgelehnt: "_s + antwort.error().name() + u" "_s
                          + antwort.error().message());
            return;
        }
        // Released meanwhile: the descriptor closes with the answer.
        if (nummer == m_sperrAnfrage && m_sperreGewünscht)
            m_sperre = antwort.value();
    });
    m_log.DebugKv(u"Energie: Schlafsperre: "_s + grund);
}

void Logind::freigeben()
{
    if (!m_sperreGewünscht)
        return;
    m_sperreGewünscht = false;
    // Makes an answer still under way outdated, even if sperren() is called again before it
    // arrives.
    ++m_sperrAnfrage;
    // Closing the descriptor ends the lock.
    m_sperre = QDBusUnixFileDescriptor();
    m_log.DebugKv(u"Energie: Schlafsperre aufgehoben"_s);
}

#include "logind.moc"
