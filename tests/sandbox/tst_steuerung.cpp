/*
 * Sends requests to the sandbox's control paths and checks their effect twice over: in the JSON
 * that comes back, and in the site's state, its pages or its time service. There is no init(), so
 * auctions, accounts, sessions and the time in m_uhr carry over from one test to the next, in the
 * order of declaration. Later tests build on that: the refusals look at auction 8002 from the
 * first test, and several sign in with the account that
 * accountFaultsAndRecords_areSetAndReadOverJson() sets up. A test that changes the clock offset
 * has to set it back itself.
 */
#include "sandbox.h"
#include "testhilfe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// The JSON control API under "/_sandbox/", driven over plain HTTP as a tool outside would.
class TstSteuerung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A failure here keeps Qt Test from running the other tests.
    void initTestCase() { QVERIFY(m_sandbox.starten()); }

    // Expects exactly two auctions in the list, so a test that adds some can't be put before it.
    void auctions_createdRelativeToNow_andReadBack()
    {
        // The two entries mix the accepted spellings: a number as text or as a JSON number, prices
        // with a decimal comma or as JSON numbers.
        const RohAntwort angelegt = json("POST", "auktionen", R"([
            {"nummer": "8001", "titel": "Märklin Lok", "endeInSekunden": 90.5, "startpreis": "2,50",
             "rivalen": [{"name": "frueh", "maximum": 12}, {"name": "spaet", "maximum": "30,00", "sekundenVorEnde": 10}]},
            {"nummer": 8002, "endeInSekunden": 300, "sofortKaufPreis": 49.9, "beobachtet": false}])");
        QCOMPARE(angelegt.status(), 201);

        QJsonArray liste = QJsonDocument::fromJson(json("GET", "auktionen").koerper).array();
        QCOMPARE(liste.size(), 2);
        QJsonObject lok = liste[0].toObject();
        QCOMPARE(lok[u"titel"_s].toString(), u"Märklin Lok"_s);
        QCOMPARE(QDateTime::fromString(lok[u"ende"_s].toString(), Qt::ISODateWithMs), m_uhr.zeit.addMSecs(90500));
        // A rival without "sekundenVorEnde" has bid as soon as the auction exists. Being alone, he
        // leads at the starting price of 2.50 whatever his maximum of 12.
        QCOMPARE(lok[u"hoechstbieter"_s].toString(), u"frueh"_s);
        QCOMPARE(lok[u"preis"_s].toDouble(), 2.5);
        QCOMPARE(liste[1].toObject()[u"nummer"_s].toString(), u"8002"_s);
        QCOMPARE(liste[1].toObject()[u"sofortKaufPreis"_s].toDouble(), 49.9);

        // The late rival bids 10 s before the end.
        m_uhr.zeit = m_uhr.zeit.addSecs(85);
        // The end is at 90.5 s, so the late bid falls due at 80.5 s and is in by 85 s. The price
        // rises to one step of 0.50 above the beaten maximum, 12 + 0.50 = 12.50, and not to the
        // winner's 30.
        lok = QJsonDocument::fromJson(json("GET", "auktionen").koerper).array()[0].toObject();
        QCOMPARE(lok[u"hoechstbieter"_s].toString(), u"spaet"_s);
        QCOMPARE(lok[u"preis"_s].toDouble(), 12.5);
        QCOMPARE(lok[u"gebote"_s].toInt(), 2);
    }

    // The fault rows name either no page, an unknown one, "pruefen" or the sign-in page; the test
    // looks for leftovers in the places that these could have reached.
    void badInput_isRefusedWithoutChange_data()
    {
        QTest::addColumn<QByteArray>("weg");
        QTest::addColumn<QByteArray>("koerper");
        QTest::newRow("no JSON") << QByteArray("auktionen") << QByteArray("{nummer");
        QTest::newRow("no end") << QByteArray("auktionen") << QByteArray(R"([{"nummer": "9"}])");
        // The first auction is good by itself. The list has to be refused as a whole, so the count
        // of auctions must not grow by one.
        QTest::newRow("second of two bad") << QByteArray("auktionen")
                                           << QByteArray(R"([{"nummer": "9", "endeInSekunden": 5},
                                                             {"nummer": "10", "endeInSekunden": 5, "startpreis": "x"}])");
        QTest::newRow("unknown fault") << QByteArray("stoerung") << QByteArray(R"({"art": "blitz"})");
        QTest::newRow("unknown time answer") << QByteArray("zeitdienst") << QByteArray(R"({"antwort": "sechs"})");
        QTest::newRow("clock offset not a number") << QByteArray("uhr") << QByteArray(R"({"versatzMs": "viel"})");
        QTest::newRow("unknown page") << QByteArray("stoerung") << QByteArray(R"({"seite": "kasse", "art": "abbruch"})");
        QTest::newRow("sign-in page of an auction")
            << QByteArray("stoerung") << QByteArray(R"({"seite": "anmeldung", "nummer": "8002", "art": "abbruch"})");
        QTest::newRow("fault from no time") << QByteArray("stoerung") << QByteArray(R"({"art": "abbruch", "ab": "morgen"})");
        // Two ways of giving the start contradict each other even though each is valid alone.
        QTest::newRow("fault with two moments")
            << QByteArray("stoerung")
            << QByteArray(R"({"art": "abbruch", "ab": "2006-12-13T19:41:00.000+01:00", "inSekunden": 5})");
        // Begins 10 s from now and ends 5 s from now, so the span would be negative.
        QTest::newRow("fault ending before it begins")
            << QByteArray("stoerung") << QByteArray(R"({"art": "abbruch", "inSekunden": 10, "inSekundenBis": 5})");
        // No "nummer" is given, so there is no end from which to count the 30 s.
        QTest::newRow("seconds before the end of no auction")
            << QByteArray("stoerung") << QByteArray(R"({"seite": "pruefen", "art": "abbruch", "sekundenVorEnde": 30})");
        QTest::newRow("seconds before the end not a number")
            << QByteArray("stoerung")
            << QByteArray(R"({"nummer": "8002", "seite": "pruefen", "art": "abbruch", "sekundenVorEnde": "bald"})");
        QTest::newRow("auction: fault on its sign-in")
            << QByteArray("auktionen")
            << QByteArray(R"({"nummer": "9", "endeInSekunden": 60, "stoerungen": [{"seite": "anmeldung", "art": "abbruch"}]})");
        QTest::newRow("auction: faults not a list")
            << QByteArray("auktionen")
            << QByteArray(R"({"nummer": "9", "endeInSekunden": 60, "stoerungen": {"seite": "pruefen", "art": "abbruch"}})");
        QTest::newRow("auction: session end at no time")
            << QByteArray("auktionen")
            << QByteArray(R"({"nummer": "9", "endeInSekunden": 60, "sitzungsEnde": {"sekundenVorEnde": "bald"}})");
        QTest::newRow("auction: refusing from no time")
            << QByteArray("auktionen")
            << QByteArray(R"({"nummer": "9", "endeInSekunden": 60, "verweigern": {"sekunden": 3, "ab": "gleich"}})");
        QTest::newRow("session end at no time") << QByteArray("sitzungen-beenden") << QByteArray(R"({"ab": "gleich"})");
        QTest::newRow("refusing from no time") << QByteArray("verweigern") << QByteArray(R"({"sekunden": 3, "inSekunden": "x"})");
    }

    // Takes the state before the request and compares it afterwards, so a request that is answered
    // with 400 but partly carried out fails too.
    void badInput_isRefusedWithoutChange()
    {
        QFETCH(QByteArray, weg);
        QFETCH(QByteArray, koerper);
        Marktplatz &markt = m_sandbox.marktplatz();
        const qsizetype vorher = markt.auktionen().size();
        // Makes sure that at least one session is open; with none, a refused "sitzungen-beenden"
        // that ended them anyway would go unnoticed.
        markt.sitzungBeginnen(u"anna"_s);
        const int sitzungen = markt.sitzungen();
        const RohAntwort a = json("POST", weg, koerper);
        QCOMPARE(a.status(), 400);
        QVERIFY(QJsonDocument::fromJson(a.koerper).object().contains(u"fehler"_s));
        QCOMPARE(markt.auktionen().size(), vorher);
        QVERIFY(!markt.naechsteAnfragen().aktiv());
        QVERIFY(!markt.seitenStoerung(Seitenart::Pruefen).aktiv());
        // Auction 8002 comes from auctions_createdRelativeToNow_andReadBack(), which has to have
        // run: the result of auktion() is dereferenced here.
        QVERIFY(!markt.auktion(u"8002"_s)->daten().stoerung.aktiv());
        QVERIFY(!markt.auktion(u"8002"_s)->daten().seitenStoerungen[Seitenart::Pruefen].aktiv());
        QCOMPARE(markt.sitzungen(), sitzungen);
        // Shows that the port is still open after a refused "verweigern", and that no fault is
        // waiting for the next page.
        QCOMPARE(RohAbrufen(port(), Get("/", port())).status(), 200);
    }

    void clockOffset_movesTheTimeServiceAndThePages_data()
    {
        QTest::addColumn<int>("versatzMs");
        QTest::newRow("ahead 1.5 s") << 1500;
        QTest::newRow("behind 20 min") << -20 * 60 * 1000;
        QTest::newRow("none") << 0;
    }
    // m_uhr stays where it is; just the offset changes. The JSON answer and the time service must
    // both show the PC's time plus that offset.
    void clockOffset_movesTheTimeServiceAndThePages()
    {
        QFETCH(int, versatzMs);
        const RohAntwort gesetzt = json("POST", "uhr", R"({"versatzMs": )" + QByteArray::number(versatzMs) + "}");
        QCOMPARE(gesetzt.status(), 200);
        const QJsonObject gelesen = QJsonDocument::fromJson(json("GET", "uhr").koerper).object();
        QCOMPARE(gelesen[u"versatzMs"_s].toInt(), versatzMs);
        const QDateTime site = m_uhr.zeit.addMSecs(versatzMs);
        QCOMPARE(QDateTime::fromString(gelesen[u"jetzt"_s].toString(), Qt::ISODateWithMs), site);

        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_s, m_sandbox.zeitPort());
        // The service sends its answer and closes. Waiting for the close makes sure that all bytes
        // have arrived, and they can still be read afterwards.
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        const QByteArray bytes = socket.readAll();
        QCOMPARE(bytes.size(), 4);
        // The most significant byte comes first. The step through quint8 matters where char is
        // signed: a byte of 0xC8 would otherwise turn negative and fill the higher bits with ones.
        const quint32 s = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
            | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
        // The time service counts seconds from 1900 and Qt from 1970, and 2208988800 s lie between
        // the two. The subtraction is done in 64 bits, so it can't wrap around.
        QCOMPARE(qint64(s) - 2208988800LL, site.toSecsSinceEpoch());
        // Later tests compare the site's times directly with m_uhr.zeit, which holds only without
        // an offset.
        json("POST", "uhr", R"({"versatzMs": 0})");
    }

    // Follows one member from account to bid record, then sets a fault on the auction and on the
    // time service. The account stays and is used by the bid record and session tests below.
    void accountFaultsAndRecords_areSetAndReadOverJson()
    {
        QCOMPARE(json("POST", "konto", R"({"name": "anna", "passwort": "lila"})").status(), 200);
        const QByteArray sitzung = GesetztesCookie(
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=anna&pass=lila")));
        QVERIFY(sitzung.startsWith("ebaysitzung="));

        // A single auction may be sent as an object, without a list around it.
        json("POST", "auktionen", R"({"nummer": "8100", "endeInSekunden": 60})");
        // The confirmation is sent straight away, without going through the bid form or the review
        // page first.
        RohAbrufen(port(), Post("/ws/eBayISAPI.dll", port(), "MfcISAPICommand=AcceptBid&item=8100&maxbid=5,00", sitzung));
        const QJsonArray gebote = QJsonDocument::fromJson(json("GET", "gebote").koerper).array();
        // The newest bid stands last in the record.
        QCOMPARE(gebote.last()[u"mitglied"_s].toString(), u"anna"_s);
        QCOMPARE(gebote.last()[u"ergebnis"_s].toString(), u"hoechstbieter"_s);
        QCOMPARE(QDateTime::fromString(gebote.last()[u"zeit"_s].toString(), Qt::ISODateWithMs), m_uhr.zeit);

        QCOMPARE(json("POST", "stoerung", R"({"nummer": "8100", "art": "fehlerseite", "anzahl": 1})").status(), 200);
        // The count of 1 lets the first item page fail and the second come as usual.
        QCOMPARE(RohAbrufen(port(), Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=8100", port())).status(), 500);
        QCOMPARE(RohAbrufen(port(), Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=8100", port())).status(), 200);

        QCOMPARE(json("POST", "zeitdienst", R"({"antwort": "drei-bytes", "anzahl": 1})").status(), 200);
        QTcpSocket zeit;
        zeit.connectToHost(u"127.0.0.1"_s, m_sandbox.zeitPort());
        QTRY_COMPARE(zeit.state(), QAbstractSocket::UnconnectedState);
        // One byte less than the full answer of four.
        QCOMPARE(zeit.readAll().size(), 3);

        // The certificate comes as the PEM text itself, not wrapped in JSON, so the raw body is
        // compared.
        QCOMPARE(json("GET", "zertifikat").koerper, Sandbox::zertifikat().toPem());
        // In the overview "zeit" is the port of the time service, not a time.
        QCOMPARE(QJsonDocument::fromJson(json("GET", "").koerper).object()[u"zeit"_s].toInt(), m_sandbox.zeitPort());
    }

    // m_uhr isn't moved here, so the 0.3 s have to pass in real time.
    void refusing_overJson_reopensAfterTheTime()
    {
        QCOMPARE(json("POST", "verweigern", R"({"sekunden": 0.3})").status(), 200);
        QTcpSocket socket;
        // Tries anew until an attempt is refused, as the port may not be closed yet when the
        // answer arrives. abort() brings the socket back to the unconnected state, from which
        // connectToHost() can start again. The 50 ms per attempt are short against the 0.3 s, so
        // the closed port isn't missed.
        QTRY_VERIFY([&] {
            socket.abort();
            socket.connectToHost(u"127.0.0.1"_s, port());
            return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 50)
                && socket.error() == QAbstractSocket::ConnectionRefusedError;
        }());
        // While the port is closed the request brings no 200, so it is repeated until the site
        // answers again.
        QTRY_COMPARE(RohAbrufen(port(), Get("/", port())).status(), 200);
    }

    // Ends are expected from the clock's whole second, so the milliseconds of the clock count as
    // part of them.
    void wholeSecondEnd_isMovedUpToTheNextSecond_data()
    {
        QTest::addColumn<int>("uhrMs");            // milliseconds of the clock past its whole second
        QTest::addColumn<QByteArray>("ende");      // the end as given
        QTest::addColumn<bool>("ganzeSekunde");
        QTest::addColumn<qint64>("erwartetMs");    // the end from the whole second of the clock
        // 0.250 s of the clock plus 60 s is 60.250 s, moved up to 61 s.
        QTest::newRow("relative, moved up") << 250 << QByteArray(R"("endeInSekunden": 60)") << true << 61000LL;
        // 0.250 + 59.75 is exactly 60 s, and must not be moved a second further.
        QTest::newRow("relative, already whole") << 250 << QByteArray(R"("endeInSekunden": 59.75)") << true << 60000LL;
        QTest::newRow("relative, kept as given") << 250 << QByteArray(R"("endeInSekunden": 60)") << false << 60250LL;
        // 0.999 + 0.002 is 1.001 s, which goes up to 2 s although the auction was to last just 2
        // ms.
        QTest::newRow("just past a second") << 999 << QByteArray(R"("endeInSekunden": 0.002)") << true << 2000LL;
        // 19:41:30.001 is 90.001 s after 19:40:00, so the end becomes 91 s.
        QTest::newRow("absolute time, moved up")
            << 0 << QByteArray(R"("ende": "2006-12-13T19:41:30.001+01:00")") << true << 91000LL;
    }

    void wholeSecondEnd_isMovedUpToTheNextSecond()
    {
        QFETCH(int, uhrMs);
        QFETCH(QByteArray, ende);
        QFETCH(bool, ganzeSekunde);
        QFETCH(qint64, erwartetMs);
        // The fixed offset of one hour matches the +01:00 in the row with an absolute time, so the
        // result is the same in any zone of the machine.
        const QDateTime ganz(QDate(2006, 12, 13), QTime(19, 40, 0), Qt::OffsetFromUTC, 3600);
        m_uhr.zeit = ganz.addMSecs(uhrMs);
        const RohAntwort a = json("POST", "auktionen", R"({"nummer": "8200", )" + ende + R"(, "ganzeSekunde": )"
                                      + (ganzeSekunde ? "true" : "false") + "}");
        QCOMPARE(a.status(), 201);
        // The end is read from the auction itself rather than from JSON, so the text format of
        // times plays no part in the comparison.
        QCOMPARE(m_sandbox.marktplatz().auktion(u"8200"_s)->daten().ende.toMSecsSinceEpoch(),
                 ganz.toMSecsSinceEpoch() + erwartetMs);
    }

    // A negative value puts the confirmation after the end; such a bid must still get its record,
    // with the result "beendet".
    void bidRecord_givesTheSecondsBeforeTheEnd_data()
    {
        QTest::addColumn<qint64>("vorEndeMs"); // arrival of the confirmation before the end
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("at the bid time") << 4000LL << u"hoechstbieter"_s;
        QTest::newRow("a little late") << 3957LL << u"hoechstbieter"_s;
        QTest::newRow("last millisecond") << 1LL << u"hoechstbieter"_s;
        QTest::newRow("after the end") << -300LL << u"beendet"_s;
    }

    void bidRecord_givesTheSecondsBeforeTheEnd()
    {
        QFETCH(qint64, vorEndeMs);
        QFETCH(QString, ergebnis);
        // The test before left m_uhr at another time. It has to be set before the auction is
        // posted, since the 60 s count from it and ende is computed from the same start.
        m_uhr.zeit = QDateTime(QDate(2006, 12, 13), QTime(19, 40, 0), Qt::OffsetFromUTC, 3600);
        const QDateTime ende = m_uhr.zeit.addSecs(60);
        json("POST", "auktionen", R"({"nummer": "8300", "endeInSekunden": 60})");
        const QByteArray sitzung = GesetztesCookie(
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=anna&pass=lila")));
        // With 3957 ms the clock goes to 56.043 s after the start. The sign-in is done before
        // this, so the confirmation is the request that arrives at that time.
        m_uhr.zeit = ende.addMSecs(-vorEndeMs);
        RohAbrufen(port(), Post("/ws/eBayISAPI.dll", port(), "MfcISAPICommand=AcceptBid&item=8300&maxbid=5,00", sitzung));

        const QJsonObject eintrag = QJsonDocument::fromJson(json("GET", "gebote").koerper).array().last().toObject();
        // Makes sure that the last record belongs to this auction and isn't one left by an earlier
        // test.
        QCOMPARE(eintrag[u"nummer"_s].toString(), u"8300"_s);
        QCOMPARE(eintrag[u"ergebnis"_s].toString(), ergebnis);
        QCOMPARE(QDateTime::fromString(eintrag[u"ende"_s].toString(), Qt::ISODateWithMs), ende);
        // The record gives seconds with a fraction. A value such as 3.957 has no exact binary
        // form, so the product is rounded before it is compared with whole milliseconds.
        QCOMPARE(qRound64(eintrag[u"vorEnde"_s].toDouble() * 1000), vorEndeMs);
    }

    // Sessions of earlier tests may still be open, so the count is read first and required to be
    // at least the three begun here.
    void sessionExpiry_overJson_signsEveryoneOut()
    {
        for (int i = 0; i < 2; ++i)
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=anna&pass=lila"));
        const QByteArray letzte = GesetztesCookie(
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=anna&pass=lila")));
        const int offen = QJsonDocument::fromJson(json("GET", "").koerper).object()[u"sitzungen"_s].toInt();
        QVERIFY(offen >= 3);

        // Without a body the sessions end at once, and the answer gives their number under
        // "beendet".
        const RohAntwort beendet = json("POST", "sitzungen-beenden");
        QCOMPARE(beendet.status(), 200);
        QCOMPARE(QJsonDocument::fromJson(beendet.koerper).object()[u"beendet"_s].toInt(), offen);
        QCOMPARE(QJsonDocument::fromJson(json("GET", "").koerper).object()[u"sitzungen"_s].toInt(), 0);
        // Sends the cookie of an ended session: the page must come in its signed-out form, with
        // the greeting that has no name and without the link to sign out.
        const QString meinEbay = RohAbrufen(port(), Get("/ws/eBayISAPI.dll?MyeBay", port(), letzte)).text();
        QVERIFY(meinEbay.contains(u"Hallo! <a"_s));
        QVERIFY(!meinEbay.contains(u"Ausloggen"_s));
    }

    // The fault is set for one kind of page without naming an auction, so it applies to the
    // confirmation of whichever auction comes first.
    void pageFault_overJson_waitsForItsPage()
    {
        const RohAntwort gesetzt = json("POST", "stoerung", R"({"seite": "bestaetigung", "art": "fehlerseite", "anzahl": 1})");
        QCOMPARE(gesetzt.status(), 200);
        QCOMPARE(QJsonDocument::fromJson(gesetzt.koerper).object()[u"seite"_s].toString(), u"bestaetigung"_s);
        // Another page is answered as usual and must not use up the count of 1.
        QCOMPARE(RohAbrufen(port(), Get("/", port())).status(), 200);
        // No cookie is sent, and the answer is still the error page: the fault takes effect even
        // for a visitor who isn't signed in.
        QCOMPARE(RohAbrufen(port(), Post("/ws/eBayISAPI.dll", port(), "MfcISAPICommand=AcceptBid&item=8300&maxbid=5,00"))
                     .status(),
                 500);
        QVERIFY(!m_sandbox.marktplatz().seitenStoerung(Seitenart::Bestaetigung).aktiv());
    }

private:
    quint16 port() const { return m_sandbox.httpPort(); }

    // The path is given without "/_sandbox/"; an empty one asks for the overview. The length is
    // the body's size in bytes, which matters for the umlaut in the first test's title.
    RohAntwort json(const QByteArray &methode, const QByteArray &weg, const QByteArray &koerper = {})
    {
        return RohAbrufen(port(), methode + " /_sandbox/" + weg + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                      + QByteArray::number(koerper.size()) + "\r\n\r\n" + koerper);
    }

    // Has to stand before m_sandbox, which is constructed with it. Tests change m_uhr.zeit
    // directly, and the sandbox sees the new time.
    StellUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
};

// A QCoreApplication is enough here: the tests need its event loop for sockets and timers, but no
// display.
QTEST_GUILESS_MAIN(TstSteuerung)
#include "tst_steuerung.moc"
