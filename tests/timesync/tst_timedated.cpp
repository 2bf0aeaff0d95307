// Setting the clock through systemd-timedated, played by python-dbusmock's template on a
// private bus of this test; the machine's own clock is never touched.

#include "dbusmockbus.h"
#include "timedateduhr.h"
#include "zeitaufbau.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Plays the D-Bus service with a mock, lets TimedatedUhr talk to it and reads back from the mock's
// call log what was sent. The mock is started once; before each data row its SetTime code, both
// NTP properties and the log are put back, so that a test changes just what it needs. Outcomes are
// awaited through the signals gestellt and ntpGelesen or through the fields of InternetTime. The
// last test runs the whole chain, from a played server answer down to the bus call.
Q_DECLARE_METATYPE(Systemuhr::Ablehnung)

namespace {
const QString Dienst = u"org.freedesktop.timedate1"_s;
const QString Pfad = u"/org/freedesktop/timedate1"_s;
const QString Mock = u"org.freedesktop.DBus.Mock"_s;
const QString Busname = u"timedatedtest"_s;

// Like timedated: refused while NTP keeps the clock.
const QString SetTimeWieTimedated
    = u"if self.Get('org.freedesktop.timedate1', 'NTP'): raise dbus.exceptions.DBusException("
      "'Automatic time synchronization is enabled', name='org.freedesktop.timedate1.AutomaticTimeSyncEnabled')"_s;

// One logged SetTime call. The fields stand in the order of the D-Bus arguments and setTimeAufrufe
// fills them by position, so their order must stay.
struct Aufruf
{
    qint64 mikrosekunden = 0;
    bool relativ = true;
    bool interaktiv = false;
};
}

class TimedatedTest : public QObject
{
    Q_OBJECT

    DbusmockBus m_dbus{Busname};
    // Made in initTestCase as a child of this object; it is handed to the clocks under test, and
    // the refusal test reads its text.
    DebugLog *m_log = nullptr;
    TestUhr m_uhr;
    QTemporaryDir m_ordner;

    QDBusConnection bus() const { return m_dbus.verbindung(); }

    QDBusMessage rufen(const QString &schnittstelle, const QString &methode, const QVariantList &argumente = {})
    {
        return m_dbus.rufen(Dienst, Pfad, schnittstelle, methode, argumente);
    }

    // Gives the mock's SetTime a new Python body; x is the time as a 64-bit integer, the two b are
    // relative and interactive. A later body takes the place of the earlier one, which
    // setTime_abgelehnt relies on after init has run.
    void setTimeCode(const QString &code)
    {
        rufen(Mock, u"AddMethod"_s, {Dienst, u"SetTime"_s, u"xbb"_s, u""_s, code});
    }

    // Properties.Set takes its value as a D-Bus variant, hence the QDBusVariant: a bare bool would
    // go out with the signature b instead of v.
    void eigenschaft(const QString &name, bool wert)
    {
        rufen(u"org.freedesktop.DBus.Properties"_s, u"Set"_s,
              {Dienst, name, QVariant::fromValue(QDBusVariant(wert))});
    }

    // Refused calls are in the list too, since the mock logs a call even when its body raises. An
    // argument that is missing reads as 0 or false, because value() does not assert on a bad
    // index.
    QList<Aufruf> setTimeAufrufe()
    {
        QList<Aufruf> aufrufe;
        for (const QVariantList &argumente : m_dbus.aufrufe(Dienst, Pfad, u"SetTime"_s))
            aufrufe.append({argumente.value(0).toLongLong(), argumente.value(1).toBool(), argumente.value(2).toBool()});
        return aufrufe;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString fehler = m_dbus.starten(u"timedated"_s, Dienst);
        // An empty string means that the mock runs. A failure here makes QtTest skip the test
        // functions.
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        m_log = new DebugLog(m_uhr, m_ordner.filePath(u"fehlerM.txt"_s), this);
    }

    void init()
    {
        setTimeCode(SetTimeWieTimedated);
        eigenschaft(u"NTP"_s, false);
        eigenschaft(u"NTPSynchronized"_s, false);
        // Without this the SetTime calls of earlier rows would still count, and the checks for
        // exactly one call would fail.
        rufen(Mock, u"ClearCalls"_s);
    }

    void setTime_mikrosekundenAbsolutMitInteraktiv_data()
    {
        QTest::addColumn<bool>("interaktiv");
        QTest::newRow("the user's click") << true;
        QTest::newRow("automatic") << false;
    }
    void setTime_mikrosekundenAbsolutMitInteraktiv()
    {
        QFETCH(bool, interaktiv);
        TimedatedUhr uhr(*m_log, bus());
        QSignalSpy gestellt(&uhr, &Systemuhr::gestellt);
        // The digits below the millisecond (456) matter: a value cut to milliseconds on its way to
        // the bus would fail the comparison below.
        const qint64 mikrosekunden = 1894528800123456LL; // 2030-01-14 ...
        uhr.stellen(mikrosekunden, interaktiv);
        QTRY_COMPARE(gestellt.size(), 1);
        QCOMPARE(gestellt.at(0).at(0).value<Systemuhr::Ablehnung>(), Systemuhr::Ablehnung::Keine);
        const QList<Aufruf> aufrufe = setTimeAufrufe();
        QCOMPARE(aufrufe.size(), 1);
        QCOMPARE(aufrufe.at(0).mikrosekunden, mikrosekunden);
        // False means an absolute time; with true timedated would add the value to its clock.
        QCOMPARE(aufrufe.at(0).relativ, false);
        QCOMPARE(aufrufe.at(0).interaktiv, interaktiv);
    }

    void setTime_abgelehnt_data()
    {
        QTest::addColumn<QString>("fehlerName");
        QTest::addColumn<Systemuhr::Ablehnung>("ablehnung");
        using A = Systemuhr::Ablehnung;
        QTest::newRow("NTP on") << u""_s << A::NtpAn;
        QTest::newRow("access denied") << u"org.freedesktop.DBus.Error.AccessDenied"_s << A::NichtErlaubt;
        // This name and the one above end in the same refusal: for the caller it makes no
        // difference whether the right is denied or would first have to be asked for.
        QTest::newRow("needs interaction") << u"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"_s
                                           << A::NichtErlaubt;
        QTest::newRow("other") << u"org.freedesktop.DBus.Error.Failed"_s << A::Anderer;
    }
    void setTime_abgelehnt()
    {
        QFETCH(QString, fehlerName);
        QFETCH(Systemuhr::Ablehnung, ablehnung);
        // Without an error name the refusal comes from the body that init installed, once NTP is
        // on. The other rows replace that body by one that always raises under their name.
        if (fehlerName.isEmpty())
            eigenschaft(u"NTP"_s, true);
        else
            setTimeCode(u"raise dbus.exceptions.DBusException('nein', name='%1')"_s.arg(fehlerName));
        TimedatedUhr uhr(*m_log, bus());
        QSignalSpy gestellt(&uhr, &Systemuhr::gestellt);
        uhr.stellen(1894528800000000LL, true);
        QTRY_COMPARE(gestellt.size(), 1);
        QCOMPARE(gestellt.at(0).at(0).value<Systemuhr::Ablehnung>(), ablehnung);
        QVERIFY(m_log->text().contains(u"SetTime abgelehnt"_s));
    }

    // The socket path does not exist, so the connection is never established. Both requests must
    // still report back through their signals, or a caller waiting for the outcome would wait for
    // ever.
    void ohneDienst_nichtErreichbar()
    {
        // A bus without timedated.
        const QDBusConnection ohne = QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"ohne"_s);
        TimedatedUhr uhr(*m_log, ohne);
        QSignalSpy gestellt(&uhr, &Systemuhr::gestellt);
        QSignalSpy ntp(&uhr, &Systemuhr::ntpGelesen);
        uhr.stellen(1894528800000000LL, false);
        uhr.ntpAbfragen();
        QTRY_COMPARE(gestellt.size(), 1);
        QCOMPARE(gestellt.at(0).at(0).value<Systemuhr::Ablehnung>(), Systemuhr::Ablehnung::NichtErreichbar);
        QTRY_COMPARE(ntp.size(), 1);
        QVERIFY(!ntp.at(0).at(0).value<Systemuhr::NtpStand>().bekannt);
        // Takes the connection's name out of QtDBus's list, so that it can be used again.
        QDBusConnection::disconnectFromBus(u"ohne"_s);
    }

    void ntpStand_wirdGelesen_data()
    {
        QTest::addColumn<bool>("ntp");
        QTest::addColumn<bool>("synchron");
        QTest::addColumn<QString>("text");
        QTest::newRow("off") << false << false << u"NTP: aus"_s;
        QTest::newRow("on, synchronised") << true << true << u"NTP: an, synchronisiert"_s;
        QTest::newRow("on, not yet") << true << false << u"NTP: an, nicht synchronisiert"_s;
    }
    // The test asks for nothing itself: setting up InternetTime with this clock leads to the
    // reading, so the properties are set first.
    void ntpStand_wirdGelesen()
    {
        QFETCH(bool, ntp);
        QFETCH(bool, synchron);
        QFETCH(QString, text);
        eigenschaft(u"NTP"_s, ntp);
        eigenschaft(u"NTPSynchronized"_s, synchron);
        TimedatedUhr uhr(*m_log, bus());
        ZeitAufbau a({}, {}, QDateTime(QDate(2030, 1, 15), QTime(12, 0), QTimeZone::utc()), &uhr);
        QTRY_COMPARE(a.zeit->NtpText, text);
    }

    // The whole way: "Synchronisieren" sends one SetTime at the start of an internet second;
    // with NTP on the window and the status label say why the clock stays.
    void synchronisieren_sendetEinSetTimeAmSekundenanfang_data()
    {
        QTest::addColumn<bool>("ntp");
        QTest::newRow("NTP off") << false;
        QTest::newRow("NTP on") << true;
    }
    void synchronisieren_sendetEinSetTimeAmSekundenanfang()
    {
        QFETCH(bool, ntp);
        eigenschaft(u"NTP"_s, ntp);
        TimedatedUhr uhr(*m_log, bus());
        ZeitAufbau a({}, {}, QDateTime(QDate(2030, 1, 15), QTime(12, 0, 0, 250), QTimeZone::utc()), &uhr);
        QSignalSpy status(a.zeit.get(), &InternetTime::statusMelden);
        a.abfrageOhneTabelle();
        const QDateTime server(QDate(2030, 1, 15), QTime(12, 0, 30), QTimeZone::utc());
        a.antwort({ZeitAufbau::bytesFür(server)});
        // The internet time starts at the middle of the second the server sent.
        a.vor(0.2);
        // The answer set the internet time to 12:00:30.500 and 0.2 s have passed, so it stands at
        // 30.700 and the next whole second is 0.3 s away.
        a.zeit->Synchronisieren();
        a.vor(0.29);
        // At 30.990 nothing may have been sent. The wait gives a call sent too early the time to
        // reach the log; without it the check could pass by chance.
        QTest::qWait(100);
        QVERIFY(setTimeAufrufe().isEmpty());
        a.vor(0.02);
        QTRY_COMPARE(setTimeAufrufe().size(), 1);
        const Aufruf aufruf = setTimeAufrufe().at(0);
        // 30.990 and another 0.02 s make 31.010, which is the server's second plus 1010 ms: the
        // time sent is that of the moment of sending, not the bare whole second.
        QCOMPARE(aufruf.mikrosekunden, server.addMSecs(1010).toMSecsSinceEpoch() * 1000);
        QVERIFY(aufruf.interaktiv);
        QVERIFY(!aufruf.relativ);
        // The call is logged before its outcome has come back, so the hint needs a wait of its
        // own.
        QTRY_VERIFY(a.zeit->SynAn);
        if (ntp) {
            QCOMPARE(a.zeit->Hinweis,
                     u"Die Uhr wurde nicht gestellt: die automatische Zeitsynchronisation (NTP) ist eingeschaltet."_s);
            QCOMPARE(status.size(), 1);
            QCOMPARE(status.at(0).at(0).toString(), a.zeit->Hinweis);
        } else {
            QCOMPARE(a.zeit->Hinweis, u"Die Systemzeit wurde gestellt."_s);
            QCOMPARE(status.size(), 0);
        }
        // Both times and their difference stay on show.
        a.zeit->TimITakt();
        // 12:00:31.010 UTC is shown in winter time, one hour on. The difference is 30.500 s less
        // the 0.250 s at which the system clock stood when the answer came; the mock's SetTime
        // does not move that clock.
        QCOMPARE(a.zeit->InternetZeit, u"15.01.2030 13:00:31"_s);
        QCOMPARE(a.zeit->Abweichung, u"Die Systemzeit geht 30,250 s nach"_s);
    }
};

QTEST_GUILESS_MAIN(TimedatedTest)
#include "tst_timedated.moc"
