/*
 * Drives WinComS in two ways: through its static functions for addresses, request bytes, cookies
 * and file names, and through whole requests, most of them against a local Probeserver. The
 * request tests run on two clocks: gehen moves the simulated time that the deadlines are measured
 * in, while the QTRY macros spin the real event loop until the socket traffic has come in. The
 * usual path is ISender, a short gehen for the connect, a QTRY wait until rest shows the expected
 * deadline, then a gehen past it. The result is read from the spy empfangen: page file, the
 * caller's index, a text that is empty wherever it is checked, and the cookies. Moving the clock
 * before the bytes are in would meet an earlier deadline, so that order matters.
 */
#include "abruffixture.h"
#include "probeserver.h"

#include "testdateien.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
// Each line in kopfZeilen must bring its own CR LF, because only the blank line that ends the head
// is added here. With no lines at all the status line is followed directly by the blank line,
// which is how the cases without a length are made.
QByteArray Antwort(const QByteArray &kopfZeilen, const QByteArray &körper)
{
    return "HTTP/1.1 200 OK\r\n" + kopfZeilen + "\r\n" + körper;
}

// Ends in CR LF so that it can be joined with other head lines and passed straight to Antwort. The
// number is free to differ from the real body size, which the cases with short bodies rely on.
QByteArray Laenge(qsizetype n)
{
    return "Content-Length: " + QByteArray::number(n) + "\r\n";
}
}

// The fetcher: address split, request bytes, head reading, deadlines, body files, events.
class TstWinComS : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addressSplit_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("pfad");
        // One trailing slash goes even when it belongs to the query: "/a?b=c/" becomes "/a?b=c". A
        // path that is missing or just "/" still comes out as "/", as the next two rows show.
        QTest::newRow("port, query, trailing slash") << u"http://host:8080/a?b=c/"_s << u"host"_s << 8080 << u"/a?b=c"_s;
        QTest::newRow("upper-case scheme, no path") << u"HTTP://host"_s << u"host"_s << 80 << u"/"_s;
        QTest::newRow("host only with slash") << u"http://host/"_s << u"host"_s << 80 << u"/"_s;
        QTest::newRow("no scheme, loopback with port")
            << u"127.0.0.1:4711/aw-cgi/eBayISAPI.dll?ViewItem&item=5"_s << u"127.0.0.1"_s << 4711
            << u"/aw-cgi/eBayISAPI.dll?ViewItem&item=5"_s;
        QTest::newRow("blanks around the port") << u"http://host : 81 /x"_s << u"host"_s << 81 << u"/x"_s;
        // The port is read as a decimal number and rounded, so 80.6 gives 81. Text that is no
        // number gives 0 and not the default 80, which stands for a missing port.
        QTest::newRow("port with a fraction rounds") << u"http://h:80.6/"_s << u"h"_s << 81 << u"/"_s;
        QTest::newRow("port that is no number") << u"http://h:abc/p"_s << u"h"_s << 0 << u"/p"_s;
    }

    void addressSplit()
    {
        QFETCH(QString, url);
        const WinComS::Ziel ziel = WinComS::ZielTeilen(url);
        QTEST(ziel.host, "host");
        QTEST(ziel.port, "port");
        QTEST(ziel.pfad, "pfad");
    }

    void request_isByteForByte_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("cookie");
        QTest::addColumn<QByteArray>("zeilen"); // the lines that differ: request line, Host, Cookie
        // A port other than 80 has to appear in the Host line, while port 80 is left out, as the
        // next row shows.
        QTest::newRow("port 8080, no cookie") << u"http://host:8080/a?b=c/"_s << QString()
                                              << QByteArray("GET /a?b=c HTTP/1.1\r\nHost: host:8080\r\n");
        QTest::newRow("port 80, cookie") << u"http://host/x"_s << u"ebay=a1b2c3;"_s
                                         << QByteArray("GET /x HTTP/1.1\r\nHost: host\r\n");
        // With CR and LF taken out, the cookie text runs on as "a=1234567;X-Evil: 1;" inside the
        // one Cookie line, so it cannot start a head line of its own.
        QTest::newRow("cookie with CR LF sends no extra line")
            << u"http://host/x"_s << u"a=1234567;\r\nX-Evil: 1;"_s << QByteArray("GET /x HTTP/1.1\r\nHost: host\r\n");
    }

    void request_isByteForByte()
    {
        QFETCH(QString, url);
        QFETCH(QString, cookie);
        QFETCH(QByteArray, zeilen);
        QByteArray keks;
        // Without a cookie the whole line is absent, not sent with an empty value. Otherwise the
        // expected line is built by the same rule the request has to follow: drop CR and LF, then
        // convert to Latin-1.
        if (!cookie.isEmpty()) {
            QString ohne = cookie;
            ohne.remove(u'\r').remove(u'\n');
            keks = "Cookie: " + ohne.toLatin1() + "\r\n";
        }
        const QByteArray erwartet = zeilen
            + "Accept: text/xml,application/xml,application/xhtml+xml,text/html;q=0.9,text/plain;q=0.8,"
              "image/png,*/*;q=0.5\r\n"
              "Accept-Language: de-de,de;q=0.8,en-us;q=0.5,en;q=0.3\r\n"
            + keks
            + "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows 98; Win 9x 4.90; 1&1 Internet AG)\r\n"
              "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\n"
              "Keep-Alive: 300\r\n"
              "Connection: Keep-Alive\r\n\r\n";
        const QByteArray anfrage = WinComS::Anfrage(WinComS::ZielTeilen(url), cookie);
        QCOMPARE(anfrage, erwartet);
        // The blank line ends the head, so it may occur once, at the very end. A second one would
        // make the server take the rest as something after the request.
        QCOMPARE(anfrage.count("\r\n\r\n"), 1);
        QVERIFY(!anfrage.contains("X-Evil: 1\r\n"));
    }

    void cookiePieces_data()
    {
        QTest::addColumn<QString>("kopf");
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<QString>("cookies"); // starts as "vorher"
        const QString status = u"HTTP/1.1 200 OK\r\n"_s;
        // A piece runs from after the header name up to and including the semicolon. "a=12345;"
        // with 8 characters is kept, "b=1;" with 4 is too short and is dropped.
        QTest::newRow("short piece dropped")
            << status + u"Set-Cookie: a=12345; path=/\r\nSet-Cookie: b=1; path=/"_s << true << u"a=12345;"_s;
        // The header name is matched without regard to case, and the pieces are joined in the
        // order of their lines with nothing between them, since each one already ends in its
        // semicolon.
        QTest::newRow("two pieces joined") << status + u"Set-Cookie: sitzung=abc; path=/\r\nset-cookie: ebay=%5Esbf%3D%231%5E; x"_s
                                           << true << u"sitzung=abc;ebay=%5Esbf%3D%231%5E;"_s;
        // Without a Set-Cookie line the caller's text stays as it was. Once such a line is found
        // the text is replaced, even when its piece is then dropped, which is why the next rows
        // expect nothing instead of "vorher".
        QTest::newRow("none keeps what was there") << status + u"Content-Length: 5"_s << true << u"vorher"_s;
        QTest::newRow("no semicolon anywhere after it") << status + u"Set-Cookie: a=12345"_s << false << QString();
        // The search for the semicolon does not stop at the line end, so here it finds the one
        // after "z". The piece then contains CR LF and is dropped as a whole, but the head still
        // counts as readable.
        QTest::newRow("piece reaching into the next line")
            << status + u"Set-Cookie: abcdefgh\r\nX-Y: z;"_s << true << QString();
        // The escape takes exactly four hex digits, so the text is "a=12", the character U+0001
        // and then "45678;". The piece would be long enough; the control character is what rules
        // it out.
        QTest::newRow("control character") << status + u"Set-Cookie: a=12\u000145678;"_s << true << QString();
        QTest::newRow("not a line start") << status + u"X-Set-Cookie: a=1234567;"_s << true << u"vorher"_s;
    }

    void cookiePieces()
    {
        QFETCH(QString, kopf);
        QString cookies = u"vorher"_s;
        QTEST(WinComS::CookiesLesen(kopf, cookies), "lesbar");
        // When the head is unreadable the test makes no demand on what is left in cookies, so the
        // text is compared for readable heads alone.
        QFETCH(bool, lesbar);
        if (lesbar)
            QTEST(cookies, "cookies");
    }

    void firstFreeName_skipsTakenNames()
    {
        QTemporaryDir dir;
        QCOMPARE(WinComS::FreierName(dir.path(), u"Aus.txt"_s), dir.filePath(u"Aus0.txt"_s));
        // The gap at 2 is deliberate: counting starts at 0 and stops at the first free number, not
        // after the highest one taken. Spr.KvT is counted separately and still gets 0.
        for (const QString &name : {u"Aus0.txt"_s, u"Aus1.txt"_s, u"Aus3.txt"_s}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(WinComS::FreierName(dir.path(), u"Aus.txt"_s), dir.filePath(u"Aus2.txt"_s));
        QCOMPARE(WinComS::FreierName(dir.path(), u"Spr.KvT"_s), dir.filePath(u"Spr0.KvT"_s));
        // A directory that does not exist yields an empty name, so callers have to expect one.
        QCOMPARE(WinComS::FreierName(dir.filePath(u"fehlt"_s), u"Aus.txt"_s), QString());
    }

    void emptyUrl_failsOnceWithoutTraffic()
    {
        AbrufFixture f;
        f.w.ISender(QString(), 4);
        // The failure is not reported from within ISender: the instance first counts as busy with
        // state 7, and the event comes about half a second later. The two steps of 0.45 and 0.1
        // bracket that moment.
        QCOMPARE(f.w.State(), 7);
        f.gehen(0.45);
        QCOMPARE(f.empfangen.count(), 0);
        f.gehen(0.1);
        QCOMPARE(f.empfangen.count(), 1);
        const QList<QVariant> e = f.empfangen.first();
        QCOMPARE(e.at(0).toString(), QString());
        QCOMPARE(e.at(1).toInt(), 4);
        QCOMPARE(e.at(2).toString(), QString());
        QCOMPARE(f.logZeilen(u"WinComS fehler keine Daten IWInDateiLen0IWInDateiEnde0"_s), 1);
        QCOMPARE(f.w.State(), 0);
        QVERIFY(QDir(f.temp).isEmpty());
        // Far beyond the deadline there is still just the one event, so the deadline does not fire
        // again once the instance is idle.
        f.gehen(20);
        QCOMPARE(f.empfangen.count(), 1);
    }

    // The path and the host go into the request as one word each. One with a blank, a control
    // character or a letter beyond ASCII is not sent at all, also when a redirect names it: the
    // request ends as a failure with a log line, and the server sees nothing.
    void requestTarget_isOneWordOrNothingIsSent_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<bool>("umleitung");
        QTest::addColumn<QByteArray>("zeile"); // the request line sent; empty: no connection
        const QString pfad = u"/aw-cgi/eBayISAPI.dll?ViewItem&item="_s;
        for (const bool umleitung : {false, true}) {
            const char *art = umleitung ? "redirect" : "address";
            QTest::addRow("%s, blank", art) << pfad + u"777 888"_s << umleitung << QByteArray();
            // In the redirect case these CR LF bytes end the Location line, and "X-Inj: 1" arrives
            // as a head line of its own. The address that is left still has blanks in it, so it is
            // turned down all the same.
            QTest::addRow("%s, request line", art)
                << pfad + u"777 888 HTTP/1.0\r\nX-Inj: 1"_s << umleitung << QByteArray();
            QTest::addRow("%s, tab", art) << pfad + u"777\t888"_s << umleitung << QByteArray();
            QTest::addRow("%s, umlaut", art) << pfad + u"Röhre"_s << umleitung << QByteArray();
            QTest::addRow("%s, one word", art)
                << pfad + u"777888"_s << umleitung << QByteArray("GET /aw-cgi/eBayISAPI.dll?ViewItem&item=777888 HTTP/1.1");
        }
    }

    void requestTarget_isOneWordOrNothingIsSent()
    {
        QFETCH(QString, ziel);
        QFETCH(bool, umleitung);
        QFETCH(QByteArray, zeile);
        AbrufFixture f;
        Probeserver server;
        const QString basis = u"http://"_s + QString::fromLatin1(server.adresse());
        // The same target is tried as the address given by the caller and as the one named by a
        // redirect, since both ways must lead through the same check.
        f.w.ISender(umleitung ? basis + u"/alt"_s : basis + ziel, 3);
        if (umleitung) {
            f.gehen(0.11);
            QTRY_VERIFY(server.angefragt());
            server.schicken("HTTP/1.1 302 Found\r\nLocation: " + (basis + ziel).toLatin1()
                            + "\r\nContent-Length: 0\r\n\r\n");
            // A time-out state of midnight marks that the redirect has been read and the restart
            // is pending. The clock may move on only then; the 1.05 s that follow cover the one
            // second of waiting.
            QTRY_COMPARE(f.w.TimeOutState(), QTime(0, 0));
            f.gehen(1.05);
        }
        // After a redirect the server has already seen the request for "/alt", so what follows is
        // measured against this count and not against zero.
        const qsizetype vorher = server.anfragen.size();
        f.gehen(0.11);
        if (zeile.isEmpty()) {
            f.gehen(0.5);
            QCOMPARE(f.empfangen.count(), 1);
            QCOMPARE(f.empfangen.first().at(0).toString(), QString());
            QCOMPARE(f.logZeilen(u"WinComS Anfrage verworfen: Leer- oder Steuerzeichen"_s), 1);
            // A connection would show up at the server only through the real event loop, so it
            // gets 50 ms of real time before the count is taken as final.
            QTest::qWait(50);
            QCOMPARE(server.anfragen.size(), vorher);
            QVERIFY(QDir(f.temp).isEmpty());
        } else {
            QTRY_COMPARE(server.anfragen.size(), vorher + 1);
            QTRY_VERIFY(server.angefragt());
            QVERIFY2(server.anfragen.last().startsWith(QByteArray(zeile + "\r\n")), server.anfragen.last().constData());
        }
    }

    void busyInstance_ignoresASecondRequest()
    {
        AbrufFixture f;
        Probeserver server;
        server.automatisch = Antwort(Laenge(14), "<html></html>\n");
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/erste"_s, 1);
        // The second call is dropped, not queued: the event carries index 1, the server sees
        // "/erste" alone, and even 30 s later no result for index 2 turns up.
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/zweite"_s, 2);
        f.gehen(0.11);
        QTRY_VERIFY(!f.fortschritt.isEmpty());
        f.gehen(0.31);
        QCOMPARE(f.empfangen.count(), 1);
        QCOMPARE(f.empfangen.first().at(1).toInt(), 1);
        QCOMPARE(server.anfragen.size(), 1);
        QVERIFY(server.anfragen.first().startsWith("GET /erste HTTP/1.1\r\n"));
        f.gehen(30);
        QCOMPARE(f.empfangen.count(), 1);
    }

    // One answer, delivered whole; the event comes at the deadline its case arms.
    void answer_endsAtItsDeadline_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("schließen");
        QTest::addColumn<double>("sekunden");
        QTest::addColumn<bool>("erfolg");
        QTest::addColumn<QByteArray>("körper");
        QTest::addColumn<QString>("logZeile");

        const QByteArray seite = "<html><body>Seite</body></html>\n";
        // The deadlines tell the cases apart: 0.3 s once the promised length is in, 0.2 s after
        // the server closes, 10 s while more could still come, and 0.1 s when the head cannot be
        // read.
        QTest::newRow("length reached") << Antwort(Laenge(seite.size()), seite) << false << 0.3 << true << seite << QString();
        // The body has 2 + 4 + 4 = 10 bytes and holds a blank line itself. The head must end at
        // the first one; splitting at the last would leave just "cdef".
        QTest::newRow("length reached, body with CR LF CR LF")
            << Antwort(Laenge(10), "ab\r\n\r\ncdef") << false << 0.3 << true << QByteArray("ab\r\n\r\ncdef") << QString();
        QTest::newRow("length 0, server stays") << Antwort(Laenge(0), {}) << false << 10.0 << false << QByteArray()
                                                << u"WinComS fehler keine Daten IWInDateiLen0IWInDateiEnde0"_s;
        QTest::newRow("length 0, server closes") << Antwort(Laenge(0), {}) << true << 0.2 << false << QByteArray()
                                                 << u"WinComS fehler keine Daten IWInDateiLen0IWInDateiEnde0"_s;
        // Without a length the server's closing marks the end of the page. If it stays connected,
        // the page is accepted too, but only after the 10 s of silence.
        QTest::newRow("no length, server closes") << Antwort({}, seite) << true << 0.2 << true << seite << QString();
        QTest::newRow("no length, server stays") << Antwort({}, seite) << false << 10.0 << true << seite << QString();
        // 32 bytes have come where 500 were promised, yet the closing html tag lets the page count
        // as whole. The next row has 15 bytes and no such tag, so it fails with both numbers in
        // the log.
        QTest::newRow("short, with end marker") << Antwort(Laenge(500), seite) << false << 10.0 << true << seite << QString();
        QTest::newRow("short, without end marker")
            << Antwort(Laenge(500), "<html><body>Sei") << true << 0.2 << false << QByteArray()
            << u"WinComS fehler falsche Datenlenge IWInDateiLen15IWInDateiEnde500"_s;
        QTest::newRow("head only, closed") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n") << true << 0.2
                                           << false << QByteArray()
                                           << u"WinComS fehler falsche Datenlenge IWInDateiLen0IWInDateiEnde5"_s;
        // The length stands directly before the blank line, with no further head line after it.
        // The log must show 1234 in full, so no digit may be lost at the end of the head.
        QTest::newRow("length as the last head line")
            << QByteArray("HTTP/1.1 200 OK\r\nX: y\r\nContent-Length: 1234\r\n\r\n<html>") << true << 0.2 << false
            << QByteArray() << u"WinComS fehler falsche Datenlenge IWInDateiLen6IWInDateiEnde1234"_s;
        QTest::newRow("Set-Cookie without semicolon")
            << Antwort("Set-Cookie: a=12345\r\n" + Laenge(seite.size()), seite) << false << 0.1 << false << QByteArray()
            << u"feler beim empfang 13Datei Nummer 0 Set-Cookie ohne Semikolon"_s;
    }

    void answer_endsAtItsDeadline()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, schließen);
        QFETCH(double, sekunden);
        QFETCH(bool, erfolg);
        QFETCH(QByteArray, körper);
        QFETCH(QString, logZeile);

        AbrufFixture f;
        Probeserver server;
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/seite"_s, 3, u"k=1234567;"_s);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        QVERIFY(server.anfragen.first().contains("\r\nCookie: k=1234567;\r\n"));
        // The body file exists as soon as the request is out, before any answer. It must be gone
        // in the end, either because the page took its place or because the request failed.
        QVERIFY(QFile::exists(f.temp + u"/Spr0.KvT"_s));
        server.schicken(antwort);
        if (schließen)
            server.schließen();
        // The deadline comes down to what the case arms once all has arrived.
        QTRY_VERIFY2(qAbs(f.rest() - sekunden) < 0.05, qPrintable(QString::number(f.rest())));

        // Steps to 0.05 s before the deadline and then 0.05 s past it, so an event that comes too
        // early is caught as well as one that is missing.
        f.gehen(sekunden - 0.05);
        QCOMPARE(f.empfangen.count(), 0);
        f.gehen(0.1);
        QCOMPARE(f.empfangen.count(), 1);
        const QList<QVariant> e = f.empfangen.first();
        QCOMPARE(e.at(1).toInt(), 3);
        if (erfolg) {
            QCOMPARE(e.at(0).toString(), f.temp + u"/Aus0.txt"_s);
            QCOMPARE(e.at(2).toString(), QString());
            QFile datei(e.at(0).toString());
            QVERIFY(datei.open(QIODevice::ReadOnly));
            QCOMPARE(datei.readAll(), körper);
            QVERIFY(!QFile::exists(f.temp + u"/Spr0.KvT"_s));
        } else {
            // Nothing for the parser, nothing left behind.
            QCOMPARE(e.at(0).toString(), QString());
            QCOMPARE(e.at(2).toString(), QString());
            QCOMPARE(e.at(3).toString(), QString());
            QVERIFY(QDir(f.temp).isEmpty());
        }
        if (!logZeile.isEmpty())
            QCOMPARE(f.logZeilen(logZeile), 1);
        QCOMPARE(f.w.State(), 0);
    }

    // The timer sleeps through the ticks at which nothing can be due and wakes on the grid
    // tick that acts: the connect on the second tick, the finish on the first tick after the
    // deadline, the progress event on the next tick only when someone listens to it.
    void wake_onTheTickThatActs_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("verbinden");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("zuhören");
        QTest::addColumn<qint64>("erwartetMs");

        const QString url = u"http://127.0.0.1:9/seite"_s;
        const QByteArray seite = "<html><body>Seite</body></html>\n";
        // Expected values are milliseconds since ISender. For a real address the grid is 90 ms, so
        // the second tick is at 180.
        QTest::newRow("connect waits for the second tick") << url << false << QByteArray() << false << qint64(180);
        // Its deadline lies at 560 ms; the timer still looks in after five ticks of the 80 ms grid.
        QTest::newRow("empty address, on the 80 ms grid") << QString() << false << QByteArray() << false << qint64(400);
        // Five ticks of 90 ms after the connect at 180 give 180 + 450 = 630.
        QTest::newRow("connected, silent: wakes within five ticks") << url << true << QByteArray() << false << qint64(630);
        // The page is in at 281 ms and its deadline lies 300 ms later at 581. The first grid tick
        // after that is 7 * 90 = 630.
        QTest::newRow("complete page, progress unheard") << url << true << Antwort(Laenge(seite.size()), seite) << false
                                                         << qint64(630);
        // With a listener the next tick after 281 ms matters, and that is 4 * 90 = 360.
        QTest::newRow("complete page, progress heard") << url << true << Antwort(Laenge(seite.size()), seite) << true
                                                       << qint64(360);
        // The idle deadline is 10 s away, so the limit of five ticks decides. It counts from the
        // last grid tick before the data, 270, and gives 270 + 450 = 720.
        QTest::newRow("page without length: idle wait") << url << true << Antwort({}, seite) << false << qint64(720);
    }

    void wake_onTheTickThatActs()
    {
        QFETCH(QString, url);
        QFETCH(bool, verbinden);
        QFETCH(QByteArray, antwort);
        QFETCH(bool, zuhören);
        QFETCH(qint64, erwartetMs);

        AbrufFixture f;
        WinComS w(f.uhr, f.log, f.temp);
        // The spy's connection is itself the listener, so it may exist only in the rows that ask
        // for one, and it has to be in place before the data arrives.
        std::optional<QSignalSpy> fortschritt;
        if (zuhören)
            fortschritt.emplace(&w, &WinComS::Fortschritt);
        w.ISender(url, 1);
        // The test plays the socket's part by calling Verbunden and DatenAnkunft itself. No server
        // is needed, and the times are exact to the millisecond.
        if (verbinden) {
            f.uhr.stellen(f.uhr.jetzt().addMSecs(180));
            w.Takt();
            w.Verbunden();
        }
        if (!antwort.isEmpty()) {
            // The answer is in 101 ms after the connect: the deadline lies at 581 ms.
            f.uhr.stellen(f.uhr.jetzt().addMSecs(101));
            w.DatenAnkunft(antwort);
        }
        QCOMPARE(w.nächsterTaktMs(), erwartetMs);
    }

    void cookiesOfTheAnswer_comeWithTheEvent()
    {
        AbrufFixture f;
        Probeserver server;
        server.automatisch = Antwort("Set-Cookie: a=12345; path=/\r\nSet-Cookie: b=1; path=/\r\n" + Laenge(5), "<b>x\n");
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()), 2);
        f.gehen(0.11);
        QTRY_VERIFY(qAbs(f.rest() - 0.3) < 0.05);
        f.gehen(0.31);
        QCOMPARE(f.empfangen.count(), 1);
        // The cookies reach the caller already filtered: "b=1;" is too short and is missing here,
        // as in the rows of cookiePieces.
        QCOMPARE(f.empfangen.first().at(3).toString(), u"a=12345;"_s);
        QVERIFY(server.anfragen.first().startsWith("GET / HTTP/1.1\r\nHost: 127.0.0.1:"));
    }

    void bodyInPieces_isWrittenWhole()
    {
        AbrufFixture f;
        Probeserver server;
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/p"_s, 1);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        const QByteArray körper = "<html>\r\n<body>" + QByteArray(5000, 'x') + "</body></html>";
        const QByteArray alles = Antwort(Laenge(körper.size()), körper);
        // Split inside the blank line, then in the body.
        const qsizetype leer = alles.indexOf("\r\n\r\n");
        // The first piece ends after the CR LF of the last head line. The second brings the other
        // CR LF and one byte of the body, so the end of the head can be found only by joining both
        // pieces.
        const QList<QByteArray> stücke{alles.left(leer + 2), alles.mid(leer + 2, 3), alles.mid(leer + 5, 2000),
                                       alles.mid(leer + 2005)};
        // The loop variable has to stay a reference, because the first and last piece are
        // recognised by comparing addresses with the list's own elements.
        for (const QByteArray &stück : stücke) {
            const qsizetype vorher = f.fortschritt.count();
            server.schicken(stück);
            // The head alone is not taken yet: it only moves the deadline to 12 s.
            if (&stück == &stücke.first())
                QTRY_VERIFY(qAbs(f.rest() - 12) < 0.05);
            else
                QTRY_VERIFY(f.fortschritt.count() > vorher || qAbs(f.rest() - 0.3) < 0.05);
            if (&stück != &stücke.last())
                QVERIFY2(f.rest() > 9, "an incomplete page waits for more");
        }
        QTRY_VERIFY(qAbs(f.rest() - 0.3) < 0.05);
        f.gehen(0.31);
        QCOMPARE(f.empfangen.count(), 1);
        QFile datei(f.empfangen.first().at(0).toString());
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), körper);
    }

    // A page that keeps coming at dial-up speed arrives whole, however long it takes; also when
    // the time it buys reaches over midnight.
    void slowPage_atDialUpSpeed_arrivesWhole_data()
    {
        QTest::addColumn<QTime>("beginn");
        QTest::newRow("midday") << QTime(12, 0);
        QTest::newRow("across midnight") << QTime(23, 59, 40);
    }

    void slowPage_atDialUpSpeed_arrivesWhole()
    {
        QFETCH(QTime, beginn);
        AbrufFixture f;
        f.uhr.stellen(QDateTime(QDate(2024, 3, 14), beginn));
        Probeserver server;
        const QString körper = f.temp + u"/Spr0.KvT"_s;
        QByteArray seite = "<html><body>";
        // The running numbers make each stretch of the page different, so a lost, doubled or
        // swapped block shows up in the comparison at the end. The 15 bytes held back are the
        // length of the closing tags with their line end.
        while (seite.size() < 200 * 1024 - 15)
            seite += QByteArray::number(seite.size()) + ' ';
        seite = seite.left(200 * 1024 - 15) + "</body></html>\n";
        QCOMPARE(seite.size(), 200 * 1024);
        const QDateTime anfang = f.uhr.jetzt();
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/modem"_s, 5);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        server.schicken("HTTP/1.1 200 OK\r\n" + Laenge(seite.size()) + "\r\n");
        // 4 KB a second.
        for (qsizetype gesendet = 0; gesendet < seite.size(); gesendet += 4096) {
            server.schicken(seite.mid(gesendet, 4096));
            // The body must reach the disk block by block, not at the end. QFileInfo is built anew
            // on each try, since an existing one could answer with a remembered size.
            QTRY_COMPARE(QFileInfo(körper).size(), std::min<qint64>(gesendet + 4096, seite.size()));
            QCOMPARE(f.empfangen.count(), 0);
            // 204800 bytes in blocks of 4096 make 50 rounds of one second, far more than the idle
            // deadline, so each block has to push it back. After the last block the same step
            // passes the 0.3 s deadline, which is why the event count is checked before it.
            f.gehen(1);
        }
        QVERIFY(anfang.secsTo(f.uhr.jetzt()) >= 50);
        QCOMPARE(f.empfangen.count(), 1);
        const QList<QVariant> e = f.empfangen.first();
        QCOMPARE(e.at(0).toString(), f.temp + u"/Aus0.txt"_s);
        QCOMPARE(e.at(1).toInt(), 5);
        QFile datei(e.at(0).toString());
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), seite);
        QCOMPARE(f.logZeilen(u"WinComS fehler"_s), 0);
    }

    void silentServer_givenUpAfter13Seconds()
    {
        AbrufFixture f;
        Probeserver server;
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/still"_s, 6);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        // The wait for a first byte is 13 s from the sent request, longer than the 10 s granted
        // once part of a page is there.
        QTRY_VERIFY(qAbs(f.rest() - 13) < 0.05);
        f.gehen(12.9);
        QCOMPARE(f.empfangen.count(), 0);
        f.gehen(0.2);
        QCOMPARE(f.empfangen.count(), 1);
        QCOMPARE(f.empfangen.first().at(0).toString(), QString());
        QCOMPARE(f.empfangen.first().at(1).toInt(), 6);
    }

    void refusedConnection_failsOnceWithALogLine()
    {
        AbrufFixture f;
        quint16 frei = 0;
        {
            // The server lives just long enough to be given a port. Its destruction frees the port
            // again, so nothing should be listening there when the request connects.
            Probeserver weg;
            frei = weg.port();
        }
        f.w.ISender(u"http://127.0.0.1:"_s + QString::number(frei) + u"/x"_s, 2);
        f.gehen(0.11);
        QTRY_VERIFY(qAbs(f.rest() - 0.3) < 0.05);
        QCOMPARE(f.logZeilen(u"WinComS Socketfehler 0 "_s), 1);
        f.gehen(0.31);
        QCOMPARE(f.empfangen.count(), 1);
        QCOMPARE(f.empfangen.first().at(0).toString(), QString());
    }

    void redirect_followedAfterOneSecondWithIndexZero()
    {
        AbrufFixture f;
        Probeserver server;
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/alt"_s, 5, u"k=1234567;"_s);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        server.schicken("HTTP/1.1 302 Found\r\nLocation: http://" + server.adresse() + "/neu\r\nContent-Length: 0\r\n\r\n");
        // The redirect answer itself raises no event. The instance stays in state 7 with the
        // time-out state at midnight, and restarts one second later: not yet after 0.95 s, but
        // after 1.05 s.
        QTRY_COMPARE(f.w.TimeOutState(), QTime(0, 0));
        QCOMPARE(f.w.State(), 7);
        f.gehen(0.95);
        QCOMPARE(server.anfragen.size(), 1);
        f.gehen(0.1);  // the restart
        f.gehen(0.11); // the connect
        QTRY_COMPARE(server.anfragen.size(), 2);
        QTRY_VERIFY(server.angefragt());
        QVERIFY(server.anfragen.last().startsWith("GET /neu HTTP/1.1\r\n"));
        // The caller's cookie is not carried over to the new address, and the final event reports
        // index 0 instead of the 5 given to ISender. A caller that tells its requests apart by
        // index has to allow for that.
        QVERIFY(!server.anfragen.last().contains("Cookie:"));
        QCOMPARE(f.empfangen.count(), 0);
        server.schicken(Antwort(Laenge(7), "<html>\n"));
        QTRY_VERIFY(qAbs(f.rest() - 0.3) < 0.05);
        f.gehen(0.31);
        QCOMPARE(f.empfangen.count(), 1);
        QCOMPARE(f.empfangen.first().at(1).toInt(), 0);
        QVERIFY(!f.empfangen.first().at(0).toString().isEmpty());
    }

    // A link planted at the next free name of a body file or a finished page is never
    // written through: the page lands in a file of its own, for its owner alone.
    void plantedLink_isNotFollowed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("zielDa"); // the link leads to an existing file, else nowhere
        QTest::newRow("body file, link to a file") << u"Spr0.KvT"_s << true;
        QTest::newRow("body file, dangling link") << u"Spr0.KvT"_s << false;
        QTest::newRow("finished page, link to a file") << u"Aus0.txt"_s << true;
        QTest::newRow("finished page, dangling link") << u"Aus0.txt"_s << false;
    }

    void plantedLink_isNotFollowed()
    {
        QFETCH(QString, name);
        QFETCH(bool, zielDa);
        AbrufFixture f;
        const QString ziel = f.dir.filePath(u"ziel.txt"_s);
        if (zielDa) {
            QFile alt(ziel);
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write("alt");
        }
        const QString link = f.temp + u'/' + name;
        QVERIFY(QFile::link(ziel, link));
        // Under this mask a file created with the usual mode would be readable for everyone, so
        // the 0600 checked below must come from the fetcher itself. The mask applies to the whole
        // process and is therefore put back afterwards.
        const mode_t maske = ::umask(022);
        Probeserver server;
        server.automatisch = Antwort(Laenge(14), "<html></html>\n");
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/seite"_s, 1);
        f.gehen(0.11);
        QTRY_VERIFY(qAbs(f.rest() - 0.3) < 0.05);
        ::umask(maske);
        f.gehen(0.31);

        QCOMPARE(f.empfangen.count(), 1);
        const QString seite = f.empfangen.first().at(0).toString();
        // A link at the page's name pushes the page on to Aus1.txt. A link at the body file's name
        // moves just the body file, and the page keeps Aus0.txt.
        QCOMPARE(seite, f.temp + (name.startsWith(u"Aus"_s) ? u"/Aus1.txt"_s : u"/Aus0.txt"_s));
        QCOMPARE(dateiBytes(seite), QByteArray("<html></html>\n"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(seite).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QVERIFY(QFileInfo(link).isSymLink());
        if (zielDa)
            QCOMPARE(dateiBytes(ziel), QByteArray("alt"));
        else
            QVERIFY(!QFile::exists(ziel));
        // Only the link and the page: the body file went into the page.
        QCOMPARE(QDir(f.temp).entryList(QDir::Files | QDir::System).size(), 2);
    }

    void closer_abortsWithoutEvent()
    {
        AbrufFixture f;
        Probeserver server;
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/x"_s, 1);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        // Ends the request at once: state 0, the connection dropped, and no event, not even a
        // failure. The 20 s that follow reach past the 13 s deadline that was running.
        f.w.Closer();
        QCOMPARE(f.w.State(), 0);
        QTRY_VERIFY(!server.verbunden());
        f.gehen(20);
        QCOMPARE(f.empfangen.count(), 0);
        // Idle again: the next request runs.
        server.automatisch = Antwort(Laenge(3), "abc");
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/y"_s, 2);
        f.gehen(0.11);
        QTRY_VERIFY(qAbs(f.rest() - 0.3) < 0.05);
        f.gehen(0.31);
        QCOMPARE(f.empfangen.count(), 1);
        QCOMPARE(f.empfangen.first().at(1).toInt(), 2);
    }

    void deadlineAfterMidnight_passesInTheNewDay()
    {
        AbrufFixture f;
        f.uhr.stellen(QDateTime(QDate(2024, 5, 10), QTime(23, 59, 59, 800)));
        // Deadlines are seconds of the day and may exceed 86400: 86399.8 + 0.5 = 86400.3. On the
        // new day the clock starts again at 0, so 0.2 s must still count as before the deadline
        // and 0.4 s as after it.
        f.w.ISender(QString(), 1); // armed at 86400.3
        f.uhr.stellen(QDateTime(QDate(2024, 5, 11), QTime(0, 0, 0, 200)));
        f.w.Takt();
        QCOMPARE(f.empfangen.count(), 0);
        f.uhr.stellen(QDateTime(QDate(2024, 5, 11), QTime(0, 0, 0, 400)));
        f.w.Takt();
        QCOMPARE(f.empfangen.count(), 1);
    }
};

// Sets up a QCoreApplication, which gives the sockets their event loop without needing a display.
// The moc file has to be included after the class because a Q_OBJECT class defined in a source
// file gets its meta-object code that way.
QTEST_GUILESS_MAIN(TstWinComS)
#include "tst_wincoms.moc"
