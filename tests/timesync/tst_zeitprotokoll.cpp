// The RFC 868 answer, the host settings and the summer-time table, without a socket.

#include "zeitprotokoll.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// Checks the parsing of time server answers, host settings, table addresses and summer-time tables
// by handing literal input to free functions and comparing what comes back. Each test that has a
// partner ending in _data runs once per row of it: Qt Test calls the partner first, and the test
// fetches the columns by name, so a column name and its QFETCH variable must stay the same. The
// tests share no state, so rows and tests can be added in any order. Nothing here opens a
// connection.
class ZeitprotokollTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void vierBytes_sindSekundenSeit1990_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QDateTime>("utc");
        const QTimeZone utc = QTimeZone::utc();
        // The length 4 is needed because the bytes hold zeros: without it the literal would end at
        // its first NUL, leaving three bytes here and none in the row "before 1990".
        QTest::newRow("2000-01-01") << QByteArray("\xbc\x17\xc2\x00", 4)
                                    << QDateTime(QDate(2000, 1, 1), QTime(0, 0), utc);
        // 0xa9491c00 is 2840140800, the seconds from 1900 to 1990, so the expected offset is 0.
        QTest::newRow("1990-01-01") << QByteArray("\xa9\x49\x1c\x00", 4)
                                    << QDateTime(QDate(1990, 1, 1), QTime(0, 0), utc);
        // The four bytes must be read as unsigned; as a signed 32-bit number they would be -1 and
        // land in 1899.
        QTest::newRow("last of era 0") << QByteArray("\xff\xff\xff\xff", 4)
                                       << QDateTime(QDate(2036, 2, 7), QTime(6, 28, 15), utc);
        // The offset is 1 - 2840140800 = -2840140799, which is negative and too low for a signed
        // 32-bit integer.
        QTest::newRow("before 1990") << QByteArray("\x00\x00\x00\x01", 4)
                                     << QDateTime(QDate(1900, 1, 1), QTime(0, 0, 1), utc);
    }
    void vierBytes_sindSekundenSeit1990()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QDateTime, utc);
        QCOMPARE(Epoche1990().addSecs(ServerSekundenAus(bytes)), utc);
    }

    void hostMitPort_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("name") << u"time.nist.gov"_s << u"time.nist.gov"_s << 37;
        QTest::newRow("blanks") << u"  time.nist.gov "_s << u"time.nist.gov"_s << 37;
        QTest::newRow("with port") << u"127.0.0.1:3737"_s << u"127.0.0.1"_s << 3737;
        QTest::newRow("ipv6 bracketed") << u"[::1]:3737"_s << u"::1"_s << 3737;
        QTest::newRow("ipv6 without port") << u"[::1]"_s << u"::1"_s << 37;
        // With several colons and no brackets the last colon is not a port separator; otherwise
        // this would give port 1.
        QTest::newRow("bare ipv6 is a host") << u"::1"_s << u"::1"_s << 37;
        // An unusable port costs only the port: the host is kept and the default passed in, 37,
        // applies.
        QTest::newRow("port not a number") << u"host:abc"_s << u"host"_s << 37;
        // 70000 is above 65535 and must fall back to 37, not wrap to 4464 in 16 bits.
        QTest::newRow("port too big") << u"host:70000"_s << u"host"_s << 37;
    }
    void hostMitPort()
    {
        QFETCH(QString, wert);
        QFETCH(QString, host);
        QFETCH(int, port);
        const HostUndPort hp = HostUndPortLesen(wert, 37);
        QCOMPARE(hp.host, host);
        QCOMPARE(int(hp.port), port);
    }

    void tabellenHost_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("default port") << u"http://www.ombrix.de/palvaro/sommer.mic"_s << u"www.ombrix.de"_s << 80;
        QTest::newRow("with port") << u"http://127.0.0.1:8080/sommer.mic"_s << u"127.0.0.1"_s << 8080;
        // Without a path the port runs to the end of the address.
        QTest::newRow("no slash") << u"http://127.0.0.1:8080"_s << u"127.0.0.1"_s << 8080;
    }
    void tabellenHost()
    {
        QFETCH(QString, adresse);
        QFETCH(QString, host);
        QFETCH(int, port);
        const HostUndPort hp = TabellenHost(adresse);
        QCOMPARE(hp.host, host);
        QCOMPARE(int(hp.port), port);
    }

    void tabellenAnfrage_byteFuerByte()
    {
        // The request line carries the whole address, not just the path, and the blank line ends
        // the request. The comparison is exact, so header order and CRLFs count too.
        QCOMPARE(TabellenAnfrage(u"http://127.0.0.1:8080/p/sommer.mic"_s),
                 QByteArray("GET http://127.0.0.1:8080/p/sommer.mic HTTP/1.0\r\n"
                            "Accept: */*\r\n"
                            "Accept: text/html\r\n"
                            "\r\n"));
    }

    void tabelle_annahme_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("gültig");
        const QByteArray kopf = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
        QTest::newRow("one pair") << kopf + "28.03.2004*31.10.2004*" << true;
        // A single date with its star is enough for acceptance, although summer time needs a
        // complete pair.
        QTest::newRow("only a start") << kopf + "28.03.2004*" << true;
        // The body starts right after the first blank line, so an extra CRLF pushes the date away
        // from the start and the table is refused.
        QTest::newRow("blank line first") << kopf + "\r\n28.03.2004*31.10.2004*" << false;
        QTest::newRow("html") << kopf + "<html>28.03.2004*31.10.2004*</html>" << false;
        QTest::newRow("short date") << kopf + "28.3.2004*31.10.2004*" << false;
        QTest::newRow("no star") << kopf + "28.03.2004" << false;
        QTest::newRow("empty body") << kopf << false;
        // With no blank line there is no body to find, even though a valid pair follows the status
        // line.
        QTest::newRow("no head end") << QByteArray("HTTP/1.0 200 OK\r\n28.03.2004*31.10.2004*") << false;
        QTest::newRow("error page") << QByteArray("HTTP/1.0 500 Internal Server Error\r\n\r\n<h1>Fehler</h1>")
                                    << false;
    }
    void tabelle_annahme()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, gültig);
        QCOMPARE(TabelleGültig(AntwortKörper(antwort)), gültig);
    }

    void sommerzeit_data()
    {
        QTest::addColumn<QByteArray>("tabelle");
        QTest::addColumn<QDate>("tag");
        QTest::addColumn<bool>("sommer");
        const QByteArray t = "28.03.2004*31.10.2004*27.03.2005*30.10.2005*";
        // The start day counts as summer and the end day does not: 28.03. to 30.10.2004 are in,
        // 31.10. is out.
        QTest::newRow("start day is summer") << t << QDate(2004, 3, 28) << true;
        QTest::newRow("day before start") << t << QDate(2004, 3, 27) << false;
        QTest::newRow("inside") << t << QDate(2004, 7, 1) << true;
        QTest::newRow("day before end") << t << QDate(2004, 10, 30) << true;
        QTest::newRow("end day is not") << t << QDate(2004, 10, 31) << false;
        QTest::newRow("second pair start") << t << QDate(2005, 3, 27) << true;
        QTest::newRow("second pair end") << t << QDate(2005, 10, 30) << false;
        QTest::newRow("winter between") << t << QDate(2005, 1, 1) << false;
        // Whole dates are compared, so a pair may begin in one year and end in the next.
        QTest::newRow("pair across new year") << QByteArray("30.12.1999*02.01.2000*") << QDate(2000, 1, 1) << true;
        // The second date lacks its closing star, so the pair does not count, though the day lies
        // between the dates.
        QTest::newRow("incomplete pair") << QByteArray("28.03.2004*31.10.2004") << QDate(2004, 7, 1) << false;
        QTest::newRow("empty") << QByteArray() << QDate(2004, 7, 1) << false;
        // Reading ends at the first unreadable date; the day falls within the second pair, yet the
        // answer is false.
        QTest::newRow("bad first pair stops") << QByteArray("xx.03.2004*31.10.2004*27.03.2005*30.10.2005*")
                                              << QDate(2005, 7, 1) << false;
        // The shape is right but February has no 31st, so the pair is not used.
        QTest::newRow("day not a date") << QByteArray("31.02.2004*31.10.2004*") << QDate(2004, 7, 1) << false;
    }
    void sommerzeit()
    {
        QFETCH(QByteArray, tabelle);
        QFETCH(QDate, tag);
        QFETCH(bool, sommer);
        QCOMPARE(SommerzeitAm(tabelle, tag), sommer);
    }
};

QTEST_GUILESS_MAIN(ZeitprotokollTest)
#include "tst_zeitprotokoll.moc"
