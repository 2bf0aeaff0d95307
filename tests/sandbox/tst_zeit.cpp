/*
 * Checks the sandbox's two sources of time, a raw TCP port that sends four bytes and HTTP pages,
 * against a clock the tests set by hand. Each test that depends on the time sets the shared clock
 * before its request. There is no reset between tests, so planted faults are limited to one use
 * and are spent by the test that plants them.
 */
#include "sandbox.h"
#include "testhilfe.h"
#include "zeitdienst.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets the enum travel through the QVariant-based test table; addColumn and QFETCH below need it.
Q_DECLARE_METATYPE(Zeitdienst::Antwort)

// The RFC 868 time service with its faults, the summer-time table and the official time page.
class TstZeit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.starten()); }

    void timeService_answersByFault_data()
    {
        QTest::addColumn<Zeitdienst::Antwort>("antwort");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("geschlossen");
        // 2000-01-01 00:00:00 UTC is 3155673600 seconds after 1900.
        const QByteArray jahr2000("\xbc\x17\xc2\x00", 4);
        QTest::newRow("four bytes") << Zeitdienst::Antwort::Richtig << jahr2000 << true;
        QTest::newRow("three bytes") << Zeitdienst::Antwort::DreiBytes << jahr2000.left(3) << true;
        QTest::newRow("five bytes") << Zeitdienst::Antwort::FuenfBytes << jahr2000 + '\0' << true;
        QTest::newRow("close at once") << Zeitdienst::Antwort::Schliessen << QByteArray() << true;
        // Here the connection must stay open: no bytes and no close within the waiting time.
        QTest::newRow("silence") << Zeitdienst::Antwort::Schweigen << QByteArray() << false;
    }

    void timeService_answersByFault()
    {
        QFETCH(Zeitdienst::Antwort, antwort);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, geschlossen);
        m_uhr.zeit = QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
        // Has to precede the connection, which uses up the single fault.
        m_sandbox.zeitdienst().stoeren(antwort, 1);

        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_s, m_sandbox.zeitPort());
        QByteArray empfangen;
        connect(&socket, &QTcpSocket::readyRead, &socket, [&] { empfangen += socket.readAll(); });
        // qWaitFor gives false on timeout, the expected result for silence. The other rows must
        // therefore close within 300 ms.
        QCOMPARE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 300),
                 geschlossen);
        QCOMPARE(empfangen, bytes);

        // The fault was for one connection; the next gets the time.
        QTcpSocket danach;
        danach.connectToHost(u"127.0.0.1"_s, m_sandbox.zeitPort());
        // The close marks the end of the answer; bytes already received stay readable on the
        // unconnected socket.
        QTRY_COMPARE(danach.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(danach.readAll(), jahr2000());
    }

    void summerTable_answersTheHttp10RequestWithTheWholeAddress()
    {
        m_uhr.zeit = QDateTime(QDate(2006, 12, 13), QTime(19, 0));
        // The request line carries the absolute address and there is no Host header, which
        // HTTP/1.0 permits.
        const QByteArray anfrage = "GET http://127.0.0.1:" + QByteArray::number(m_sandbox.httpPort())
            + "/palvaro/sommer.mic HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n";
        // The test keeps its own socket so that it can watch the server's close after the answer.
        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_s, m_sandbox.httpPort());
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        const RohAntwort a = RohAbrufen(socket, anfrage);
        // HTTP/1.0: the server closes after the answer, which is when the client reads the table.
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(a.status(), 200);
        // A date such as 26.03.2006 has ten characters, so the first star sits at index 10.
        QCOMPARE(a.koerper.indexOf('*'), 10);
        QVERIFY(a.koerper.contains("26.03.2006*29.10.2006*25.03.2007*28.10.2007*"));
        QVERIFY(a.koerper.endsWith('*'));
        // Dates come in pairs, start and end of summer time, each followed by a star: two years
        // give four.
        QCOMPARE(a.koerper.count('*') % 2, 0);
    }

    void summerTable_asErrorPage_failsTheStarTest()
    {
        m_sandbox.marktplatz().naechsteAnfragen() = {Stoerung::Art::Fehlerseite, 1};
        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(), "GET http://127.0.0.1/sommer.mic HTTP/1.0\r\n\r\n");
        QCOMPARE(a.status(), 500);
        // Holds with no star at all, where indexOf gives -1, as well as with one elsewhere.
        QVERIFY(a.koerper.indexOf('*') != 10);
    }

    void officialTimePage_showsTheSandboxClock()
    {
        // Set without a time zone, hence local time, and the page must show the same hour.
        m_uhr.zeit = QDateTime(QDate(2006, 12, 13), QTime(19, 45, 30));
        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(),
                                        Get("/aw-cgi/eBayISAPI.dll?TimeShow", m_sandbox.httpPort()));
        QVERIFY2(a.text().contains(u"Mittwoch, 13. Dezember 2006, 19:45:30"_s), qPrintable(a.text()));
    }

private:
    // The explicit length keeps the final zero byte; as a plain C string the value would end after
    // three bytes.
    static QByteArray jahr2000() { return QByteArray("\xbc\x17\xc2\x00", 4); }

    StellUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
};

QTEST_GUILESS_MAIN(TstZeit)
#include "tst_zeit.moc"
