// The connection window against NetworkManager, played by python-dbusmock's template on a
// private bus of this test.

#include "dbusmockbus.h"
#include "debuglog.h"
#include "echoattrappe.h"
#include "einstellungen.h"
#include "networkmanagereinwahl.h"
#include "testhilfen.h"
#include "vaufbau.h"
#include "verbindungszustand.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString Dienst = u"org.freedesktop.NetworkManager"_s;
// The mock's own main object: Reset, AddEthernetDevice and AddActiveConnection are called here,
// not on the manager object.
const QString Hauptobjekt = u"/org/freedesktop"_s;
const QString Manager = u"/org/freedesktop/NetworkManager"_s;
const QString Geraet = u"/org/freedesktop/NetworkManager/Devices/ppp0"_s;
const QString Mock = u"org.freedesktop.DBus.Mock"_s;

using ProfilEinstellungen = QMap<QString, QVariantMap>;

// In the order init() creates them; the tests rely on the positions, 0 for the DSL line and 1 for
// "Handy UMTS".
const QStringList DfueEintraege = {u"T-Online DSL"_s, u"Handy UMTS"_s, u"Handy BT"_s};
}

// Plays both sides of a dial-up: the tests change the mock over the bus and drive the window by
// calling its clicks and timer ticks themselves. What crosses the bus arrives later, so a test
// waits with QTRY for the state to come in, then ticks, then checks what the window shows. The
// clock moves only by uhr.vor(), which lets deadlines of 30 seconds be tested without waiting.
class NetworkManagerTest : public QObject
{
    Q_OBJECT

    TestEinstellungsOrdner m_einstellungsOrdner;
    DbusmockBus m_dbus{u"nmtest"_s};
    // Object path of a profile by its name, filled by profilAnlegen() and cleared in init(),
    // because a Reset of the mock makes the old paths stale.
    QHash<QString, QString> m_profilPfade;

    // One connection window with its parts, built anew for every test.
    struct Aufbau
    {
        explicit Aufbau(const QDBusConnection &bus, const QString &logDatei)
            : log(uhr, logDatei)
            , netz(log, bus)
            , v(zustand, netz, echo, einstellungen, meldungen, uhr, log)
        {
        }
        // Members are built in this order, whatever the initializer list says: log needs uhr, netz
        // needs log, and v is given the others. So v has to stay last, which also makes it the
        // first to be destroyed.
        TestUhr uhr;
        MeldungenProtokoll meldungen;
        Einstellungen einstellungen;
        DebugLog log;
        Verbindungszustand zustand;
        NetworkManagerEinwahl netz;
        EchoAttrappe echo;
        VAufbau v;
    };
    std::unique_ptr<Aufbau> m_a;
    QTemporaryDir m_daten;

    // The name has to match the one given to m_dbus, since it is what finds the open connection.
    QDBusConnection bus() const { return QDBusConnection(u"nmtest"_s); }

    QDBusMessage rufen(const QString &pfad, const QString &schnittstelle, const QString &methode,
                       const QVariantList &argumente = {})
    {
        return m_dbus.rufen(Dienst, pfad, schnittstelle, methode, argumente);
    }

    // bluetoothArt adds the section that tells "dun" from "panu"; the type "bluetooth" alone does
    // not separate the two.
    void profilAnlegen(const QString &name, const QString &art, const QString &bluetoothArt = {})
    {
        ProfilEinstellungen e;
        e[u"connection"_s] = QVariantMap{{u"id"_s, name}, {u"type"_s, art}};
        if (!bluetoothArt.isEmpty())
            e[u"bluetooth"_s] = QVariantMap{{u"type"_s, bluetoothArt}};
        const QDBusMessage a = rufen(u"/org/freedesktop/NetworkManager/Settings"_s,
                                     u"org.freedesktop.NetworkManager.Settings"_s, u"AddConnection"_s,
                                     {QVariant::fromValue(e)});
        // The reply holds the new profile's object path; after a failed call an empty path is
        // stored.
        m_profilPfade.insert(name, a.arguments().value(0).value<QDBusObjectPath>().path());
    }

    // Activations stay in "activating" until the test moves them on, over the device ppp0.
    void aktivierungBleibtHängen()
    {
        // Replaces the mock's ActivateConnection with a line of Python: args[0] is the profile to
        // dial, and the UInt32(1) is the state the connection stays in. Call it before
        // dslWählen(), or the template brings the line up by itself.
        rufen(Manager, Mock, u"AddMethod"_s,
              {u"org.freedesktop.NetworkManager"_s, u"ActivateConnection"_s, u"ooo"_s, u"o"_s,
               u"ret = dbus.ObjectPath(objects['/org/freedesktop'].AddActiveConnection("
               "['/org/freedesktop/NetworkManager/Devices/ppp0'], args[0], '/', 'Wahl', dbus.UInt32(1)))"_s});
    }

    int aufrufe(const QString &methode) { return int(m_dbus.aufrufe(Dienst, Manager, methode).size()); }

    // The entry at list position 0 ("T-Online DSL") is dialled in DSL mode by the button.
    void dslWählen()
    {
        // The order matters: the mode is chosen and the list filled before the click, and the tick
        // of Timer1 after it carries the wish out.
        Aufbau &a = *m_a;
        a.v.ArtGewählt(Verbindungszustand::Dsl);
        a.v.PrüftimerTakt();
        a.v.VerbindenKlick();
        a.v.Timer1Takt();
        // The clock stands still, so the hang-up deadline is exactly 30 seconds from the moment of
        // dialling.
        QCOMPARE(a.v.conect.AuflegeFrist, a.uhr.sekundenSeitMitternacht() + 30);
        QTRY_COMPARE(a.netz.verbindungen().size(), 1);
        QCOMPARE(a.netz.verbindungen().at(0).name, u"T-Online DSL"_s);
    }

    void aktivZustand(const QString &aktiv, uint zustand)
    {
        // The property is set before the signal goes out, so that whoever reads State on hearing
        // the signal finds the new value.
        rufen(aktiv, u"org.freedesktop.DBus.Properties"_s, u"Set"_s,
              {u"org.freedesktop.NetworkManager.Connection.Active"_s, u"State"_s,
               QVariant::fromValue(QDBusVariant(QVariant::fromValue(zustand)))});
        rufen(aktiv, Mock, u"EmitSignal"_s,
              {u"org.freedesktop.NetworkManager.Connection.Active"_s, u"StateChanged"_s, u"uu"_s,
               QVariantList{QVariant::fromValue(zustand), QVariant::fromValue(0u)}});
    }

    void gerätZustand(uint neu, uint alt)
    {
        // Only the signal is sent, new state first and old state second; the device's State
        // property stays as it was.
        rufen(Geraet, Mock, u"EmitSignal"_s,
              {u"org.freedesktop.NetworkManager.Device"_s, u"StateChanged"_s, u"uuu"_s,
               QVariantList{QVariant::fromValue(neu), QVariant::fromValue(alt), QVariant::fromValue(0u)}});
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void eintraege_gelistetUndNachUmbenennungNeuGefuelltMitGespeicherterPosition();
    void wahl_meldetFortschrittBisVerbunden();
    void wahl_nichtVerbunden_wirdNachFristAufgelegt_data();
    void wahl_nichtVerbunden_wirdNachFristAufgelegt();
    void auflegen_trenntDieVerbindung();
    void zweitesTrennAll_kehrtSofortZurueck();
    void netz_lanVorgeschlagenWennKabelOderFunkVerbunden_data();
    void netz_lanVorgeschlagenWennKabelOderFunkVerbunden();
};

void NetworkManagerTest::initTestCase()
{
    // Needed before the first AddConnection: Qt cannot put this nested map into a message until
    // its type is registered.
    qDBusRegisterMetaType<ProfilEinstellungen>();
    const QString fehler = m_dbus.starten(u"networkmanager"_s, Dienst);
    // A failure here keeps the test functions from running at all, with the reason in the output.
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
}

void NetworkManagerTest::init()
{
    TestEinstellungsOrdner::leeren();
    // Puts the mock back to its freshly started state. Profiles, a replaced ActivateConnection and
    // recorded calls of the test before are gone, which the exact call counts below depend on.
    rufen(Hauptobjekt, Mock, u"Reset"_s);
    // Geraet is the path of this device; hanging activations run over it and gerätZustand() sends
    // its signals from it.
    rufen(Hauptobjekt, Mock, u"AddEthernetDevice"_s, {u"ppp0"_s, u"ppp0"_s, 30});
    m_profilPfade.clear();
    // "Kabel" and "Kopfhörer" are here to be filtered out: a cable is no dial-up, and of the two
    // Bluetooth profiles only the "dun" one is.
    profilAnlegen(u"Kabel"_s, u"802-3-ethernet"_s);
    profilAnlegen(u"T-Online DSL"_s, u"pppoe"_s);
    profilAnlegen(u"Handy UMTS"_s, u"gsm"_s);
    profilAnlegen(u"Kopfhörer"_s, u"bluetooth"_s, u"panu"_s);
    profilAnlegen(u"Handy BT"_s, u"bluetooth"_s, u"dun"_s);
    m_a = std::make_unique<Aufbau>(bus(), m_daten.filePath(u"fehlerM.txt"_s));
    // Only profiles of dial-up kinds are entries, in NetworkManager's order.
    QTRY_COMPARE(m_a->netz.einträge(), DfueEintraege);
}

void NetworkManagerTest::cleanup()
{
    // The window goes before the next init() resets the mock, so it does not react to objects
    // vanishing.
    m_a.reset();
}

void NetworkManagerTest::eintraege_gelistetUndNachUmbenennungNeuGefuelltMitGespeicherterPosition()
{
    Aufbau &a = *m_a;
    // Stored before Einladen(), so the filled list comes up with its second entry chosen.
    a.einstellungen.schreiben(Einstellung::Verbindung, 1);
    a.v.Einladen();
    a.v.PrüftimerTakt();
    QCOMPARE(a.v.Listeneinträge, DfueEintraege);
    QCOMPARE(a.v.gewählterEintrag(), u"Handy UMTS"_s);

    ProfilEinstellungen neu;
    neu[u"connection"_s] = QVariantMap{{u"id"_s, u"Handy LTE"_s}};
    // Update changes the name on the same object path, so the entry keeps its place in the list.
    rufen(m_profilPfade.value(u"Handy UMTS"_s), u"org.freedesktop.NetworkManager.Settings.Connection"_s,
          u"Update"_s, {QVariant::fromValue(neu)});
    // The tick below has to wait for this, or it would fill the list with the old name.
    QTRY_COMPARE(a.netz.einträge().value(1), u"Handy LTE"_s);

    a.v.PrüftimerTakt();
    QCOMPARE(a.v.Listeneinträge, (QStringList{u"T-Online DSL"_s, u"Handy LTE"_s, u"Handy BT"_s}));
    QCOMPARE(a.v.ListenPosition, 1);
    QVERIFY(a.log.text().contains(u"Vaufbau ListCount: 3"_s));
    QVERIFY(a.log.text().contains(u"Verbindung  1 1"_s));
}

void NetworkManagerTest::wahl_meldetFortschrittBisVerbunden()
{
    // Without this the line would be up at once and the steps in between could not be seen.
    aktivierungBleibtHängen();
    dslWählen();
    Aufbau &a = *m_a;
    const QString aktiv = a.netz.verbindungen().at(0).handle;

    QTRY_COMPARE(a.v.conect.WählStatus, 2);
    a.v.PrüftimerTakt();
    QCOMPARE(a.v.onoff, u"Connect Autorisation"_s);

    // Moves the dial from status 2 to 3, the step shown as "Sende Passwort".
    gerätZustand(50, 40);
    QTRY_COMPARE(a.v.conect.WählStatus, 3);
    a.v.PrüftimerTakt();
    QCOMPARE(a.v.onoff, u"Sende Passwort"_s);

    aktivZustand(aktiv, 2);
    QTRY_COMPARE(a.v.conect.WählStatus, 4);
    // Zero means that no hang-up is due any more. The 60 seconds further down go well past the old
    // deadline of 30 and must not cause a DeactivateConnection.
    QCOMPARE(a.v.conect.AuflegeFrist, 0.0);
    a.v.PrüftimerTakt();
    QCOMPARE(a.v.onoff, u"Verbunden"_s);

    a.v.Timer1Takt();
    QVERIFY(a.zustand.RasVerbunden);
    QVERIFY(a.v.AuflegenAn);
    QVERIFY(!a.v.VerbindenAn);
    QCOMPARE(a.v.Ping_Timer.interval(), 100);
    a.uhr.vor(60);
    a.v.Timer1Takt();
    QCOMPARE(aufrufe(u"DeactivateConnection"_s), 0);
}

// frist is counted from the dial or, with a reported error, from the moment the window has taken
// that in; the clock does not move between the two.
void NetworkManagerTest::wahl_nichtVerbunden_wirdNachFristAufgelegt_data()
{
    QTest::addColumn<bool>("geraetFehler");
    QTest::addColumn<double>("frist");
    QTest::newRow("Fehler gemeldet: eine Sekunde") << true << 1.0;
    QTest::newRow("ohne Abschluss: 30 Sekunden") << false << 30.0;
}

void NetworkManagerTest::wahl_nichtVerbunden_wirdNachFristAufgelegt()
{
    QFETCH(bool, geraetFehler);
    QFETCH(double, frist);
    aktivierungBleibtHängen();
    dslWählen();
    Aufbau &a = *m_a;
    QTRY_COMPARE(a.v.conect.WählStatus, 2);
    if (geraetFehler) {
        // Set by hand, so that the check below shows the error clearing it.
        a.zustand.InternetDa = true;
        gerätZustand(120, 50);
        QTRY_COMPARE(a.v.conect.WählStatus, 1);
        QVERIFY(!a.zustand.InternetDa);
    }

    // Checks both sides of the deadline: with frist = 30 the ticks come at 29.8 seconds, without a
    // hang-up, and at 30.2, with exactly one. After an error they come at 0.8 and 1.2.
    a.uhr.vor(frist - 0.2);
    a.v.Timer1Takt();
    QCOMPARE(aufrufe(u"DeactivateConnection"_s), 0);
    a.uhr.vor(0.4);
    a.v.Timer1Takt();
    QTRY_COMPARE(aufrufe(u"DeactivateConnection"_s), 1);
    QTRY_VERIFY(a.netz.verbindungen().isEmpty());
    a.v.Timer1Takt();
    QVERIFY(!a.zustand.RasVerbunden);
}

void NetworkManagerTest::auflegen_trenntDieVerbindung()
{
    // Activation is left to the template here, which brings the line up without further signals,
    // so status 4 follows by itself.
    dslWählen();
    Aufbau &a = *m_a;
    QTRY_COMPARE(a.v.conect.WählStatus, 4);
    a.v.Timer1Takt();
    QVERIFY(a.v.AuflegenAn);

    a.v.AuflegenKlick();
    // The button and the wish change with the click itself, while the connection goes only when
    // the bus has answered.
    QVERIFY(!a.v.AuflegenAn);
    QVERIFY(!a.v.WählWunsch);
    QTRY_VERIFY(a.netz.verbindungen().isEmpty());
    a.v.Timer1Takt();
    QVERIFY(!a.zustand.RasVerbunden);
    QVERIFY(a.v.VerbindenAn);
    QCOMPARE(a.v.onoff, u"Getrennt"_s);
    // The wish was taken back: no new dial follows.
    a.uhr.vor(5);
    a.v.Timer1Takt();
    // The one call is the dial from dslWählen().
    QCOMPARE(aufrufe(u"ActivateConnection"_s), 1);
}

void NetworkManagerTest::zweitesTrennAll_kehrtSofortZurueck()
{
    dslWählen();
    Aufbau &a = *m_a;
    a.v.Timer1Takt();
    QVERIFY(a.zustand.RasVerbunden);

    // The test lets no time pass between the two calls, so the second meets a hang-up still under
    // way. It must return without another DeactivateConnection and leave only its line in the log.
    a.v.TrennAll(true);
    a.v.TrennAll(true);
    QTRY_VERIFY(a.netz.verbindungen().isEmpty());
    QCOMPARE(aufrufe(u"DeactivateConnection"_s), 1);
    QVERIFY(a.log.text().contains(u"TrennAll: Auflegen läuft schon"_s));
}

void NetworkManagerTest::netz_lanVorgeschlagenWennKabelOderFunkVerbunden_data()
{
    // Kind and state both count: a cable or wireless network is proposed at state 2 but not at 1,
    // and a Bluetooth network not even at 2. The empty profile adds no network.
    QTest::addColumn<QString>("profil");
    QTest::addColumn<QString>("art");
    QTest::addColumn<uint>("zustand");
    QTest::addColumn<bool>("imNetz");
    QTest::newRow("wired, up") << u"Kabel"_s << u"802-3-ethernet"_s << 2u << true;
    QTest::newRow("wireless, up") << u"Funk"_s << u"802-11-wireless"_s << 2u << true;
    QTest::newRow("wired, still activating") << u"Kabel"_s << u"802-3-ethernet"_s << 1u << false;
    QTest::newRow("Bluetooth network, up") << u"Kopfhörer"_s << u"bluetooth"_s << 2u << false;
    QTest::newRow("nothing but the dial-up line") << QString() << QString() << 0u << false;
}

void NetworkManagerTest::netz_lanVorgeschlagenWennKabelOderFunkVerbunden()
{
    QFETCH(QString, profil);
    QFETCH(QString, art);
    QFETCH(uint, zustand);
    QFETCH(bool, imNetz);
    Aufbau &a = *m_a;
    if (!profil.isEmpty()) {
        // "Funk" is the one profile init() does not create; without it the path below would be
        // empty.
        if (!m_profilPfade.contains(profil))
            profilAnlegen(profil, art);
        // Added straight to the mock, with no dial from the window. The device is the same in
        // these rows, so only profile and state make the difference.
        rufen(Hauptobjekt, Mock, u"AddActiveConnection"_s,
              {QStringList{Geraet}, m_profilPfade.value(profil), u"/"_s, u"Netz"_s, QVariant::fromValue(zustand)});
    }
    // A dial-up line up as well: once it is known, so is everything activated before it.
    rufen(Hauptobjekt, Mock, u"AddActiveConnection"_s,
          {QStringList{Geraet}, m_profilPfade.value(u"T-Online DSL"_s), u"/"_s, u"Wahl"_s, QVariant::fromValue(2u)});
    // Stays at 1 even with a network up, because verbindungen() lists dial-up lines only; networks
    // show in netzVerbunden().
    QTRY_COMPARE(a.netz.verbindungen().size(), 1);
    QTRY_COMPARE(a.netz.netzVerbunden(), imNetz);
    a.v.Einladen();
    a.v.PrüftimerTakt();
    QCOMPARE(a.v.Vorschlag, imNetz ? int(Verbindungszustand::Lan) : 0);
    // Proposed only: nothing chosen, nothing stored.
    QCOMPARE(a.zustand.VerbindungsArt, 0);
    QCOMPARE(a.einstellungen.lesen(Einstellung::VerbindugsModus), 0);
}

QTEST_MAIN(NetworkManagerTest)
#include "tst_networkmanager.moc"
