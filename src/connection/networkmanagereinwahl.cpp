#include "networkmanagereinwahl.h"

#include "debuglog.h"

#include <QDBusAbstractInterface>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {
const QString Dienst = u"org.freedesktop.NetworkManager"_s;
const QString ManagerPfad = u"/org/freedesktop/NetworkManager"_s;
const QString EinstellungenPfad = u"/org/freedesktop/NetworkManager/Settings"_s;
const QString ManagerSchnittstelle = u"org.freedesktop.NetworkManager"_s;
const QString EinstellungenSchnittstelle = u"org.freedesktop.NetworkManager.Settings"_s;
const QString ProfilSchnittstelle = u"org.freedesktop.NetworkManager.Settings.Connection"_s;
const QString AktivSchnittstelle = u"org.freedesktop.NetworkManager.Connection.Active"_s;
const QString Eigenschaften = u"org.freedesktop.DBus.Properties"_s;

// NMActiveConnectionState and NMDeviceState values the dial follows.
enum : uint { WirdAktiviert = 1, Aktiviert = 2, WirdDeaktiviert = 3 };
enum : uint { GerätKonfiguration = 50, GerätBrauchtAnmeldung = 60, GerätFehler = 120 };

using ProfilEinstellungen = QMap<QString, QVariantMap>;

// Profile kinds that dial a line of their own: DSL over PPPoE or ADSL, mobile broadband,
// and a phone's dial-up networking over Bluetooth.
bool istWählverbindung(const ProfilEinstellungen &e)
{
    // A missing section or key yields an empty string here, so an incomplete profile counts as not
    // dialable.
    const QString art = e.value(u"connection"_s).value(u"type"_s).toString();
    // The outer type is not enough for Bluetooth, since the same type also covers network access
    // that needs no dialling; the inner type has to be "dun".
    if (art == u"bluetooth"_s)
        return e.value(u"bluetooth"_s).value(u"type"_s).toString() == u"dun"_s;
    return art == u"pppoe"_s || art == u"adsl"_s || art == u"gsm"_s || art == u"cdma"_s;
}

QStringList pfadListe(const QVariant &wert)
{
    QStringList pfade;
    // qdbus_cast takes the list both as a still marshalled QDBusArgument and as a ready typed
    // list. A missing value gives an empty list.
    const QList<QDBusObjectPath> liste = qdbus_cast<QList<QDBusObjectPath>>(wert);
    for (const QDBusObjectPath &p : liste)
        pfade.append(p.path());
    return pfade;
}

// Properties.Get returns its value wrapped in a D-Bus variant, so it needs this extra step. The
// maps from GetAll and PropertiesChanged arrive with their values already unwrapped.
QVariant ausVariant(const QVariant &wert)
{
    return wert.value<QDBusVariant>().variant();
}
}

// Signals of NetworkManager's objects, relayed so they connect like any Qt signal.
class NmEinstellungenSignale : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    // The interface name is written out as a literal because the base class takes a const char
    // pointer, not a QString.
    NmEinstellungenSignale(const QDBusConnection &bus, QObject *eltern)
        : QDBusAbstractInterface(Dienst, EinstellungenPfad, "org.freedesktop.NetworkManager.Settings", bus, eltern)
    {
    }
Q_SIGNALS:
    // QDBusAbstractInterface subscribes on the bus by the name and parameter types of the Qt
    // signal. Renaming one of these signals or changing a type would compile, but the signal would
    // no longer arrive.
    void NewConnection(const QDBusObjectPath &pfad);
    void ConnectionRemoved(const QDBusObjectPath &pfad);
};

// One object per profile path, kept in m_profilSignale; its entry there also marks the profile as
// known.
class NmProfilSignale : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    NmProfilSignale(const QString &pfad, const QDBusConnection &bus, QObject *eltern)
        : QDBusAbstractInterface(Dienst, pfad, "org.freedesktop.NetworkManager.Settings.Connection", bus, eltern)
    {
    }
Q_SIGNALS:
    void Updated();
};

// One object per active connection, kept in m_aktivSignale. Late replies and state reports are
// dropped when the path has no entry there.
class NmAktivSignale : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    NmAktivSignale(const QString &pfad, const QDBusConnection &bus, QObject *eltern)
        : QDBusAbstractInterface(Dienst, pfad, "org.freedesktop.NetworkManager.Connection.Active", bus, eltern)
    {
    }
Q_SIGNALS:
    void StateChanged(uint zustand, uint grund);
};

// Created just for the devices of the dial under way, since the device states tell when the login
// begins.
class NmGeraetSignale : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    NmGeraetSignale(const QString &pfad, const QDBusConnection &bus, QObject *eltern)
        : QDBusAbstractInterface(Dienst, pfad, "org.freedesktop.NetworkManager.Device", bus, eltern)
    {
    }
Q_SIGNALS:
    void StateChanged(uint neu, uint alt, uint grund);
};

// Listens on the standard properties interface of the manager object. That signal serves all
// interfaces of the object, so the receiver has to check the first argument.
class NmManagerEigenschaften : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    NmManagerEigenschaften(const QDBusConnection &bus, QObject *eltern)
        : QDBusAbstractInterface(Dienst, ManagerPfad, "org.freedesktop.DBus.Properties", bus, eltern)
    {
    }
Q_SIGNALS:
    void PropertiesChanged(const QString &schnittstelle, const QVariantMap &geändert, const QStringList &ungültig);
};

NetworkManagerEinwahl::NetworkManagerEinwahl(DebugLog &log, const QDBusConnection &bus, QObject *parent)
    : Einwahl(parent)
    , m_log(log)
    , m_bus(bus)
{
    // Without a bus nothing is connected or requested. The object stays usable but empty:
    // einträge() returns an empty list and wählen() returns false.
    if (!m_bus.isConnected()) {
        m_log.DebugKv(u"Einwahl: kein System-D-Bus ("_s + m_bus.lastError().message()
                      + u"), keine DFÜ-Einträge"_s);
        return;
    }
    // The signals are connected before allesLaden() asks for the lists, so a profile added in
    // between is not missed. If it arrives both ways, profilAnlegen() ignores the second.
    auto *einstellungen = new NmEinstellungenSignale(m_bus, this);
    connect(einstellungen, &NmEinstellungenSignale::NewConnection, this,
            [this](const QDBusObjectPath &p) { profilAnlegen(p.path()); });
    connect(einstellungen, &NmEinstellungenSignale::ConnectionRemoved, this,
            [this](const QDBusObjectPath &p) { profilEntfernen(p.path()); });
    auto *manager = new NmManagerEigenschaften(m_bus, this);
    connect(manager, &NmManagerEigenschaften::PropertiesChanged, this,
            [this](const QString &schnittstelle, const QVariantMap &geändert) {
                // The changed property carries the complete new list, not a difference, which is
                // what aktiveSetzen() expects.
                if (schnittstelle == ManagerSchnittstelle && geändert.contains(u"ActiveConnections"_s))
                    aktiveSetzen(pfadListe(geändert.value(u"ActiveConnections"_s)));
            });
    auto *wächter = new QDBusServiceWatcher(Dienst, m_bus,
                                            QDBusServiceWatcher::WatchForRegistration
                                                | QDBusServiceWatcher::WatchForUnregistration,
                                            this);
    // A restarted NetworkManager hands out its object paths anew, so nothing held from the earlier
    // run can be kept.
    connect(wächter, &QDBusServiceWatcher::serviceRegistered, this, [this] { allesLaden(); });
    connect(wächter, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        m_log.DebugKv(u"Einwahl: NetworkManager beendet"_s);
        allesVergessen();
    });
    allesLaden();
}

// Returns at once; antwort runs later from the event loop. It is called for error replies too, so
// the handlers check the message type before reading arguments.
void NetworkManagerEinwahl::rufen(const QString &pfad, const QString &schnittstelle, const QString &methode,
                                   const QVariantList &argumente, const Antwort &antwort)
{
    QDBusMessage anfrage = QDBusMessage::createMethodCall(Dienst, pfad, schnittstelle, methode);
    anfrage.setArguments(argumente);
    // As a child of this object the watcher dies with it, so no callback runs on a destroyed
    // NetworkManagerEinwahl.
    auto *wächter = new QDBusPendingCallWatcher(m_bus.asyncCall(anfrage), this);
    connect(wächter, &QDBusPendingCallWatcher::finished, this, [wächter, antwort] {
        // The watcher is still emitting finished here, so it may only be deleted later; its reply
        // stays readable for the next line.
        wächter->deleteLater();
        antwort(wächter->reply());
    });
}

void NetworkManagerEinwahl::fehler(const QString &schritt, const QDBusMessage &antwort)
{
    m_log.DebugKv(u"Einwahl: "_s + schritt + u": "_s + antwort.errorName() + u" "_s + antwort.errorMessage());
}

void NetworkManagerEinwahl::allesLaden()
{
    allesVergessen();
    // The two requests are independent and may be answered in either order, because verbindungen()
    // matches connections to profiles only when it is read.
    rufen(EinstellungenPfad, EinstellungenSchnittstelle, u"ListConnections"_s, {}, [this](const QDBusMessage &a) {
        if (a.type() == QDBusMessage::ErrorMessage) {
            fehler(u"ListConnections"_s, a);
            return;
        }
        const QStringList pfade = pfadListe(a.arguments().value(0));
        for (const QString &pfad : pfade)
            profilAnlegen(pfad);
    });
    rufen(ManagerPfad, Eigenschaften, u"Get"_s, {ManagerSchnittstelle, u"ActiveConnections"_s},
          [this](const QDBusMessage &a) {
              if (a.type() == QDBusMessage::ErrorMessage) {
                  fehler(u"ActiveConnections"_s, a);
                  return;
              }
              aktiveSetzen(pfadListe(ausVariant(a.arguments().value(0))));
          });
}

void NetworkManagerEinwahl::allesVergessen()
{
    m_profile.clear();
    qDeleteAll(m_profilSignale);
    m_profilSignale.clear();
    // Removing the active connections through aktiveSetzen() also deletes their signal objects. If
    // those stayed, aktivLaden() would take the paths for known and skip loading them.
    aktiveSetzen({});
}

void NetworkManagerEinwahl::profilAnlegen(const QString &pfad)
{
    if (m_profilSignale.contains(pfad))
        return;
    // The entry takes its place before its settings are known, so the order does not depend on
    // which GetSettings reply comes first. Until then wählbar is false and einträge() leaves it
    // out.
    m_profile.append(Profil{pfad, {}, false});
    auto *signale = new NmProfilSignale(pfad, m_bus, this);
    m_profilSignale.insert(pfad, signale);
    // A renamed entry keeps its place in the list, so the stored list position stays valid.
    connect(signale, &NmProfilSignale::Updated, this, [this, pfad] { profilLaden(pfad); });
    profilLaden(pfad);
}

void NetworkManagerEinwahl::profilLaden(const QString &pfad)
{
    rufen(pfad, ProfilSchnittstelle, u"GetSettings"_s, {}, [this, pfad](const QDBusMessage &a) {
        if (a.type() == QDBusMessage::ErrorMessage) {
            fehler(u"GetSettings "_s + pfad, a);
            return;
        }
        const auto e = qdbus_cast<ProfilEinstellungen>(a.arguments().value(0));
        for (Profil &p : m_profile) {
            if (p.pfad != pfad)
                continue;
            p.name = e.value(u"connection"_s).value(u"id"_s).toString();
            p.wählbar = istWählverbindung(e);
            const QString art = e.value(u"connection"_s).value(u"type"_s).toString();
            p.netz = art == u"802-3-ethernet"_s || art == u"802-11-wireless"_s;
        }
    });
}

void NetworkManagerEinwahl::profilEntfernen(const QString &pfad)
{
    m_profile.removeIf([&pfad](const Profil &p) { return p.pfad == pfad; });
    // For an unknown path take() returns a null pointer, and deleting that does nothing.
    delete m_profilSignale.take(pfad);
}

// The pointer leads into m_profile and holds only until that list changes, so use it at once and
// do not store it.
const NetworkManagerEinwahl::Profil *NetworkManagerEinwahl::profil(const QString &pfad) const
{
    for (const Profil &p : m_profile) {
        if (p.pfad == pfad)
            return &p;
    }
    return nullptr;
}

// Positions in the result count dialable profiles only: with Ethernet, DSL and mobile broadband
// stored in that order, DSL is at position 0.
QStringList NetworkManagerEinwahl::einträge() const
{
    QStringList namen;
    for (const Profil &p : m_profile) {
        if (p.wählbar)
            namen.append(p.name);
    }
    return namen;
}

QList<Einwahl::OffeneVerbindung> NetworkManagerEinwahl::verbindungen() const
{
    QList<OffeneVerbindung> offen;
    // The order comes from m_aktivReihe because the hash has none. A path without data yet yields
    // a default Aktiv, whose geladen is false.
    for (const QString &pfad : m_aktivReihe) {
        const Aktiv a = m_aktive.value(pfad);
        const Profil *p = profil(a.profil);
        // States 1 to 3 count as open, so a connection being set up or taken down is listed too.
        // geladen is needed because a state signal can create the entry before its profile is
        // known.
        if (a.geladen && a.zustand >= WirdAktiviert && a.zustand <= WirdDeaktiviert && p && p->wählbar)
            offen.append({pfad, p->name});
    }
    return offen;
}

bool NetworkManagerEinwahl::netzVerbunden() const
{
    for (const Aktiv &a : m_aktive) {
        const Profil *p = profil(a.profil);
        if (a.geladen && a.zustand == Aktiviert && p && p->netz)
            return true;
    }
    return false;
}

// Replaces the set of watched connections. Going from A, B to B, C drops A with its signal object,
// leaves B and its data alone since aktivLaden() returns at once, and loads C.
void NetworkManagerEinwahl::aktiveSetzen(const QStringList &pfade)
{
    const QStringList alte = m_aktivReihe;
    for (const QString &pfad : alte) {
        if (!pfade.contains(pfad)) {
            m_aktive.remove(pfad);
            delete m_aktivSignale.take(pfad);
        }
    }
    m_aktivReihe = pfade;
    for (const QString &pfad : pfade)
        aktivLaden(pfad);
}

void NetworkManagerEinwahl::aktivLaden(const QString &pfad)
{
    if (m_aktivSignale.contains(pfad))
        return;
    // The state signal is connected before the properties are requested, so a change during the
    // request is not lost.
    auto *signale = new NmAktivSignale(pfad, m_bus, this);
    m_aktivSignale.insert(pfad, signale);
    connect(signale, &NmAktivSignale::StateChanged, this, [this, pfad](uint zustand) { aktivZustand(pfad, zustand); });
    rufen(pfad, Eigenschaften, u"GetAll"_s, {AktivSchnittstelle}, [this, pfad](const QDBusMessage &a) {
        if (a.type() == QDBusMessage::ErrorMessage) {
            fehler(u"Connection.Active "_s + pfad, a);
            return;
        }
        // The connection may have gone while the reply was pending; the access by operator[] below
        // would then bring its entry back.
        if (!m_aktivSignale.contains(pfad))
            return;
        const auto werte = qdbus_cast<QVariantMap>(a.arguments().value(0));
        Aktiv &aktiv = m_aktive[pfad];
        aktiv.profil = werte.value(u"Connection"_s).value<QDBusObjectPath>().path();
        aktiv.geladen = true;
        if (pfad == m_wahlPfad)
            wahlGeräteBeobachten(pfadListe(werte.value(u"Devices"_s)));
        // The state that was read takes the same way as a signalled one, so a dial that was
        // already through before the signal was connected still reports its step.
        aktivZustand(pfad, werte.value(u"State"_s).toUInt());
    });
}

void NetworkManagerEinwahl::aktivZustand(const QString &pfad, uint zustand)
{
    if (!m_aktivSignale.contains(pfad))
        return;
    m_aktive[pfad].zustand = zustand;
    if (pfad != m_wahlPfad)
        return;
    // State 1 gives LeitungSteht, 2 gives Verbunden, 3 and above give Fehler; 0 reports nothing.
    if (zustand == WirdAktiviert)
        wahlSchritt(LeitungSteht);
    else if (zustand == Aktiviert)
        wahlSchritt(Verbunden);
    else if (zustand >= WirdDeaktiviert)
        wahlSchritt(Fehler);
}

void NetworkManagerEinwahl::wahlGeräteBeobachten(const QStringList &geräte)
{
    // The properties can be loaded more than once for a dial; the devices are then already watched
    // and must not be added twice.
    if (!m_wahlGeräte.isEmpty())
        return;
    for (const QString &gerät : geräte) {
        auto *signale = new NmGeraetSignale(gerät, m_bus, this);
        m_wahlGeräte.append(signale);
        connect(signale, &NmGeraetSignale::StateChanged, this, [this](uint neu) {
            // Both device states stand for the login step. When 50 is followed by 60,
            // wahlSchritt() drops the repeat and Anmeldung is reported once.
            if (neu == GerätKonfiguration || neu == GerätBrauchtAnmeldung)
                wahlSchritt(Anmeldung);
            else if (neu == GerätFehler)
                wahlSchritt(Fehler);
        });
    }
}

// True means only that the request was sent; success or failure follows through schritt(). Names
// are compared without regard to case, and among equal names the first in the list is dialled.
bool NetworkManagerEinwahl::wählen(const QString &eintrag)
{
    const auto treffer = std::find_if(m_profile.cbegin(), m_profile.cend(), [&eintrag](const Profil &p) {
        return p.wählbar && p.name.compare(eintrag, Qt::CaseInsensitive) == 0;
    });
    if (treffer == m_profile.cend()) {
        m_log.DebugKv(u"Einwahl: kein DFÜ-Eintrag "_s + eintrag);
        return false;
    }
    // Whatever is left of an earlier dial is cleared first. With the step back at 0, the new dial
    // can report the same steps again.
    m_wahlPfad.clear();
    qDeleteAll(m_wahlGeräte);
    m_wahlGeräte.clear();
    m_wahlSchritt = 0;
    m_wahlLäuft = true;
    // The arguments are profile, device and specific object; "/" for the last two leaves the
    // choice to NetworkManager.
    const QVariantList argumente = {QVariant::fromValue(QDBusObjectPath(treffer->pfad)),
                                    QVariant::fromValue(QDBusObjectPath(u"/"_s)),
                                    QVariant::fromValue(QDBusObjectPath(u"/"_s))};
    rufen(ManagerPfad, ManagerSchnittstelle, u"ActivateConnection"_s, argumente, [this](const QDBusMessage &a) {
        if (a.type() == QDBusMessage::ErrorMessage) {
            fehler(u"ActivateConnection"_s, a);
            wahlSchritt(Fehler);
            return;
        }
        m_wahlPfad = a.arguments().value(0).value<QDBusObjectPath>().path();
        // The activation may have come before the list of active connections changed; its
        // state is read here in any case.
        delete m_aktivSignale.take(m_wahlPfad);
        // Without this entry aktiveSetzen(), which goes through m_aktivReihe, would not remove the
        // connection's data and signal object later.
        if (!m_aktivReihe.contains(m_wahlPfad))
            m_aktivReihe.append(m_wahlPfad);
        aktivLaden(m_wahlPfad);
    });
    return true;
}

void NetworkManagerEinwahl::wahlSchritt(int schritt)
{
    // Connection and device can report the same step, and reports can trail in after the end; both
    // are dropped here.
    if (!m_wahlLäuft || schritt == m_wahlSchritt)
        return;
    m_wahlSchritt = schritt;
    if (schritt == Fehler || schritt == Verbunden) {
        m_wahlLäuft = false;
        m_wahlPfad.clear();
        qDeleteAll(m_wahlGeräte);
        m_wahlGeräte.clear();
    }
    // Emitted last, so a receiver that dials again at once does not have its new dial state
    // cleared afterwards. The this-> is needed because the parameter hides the signal of the same
    // name.
    Q_EMIT this->schritt(schritt);
}

void NetworkManagerEinwahl::auflegen(const QString &handle)
{
    rufen(ManagerPfad, ManagerSchnittstelle, u"DeactivateConnection"_s, {QVariant::fromValue(QDBusObjectPath(handle))},
          [this, handle](const QDBusMessage &a) {
              if (a.type() == QDBusMessage::ErrorMessage)
                  fehler(u"DeactivateConnection "_s + handle, a);
              // Sent after an error as well: VAufbau keeps the handle in its list until this
              // signal comes, and TrennAll() does nothing while that list has entries.
              Q_EMIT aufgelegt(handle);
          });
}

#include "networkmanagereinwahl.moc"
