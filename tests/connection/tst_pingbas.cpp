// The online check: a real echo to 127.0.0.1, and the cases without a reply through a
// stand-in echo that sends nothing.

#include "debuglog.h"
#include "echoattrappe.h"
#include "einstellungen.h"
#include "icmpecho.h"
#include "pingbas.h"
#include "testhilfen.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the check from InternetPrüfen() to its ergebnis signal and compares the result with the
// log, the echoes sent and the message boxes. The reference host is written to the settings before
// the check starts. As the result arrives through the event loop, each test attaches its spy first
// and then waits for one signal.
class PingBasTest : public QObject
{
    Q_OBJECT

    TestEinstellungsOrdner m_einstellungsOrdner;
    QTemporaryDir m_daten;
    TestUhr m_uhr;
    MeldungenProtokoll m_meldungen;

private Q_SLOTS:
    void init()
    {
        // Settings and recorded messages are shared by the tests, so both are emptied before each.
        TestEinstellungsOrdner::leeren();
        m_meldungen.gezeigt.clear();
    }

    void antwortVonLoopback()
    {
        Einstellungen e;
        e.schreiben(Einstellung::ReferenzHost, u"127.0.0.1"_s);
        DebugLog log(m_uhr, m_daten.filePath(u"fehlerM.txt"_s));
        IcmpEcho echo(log);
        PingBas ping(echo, e, m_meldungen, log);
        QSignalSpy ergebnis(&ping, &PingBas::ergebnis);
        ping.InternetPrüfen();
        // Still running when the call returns: the result is not delivered from within it.
        QVERIFY(ping.läuft());
        QTRY_COMPARE(ergebnis.size(), 1);
        QCOMPARE(ergebnis.at(0).at(0).toBool(), true);
        QVERIFY2(log.text().contains(u"Ping 127.0.0.1 erreicht (2 von 2)"_s), qPrintable(log.text()));
        QVERIFY(m_meldungen.gezeigt.isEmpty());
    }

    void keineAntwort_data()
    {
        // An answer from 0 up is a round-trip time; these two constants stand for the ways of
        // getting none.
        QTest::addColumn<qint64>("antwort");
        QTest::newRow("Zeit überschritten") << Echo::ZeitÜberschritten;
        QTest::newRow("nicht gesendet") << Echo::AllgemeinerFehler;
    }

    void keineAntwort()
    {
        QFETCH(qint64, antwort);
        Einstellungen e;
        e.schreiben(Einstellung::ReferenzHost, u"127.0.0.1"_s);
        DebugLog log(m_uhr, m_daten.filePath(u"fehlerM.txt"_s));
        EchoAttrappe echo;
        echo.antwort = antwort;
        PingBas ping(echo, e, m_meldungen, log);
        QSignalSpy ergebnis(&ping, &PingBas::ergebnis);
        ping.InternetPrüfen();
        // A second start while the check runs is left out.
        ping.InternetPrüfen();
        QTRY_COMPARE(ergebnis.size(), 1);
        QCOMPARE(ergebnis.at(0).at(0).toBool(), false);
        // One check sends two echoes. Two here instead of four, together with the single result,
        // show that the second start did nothing.
        QCOMPARE(echo.ziele.size(), 2);
        QVERIFY(log.text().contains(u"Ping 127.0.0.1 nicht erreicht"_s));
    }

    void unaufloesbarerHost_meldetUndSendetNichts()
    {
        // An empty name fails without asking any name server.
        Einstellungen e;
        e.schreiben(Einstellung::ReferenzHost, QString());
        DebugLog log(m_uhr, m_daten.filePath(u"fehlerM.txt"_s));
        EchoAttrappe echo;
        PingBas ping(echo, e, m_meldungen, log);
        QSignalSpy ergebnis(&ping, &PingBas::ergebnis);
        ping.InternetPrüfen();
        QTRY_COMPARE(ergebnis.size(), 1);
        QCOMPARE(ergebnis.at(0).at(0).toBool(), false);
        // The check ends at the name: no echo goes out, the result is false, and one message tells
        // the user.
        QVERIFY(echo.ziele.isEmpty());
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt.at(0).text, u"GetHostByName lieferte ungültiges Ergebnis!"_s);
    }
};

QTEST_MAIN(PingBasTest)
#include "tst_pingbas.moc"
