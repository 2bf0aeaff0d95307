/*
 * Sets a fault on an auction or on the next requests, fetches the item page and checks what
 * reaches the client: status, length header, body and whether the connection closes. init() runs
 * before every test and every data row; it creates auction 7 anew and clears the fault for the
 * next requests, so each case starts from the normal page. Most tests read through RohAbrufen(),
 * which shows the bytes as sent, while the gzip test also uses QNetworkAccessManager to see the
 * unpacked page. The refusal test works on the port itself.
 */
#include "sandbox.h"
#include "testhilfe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The item number has to match the auction that init() creates.
const QByteArray Artikel = "/aw-cgi/eBayISAPI.dll?ViewItem&item=7";
}

// Faults of the item page and of any request, as a plain TCP client meets them.
class TstStoerungen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.starten()); }

    void init()
    {
        AuktionsDaten d;
        d.nummer = u"7"_s;
        d.titel = u"Lötkolben"_s;
        // Ten minutes ahead of the test clock, which no test here moves, so the auction is running
        // throughout.
        d.ende = m_uhr.zeit.addSecs(600);
        m_sandbox.marktplatz().anlegen(d);
        // Without this, a fault that a failed test had not used up would hit the next test's first
        // request.
        m_sandbox.marktplatz().naechsteAnfragen() = {};
    }

    void fault_changesTheDelivery_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("aufAuktion"); // on the auction, else on the next request of any page
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("mitLaenge");
        QTest::addColumn<bool>("vollstaendig"); // the body as long as announced, with the end marker
        QTest::addColumn<bool>("geschlossen");
        QTest::addColumn<bool>("marken");

        QTest::newRow("none") << "keine" << true << 200 << true << true << false << true;
        // With no length announced, the closing connection is the only sign of the end, so the
        // body counts as complete by its end marker alone.
        QTest::newRow("no length, then close") << "ohne-laenge" << true << 200 << false << true << true << true;
        // The title still arrives although the body falls short of its announced length, so
        // finding the markers doesn't prove a complete page.
        QTest::newRow("shorter than announced") << "zu-kurz" << true << 200 << true << false << true << true;
        QTest::newRow("trickle") << "tropfen" << true << 200 << true << true << false << true;
        QTest::newRow("error page") << "fehlerseite" << true << 500 << true << true << false << false;
        QTest::newRow("page without markers") << "ohne-marken" << true << 200 << true << true << false << false;
        // Status 0 stands for no status line at all.
        QTest::newRow("close without answer") << "abbruch" << true << 0 << false << false << true << false;
        QTest::newRow("next request: no length") << "ohne-laenge" << false << 200 << false << true << true << true;
        QTest::newRow("next request: error page") << "fehlerseite" << false << 500 << true << true << false << false;
    }

    void fault_changesTheDelivery()
    {
        QFETCH(QString, art);
        QFETCH(bool, aufAuktion);
        QFETCH(int, status);
        QFETCH(bool, mitLaenge);
        QFETCH(bool, vollstaendig);
        QFETCH(bool, geschlossen);
        QFETCH(bool, marken);

        Stoerung s;
        // The result is dereferenced directly, so each name in the table has to be one that
        // ausName() knows.
        s.art = *Stoerung::ausName(art);
        // Good for one request, which the second fetch at the end depends on.
        s.anzahl = 1;
        // Pieces of 100 bytes, 1 ms apart: a page of 10,000 bytes would come in 100 pieces within
        // a fraction of a second, well inside the 3000 ms RohAbrufen() waits.
        s.tropfenBytes = 100;
        s.tropfenMs = 1;
        (aufAuktion ? m_sandbox.marktplatz().auktion(u"7"_s)->daten().stoerung : m_sandbox.marktplatz().naechsteAnfragen()) = s;

        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(), Get(Artikel, m_sandbox.httpPort()));
        QCOMPARE(a.status(), status);
        QCOMPARE(!a.wert("Content-Length").isEmpty(), mitLaenge);
        // If a length was announced it must equal the bytes received; otherwise "</html>" alone
        // decides.
        QCOMPARE(a.koerper.contains("</html>") && (!mitLaenge || a.wert("Content-Length").toLongLong() == a.koerper.size()),
                 vollstaendig);
        QCOMPARE(a.geschlossen, geschlossen);
        // Compared as bytes, with \xf6 as the Latin-1 "ö".
        QCOMPARE(a.koerper.contains("class=\"itemtitle\">L\xf6tkolben</h1>"), marken);
        if (art == u"tropfen"_s)
            QVERIFY2(a.stuecke > 3, "a trickle comes in many pieces");

        // Counted off: the next request gets the page as usual.
        const RohAntwort danach = RohAbrufen(m_sandbox.httpPort(), Get(Artikel, m_sandbox.httpPort()));
        // This fetch opens its own connection, so it doesn't matter that some faults closed the
        // first.
        QCOMPARE(danach.status(), 200);
        QCOMPARE(danach.wert("Content-Length").toLongLong(), danach.koerper.size());
    }

    // A few kilobytes on the wire, gzip-compressed, that a client unpacks to the page and filler
    // of the size asked for.
    void inflating_isASmallGzipOfTheWholeSize_data()
    {
        QTest::addColumn<int>("mib");
        QTest::newRow("1 MiB") << 1;
        // Stays under the 10 MiB of unpacked data from which QNetworkAccessManager by default
        // rejects replies with a very high compression ratio.
        QTest::newRow("8 MiB") << 8;
    }
    void inflating_isASmallGzipOfTheWholeSize()
    {
        QFETCH(int, mib);
        Stoerung s{Stoerung::Art::Aufblaehen};
        // Two requests follow, the raw one and the one by QNetworkAccessManager, and both need the
        // fault.
        s.anzahl = 2;
        s.aufblaehenMiB = mib;
        m_sandbox.marktplatz().naechsteAnfragen() = s;
        // Shifting by 20 turns MiB into bytes: 8 gives 8,388,608.
        const qint64 gross = qint64(mib) << 20;

        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(), Get(Artikel, m_sandbox.httpPort()));
        QCOMPARE(a.status(), 200);
        QCOMPARE(a.wert("Content-Encoding"), QByteArray("gzip"));
        QCOMPARE(a.wert("Content-Length").toLongLong(), a.koerper.size());
        // At most half a percent of the unpacked size: under 5,242 bytes for 1 MiB and under
        // 41,943 for 8 MiB.
        QVERIFY2(a.koerper.size() < gross / 200, qPrintable(QString::number(a.koerper.size())));
        // The two gzip signature bytes, then 8 for the deflate method.
        QVERIFY(a.koerper.startsWith("\x1f\x8b\x08"));

        // Unpacks gzip by itself as long as the request sets no Accept-Encoding of its own, so
        // readAll() below gives the plain page.
        QNetworkAccessManager netz;
        QNetworkReply *antwort = netz.get(QNetworkRequest(
            QUrl(u"http://127.0.0.1:"_s + QString::number(m_sandbox.httpPort()) + QString::fromLatin1(Artikel))));
        QTRY_VERIFY_WITH_TIMEOUT(antwort->isFinished(), 10000);
        QCOMPARE(antwort->error(), QNetworkReply::NoError);
        const QByteArray seite = antwort->readAll();
        // The size may fall short by up to 63 bytes, because the page has to end with a whole
        // filler line: for 1 MiB, 1,048,513 to 1,048,576 bytes pass.
        QVERIFY2(seite.size() > gross - 64 && seite.size() <= gross, qPrintable(QString::number(seite.size())));
        QVERIFY(seite.contains("class=\"itemtitle\">L\xf6tkolben</h1>"));
        QVERIFY(seite.endsWith("<div class=\"zeile\">Mein eBay</div>\n"));
        delete antwort;
    }

    void silence_readsTheRequestAndNeverAnswers()
    {
        m_sandbox.marktplatz().auktion(u"7"_s)->daten().stoerung = {Stoerung::Art::Schweigen};
        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_s, m_sandbox.httpPort());
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        // Set up before the request is written, so no incoming data can be missed.
        QSignalSpy daten(&socket, &QTcpSocket::readyRead);
        socket.write(Get(Artikel, m_sandbox.httpPort()));
        // The check for an empty list comes first, since back() needs at least one entry.
        QTRY_VERIFY(!m_sandbox.marktplatz().anfragen().empty()
                    && m_sandbox.marktplatz().anfragen().back().ziel == QString::fromLatin1(Artikel));
        // wait() returns false when the 300 ms pass without data, which is the result wanted here.
        QVERIFY(!daten.wait(300));
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    }

    void redirectChain_endsOnThePage()
    {
        Stoerung s{Stoerung::Art::Umleitung};
        // The whole chain counts as one fault; its three hops come from umleitungen.
        s.anzahl = 1;
        s.umleitungen = 3;
        m_sandbox.marktplatz().auktion(u"7"_s)->daten().stoerung = s;

        QByteArray ziel = Artikel;
        QStringList orte;
        // Three redirects and the page take four requests. The limit of five ends a chain that
        // would not stop, and the count after the loop then fails.
        for (int i = 0; i < 5; ++i) {
            const RohAntwort a = RohAbrufen(m_sandbox.httpPort(), Get(ziel, m_sandbox.httpPort()));
            if (a.status() != 302) {
                QCOMPARE(a.status(), 200);
                QVERIFY(a.koerper.contains("itemtitle"));
                break;
            }
            const QByteArray ort = a.wert("Location");
            orte.append(QString::fromLatin1(ort));
            QVERIFY2(ort.startsWith(QByteArray("http://127.0.0.1:" + QByteArray::number(m_sandbox.httpPort()) + "/aw-cgi/")),
                     ort.constData());
            // Location is an absolute address, but Get() takes only the target, so scheme, host
            // and port are cut off.
            ziel = ort.mid(ort.indexOf("/aw-cgi/"));
        }
        QCOMPARE(orte.size(), 3);
    }

    void refusing_closesThePortUntilItOpensAgain()
    {
        m_sandbox.verweigern(true);
        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_s, m_sandbox.httpPort());
        // A socket is also unconnected before it is used, so the error checked next is what shows
        // that the attempt was refused.
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);

        m_sandbox.verweigern(false);
        // httpPort() is asked again after reopening instead of reusing a number from before.
        QCOMPARE(RohAbrufen(m_sandbox.httpPort(), Get(Artikel, m_sandbox.httpPort())).status(), 200);
    }

private:
    // Declared before m_sandbox, which is constructed with it.
    StellUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
};

QTEST_GUILESS_MAIN(TstStoerungen)
#include "tst_stoerungen.moc"
