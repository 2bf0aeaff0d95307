/*
 * Checks deadlines kept as seconds since midnight, and the clock readings they are compared with.
 * A deadline set shortly before midnight is not wrapped but stays above 86400, so the expiry check
 * has to recognise the small readings of the next day. Most cases use a settable clock; the last
 * test compares two real clocks under several time zones.
 */
#include "testuhr.h"
#include "uhr.h"

#include <QScopeGuard>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

class FristTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fristAbgelaufen_data();
    void fristAbgelaufen();
    void frist_armsFromTheInjectedClock();
    void echtzeituhr_readsLocalTimeOfTheZone_data();
    void echtzeituhr_readsLocalTimeOfTheZone();
};

void FristTest::fristAbgelaufen_data()
{
    QTest::addColumn<double>("frist");
    QTest::addColumn<double>("uhr");
    QTest::addColumn<bool>("abgelaufen");

    // Zero and negative deadlines mean that nothing is armed, so they do not expire at any clock
    // reading tried here.
    QTest::newRow("not armed, morning") << 0.0 << 3.07 << false;
    QTest::newRow("not armed, evening") << 0.0 << 86399.99 << false;
    QTest::newRow("negative is not armed") << -5.0 << 100.0 << false;

    QTest::newRow("ordinary, before") << 500.5 << 500.4 << false;
    // The comparison is strict: a deadline reached exactly has not expired yet.
    QTest::newRow("ordinary, exactly at") << 500.5 << 500.5 << false;
    QTest::newRow("ordinary, after") << 500.5 << 500.6 << true;
    QTest::newRow("ordinary, much later") << 500.5 << 80000.0 << true;
    QTest::newRow("ordinary, next morning counts as before") << 80000.0 << 10.0 << false;

    // A deadline past the bound 86399.94 expires once the clock exceeds the deadline minus that
    // bound: 86403 - 86399.94 is about 3.06, so 3.07 is late enough and 3.05 is not.
    QTest::newRow("past midnight, 3.07 s after") << 86403.0 << 3.07 << true;
    QTest::newRow("past midnight, 3.05 s after") << 86403.0 << 3.05 << false;
    // 86403 - 86399.94 is 3.0625 in single precision, not 3.06.
    QTest::newRow("past midnight, single precision") << 86403.0 << 3.061 << false;
    QTest::newRow("past midnight, still before midnight") << 86403.0 << 86399.99 << false;
    // The reading must also be below 1000. Without that limit the evening reading 86399.99 in the
    // row above would count as expired, as it too exceeds 3.06.
    QTest::newRow("past midnight, 999 s after") << 86403.0 << 999.0 << true;
    QTest::newRow("past midnight, 1000 s after") << 86403.0 << 1000.0 << false;
    QTest::newRow("past midnight, 1000.5 s after") << 86403.0 << 1000.5 << false;

    // A deadline exactly on the bound falls under neither rule, so it expires neither in the
    // evening nor the next morning.
    QTest::newRow("bound itself, evening") << 86399.94 << 86399.999 << false;
    QTest::newRow("bound itself, morning") << 86399.94 << 0.5 << false;
    QTest::newRow("just below bound") << 86399.9 << 86399.95 << true;
    QTest::newRow("just below bound, next morning") << 86399.9 << 0.5 << false;
}

void FristTest::fristAbgelaufen()
{
    QFETCH(double, frist);
    QFETCH(double, uhr);
    QFETCH(bool, abgelaufen);

    TestUhr testUhr;
    testUhr.sekundenStellen(uhr);
    // Confirms that the clock returns the exact value it was set to, since rows such as 500.5
    // against 500.5 depend on it.
    QCOMPARE(testUhr.sekundenSeitMitternacht(), uhr);
    QCOMPARE(FristAbgelaufen(frist, testUhr), abgelaufen);
}

void FristTest::frist_armsFromTheInjectedClock()
{
    TestUhr uhr(QDateTime(QDate(2024, 3, 1), QTime(23, 59, 58, 500)));
    const double frist = Frist(uhr, 4.5);
    // 23:59:58.5 is 86398.5 seconds; adding 4.5 gives 86403, kept beyond the length of a day.
    QCOMPARE(frist, 86403.0);
    QVERIFY(!FristAbgelaufen(frist, uhr));

    uhr.stellen(QDateTime(QDate(2024, 3, 2), QTime(0, 0, 3, 50)));
    QVERIFY(!FristAbgelaufen(frist, uhr));
    uhr.stellen(QDateTime(QDate(2024, 3, 2), QTime(0, 0, 3, 70)));
    QVERIFY(FristAbgelaufen(frist, uhr));

    uhr.stellen(QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0)));
    // 10:00 is 36000 seconds, plus 184.
    QCOMPARE(Frist(uhr, 184.0), 36184.0);
}

void FristTest::echtzeituhr_readsLocalTimeOfTheZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    // Zone rules written out, so no time-zone database is needed.
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("central Europe") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3");
    // The offset in a TZ string counts westward, so a minus sign means ahead of UTC.
    QTest::newRow("quarter hours ahead") << QByteArray("<+1345>-13:45");
    QTest::newRow("half hours behind") << QByteArray("<-0330>+3:30");
    QTest::newRow("summer time all year round") << QByteArray("AAA+5BBB,J1/0,J365/25");
}

void FristTest::echtzeituhr_readsLocalTimeOfTheZone()
{
    QFETCH(QByteArray, zone);
    const QByteArray vorher = qgetenv("TZ");
    // qgetenv() returns an empty array for an unset variable as well as for an empty one, so this
    // flag decides between restoring and unsetting.
    const bool hatteZone = qEnvironmentVariableIsSet("TZ");
    // A guard, because a failing QVERIFY2 returns from the function early and the changed zone
    // would leak into later tests.
    const auto zurück = qScopeGuard([&] {
        if (hatteZone)
            qputenv("TZ", vorher);
        else
            qunsetenv("TZ");
    });
    qputenv("TZ", zone);

    const Echtzeituhr echt;
    const Uhr uhr;
    for (int lesung = 0; lesung < 3; ++lesung) {
        const double schnell = echt.sekundenSeitMitternacht();
        const double genau = uhr.sekundenSeitMitternacht();
        // Both read the running clock; between the two readings lie microseconds, or a midnight.
        const double abstand = std::fmod(genau - schnell + 86400.0, 86400.0);
        // The remainder absorbs a midnight between the readings: 86399.9 followed by 0.1 gives
        // 0.2. A zone offset wrong by a quarter of an hour would give 900 seconds or more.
        QVERIFY2(abstand < 0.5, qPrintable(u"%1 gegen %2"_s.arg(schnell).arg(genau)));
    }
}

QTEST_GUILESS_MAIN(FristTest)
#include "tst_frist.moc"
