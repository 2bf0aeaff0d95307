// What the answers of an RFC 868 server tell about its clock's offset from the steady clock, and
// when to ask next so that each answer halves what is left.

#include "versatzintervall.h"

#include <QTest>

namespace {
struct Antwort
{
    qint64 serverSekunden;
    qint64 verbundenMs;
    qint64 ersteByteMs;
};
}
Q_DECLARE_METATYPE(QList<Antwort>)

class VersatzintervallTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The offset lies in [S − first byte − 1 ms, S + 1 s − connection): the server read its clock
    // between the two, and the steady clock's millisecond of the first byte may have been nearly
    // over. The middle is the middle of the second and half the round trip.
    void antworten_engenDenVersatzEin_data()
    {
        QTest::addColumn<QList<Antwort>>("antworten");
        QTest::addColumn<bool>("letzteGenommen");
        QTest::addColumn<qint64>("von");
        QTest::addColumn<qint64>("bis");
        QTest::addColumn<qint64>("mitte");
        const Antwort erste{100, 5000, 5000};
        QTest::newRow("first, no round trip") << QList<Antwort>{erste} << true << 94999LL << 96000LL << 95500LL;
        QTest::newRow("first, 200 ms round trip")
            << QList<Antwort>{{100, 4800, 5000}} << true << 94999LL << 96200LL << 95600LL;
        // Asked when the middle's server time turns to 105: either answer halves the second.
        QTest::newRow("second, upper half") << QList<Antwort>{erste, {105, 9500, 9500}} << true << 95499LL << 96000LL
                                            << 95750LL;
        QTest::newRow("second, lower half") << QList<Antwort>{erste, {104, 9500, 9500}} << true << 94999LL << 95500LL
                                            << 95250LL;
        QTest::newRow("second, tells nothing new") << QList<Antwort>{erste, {104, 9000, 9000}} << true << 94999LL
                                                   << 96000LL << 95500LL;
        // The server's clock was set meanwhile: the answer is not taken, the earlier ones stand.
        QTest::newRow("second, contradicts") << QList<Antwort>{erste, {107, 9500, 9500}} << false << 94999LL << 96000LL
                                             << 95500LL;
        QTest::newRow("before 1990") << QList<Antwort>{{-2, 5000, 5000}} << true << -7001LL << -6000LL << -6500LL;
    }
    void antworten_engenDenVersatzEin()
    {
        QFETCH(QList<Antwort>, antworten);
        QFETCH(bool, letzteGenommen);
        QFETCH(qint64, von);
        QFETCH(qint64, bis);
        QFETCH(qint64, mitte);
        Versatzintervall v;
        bool genommen = false;
        for (const Antwort &a : antworten)
            genommen = v.antwort(a.serverSekunden, a.verbundenMs, a.ersteByteMs);
        QCOMPARE(genommen, letzteGenommen);
        QCOMPARE(v.antworten(), antworten.size() - (letzteGenommen ? 0 : 1));
        QCOMPARE(v.vonMs(), von);
        QCOMPARE(v.bisMs(), bis);
        QCOMPARE(v.mitteMs(), mitte);
        QVERIFY(!v.fertig());
        v.leeren();
        QCOMPARE(v.antworten(), 0);
        QVERIFY(v.antwort(antworten.first().serverSekunden, 0, 0));
        QCOMPARE(v.antworten(), 1);
    }

    // The next start lies at or after the earliest moment, the lead before a moment at which the
    // middle's server time is a whole second.
    void naechsterStart_data()
    {
        QTest::addColumn<qint64>("serverSekunden");
        QTest::addColumn<qint64>("frühestens");
        QTest::addColumn<qint64>("vorlauf");
        QTest::addColumn<qint64>("start");
        // After an answer of 100 s at 5000 the middle's server time at t is t + 95500.
        QTest::newRow("half a second on") << 100LL << 9000LL << 0LL << 9500LL;
        QTest::newRow("with a lead") << 100LL << 9000LL << 300LL << 9200LL;
        QTest::newRow("lead past the turn") << 100LL << 9000LL << 700LL << 9800LL;
        QTest::newRow("right on a turn") << 100LL << 9500LL << 0LL << 9500LL;
        QTest::newRow("just past a turn") << 100LL << 9501LL << 0LL << 10500LL;
        QTest::newRow("server time below zero") << -10LL << 1000LL << 0LL << 1500LL;
    }
    void naechsterStart()
    {
        QFETCH(qint64, serverSekunden);
        QFETCH(qint64, frühestens);
        QFETCH(qint64, vorlauf);
        QFETCH(qint64, start);
        Versatzintervall v;
        v.antwort(serverSekunden, 5000, 5000);
        QCOMPARE(v.nächsterStartMs(frühestens, vorlauf), start);
    }

    // A played server whose clock stands at a given phase, read half a round trip after the
    // connection, asked at least 4 s apart when the interval says: every answer keeps the true
    // offset inside, and six answers leave 31 ms and the round trip (each halving may round up by
    // a millisecond).
    void halbieren_bisZielOderHoechstzahl_data()
    {
        QTest::addColumn<qint64>("versatz");
        QTest::addColumn<qint64>("umlauf");
        for (const qint64 umlauf : {0, 20, 200}) {
            for (const qint64 versatz : {0, 1, 250, 499, 500, 750, 999})
                QTest::addRow("phase %lld, round trip %lld", versatz, umlauf) << 1'000'000'000 + versatz << umlauf;
        }
    }
    void halbieren_bisZielOderHoechstzahl()
    {
        QFETCH(qint64, versatz);
        QFETCH(qint64, umlauf);
        Versatzintervall v;
        qint64 start = 3000;
        QList<qint64> breiten;
        for (;;) {
            const qint64 verbunden = start + umlauf;
            const qint64 gelesen = verbunden + umlauf / 2;
            QVERIFY(v.antwort((gelesen + versatz) / 1000, verbunden, verbunden + umlauf));
            QVERIFY2(v.vonMs() <= versatz && versatz < v.bisMs(), "the true offset stays inside");
            breiten.append(v.breiteMs());
            if (v.fertig())
                break;
            const qint64 nächster = v.nächsterStartMs(start + 4000, umlauf + umlauf / 2);
            QVERIFY(nächster >= start + 4000 && nächster < start + 5000);
            start = nächster;
        }
        QCOMPARE(v.antworten(), Versatzintervall::AntwortenHöchstens);
        for (qsizetype i = 1; i < breiten.size(); ++i)
            QVERIFY2(breiten.at(i) <= (breiten.at(i - 1) + umlauf) / 2 + 1, "each answer halves what is left");
        QVERIFY(v.breiteMs() <= umlauf + 1 + 32 + 5);
        if (umlauf == 0)
            QVERIFY(v.breiteMs() <= Versatzintervall::ZielBreiteMs);
        QVERIFY(qAbs(v.mitteMs() - versatz) <= v.breiteMs() / 2 + 1);
    }

    // A wider interval is done when it is 50 ms wide, whatever the count.
    void fertig_beiFuenfzigMs()
    {
        Versatzintervall v;
        v.antwort(100, 5000, 5000);          // [94999, 96000)
        QVERIFY(v.antwort(100, 5950, 5950)); // [94999, 95050): 51 ms
        QVERIFY(!v.fertig());
        QVERIFY(v.antwort(100, 5951, 5951)); // [94999, 95049): 50 ms
        QVERIFY(v.fertig());
        QCOMPARE(v.antworten(), 3);
    }
};

QTEST_GUILESS_MAIN(VersatzintervallTest)
#include "tst_versatzintervall.moc"
