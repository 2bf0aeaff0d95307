#include "abruffixture.h"
#include "sandbox.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The fetcher against every fault the simulated site can play on an item page.
class TstWinComSSandbox : public QObject
{
    Q_OBJECT

    // An auction ending in ten minutes with the fault on its item page; the fetcher asks for
    // that page with list index 7 and connects.
    void abrufen(AbrufFixture &f, const QString &nummer, const QString &titel, const Stoerung &s)
    {
        AuktionsDaten d;
        d.nummer = nummer;
        d.titel = titel;
        d.ende = m_uhr.jetzt().addSecs(600);
        d.stoerung = s;
        m_sandbox.marktplatz().anlegen(d);
        f.uhr.stellen(m_uhr.jetzt());
        f.w.ISender(u"http://"_s + m_sandbox.adresse() + u"/aw-cgi/eBayISAPI.dll?ViewItem&item="_s + nummer, 7);
        f.gehen(0.11);
    }

    // A redirect read: the fetcher waits for the restart on the new address.
    static bool umgeleitet(const AbrufFixture &f) { return f.w.State() == 7 && f.w.TimeOutState() == QTime(0, 0); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.starten()); }

    // The site's clock, off the PC's, reaches the program in every answer's Date, to the second.
    void siteDate_isReadFromTheHead_data()
    {
        QTest::addColumn<qint64>("versatzMs");
        QTest::newRow("the same clock") << qint64(0);
        QTest::newRow("1.5 s ahead") << qint64(1500);
        QTest::newRow("2.7 s behind") << qint64(-2700);
    }

    void siteDate_isReadFromTheHead()
    {
        QFETCH(qint64, versatzMs);
        m_sandbox.uhrVersetzen(versatzMs);
        const auto zurück = qScopeGuard([this] { m_sandbox.uhrVersetzen(0); });
        AbrufFixture f;
        QSignalSpy datum(&f.w, &WinComS::seitenDatum);
        abrufen(f, u"1108"_s, u"Zange"_s, Stoerung{});
        QVERIFY(QTest::qWaitFor([&] { return !datum.isEmpty(); }, 3000));
        const QDateTime seite = m_uhr.jetzt().addMSecs(versatzMs).toUTC();
        QCOMPARE(datum.first().at(0).toDateTime(), seite.addMSecs(-seite.time().msec()));
        const qint64 gesendet = datum.first().at(1).toLongLong();
        QVERIFY(gesendet > 0);
        QVERIFY(gesendet <= datum.first().at(2).toLongLong());
    }

    void fault_endsInOneEvent_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("erfolg");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("seite"); // the stored file is the item page
        QTest::newRow("none") << u"keine"_s << true << 7 << true;
        QTest::newRow("no length, then close") << u"ohne-laenge"_s << true << 7 << true;
        QTest::newRow("shorter than announced") << u"zu-kurz"_s << false << 7 << false;
        QTest::newRow("trickle") << u"tropfen"_s << true << 7 << true;
        QTest::newRow("silence") << u"schweigen"_s << false << 7 << false;
        QTest::newRow("close without answer") << u"abbruch"_s << false << 7 << false;
        QTest::newRow("redirect") << u"umleitung"_s << true << 0 << true;
        QTest::newRow("error page") << u"fehlerseite"_s << true << 7 << false;
        QTest::newRow("page without markers") << u"ohne-marken"_s << true << 7 << false;
    }

    void fault_endsInOneEvent()
    {
        QFETCH(QString, art);
        QFETCH(bool, erfolg);
        QFETCH(int, index);
        QFETCH(bool, seite);

        Stoerung s;
        if (art != u"keine"_s)
            s.art = *Stoerung::ausName(art);
        s.anzahl = 1;
        s.tropfenBytes = 256;
        s.tropfenMs = 5;
        AbrufFixture f;
        abrufen(f, u"1107"_s, u"Lötkolben"_s, s);
        // Waits until the answer is in (the deadline comes down to its last part) or, for a
        // site that stays silent, gives up waiting; then moves the clock to the deadline.
        for (int runde = 0; runde < 4 && f.empfangen.isEmpty(); ++runde) {
            // A silent site keeps the deadline far off: the wait then ends without the answer.
            const bool angekommen = QTest::qWaitFor([&] { return umgeleitet(f) || f.rest() <= 0.35; }, 1500);
            Q_UNUSED(angekommen);
            if (umgeleitet(f)) {
                f.gehen(1.05); // the restart on the new address
                f.gehen(0.11); // its connect
                continue;
            }
            f.gehen(f.rest() + 0.05);
        }
        QCOMPARE(f.empfangen.count(), 1);
        const QList<QVariant> e = f.empfangen.first();
        QCOMPARE(e.at(1).toInt(), index);
        QCOMPARE(!e.at(0).toString().isEmpty(), erfolg);
        if (erfolg) {
            QFile datei(e.at(0).toString());
            QVERIFY(datei.open(QIODevice::ReadOnly));
            const QByteArray körper = datei.readAll();
            QVERIFY(körper.endsWith("</html>\n"));
            QCOMPARE(körper.contains("class=\"itemtitle\">L\xf6tkolben</h1>"), seite);
            if (seite)
                QVERIFY(e.at(3).toString().startsWith(u"ebay=%5Esbf%3D%23"_s));
        }
        QCOMPARE(f.w.State(), 0);
    }

    // A site that redirects without end: each redirect's file goes at once, and the request
    // ends after its longest time without leaving a file in temp.
    void redirectLoop_leavesNoFileInTemp()
    {
        Stoerung s{Stoerung::Art::Umleitung};
        s.umleitungen = 1000;
        AbrufFixture f;
        abrufen(f, u"1108"_s, u"Kreisel"_s, s);
        int umleitungen = 0;
        while (f.empfangen.isEmpty() && umleitungen < 40) {
            QVERIFY(QTest::qWaitFor([&] { return umgeleitet(f); }, 3000));
            ++umleitungen;
            QVERIFY(QDir(f.temp).isEmpty());
            f.gehen(1.05); // the restart on the new address
            f.gehen(0.11); // its connect
        }
        // Given up by the longest time a request may take, not by the test's patience.
        QVERIFY2(umleitungen > 20 && umleitungen < 40, qPrintable(QString::number(umleitungen)));
        f.gehen(0.2);
        QCOMPARE(f.empfangen.count(), 1);
        QCOMPARE(f.empfangen.first().at(0).toString(), QString());
        QCOMPARE(f.empfangen.first().at(2).toString(), QString());
        QVERIFY(QDir(f.temp).isEmpty());
    }

private:
    TestUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
};

QTEST_GUILESS_MAIN(TstWinComSSandbox)
#include "tst_wincoms_sandbox.moc"
