/*
 * Plays a member's browser against a sandbox marketplace: raw HTTP requests go in, and the tests
 * check both the page texts that come back and the state the marketplace keeps, such as recorded
 * arrivals, price and leader. One sandbox serves the whole run, so account settings, page faults,
 * clock and session are set up afresh before a test body runs. A test then places auction 5001,
 * moves the clock to the moment it needs and sends its requests. The clock is the same object the
 * sandbox was built with, so no test waits for real time to pass.
 */
#include "betrag.h"
#include "sandbox.h"
#include "testhilfe.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// The end of auction 5001. Clock settings and rival moments here are offsets from it, so a
// negative offset lies within the auction.
const QDateTime Ende(QDate(2006, 12, 13), QTime(19, 45, 30));
// The item number in these addresses has to match the one that auktion() assigns.
const QByteArray Bietseite = "/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item=5001";
const QByteArray Sofortseite = "/ws/eBayISAPI.dll?MfcISAPICommand=BinConfirm&fb=1&co_partnerid=&item=5001";
const QByteArray Formularziel = "/ws/eBayISAPI.dll";
}

// The bid pages, the proxy bidding behind them and the record of what arrived.
class TstBieten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.starten()); }

    // Qt Test calls this before each test function and again before each data row, so a row starts
    // without the settings of the row before it.
    void init()
    {
        // Undoes changes such as deutscheBietseiten, which would otherwise carry over because the
        // sandbox outlives the test.
        m_sandbox.marktplatz().konto() = Konto();
        // A fault that an aborted test left behind would hit the sign-in below or a page of the
        // next test, so this comes before the first request.
        for (Seitenart art : {Seitenart::Anmeldung, Seitenart::Gebotsformular, Seitenart::Pruefen, Seitenart::Bestaetigung})
            m_sandbox.marktplatz().seitenStoerung(art) = {};
        // Three minutes before the end, 19:42:30. Tests that never touch the clock run entirely at
        // this moment.
        m_uhr.zeit = Ende.addSecs(-180);
        m_sitzung = GesetztesCookie(
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=palvaro_tester&pass=geheim")));
        // A failure here keeps Qt Test from running the test body, which would otherwise fail
        // later with misleading page texts.
        QVERIFY(m_sitzung.startsWith("ebaysitzung="));
    }

    // Goes the whole way through form, review and confirmation, setting the clock to an odd
    // millisecond before each POST. The recorded times can then only match if the sandbox stamps
    // arrivals from that clock without rounding.
    void bidFlow_formReviewConfirm_recordsArrivalsToTheMillisecond()
    {
        // The rival's 20,00 falls due at 19:44:30, between the review and the confirmation below.
        auktion(100, {{u"rivale"_s, 2000, Ende.addSecs(-60)}});

        // Without a cookie the same address yields a sign-in page in place of the bid form.
        const RohAntwort abgemeldet = RohAbrufen(port(), Get(Bietseite, port()));
        QVERIFY(abgemeldet.text().contains(u"Sign in/out."_s));
        QVERIFY(!abgemeldet.text().contains(u"PlaceBid"_s));

        const RohAntwort formular = RohAbrufen(port(), Get(Bietseite, port(), m_sitzung));
        for (const QString &teil : {u"Place Bid"_s, u"Your maximum bid:"_s, u"name=\"PlaceBid\""_s,
                                    u"name=\"maxbid\""_s, u"Hello, <b>palvaro_tester</b>! (<a"_s})
            QVERIFY2(formular.text().contains(teil), qPrintable(teil));

        // 179,123 seconds before the end is 19:42:30.877, so the rival has not bid yet.
        const QDateTime gesetzt = Ende.addMSecs(-179123);
        m_uhr.zeit = gesetzt;
        const RohAntwort pruefen = RohAbrufen(
            port(), Post(Formularziel, port(), "MfcISAPICommand=MakeBid&item=5001&maxbid=30.00", m_sitzung));
        QVERIFY(pruefen.text().contains(u"Review and Confirm Bid"_s));
        QVERIFY(pruefen.text().contains(u"name=\"PlaceBid\""_s));
        QVERIFY(pruefen.text().contains(u"value=\"AcceptBid\""_s));

        // 4,25 seconds before the end is 19:45:25.750. The rival's 20,00 stands by now, and 30.00
        // beats it.
        const QDateTime bestaetigt = Ende.addMSecs(-4250);
        m_uhr.zeit = bestaetigt;
        const RohAntwort ergebnis = RohAbrufen(
            port(), Post(Formularziel, port(), "MfcISAPICommand=AcceptBid&item=5001&maxbid=30.00", m_sitzung));
        QVERIFY(ergebnis.text().contains(u"You are the current high bidder"_s));

        const QList<Gebotseingang> &e = m_sandbox.marktplatz().gebotseingaenge();
        // Just the two POSTs count as arrivals; the GETs of the form leave no entry. The
        // comparison covers the whole list, so entries from an earlier test would break it.
        QCOMPARE(e.size(), 2);
        QCOMPARE(e[0].art, Gebotseingang::Art::Gebotsformular);
        QCOMPARE(e[0].zeit, gesetzt);
        // The amount is recorded as the text that was sent, not as cents.
        QCOMPARE(e[0].betrag, u"30.00"_s);
        QCOMPARE(e[0].ergebnis, u"pruefen"_s);
        QCOMPARE(e[1].art, Gebotseingang::Art::Bestaetigung);
        QCOMPARE(e[1].zeit, bestaetigt);
        // The POST names no member, so the name can only come from the session cookie.
        QCOMPARE(e[1].mitglied, u"palvaro_tester"_s);
        QCOMPARE(e[1].ergebnis, u"hoechstbieter"_s);

        // The item page follows: the rival bid at his moment, the member outbid him.
        const RohAntwort artikel = RohAbrufen(port(), Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=5001", port()));
        // The rival's 20,00 plus the increment of 0,50 gives 20,50; the member's maximum of 30,00
        // stays hidden. This page writes amounts the German way although the bid pages were
        // English.
        QVERIFY(artikel.text().contains(u"<b>EUR 20,50</b>"_s));
        QVERIFY(artikel.text().contains(u">2 Gebote</a>"_s));
        QVERIFY(artikel.text().contains(u"userid=palvaro_tester&amp;"_s));
    }

    // A rivale of 0 means no rival. The expected ergebnis is the word recorded with the arrival,
    // checked beside the page because different refusals can share a phrase.
    void confirmation_answersByTheBids_data()
    {
        QTest::addColumn<qint64>("rivale");
        QTest::addColumn<QByteArray>("maxgebot");
        // Subtracted from the end, so a negative number puts the confirmation after it.
        QTest::addColumn<int>("sekundenVorEnde");
        QTest::addColumn<bool>("deutsch");
        QTest::addColumn<QStringList>("phrasen");
        QTest::addColumn<QString>("ergebnis");

        QTest::newRow("high bidder") << 1000LL << QByteArray("15,00") << 4 << false
                                     << QStringList{u"You are the current high bidder"_s} << "hoechstbieter";
        // 15.00 stays under the rival's 20,00. The page must report this and offer the form again,
        // so that a higher bid can follow at once.
        QTest::newRow("outbid: the bid form again")
            << 2000LL << QByteArray("15.00") << 4 << false
            << QStringList{u"You have been outbid"_s, u"Place Bid"_s, u"Your maximum bid:"_s} << "ueberboten";
        // A lone rival leaves the price at the start price of 1,00, whatever his maximum. The next
        // bid must add the increment of 0,25, so 1.25 is the least and 1.10 falls short.
        QTest::newRow("below the minimum") << 2000LL << QByteArray("1.10") << 4 << false
                                           << QStringList{u"The following must be corrected before continuing:"_s,
                                                          u"at least EUR 1.25"_s}
                                           << "zu-niedrig";
        // An unreadable amount is answered and recorded like one that is too low, not as a case of
        // its own.
        QTest::newRow("not an amount") << 0LL << QByteArray("abc") << 4 << false
                                       << QStringList{u"The following must be corrected before continuing:"_s}
                                       << "zu-niedrig";
        // -1 sets the clock one second past the end.
        QTest::newRow("after the end") << 0LL << QByteArray("15.00") << -1 << false
                                       << QStringList{u"Auction ended"_s, u"Your maximum bid could not"_s}
                                       << "beendet";
        QTest::newRow("German: below the minimum")
            << 2000LL << QByteArray("1,10") << 4 << true
            << QStringList{u"Ihr Gebot muss mindestens EUR 1,25 betragen."_s,
                           u"Geben Sie Ihr Maximalgebot ein und klicken Sie"_s}
            << "zu-niedrig";
        QTest::newRow("German: high bidder") << 0LL << QByteArray("15,00") << 4 << true
                                             << QStringList{u"Sie sind derzeit Höchstbietender"_s,
                                                            u"Hallo <b>palvaro_tester</b>!"_s}
                                             << "hoechstbieter";
    }

    // Posts the confirmation straight away, without form or review page first, so the answer
    // depends on the bids, the clock and the account alone.
    void confirmation_answersByTheBids()
    {
        QFETCH(qint64, rivale);
        QFETCH(QByteArray, maxgebot);
        QFETCH(int, sekundenVorEnde);
        QFETCH(bool, deutsch);
        QFETCH(QStringList, phrasen);
        QFETCH(QString, ergebnis);
        m_sandbox.marktplatz().konto().deutscheBietseiten = deutsch;
        // The rival bids at the moment init() set, 180 seconds before the end, and so is ahead of
        // the confirmation in every row.
        auktion(100, rivale > 0 ? QList<Rivale>{{u"rivale"_s, rivale, m_uhr.zeit}} : QList<Rivale>{});

        m_uhr.zeit = Ende.addSecs(-sekundenVorEnde);
        const RohAntwort a = RohAbrufen(
            port(), Post(Formularziel, port(), "MfcISAPICommand=AcceptBid&item=5001&maxbid=" + maxgebot, m_sitzung));
        // On failure the message holds the missing phrase and the whole page, which shows which
        // answer came instead.
        for (const QString &p : phrasen)
            QVERIFY2(a.text().contains(p), qPrintable(p + u"\n"_s + a.text()));
        // Looks at the last entry, since this check makes no assumption about entries from earlier
        // rows.
        QCOMPARE(m_sandbox.marktplatz().gebotseingaenge().constLast().ergebnis, ergebnis);
    }

    void germanReviewPage_carriesItsPhrase()
    {
        m_sandbox.marktplatz().konto().deutscheBietseiten = true;
        auktion(100, {});
        const RohAntwort a = RohAbrufen(
            port(), Post(Formularziel, port(), "MfcISAPICommand=MakeBid&item=5001&maxbid=12,50", m_sitzung));
        QVERIFY(a.text().contains(u"Überprüfen und bieten"_s));
        // Checks the raw bytes, because text() has already decoded them: the page must go out with
        // one byte per umlaut, as in Latin-1, not as UTF-8. The literal is split because b, e and
        // f are hex digits and would be drawn into the escape before them.
        QVERIFY(a.koerper.contains("\xdc" "berpr\xfc" "fen"));
    }

    // Sends the same purchase twice. The first ends the auction long before its planned end, and
    // the second must be refused without changing price or buyer.
    void buyItNow_endsTheAuctionOnce()
    {
        auktion(100, {}, 9900);
        // Counting from here keeps the test independent of arrivals recorded before it.
        const qsizetype vorher = m_sandbox.marktplatz().gebotseingaenge().size();
        QVERIFY(RohAbrufen(port(), Get(Sofortseite, port(), m_sitzung)).text().contains(u"Review and Commit to Buy"_s));
        const QByteArray kaufen = Post(Formularziel, port(), "MfcISAPICommand=BinCommit&item=5001", m_sitzung);
        QVERIFY(RohAbrufen(port(), kaufen).text().contains(u"You committed to buy this item."_s));
        QVERIFY(RohAbrufen(port(), kaufen).text().contains(u"Buy It Now is not available"_s));

        const Auktion *a = m_sandbox.marktplatz().auktion(u"5001"_s);
        // The clock still stands 180 seconds before the planned end, so it is the purchase that
        // ended the auction.
        QVERIFY(a->beendet(m_uhr.zeit));
        QCOMPARE(a->preis(), 9900);
        QCOMPARE(a->hoechstbieter(), u"palvaro_tester"_s);
        const QList<Gebotseingang> &e = m_sandbox.marktplatz().gebotseingaenge();
        // The GET of the review page is not recorded, but the refused second purchase is: two
        // entries, not three or one.
        QCOMPARE(e.size(), vorher + 2);
        QCOMPARE(e[vorher].art, Gebotseingang::Art::Sofortkauf);
        QCOMPARE(e[vorher].ergebnis, u"gekauft"_s);
        QCOMPARE(e[vorher + 1].ergebnis, u"nicht-moeglich"_s);
    }

    // Each row disturbs one kind of page once. What matters for platziert is whether the fault
    // strikes before or after the bid is taken.
    void pageFault_hitsOnlyItsKindOfPage_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("gestoerterSchritt"); // 0 sign-in, 1 bid form, 2 review page, 3 confirmation
        QTest::addColumn<bool>("platziert");        // the member leads after the confirmation

        // The error page replaces the handling of the bid, so nobody leads afterwards. In the next
        // two rows the bid counts and merely its answer is lost or damaged.
        QTest::newRow("confirmation: error page, no bid") << "bestaetigung" << "fehlerseite" << 3 << false;
        QTest::newRow("confirmation: closed after the bid") << "bestaetigung" << "abbruch" << 3 << true;
        QTest::newRow("confirmation: cut short after the bid") << "bestaetigung" << "zu-kurz" << 3 << true;
        // A fault ahead of the confirmation leaves platziert true, because the steps below go on
        // regardless of what the disturbed page said.
        QTest::newRow("review page: without markers") << "pruefen" << "ohne-marken" << 2 << true;
        QTest::newRow("bid form: error page") << "gebotsformular" << "fehlerseite" << 1 << true;
        QTest::newRow("bid form: redirect, then the form") << "gebotsformular" << "umleitung" << 1 << true;
        QTest::newRow("sign-in: error page") << "anmeldung" << "fehlerseite" << 0 << true;
    }

    // Sets a single fault, fetches item pages that must not use it up, then runs the four steps of
    // a bid. Exactly the disturbed step may go wrong, and afterwards the fault must be spent.
    void pageFault_hitsOnlyItsKindOfPage()
    {
        QFETCH(QString, seite);
        QFETCH(QString, art);
        QFETCH(int, gestoerterSchritt);
        QFETCH(bool, platziert);
        auktion(100, {});
        Stoerung s;
        // The result is dereferenced unchecked, so the names in the data rows must be ones that
        // the lookup knows.
        s.art = *Stoerung::ausName(art);
        s.anzahl = 1;
        m_sandbox.marktplatz().seitenStoerung(*SeitenartAusName(seite)) = s;

        // The fetch rotation goes on meanwhile and leaves the fault for its page.
        for (int i = 0; i < 3; ++i) {
            const RohAntwort artikel = RohAbrufen(port(), Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=5001", port()));
            QCOMPARE(artikel.status(), 200);
            QVERIFY(artikel.text().contains(u"Zinnsoldaten"_s));
        }

        // The positions match the numbers in gestoerterSchritt. The requests are built beforehand
        // with the session from init(), so a disturbed sign-in in step 0 does not spoil the later
        // steps.
        const QList<std::pair<QByteArray, QString>> schritte{
            {Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=palvaro_tester&pass=geheim"), u"Willkommen"_s},
            {Get(Bietseite, port(), m_sitzung), u"name=\"maxbid\""_s},
            {Post(Formularziel, port(), "MfcISAPICommand=MakeBid&item=5001&maxbid=30,00", m_sitzung),
             u"Review and Confirm Bid"_s},
            {Post(Formularziel, port(), "MfcISAPICommand=AcceptBid&item=5001&maxbid=30,00", m_sitzung),
             u"You are the current high bidder"_s},
        };
        for (int i = 0; i < schritte.size(); ++i) {
            const RohAntwort a = RohAbrufen(port(), schritte[i].first);
            // The length comparison finds a body that was cut short, which a look at the status
            // and the phrase could miss.
            const bool richtig = a.status() == 200 && a.wert("Content-Length").toLongLong() == a.koerper.size()
                && a.text().contains(schritte[i].second);
            // Fails both ways: when another step is disturbed and when the intended one comes
            // through intact.
            QVERIFY2(richtig == (i != gestoerterSchritt), qPrintable(u"step %1: status %2"_s.arg(i).arg(a.status())));
            if (a.status() == 302) {
                // The chain ends on the page itself.
                const QByteArray ort = QUrl(QString::fromLatin1(a.wert("Location"))).toString(
                    QUrl::RemoveScheme | QUrl::RemoveAuthority).toLatin1();
                QVERIFY(RohAbrufen(port(), Get(ort, port(), m_sitzung)).text().contains(schritte[i].second));
            }
        }
        // Has to be checked before the repeated request below, which places the bid after all in
        // the error page row.
        QCOMPARE(m_sandbox.marktplatz().auktion(u"5001"_s)->hoechstbieter() == u"palvaro_tester"_s, platziert);
        QVERIFY(!m_sandbox.marktplatz().seitenStoerung(*SeitenartAusName(seite)).aktiv());

        // Used up: the same page comes as usual again.
        const RohAntwort wieder = RohAbrufen(port(), schritte[gestoerterSchritt].first);
        QCOMPARE(wieder.status(), 200);
        // When the bid already counted, repeating 30,00 cannot make the leader high bidder anew,
        // since he must raise his maximum. That case therefore looks just for the greeting.
        QVERIFY(wieder.text().contains(gestoerterSchritt == 3 && platziert ? u"Hello"_s : schritte[gestoerterSchritt].second));
    }

    void sessionExpiry_endsEverySession_data()
    {
        QTest::addColumn<int>("weitere"); // sessions besides the one of init
        QTest::newRow("one") << 0;
        QTest::newRow("three") << 2;
    }

    // Ends the sessions on the server while the client keeps its cookies, then shows that these
    // cookies no longer open the bid form or place a bid.
    void sessionExpiry_endsEverySession()
    {
        QFETCH(int, weitere);
        auktion(100, {});
        Marktplatz &markt = m_sandbox.marktplatz();
        // Clears the session from init() and those left by earlier tests, so that the counts below
        // start from zero.
        markt.alleSitzungenBeenden();
        m_sitzung = GesetztesCookie(
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=palvaro_tester&pass=geheim")));
        QList<QByteArray> sitzungen{m_sitzung};
        for (int i = 0; i < weitere; ++i) {
            sitzungen.append(GesetztesCookie(RohAbrufen(
                port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=palvaro_tester&pass=geheim"))));
        }
        QCOMPARE(markt.sitzungen(), weitere + 1);

        // The return value is the number of sessions ended: 1 in the first row, 3 in the second.
        QCOMPARE(markt.alleSitzungenBeenden(), weitere + 1);
        QCOMPARE(markt.sitzungen(), 0);
        for (const QByteArray &sitzung : std::as_const(sitzungen)) {
            const RohAntwort formular = RohAbrufen(port(), Get(Bietseite, port(), sitzung));
            QVERIFY(formular.text().contains(u"To bid on this item you need to sign in first."_s));
        }
        const RohAntwort bestaetigt = RohAbrufen(
            port(), Post(Formularziel, port(), "MfcISAPICommand=AcceptBid&item=5001&maxbid=30,00", m_sitzung));
        QVERIFY(bestaetigt.text().contains(u"sign in first"_s));
        // The refused confirmation is still recorded, though it places no bid.
        QCOMPARE(markt.gebotseingaenge().constLast().ergebnis, u"nicht-angemeldet"_s);
        QVERIFY(markt.auktion(u"5001"_s)->hoechstbieter().isEmpty());

        // Signing in again works at once.
        const QByteArray neu = GesetztesCookie(
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=palvaro_tester&pass=geheim")));
        QVERIFY(RohAbrufen(port(), Get(Bietseite, port(), neu)).text().contains(u"name=\"maxbid\""_s));
    }

private:
    quint16 port() const { return m_sandbox.httpPort(); }

    // Places auction 5001 with amounts in cents. Tests reuse the number and rely on getting a
    // fresh auction, without the bids or the early end of the one before.
    void auktion(Cent start, const QList<Rivale> &rivalen, Cent sofortKauf = 0)
    {
        AuktionsDaten d;
        d.nummer = u"5001"_s;
        d.titel = u"Zinnsoldaten"_s;
        d.ende = Ende;
        d.startpreis = start;
        d.sofortKaufPreis = sofortKauf;
        d.rivalen = rivalen;
        m_sandbox.marktplatz().anlegen(d);
    }

    // Must stay ahead of m_sandbox: members are built in the order of declaration, and the sandbox
    // is built with the clock.
    StellUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
    // The session cookie as name=value, ready to be sent back. init() renews it.
    QByteArray m_sitzung;
};

// Runs without a GUI application, so no display is needed. The include below brings in the moc
// output that a Q_OBJECT class in a .cpp file requires.
QTEST_GUILESS_MAIN(TstBieten)
#include "tst_bieten.moc"
