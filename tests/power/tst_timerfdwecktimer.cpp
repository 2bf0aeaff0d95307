// The real wake timer: a timerfd on the kernel's alarm clocks. Arming one needs the capability
// CAP_WAKE_ALARM; a process without it checks that the refusal is reported and nothing is held.
// The timers armed here lie an hour or more ahead and are closed at once, so nothing is woken.

#include "timerfdwecktimer.h"

#include "weckrecht.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TimerfdWeckTimerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void armAndRead_orRefusalWithoutTheCapability_data()
    {
        QTest::addColumn<int>("sekunden");
        QTest::newRow("one hour") << 3600;
        QTest::newRow("one day") << 86400;
    }

    void armAndRead_orRefusalWithoutTheCapability()
    {
        QFETCH(int, sekunden);

        TimerfdWeckTimer timer;
        QVERIFY(!timer.gehalten());
        QCOMPARE(timer.nummer(), 0);
        QString fehler;
        const bool scharf = timer.ArmWakeTimer(sekunden, fehler);
        if (!hatWeckRecht()) {
            qInfo("Diesem Test fehlt CAP_WAKE_ALARM: geprüft wird die Ablehnung, nicht das Scharfstellen");
            QVERIFY(!scharf);
            QVERIFY2(fehler.contains(u"CAP_WAKE_ALARM"_s), qPrintable(fehler));
            QVERIFY(!timer.gehalten());
            QVERIFY(!timer.abgelaufen());
            return;
        }
        QVERIFY2(scharf, qPrintable(fehler));
        QVERIFY(timer.gehalten());
        QVERIFY(timer.nummer() > 0);
        // Read at once: it has not fired, and reading does not wait.
        QVERIFY(!timer.abgelaufen());
        // Arming again replaces the timer.
        QVERIFY(timer.ArmWakeTimer(sekunden + 1, fehler));
        QVERIFY(timer.gehalten());
        timer.CloseWakeTimer();
        QVERIFY(!timer.gehalten());
        QCOMPARE(timer.nummer(), 0);
        QVERIFY(!timer.abgelaufen());
    }
};

QTEST_GUILESS_MAIN(TimerfdWeckTimerTest)
#include "tst_timerfdwecktimer.moc"
