/*
 * Plans faults, session ends and refused connections on a sandbox site, through its control API or
 * inside an auction's JSON, then checks the site just before, at and after the planned moment.
 * Control requests go out through json(), page requests through RohAbrufen(), and both are
 * answered by one sandbox that reads m_uhr, so setting m_uhr.zeit is what makes a plan fall due.
 * The sandbox lives as long as the test object, so init() has to put clock, faults and sessions
 * back before a test posts its plan. It also signs in one member, whose cookie in m_sitzung goes
 * with the bid pages.
 */
#include "sandbox.h"
#include "testhilfe.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Local time, as no zone is given; MitZeiten() turns it into UTC, so the tests don't depend on the
// machine's zone. It has to stand before Moment, which is computed from it when the constants are
// initialised in their order here.
const QDateTime Anfang(QDate(2006, 12, 13), QTime(19, 40, 0));
// The auctions end 120 s after the start; what the rows plan comes 60 s before that.
const QDateTime Moment = Anfang.addSecs(60);

// The JSON with "@ab" for the moment and "@bis" for 5 s after it, as ISO times.
QByteArray MitZeiten(QByteArray json)
{
    // On a machine one hour ahead of UTC, "@ab" becomes 2006-12-13T18:41:00.000Z. The milliseconds
    // are kept because the tests tell apart moments 1 ms from each other.
    return json.replace("@ab", Moment.toUTC().toString(Qt::ISODateWithMs).toLatin1())
        .replace("@bis", Moment.addSecs(5).toUTC().toString(Qt::ISODateWithMs).toLatin1());
}

// The end is counted from the site's clock when the auction is posted. Posted at Anfang it lies
// 120 s later, so "sekundenVorEnde": 60 in weiteres means Moment. Posting with the clock elsewhere
// would shift such plans.
QByteArray AuktionsJson(const QByteArray &nummer, const QByteArray &weiteres = {})
{
    // The template leaves its object open and the brace is added last, so weiteres takes bare
    // members without braces or a leading comma: "x": 1 gives {"nummer": "6001", "endeInSekunden":
    // 120, "x": 1}.
    return QByteArray(R"({"nummer": "@nr", "endeInSekunden": 120)").replace("@nr", nummer)
        + (weiteres.isEmpty() ? QByteArray() : ", " + weiteres) + "}";
}

// A body that is no JSON object gives an empty object, so a lookup in it yields an empty value and
// the comparison fails.
QJsonObject Objekt(const RohAntwort &a)
{
    return QJsonDocument::fromJson(a.koerper).object();
}
}

// What the control API and an auction's JSON plan: faults for one auction's bid pages or for a
// span of the site's clock, and session ends and refusals at a moment of it.
class TstPlanung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // If the sandbox can't start, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(m_sandbox.starten()); }

    // Runs before each data row, not just once per function, so rows can use the same auction
    // numbers and session counts.
    void init()
    {
        // The offset outlives a row: plannedSessionEnd_endsEverySessionAtItsMoment() leaves 30000
        // or -45000 ms behind, which would shift the moments of the next test.
        m_sandbox.uhrVersetzen(0);
        m_uhr.zeit = Anfang;
        Marktplatz &markt = m_sandbox.marktplatz();
        markt.naechsteAnfragen() = {};
        for (Seitenart art : {Seitenart::Anmeldung, Seitenart::Gebotsformular, Seitenart::Pruefen, Seitenart::Bestaetigung})
            markt.seitenStoerung(art) = {};
        // Has to come before the sign-in, so that exactly one session is open afterwards. The
        // session end test counts two after its own second sign-in.
        markt.alleSitzungenBeenden();
        m_sitzung = anmelden();
        QVERIFY(m_sitzung.startsWith("ebaysitzung="));
    }

    // Qt Test calls this after a failed test too, so a port still refusing connections can't spoil
    // the sign-in of the next init().
    void cleanup() { m_sandbox.verweigern(false); }

    // The three bid pages are each taken through both ways of planning, and the six rows use six
    // different kinds of fault.
    void bidPageFaultOfOneAuction_leavesTheOthersAlone_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("imAuktionsJson"); // else through POST /_sandbox/stoerung

        QTest::newRow("bid form: error page, control API") << "gebotsformular" << "fehlerseite" << false;
        QTest::newRow("bid form: redirect, auction JSON") << "gebotsformular" << "umleitung" << true;
        QTest::newRow("review page: closed, auction JSON") << "pruefen" << "abbruch" << true;
        QTest::newRow("review page: cut short, control API") << "pruefen" << "zu-kurz" << false;
        QTest::newRow("confirmation: without markers, control API") << "bestaetigung" << "ohne-marken" << false;
        QTest::newRow("confirmation: no length, auction JSON") << "bestaetigung" << "ohne-laenge" << true;
    }

    // The fault has a count of 1, so the order of requests matters: those that must not touch it
    // come first, and only then the page it is meant for, twice.
    void bidPageFaultOfOneAuction_leavesTheOthersAlone()
    {
        QFETCH(QString, seite);
        QFETCH(QString, art);
        QFETCH(bool, imAuktionsJson);
        const QByteArray stoerung = QByteArray(R"({"seite": "@seite", "art": "@art", "anzahl": 1})")
                                        .replace("@seite", seite.toLatin1())
                                        .replace("@art", art.toLatin1());
        const QByteArray gestoert = AuktionsJson("6001", imAuktionsJson ? R"("stoerungen": [)" + stoerung + "]" : QByteArray());
        QCOMPARE(json("POST", "auktionen", "[" + gestoert + ", " + AuktionsJson("6002") + "]").status(), 201);
        if (!imAuktionsJson) {
            // mid(1) drops the opening brace of the fault, so the number can be put in front of
            // its members: {"nummer": "6001", "seite": "pruefen", ...}. The auction has to be
            // posted before a fault can name it.
            const RohAntwort gesetzt = json("POST", "stoerung", R"({"nummer": "6001", )" + stoerung.mid(1));
            QCOMPARE(gesetzt.status(), 200);
            QCOMPARE(Objekt(gesetzt)[u"nummer"_s].toString(), u"6001"_s);
            QCOMPARE(Objekt(gesetzt)[u"seite"_s].toString(), seite);
        }
        // The result is dereferenced at once, so a new row needs a page name that
        // SeitenartAusName() knows.
        const Seitenart gemeint = *SeitenartAusName(seite);

        // The other auction's page of that kind, this auction's other pages and its item page
        // come as usual and leave the fault where it is.
        for (int i = 0; i < 2; ++i)
            QVERIFY(bietseiteHeil(RohAbrufen(port(), bietseite(gemeint, "6002"))));
        // The sign-in page is left out: it belongs to no auction, and bietseite() has no request
        // for it.
        for (Seitenart andere : {Seitenart::Gebotsformular, Seitenart::Pruefen, Seitenart::Bestaetigung}) {
            if (andere != gemeint)
                QVERIFY2(bietseiteHeil(RohAbrufen(port(), bietseite(andere, "6001"))), qPrintable(SeitenartName(andere)));
        }
        QCOMPARE(RohAbrufen(port(), Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=6001", port())).status(), 200);

        // The first matching request gets the fault and uses up its count of 1; the same request
        // again must bring the whole page.
        QVERIFY(!bietseiteHeil(RohAbrufen(port(), bietseite(gemeint, "6001"))));
        QVERIFY(bietseiteHeil(RohAbrufen(port(), bietseite(gemeint, "6001"))));
    }

    // The rows reach the same Moment by different routes: as a time, as 60 s after Anfang, or as
    // 60 s before an end that is 120 s after Anfang.
    void faultWithAMoment_actsOnlyInItsSpan_data()
    {
        QTest::addColumn<QByteArray>("auktion");  // members of the auction's JSON besides number and end
        QTest::addColumn<QByteArray>("stoerung"); // body of POST /_sandbox/stoerung; empty: none
        QTest::addColumn<QByteArray>("ziel");
        QTest::addColumn<qint64>("spanneMs"); // how long it acts from its moment; 0: once

        const QByteArray artikel = "/aw-cgi/eBayISAPI.dll?ViewItem&item=6001";
        const QByteArray formular = "/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item=6001";
        QTest::newRow("any page, from a time")
            << QByteArray() << MitZeiten(R"({"art": "fehlerseite", "anzahl": 1, "ab": "@ab"})") << artikel << 0LL;
        QTest::newRow("any page, in seconds")
            << QByteArray() << QByteArray(R"({"art": "fehlerseite", "anzahl": 1, "inSekunden": 60})") << artikel << 0LL;
        QTest::newRow("every bid form, from a time until another")
            << QByteArray()
            << MitZeiten(R"({"seite": "gebotsformular", "art": "fehlerseite", "ab": "@ab", "bis": "@bis"})")
            << formular << 5000LL;
        QTest::newRow("item page, before the end, control API")
            << QByteArray() << QByteArray(R"({"nummer": "6001", "art": "fehlerseite", "anzahl": 1, "sekundenVorEnde": 60})")
            << artikel << 0LL;
        // From 60 s to 55.5 s before the end is a span of 4.5 s, hence the 4500 ms expected.
        QTest::newRow("item page, a span before the end, auction JSON")
            << QByteArray(R"("stoerung": {"art": "fehlerseite", "sekundenVorEnde": 60, "sekundenVorEndeBis": 55.5})")
            << QByteArray() << artikel << 4500LL;
        QTest::newRow("bid form, before the end, auction JSON")
            << QByteArray(R"("stoerungen": [{"seite": "gebotsformular", "art": "fehlerseite", "anzahl": 1,)"
                          R"( "sekundenVorEnde": 60}])")
            << QByteArray() << formular << 0LL;
    }

    // A span includes its first millisecond and excludes its end: with 5000 ms the page fails at
    // Moment and at +4999, and is back at +5000. With 0 the clock stays at Moment and the second
    // request succeeds because the first used up the count.
    void faultWithAMoment_actsOnlyInItsSpan()
    {
        QFETCH(QByteArray, auktion);
        QFETCH(QByteArray, stoerung);
        QFETCH(QByteArray, ziel);
        QFETCH(qint64, spanneMs);
        QCOMPARE(json("POST", "auktionen", AuktionsJson("6001", auktion)).status(), 201);
        if (!stoerung.isEmpty())
            QCOMPARE(json("POST", "stoerung", stoerung).status(), 200);
        // Every call sends a new request, and so may use up a fault's count.
        const auto status = [&] { return RohAbrufen(port(), Get(ziel, port(), m_sitzung)).status(); };

        // Before its moment it neither acts nor is used up.
        m_uhr.zeit = Moment.addMSecs(-1);
        // More requests than the count of 1: if waiting faults were counted down by them, nothing
        // would be left to act at Moment.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(status(), 200);
        m_uhr.zeit = Moment;
        QCOMPARE(status(), 500);
        if (spanneMs > 0) {
            m_uhr.zeit = Moment.addMSecs(spanneMs - 1);
            QCOMPARE(status(), 500);
            m_uhr.zeit = Moment.addMSecs(spanneMs);
        }
        QCOMPARE(status(), 200);
    }

    // The moment belongs to the site's clock, so rows with an offset show that it isn't mistaken
    // for a time of the PC's clock.
    void plannedSessionEnd_endsEverySessionAtItsMoment_data()
    {
        QTest::addColumn<QByteArray>("weg");
        QTest::addColumn<QByteArray>("koerper");
        QTest::addColumn<qint64>("versatzMs"); // the site's clock ahead of the PC's
        QTest::addColumn<bool>("perAnfrage");  // a request comes at the moment; else nothing but the timer

        QTest::newRow("control API, a time") << QByteArray("sitzungen-beenden") << MitZeiten(R"({"ab": "@ab"})")
                                             << 0LL << false;
        QTest::newRow("control API, in seconds, site clock ahead")
            << QByteArray("sitzungen-beenden") << QByteArray(R"({"inSekunden": 60})") << 30000LL << false;
        QTest::newRow("control API, a time, request at the moment")
            << QByteArray("sitzungen-beenden") << MitZeiten(R"({"ab": "@ab"})") << 0LL << true;
        QTest::newRow("auction JSON, before the end, site clock behind")
            << QByteArray("auktionen") << AuktionsJson("6001", R"("sitzungsEnde": {"sekundenVorEnde": 60})") << -45000LL
            << false;
    }

    // The PC's clock is set to the wanted site time minus versatzMs throughout. Two sessions are
    // open, so that ending just one of them would show.
    void plannedSessionEnd_endsEverySessionAtItsMoment()
    {
        QFETCH(QByteArray, weg);
        QFETCH(QByteArray, koerper);
        QFETCH(qint64, versatzMs);
        QFETCH(bool, perAnfrage);
        // The offset has to be set before anything is planned, as "inSekunden" and the auction's
        // end count from the site's clock.
        QCOMPARE(json("POST", "uhr", R"({"versatzMs": )" + QByteArray::number(versatzMs) + "}").status(), 200);
        // With 30000 ms the PC's clock goes to 19:39:30 and the site's reads 19:40:00.
        m_uhr.zeit = Anfang.addMSecs(-versatzMs); // the site's clock stands at Anfang
        QCOMPARE(json("POST", "auktionen", AuktionsJson("6001")).status(), 201);
        // Signing in the same member again opens a second session beside the one from init().
        const QByteArray zweite = anmelden();

        const RohAntwort geplant = json("POST", weg, koerper);
        // Integer division accepts any 2xx status, as creating an auction answers 201.
        QVERIFY2(geplant.status() / 100 == 2, geplant.koerper.constData());
        if (weg == "sitzungen-beenden") {
            // A planned end reports its moment; "beendet", the count of sessions ended, would mean
            // that they were ended at once. QDateTime compares instants, so the zone of the answer
            // doesn't matter.
            QCOMPARE(QDateTime::fromString(Objekt(geplant)[u"geplant"_s].toString(), Qt::ISODateWithMs), Moment);
            QVERIFY(!Objekt(geplant).contains(u"beendet"_s));
        }

        // One millisecond early on the site's clock: with an offset of 30000 ms the PC's clock
        // stands 30001 ms before Moment.
        m_uhr.zeit = Moment.addMSecs(-1 - versatzMs);
        QCOMPARE(Objekt(json("GET", ""))[u"sitzungen"_s].toInt(), 2);
        QVERIFY(bietseiteHeil(RohAbrufen(port(), bietseite(Seitenart::Gebotsformular, "6001", zweite))));

        m_uhr.zeit = Moment.addMSecs(-versatzMs);
        if (perAnfrage) {
            // The request itself must bring about the due end before its page is made, so the
            // count is compared at once afterwards, without waiting for a timer.
            QVERIFY(RohAbrufen(port(), bietseite(Seitenart::Gebotsformular, "6001", zweite))
                        .text()
                        .contains(u"sign in first"_s));
            QCOMPARE(m_sandbox.marktplatz().sitzungen(), 0);
        } else {
            // QTRY_COMPARE keeps the event loop running while it waits, which gives the sandbox's
            // timer its chance to fire.
            QTRY_COMPARE(m_sandbox.marktplatz().sitzungen(), 0);
        }
        QVERIFY(RohAbrufen(port(), bietseite(Seitenart::Gebotsformular, "6001", m_sitzung))
                    .text()
                    .contains(u"sign in first"_s));
    }

    void plannedRefusing_closesThePortForItsSeconds_data()
    {
        QTest::addColumn<QByteArray>("weg");
        QTest::addColumn<QByteArray>("koerper");

        QTest::newRow("control API, a time") << QByteArray("verweigern")
                                             << MitZeiten(R"({"sekunden": 3, "ab": "@ab"})");
        QTest::newRow("control API, in seconds") << QByteArray("verweigern")
                                                 << QByteArray(R"({"sekunden": 3, "inSekunden": 60})");
        QTest::newRow("auction JSON, before the end")
            << QByteArray("auktionen") << AuktionsJson("6001", R"("verweigern": {"sekunden": 3, "sekundenVorEnde": 60})");
    }

    // Status checks through HTTP would fail for many reasons, so the closed port is told by
    // verweigert(), which accepts nothing but a refused connection.
    void plannedRefusing_closesThePortForItsSeconds()
    {
        QFETCH(QByteArray, weg);
        QFETCH(QByteArray, koerper);
        const RohAntwort geplant = json("POST", weg, koerper);
        QVERIFY2(geplant.status() / 100 == 2, geplant.koerper.constData());
        // Just the answer of "verweigern" is read for the plan; the auction's answer is checked
        // for its status alone.
        if (weg == "verweigern") {
            QCOMPARE(QDateTime::fromString(Objekt(geplant)[u"geplant"_s].toString(), Qt::ISODateWithMs), Moment);
            QCOMPARE(Objekt(geplant)[u"sekunden"_s].toDouble(), 3.0);
        }

        m_uhr.zeit = Moment.addMSecs(-1);
        QCOMPARE(RohAbrufen(port(), Get("/", port())).status(), 200);
        // No request comes: the timer closes the port.
        m_uhr.zeit = Moment;
        QTRY_VERIFY(verweigert());
        // The last millisecond of the 3 s: the port must still be closed here, and has to open
        // once the clock reaches the full 3 s.
        m_uhr.zeit = Moment.addMSecs(2999);
        QVERIFY(verweigert());
        m_uhr.zeit = Moment.addSecs(3);
        QTRY_VERIFY(!verweigert());
        QCOMPARE(RohAbrufen(port(), Get("/", port())).status(), 200);
    }

private:
    quint16 port() const { return m_sandbox.httpPort(); }

    // An empty weg asks for the overview of the sandbox's state. Content-Length counts bytes, not
    // characters, and is sent as 0 when there is no body.
    RohAntwort json(const QByteArray &methode, const QByteArray &weg, const QByteArray &koerper = {})
    {
        return RohAbrufen(port(), methode + " /_sandbox/" + weg + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                      + QByteArray::number(koerper.size()) + "\r\n\r\n" + koerper);
    }

    // Each call opens one more session and leaves earlier ones valid.
    QByteArray anmelden()
    {
        return GesetztesCookie(
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=palvaro_tester&pass=geheim")));
    }

    // An empty sitzung stands for m_sitzung, so this can't ask for a page without a cookie. The
    // review and confirmation pages share one path and differ in the command: MakeBid with an
    // amount, or AcceptBid.
    QByteArray bietseite(Seitenart art, const QByteArray &nummer, QByteArray sitzung = {}) const
    {
        sitzung = sitzung.isEmpty() ? m_sitzung : sitzung;
        switch (art) {
        case Seitenart::Gebotsformular:
            return Get("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item=" + nummer, port(), sitzung);
        case Seitenart::Pruefen:
            return Post("/ws/eBayISAPI.dll", port(), "MfcISAPICommand=MakeBid&maxbid=30,00&item=" + nummer, sitzung);
        case Seitenart::Bestaetigung:
            return Post("/ws/eBayISAPI.dll", port(), "MfcISAPICommand=AcceptBid&maxbid=30,00&item=" + nummer, sitzung);
        case Seitenart::Anmeldung:
            break;
        }
        return {};
    }

    // A bid page for the signed-in member, whole, as the site sends it without a fault.
    static bool bietseiteHeil(const RohAntwort &a)
    {
        // The parts catch different faults: another status, a body that doesn't match its
        // announced length, and a page that doesn't greet the member.
        return a.status() == 200 && a.wert("Content-Length").toLongLong() == a.koerper.size()
            && a.text().contains(u"Hello, <b>palvaro_tester</b>"_s);
    }

    // Whether a connection to the HTTP port is refused.
    bool verweigert() const
    {
        QTcpSocket socket;
        // From here the socket is no longer unconnected, so finding it in that state later means
        // that the attempt has ended.
        socket.connectToHost(u"127.0.0.1"_s, port());
        (void)QTest::qWaitFor(
            [&] {
                return socket.state() == QAbstractSocket::ConnectedState
                    || socket.state() == QAbstractSocket::UnconnectedState;
            },
            2000);
        // After a timeout the socket is still connecting, which counts as not refused; so does any
        // other error.
        return socket.state() == QAbstractSocket::UnconnectedState
            && socket.error() == QAbstractSocket::ConnectionRefusedError;
    }

    // Declared before m_sandbox, which is built with it and destroyed before it.
    StellUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
    QByteArray m_sitzung;
};

// Gives the tests a QCoreApplication, whose event loop the sockets and timers need, without
// requiring a display.
QTEST_GUILESS_MAIN(TstPlanung)
#include "tst_planung.moc"
