/*
 * Drives the fetch rotation by hand against a local server: timer ticks are direct calls, and the
 * clock moves only when a test sets it. TimerInternetTakt starts a fetch in a free slot, gehen()
 * lets the fetchers carry it on until the slot names a page file, and TimerDateiTakt hands that
 * page to its row and frees the slot. Answers still arrive in real time, so a case waits for them
 * before it moves the clock on. The silent-page case keeps a rate in a static member, so its first
 * data row has to run before its second.
 */
#include "bietplan.h"
#include "probeserver.h"
#include "rotationsumgebung.h"
#include "zeilenwerte.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Starts one fetch and walks the clock until its page is stored in its slot (or it failed).
void einmalAbrufen(RotationsUmgebung &u)
{
    u.abruf.TimerInternetTakt();
    // Ten steps move the clock by 1.1 s. A single step already exceeds the 100 ms after which
    // angekommen() expects an answer, so the real network is waited for and the simulated time
    // cannot run ahead into the deadline.
    for (int schritt = 0; schritt < 10; ++schritt) {
        u.gehen(0.11);
        QVERIFY(QTest::qWaitFor([&] { return u.angekommen(); }, 3000));
    }
}
}

// The fetch rotation: order, slots, cookies, failures, hand-off to the parser, gates.
class TstAbrufrotation : public QObject
{
    Q_OBJECT
    // The rate of the rotation when every page answers, measured by the first case.
    static inline double s_rateOhneStille = 0;

private Q_SLOTS:
    void threeRowsEightFetchers_rotateInOrder()
    {
        RotationsUmgebung u;
        // The auctions are numbered from 2001, so row n of the list is auction 2000 + n throughout
        // these cases.
        u.auktionen(3);
        u.abruf.Lader(8);
        QCOMPARE(u.abruf.anzahlAbrufer(), 8);
        // One tick starts at most one fetch. Seven ticks leave one of the eight fetchers free for
        // the check at the end.
        for (int i = 0; i < 7; ++i)
            u.abruf.TimerInternetTakt();
        // A slot reads "stop" while its request is running; the free eighth slot is passed over.
        QList<int> zeilen;
        for (int a = 1; a <= 8; ++a) {
            if (u.abruf.AbrufDatei(a) == u"stop"_s)
                zeilen << u.abruf.abrufer(a).ListIndexState();
        }
        // Fewer rows than fetchers: a row may be in flight twice.
        QCOMPARE(zeilen, (QList<int>{1, 2, 3, 1, 2, 3, 1}));
        // The position is the row started last: seven starts over three rows wrap around twice and
        // end on row 1.
        QCOMPARE(u.abruf.AbrufPosition, 1);
        // This tick gives the last free fetcher row 2. The next one must leave the position there,
        // or a row would be skipped once a fetcher is free again.
        u.abruf.TimerInternetTakt();
        u.abruf.TimerInternetTakt(); // every fetcher busy: nothing starts
        QCOMPARE(u.abruf.AbrufPosition, 2);
    }

    void gates_stopFetching_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<int>("wakeStop");
        QTest::addColumn<int>("zeilen");
        // Each data row closes one gate and leaves the other two open, so a gate that no longer
        // holds fails under its own name.
        QTest::newRow("no internet") << false << 0 << 3;
        QTest::newRow("about to sleep") << true << 1 << 3;
        QTest::newRow("empty list") << true << 0 << 0;
    }

    void gates_stopFetching()
    {
        QFETCH(bool, internet);
        QFETCH(int, wakeStop);
        QFETCH(int, zeilen);
        RotationsUmgebung u;
        u.auktionen(zeilen);
        u.abruf.Lader(4);
        u.verbindung.InternetDa = internet;
        u.abruf.WakeStop = wakeStop;
        u.abruf.TimerInternetTakt();
        for (int a = 1; a <= 4; ++a) {
            QCOMPARE(u.abruf.AbrufDatei(a), QString());
            QCOMPARE(u.abruf.abrufer(a).State(), 0);
        }
        // A closed gate must not move the rotation on either, or rows would be passed over without
        // a fetch.
        QCOMPARE(u.abruf.AbrufPosition, 0);
    }

    void quietTimeBeforeABid_holdsFetchesAndHandOffs_data()
    {
        QTest::addColumn<qint64>("bisMomentMs");
        QTest::addColumn<bool>("läuft");
        QTest::addColumn<int>("nächsterTakt");
        // The quiet time includes both its first millisecond, RuheMs before the moment, and the
        // moment itself. While it lasts, the next tick is due one millisecond after the moment: 30
        // ms ahead gives 31, at the moment gives 1. Outside it the tick comes after the usual 70
        // ms.
        QTest::newRow("before the quiet time") << Bietplan::RuheMs + 1 << true << 70;
        QTest::newRow("quiet time begins") << Bietplan::RuheMs << false << int(Bietplan::RuheMs + 1);
        QTest::newRow("inside the quiet time") << qint64(30) << false << 31;
        QTest::newRow("at the moment") << qint64(0) << false << 1;
        QTest::newRow("just after the moment") << qint64(-1) << true << 70;
    }

    void quietTimeBeforeABid_holdsFetchesAndHandOffs()
    {
        QFETCH(qint64, bisMomentMs);
        QFETCH(bool, läuft);
        QFETCH(int, nächsterTakt);
        RotationsUmgebung u;
        u.auktionen(2);
        u.abruf.Lader(2);
        // Fetched before the plan is set, so a page already waits in slot 1 and the hand-off can
        // be tested along with the start of a fetch.
        einmalAbrufen(u);
        QVERIFY(u.abruf.AbrufDatei(1).endsWith(u"/temp/Aus0.txt"_s));
        Bietplan plan;
        plan.eintragen(&plan, u.uhr.jetzt().toMSecsSinceEpoch() + bisMomentMs);
        u.abruf.setBietplan(&plan);

        const auto laufende = [&u] {
            int n = 0;
            for (int a = 1; a <= u.abruf.anzahlAbrufer(); ++a)
                n += u.abruf.AbrufDatei(a) == Abrufrotation::Läuft;
            return n;
        };
        u.abruf.TimerDateiTakt();
        // The rows are loaded without bids, so a filled column shows that the page was handed off.
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Gebote).isEmpty(), !läuft);
        u.abruf.TimerInternetTakt();
        // The page in slot 1 is not counted, as its slot names a file by now; a running request
        // here was started by the tick above.
        QCOMPARE(laufende(), läuft ? 1 : 0);
        QCOMPARE(u.abruf.nächsterTaktMs(), nächsterTakt);
        // With no quiet time the page is already in its row and the next fetch is running, so
        // there is nothing left to resume.
        if (läuft)
            return;
        // Just after the moment both go on.
        u.uhr.stellen(u.uhr.jetzt().addMSecs(nächsterTakt));
        // The clock now stands one millisecond past the moment, where the plan no longer holds
        // anything back.
        QCOMPARE(u.abruf.nächsterTaktMs(), 70);
        u.abruf.TimerDateiTakt();
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Gebote), u"1,00"_s);
        u.abruf.TimerInternetTakt();
        QCOMPARE(laufende(), 1);
    }

    void laderZero_keepsThePool_closerFreesEverything()
    {
        RotationsUmgebung u;
        u.auktionen(3);
        u.abruf.Lader(3);
        u.abruf.TimerInternetTakt();
        // Asking for no fetchers neither shrinks the pool nor stops the request under way; its
        // slot stays taken until Closer() clears it.
        u.abruf.Lader(0);
        QCOMPARE(u.abruf.anzahlAbrufer(), 3);
        QCOMPARE(u.abruf.AbrufDatei(1), u"stop"_s);
        u.abruf.Closer();
        QCOMPARE(u.abruf.anzahlAbrufer(), 3);
        for (int a = 1; a <= 3; ++a) {
            QCOMPARE(u.abruf.AbrufDatei(a), QString());
            QCOMPARE(u.abruf.abrufer(a).State(), 0);
        }
        // Ample time for a request that had survived Closer() to show itself. The time of the last
        // data would then no longer be empty.
        u.gehen(20);
        QCOMPARE(u.monitor.LetzteDatenZeit, QString());
    }

    void page_reachesItsRow_andFreesTheSlot()
    {
        RotationsUmgebung u;
        u.auktionen(2);
        u.abruf.Lader(2);
        einmalAbrufen(u);
        // File numbers start at 0 and slots at 1, so slot 1 writes Aus0.txt.
        QVERIFY(u.abruf.AbrufDatei(1).endsWith(u"/temp/Aus0.txt"_s));
        QCOMPARE(u.abruf.AbrufZeile(1), 1);
        QVERIFY2(QRegularExpression(u"^14:00:0\\d$"_s).match(u.monitor.LetzteDatenZeit).hasMatch(),
                 qPrintable(u.monitor.LetzteDatenZeit));
        QVERIFY(!u.monitor.LetzteDatenZeit.isEmpty());
        // The arrival of the page alone sets the time of the last data but leaves the row
        // untouched; only the hand-off changes the row.
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Gebote), QString());
        u.abruf.TimerDateiTakt();
        QCOMPARE(u.abruf.LesePosition, 1);
        // The site gives auction i a start price of 100 * i cents, so row 1 shows 1,00.
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Gebote), u"1,00"_s);
        // Auction 1 ends 3601 s after the clock's start at 14:00:00, hence 15:00:01.
        QCOMPARE(u.tabelle.zeile(1).EndzeitDatum, QDateTime(QDate(2026, 12, 13), QTime(15, 0, 1)));
        QCOMPARE(u.abruf.AbrufDatei(1), QString());
        // The hand-off does not delete the file itself but leaves it to the deleter, where it
        // still waits.
        QVERIFY(u.löscher.wartende().contains(u.ordner.temp() + u"/Aus0.txt"_s));
        QCOMPARE(Spaltentext(u.tabelle, 2, AuktionsTabelle::Gebote), QString());
    }

    void storeBusy_pageWaitsInItsSlot()
    {
        RotationsUmgebung u;
        u.auktionen(1);
        u.abruf.Lader(1);
        einmalAbrufen(u);
        const QString datei = u.abruf.AbrufDatei(1);
        QVERIFY(datei.endsWith(u".txt"_s));
        // Holds the store's lock as another user of the store would. The optional allows it to be
        // released in the middle of the case.
        std::optional<AuktionsSpeicher::Sperre> sperre(std::in_place, u.speicher);
        u.abruf.TimerDateiTakt();
        QCOMPARE(u.abruf.AbrufDatei(1), datei);
        sperre.reset();
        // With the lock gone, a lost connection alone must also keep the page in its slot.
        u.verbindung.InternetDa = false;
        u.abruf.TimerDateiTakt();
        QCOMPARE(u.abruf.AbrufDatei(1), datei);
        u.verbindung.InternetDa = true;
        u.abruf.TimerDateiTakt();
        QCOMPARE(u.abruf.AbrufDatei(1), QString());
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Gebote), u"1,00"_s);
    }

    void cookie_sentReplacedOrKept()
    {
        RotationsUmgebung u;
        u.auktionen(1, {u"alt=1234567;"_s});
        u.abruf.Lader(1);
        einmalAbrufen(u);
        QCOMPARE(u.sandbox.marktplatz().anfragen().back().cookie, u"alt=1234567;"_s);
        // Read before the hand-off: the new cookie is stored when the page arrives, not when it is
        // parsed.
        const QString neu = u.speicher.cookie(1);
        QVERIFY2(neu.startsWith(u"ebay=%5Esbf%3D%23"_s) && neu.endsWith(u"%5E;"_s), qPrintable(neu));
        u.abruf.TimerDateiTakt();

        // An answer without a cookie keeps the row's cookie, and the next request sends it.
        Stoerung fehler{Stoerung::Art::Fehlerseite};
        // Limits the error page to one request, so the third fetch below gets a normal answer and
        // with it another cookie.
        fehler.anzahl = 1;
        u.sandbox.marktplatz().naechsteAnfragen() = fehler;
        einmalAbrufen(u);
        QCOMPARE(u.sandbox.marktplatz().anfragen().back().cookie, neu);
        // An error page still counts as a page: it fills the slot and has to be handed off before
        // the only fetcher can start again.
        QVERIFY(!u.abruf.AbrufDatei(1).isEmpty());
        QCOMPARE(u.speicher.cookie(1), neu);
        u.abruf.TimerDateiTakt();

        einmalAbrufen(u);
        QCOMPARE(u.sandbox.marktplatz().anfragen().back().cookie, neu);
        QVERIFY(u.speicher.cookie(1) != neu);
    }

    void cookieBound_keepsWholePieces_data()
    {
        QTest::addColumn<QString>("cookies");
        QTest::addColumn<QString>("begrenzt");
        const QString stück = u"name=wert;"_s; // 10 characters
        const QString voll = stück.repeated(409) + u"n=wert;"_s; // 4097 characters
        QTest::newRow("short") << u"a=12345;b=67890;"_s << u"a=12345;b=67890;"_s;
        // 4090 + 6 = 4096 characters stay whole. With 4097 the whole last piece goes, which leaves
        // 409 * 10 = 4090, because a cookie cut inside a piece would be sent with a wrong value.
        // If the first piece alone is too long, nothing remains.
        QTest::newRow("exactly the bound") << voll.left(4090) + u"xxxxx;"_s << voll.left(4090) + u"xxxxx;"_s;
        QTest::newRow("one past: the last piece goes") << voll << stück.repeated(409);
        QTest::newRow("one piece beyond the bound") << u"riesig="_s + QString(5000, u'x') + u';' << QString();
    }

    void cookieBound_keepsWholePieces()
    {
        QFETCH(QString, cookies);
        QTEST(Abrufrotation::CookieBegrenzen(cookies), "begrenzt");
    }

    // A page that sets 10,000 cookies gives its row no more than the bound, which the next
    // request sends; a single piece beyond the bound leaves the row the cookie it had.
    void cookieFlood_rowKeepsABoundedCookie()
    {
        RotationsUmgebung u;
        u.auktionen(1, {u"alt=1234567;"_s});
        Probeserver server;
        const QByteArray körper = "<html><body>Flut</body></html>";
        QByteArray kopf = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(körper.size()) + "\r\n";
        // The pieces have 5 to 8 characters, from k0=1; to k9999=1; and add up to far more than
        // the bound.
        for (int i = 0; i < 10000; ++i)
            kopf += "Set-Cookie: k" + QByteArray::number(i) + "=1;\r\n";
        server.automatisch = kopf + "\r\n" + körper;
        // Replaces the simulated site as the item-page host, since this case needs full control of
        // the answer's header.
        u.einstellungen.schreiben(Einstellung::ArtikelHost, QString::fromLatin1(server.adresse()));
        u.abruf.Lader(1);

        einmalAbrufen(u);
        QVERIFY(server.anfragen.last().contains("\r\nCookie: alt=1234567;\r\n"));
        const QString cookie = u.speicher.cookie(1);
        // Cutting at whole pieces leaves a few characters unused, and the lower limit allows for
        // that. Pieces from k100=1; on have 7 characters: 585 of them make 4095, and one more
        // would pass 4096.
        QVERIFY2(cookie.size() <= Abrufrotation::CookieGrenze && cookie.size() > Abrufrotation::CookieGrenze - 9,
                 qPrintable(QString::number(cookie.size())));
        QVERIFY(cookie.startsWith(u"k100=1;k101=1;"_s));
        QVERIFY(cookie.endsWith(u"=1;"_s));
        // The page holds no auction, yet the hand-off must free the slot, as the pool has just one
        // fetcher for the next request.
        u.abruf.TimerDateiTakt();
        QCOMPARE(u.abruf.AbrufDatei(1), QString());

        einmalAbrufen(u);
        QVERIFY(server.anfragen.last().contains(QByteArray("\r\nCookie: " + cookie.toLatin1() + "\r\n")));
        // The same flood came in again; the bounded cookie is replaced by an equal one and does
        // not grow from page to page.
        QCOMPARE(u.speicher.cookie(1), cookie);
        u.abruf.TimerDateiTakt();

        server.automatisch = "HTTP/1.1 200 OK\r\nSet-Cookie: riesig=" + QByteArray(5000, 'x') + ";\r\nContent-Length: "
            + QByteArray::number(körper.size()) + "\r\n\r\n" + körper;
        einmalAbrufen(u);
        QCOMPARE(u.speicher.cookie(1), cookie);
        // Said once for the auction, however often its pages come.
        QCOMPARE(u.log.text().count(u"Cookie der Auktion 2001 auf"_s), 1);
    }

    void failure_showsTimeAndRow()
    {
        RotationsUmgebung u;
        u.auktionen(5);
        u.abruf.Lader(8);
        Stoerung abbruch{Stoerung::Art::Abbruch};
        u.sandbox.marktplatz().auktion(u"2005"_s)->daten().stoerung = abbruch;
        // Row 5, the one whose connection breaks, is next in turn.
        u.abruf.AbrufPosition = 4;
        QSignalSpy status(&u.abruf, &Abrufrotation::status);
        // The steps of 0.11 s and 0.25 s take the clock from 14:03:06.700 to 14:03:07.060, which
        // the message shows as 14:03:07.
        u.uhr.stellen(QDateTime(QDate(2026, 12, 13), QTime(14, 3, 6, 700)));
        u.abruf.TimerInternetTakt();
        u.gehen(0.11);
        // The broken connection brings the deadline close; once no more than 0.25 s remain, the
        // next step reaches it and the failure is reported.
        QVERIFY(QTest::qWaitFor([&] { return u.rest(1) <= 0.25; }, 3000));
        u.gehen(0.25);
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.first().first().toString(), u"Fehler keine Daten: 14:03:07 Pos.: 5"_s);
        QCOMPARE(u.abruf.AbrufDatei(1), QString());
        QCOMPARE(u.abruf.AbrufZeile(1), 0);
        // The fetcher deleted the file of the failed request itself: nothing waits, nothing stays.
        QCOMPARE(u.löscher.wartende().size(), 0);
        QVERIFY(QDir(u.ordner.temp()).isEmpty());
    }

    // An auction asked for out of turn goes first; one already in flight, or gone from the list,
    // lets the rotation go on where it stood.
    void outOfTurn_fetchedFirst_data()
    {
        QTest::addColumn<QStringList>("vorgezogen");
        QTest::addColumn<QList<int>>("zeilen");
        // Row 1 is already started when the requests come in. After the rows asked for, the
        // rotation resumes at row 2 and not behind the row that was put first.
        QTest::newRow("one row") << QStringList{u"2005"_s} << QList<int>{1, 5, 2};
        QTest::newRow("two rows, in the order asked") << QStringList{u"2006"_s, u"2004"_s} << QList<int>{1, 6, 4};
        QTest::newRow("asked twice, fetched once") << QStringList{u"2005"_s, u"2005"_s} << QList<int>{1, 5, 2};
        QTest::newRow("row in flight") << QStringList{u"2001"_s} << QList<int>{1, 2, 3};
        QTest::newRow("not in the list") << QStringList{u"9999"_s} << QList<int>{1, 2, 3};
    }

    void outOfTurn_fetchedFirst()
    {
        QFETCH(QStringList, vorgezogen);
        QFETCH(QList<int>, zeilen);
        RotationsUmgebung u;
        u.auktionen(8);
        // One fetcher more than the three starts, so no start is missing for want of a free one.
        u.abruf.Lader(4);
        u.abruf.TimerInternetTakt();
        for (const QString &nr : vorgezogen)
            u.abruf.vorziehen(nr);
        u.abruf.TimerInternetTakt();
        u.abruf.TimerInternetTakt();
        QList<int> gestartet;
        // Slots are filled from the lowest free one, so reading them in order gives the order of
        // the starts.
        for (int a = 1; a <= 3; ++a)
            gestartet << u.abruf.AbrufZeile(a);
        QCOMPARE(gestartet, zeilen);
    }

    void rowAddedAtTheEnd_fetchedAfterTheOldLastRow()
    {
        RotationsUmgebung u;
        u.auktionen(3);
        u.abruf.Lader(8);
        u.abruf.TimerInternetTakt();
        u.abruf.TimerInternetTakt();
        // Frees the slots but leaves the position at row 2. The rebuilt list is therefore
        // continued at rows 3 and 4 instead of starting over.
        u.abruf.Closer();
        u.auktionen(4); // the list is rebuilt with one more row
        u.abruf.TimerInternetTakt();
        u.abruf.TimerInternetTakt();
        QCOMPARE(u.abruf.abrufer(1).ListIndexState(), 3);
        QCOMPARE(u.abruf.abrufer(2).ListIndexState(), 4);
    }

    // One page that never answers among eleven rows holds one fetcher, not the pool.
    void silentPage_holdsOneFetcher_data()
    {
        // The order matters: the first row measures the rate that the second is compared with.
        QTest::addColumn<bool>("still");
        QTest::newRow("all pages answer") << false;
        QTest::newRow("row 5 stays silent") << true;
    }

    void silentPage_holdsOneFetcher()
    {
        QFETCH(bool, still);
        RotationsUmgebung u;
        u.auktionen(11);
        if (still)
            u.sandbox.marktplatz().auktion(u"2005"_s)->daten().stoerung = Stoerung{Stoerung::Art::Schweigen};
        u.abruf.Lader(8);
        int starts = 0;
        int höchstensStill = 0;
        const int schritte = 300; // 21 s
        for (int schritt = 0; schritt < schritte; ++schritt) {
            // Starts are counted as requests that reached the site during the step, whichever
            // fetcher sent them.
            const qsizetype vorher = u.sandbox.marktplatz().anfragen().size();
            u.abruf.TimerInternetTakt();
            u.gehen(0.07);
            // Row 5 is left out, as waiting for its answer would run into the 3 s limit in the
            // silent case.
            QVERIFY(QTest::qWaitFor([&] { return u.angekommen({5}); }, 3000));
            u.abruf.TimerDateiTakt();
            starts += int(u.sandbox.marktplatz().anfragen().size() - vorher);
            int stillLaufend = 0;
            for (int a = 1; a <= 8; ++a) {
                // Row 5 may be tried again after its request has timed out, but must not be in
                // flight twice at once, even though the pool is only eight fetchers for eleven
                // rows.
                if (u.abruf.AbrufDatei(a) == u"stop"_s && u.abruf.AbrufZeile(a) == 5)
                    ++stillLaufend;
            }
            höchstensStill = std::max(höchstensStill, stillLaufend);
        }
        QVERIFY2(höchstensStill <= 1, qPrintable(QString::number(höchstensStill)));
        // Pages per step, against the ceiling of one start per step; every row keeps coming.
        const double rate = double(starts) / schritte;
        qInfo("starts per 70 ms: %.2f", rate);
        if (!still)
            s_rateOhneStille = rate;
        else
            QVERIFY2(rate >= 0.85 * s_rateOhneStille,
                     qPrintable(u"%1 against %2"_s.arg(rate).arg(s_rateOhneStille)));
        for (int zeile = 1; zeile <= 11; ++zeile) {
            if (!(still && zeile == 5))
                QVERIFY2(Spaltentext(u.tabelle, zeile, AuktionsTabelle::Gebote) == u"%1,00"_s.arg(zeile),
                         qPrintable(QString::number(zeile)));
        }
    }
};

// The test class is defined in a .cpp file, so its moc output has to be included below for the
// slots to be found.
QTEST_GUILESS_MAIN(TstAbrufrotation)
#include "tst_abrufrotation.moc"
