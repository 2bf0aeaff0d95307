// The countdown before the program sends the PC to sleep or hangs up on its own, driven through
// a clock that stands still; and the deferred deletion that its tick works off.

#include "abschaltenfrage.h"
#include "debuglog.h"
#include "testuhr.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A countdown with its calls recorded in order.
struct Aufbau
{
    explicit Aufbau(double sekundenSeitMitternacht = 43200)
    {
        uhr.sekundenStellen(sekundenSeitMitternacht);
        QObject::connect(&frage, &AbschaltenFrage::einschlaefernAnfordern,
                         [this](int w) { ereignisse << u"Einschläfern(%1)"_s.arg(w); });
        QObject::connect(&frage, &AbschaltenFrage::schlafAbbrechen, [this] { ereignisse << u"SchlafAbbrechen"_s; });
        QObject::connect(&frage, &AbschaltenFrage::verbindungWahlAnfordern,
                         [this](bool a) { ereignisse << u"VerbindungWahl(%1)"_s.arg(int(a)); });
        QObject::connect(&frage, &AbschaltenFrage::trennAllAnfordern,
                         [this](bool z) { ereignisse << u"TrennAll(%1)"_s.arg(int(z)); });
        QObject::connect(&frage, &AbschaltenFrage::verbergen, [this] { ereignisse << u"verbergen"_s; });
        QObject::connect(&frage, &AbschaltenFrage::zeigen, [this] { ereignisse << u"zeigen"_s; });
    }

    // Moves the clock in whole milliseconds, 4.4 s becoming 4400, and then ticks once by hand. A
    // jump of 60 s is therefore a single tick and not sixty, which shows that the countdown goes
    // by the clock and not by the number of ticks.
    void vor(double sekunden)
    {
        uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000)));
        frage.Timer1Takt();
    }

    // The order of these members matters: log needs uhr and ordner, and frage needs uhr and log,
    // when they are initialised.
    QTemporaryDir ordner;
    TestUhr uhr;
    DebugLog log{uhr, ordner.filePath(u"fehlerM.txt"_s)};
    AbschaltenFrage frage{uhr, log};
    QStringList ereignisse;
};
}

class AbschaltenFrageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A length of 0 in schlaf or trennen means that this countdown is not started; nach is the
    // time passed before the one tick.
    void countdown_showsTextAndCaption_data()
    {
        QTest::addColumn<double>("schlaf");
        QTest::addColumn<double>("trennen");
        QTest::addColumn<double>("nach");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("text");

        // 30 - 4.4 leaves 25.6 seconds, shown as 26.
        QTest::newRow("sleep") << 30.0 << 0.0 << 4.4 << u"Energiesparmodus wirklich starten ?"_s
                               << u"Der Energiesparmodus wird in 26 Sekunden aktiviert"_s;
        // 10 - 0.3 leaves 9.7 seconds, so the text still shows the full 10.
        QTest::newRow("sleep, rounded up") << 10.0 << 0.0 << 0.3 << u"Energiesparmodus wirklich starten ?"_s
                                           << u"Der Energiesparmodus wird in 10 Sekunden aktiviert"_s;
        QTest::newRow("hang-up") << 0.0 << 25.0 << 5.0 << u"Verbindung wirklich trennen ?"_s
                                 << u"Verbindung wird in 20 Sekunden getrennt."_s;
        // Counting to sleep takes precedence over counting to hang up.
        QTest::newRow("both") << 30.0 << 25.0 << 2.0 << u"Energiesparmodus wirklich starten ?"_s
                              << u"Der Energiesparmodus wird in 28 Sekunden aktiviert"_s;
    }

    void countdown_showsTextAndCaption()
    {
        QFETCH(double, schlaf);
        QFETCH(double, trennen);
        QFETCH(double, nach);
        QFETCH(QString, titel);
        QFETCH(QString, text);

        Aufbau a;
        // Before any start the caption has a leading blank and the text says "Secunden". A running
        // countdown uses other strings, so the comparisons after the tick prove that both were
        // really set.
        QCOMPARE(a.frage.Caption, u" Energiesparmodus wirklich starten ?"_s);
        QCOMPARE(a.frage.TextAus, u"Der Energiesparmodus wird in 20 Secunden aktiviert"_s);
        // In the "both" row the hang-up is started first and the sleep second; the text must still
        // be the one for sleep.
        if (trennen > 0)
            a.frage.VerbindungTrennen(trennen);
        if (schlaf > 0)
            a.frage.SleepTimerStart(schlaf);
        QVERIFY(a.ereignisse.contains(u"zeigen"_s));
        a.vor(nach);
        QCOMPARE(a.frage.Caption, titel);
        QCOMPARE(a.frage.TextAus, text);
        // In these rows nach ends before the nearest deadline, so the tick may only change the
        // text and must not act.
        QVERIFY(!a.ereignisse.contains(u"Einschläfern(0)"_s));
        QVERIFY(!a.ereignisse.contains(u"TrennAll(1)"_s));
    }

    // The expected lists hold the calls in their order: the window is hidden before the action,
    // and the connection choice is withdrawn before everything is hung up.
    void countdownRunsOut_actsInOrder_data()
    {
        QTest::addColumn<double>("schlaf");
        QTest::addColumn<double>("trennen");
        QTest::addColumn<double>("nach");
        QTest::addColumn<QStringList>("erwartet");

        QTest::newRow("sleep") << 30.0 << 0.0 << 30.5 << QStringList{u"verbergen"_s, u"Einschläfern(0)"_s};
        QTest::newRow("hang-up") << 0.0 << 25.0 << 25.5
                                 << QStringList{u"verbergen"_s, u"VerbindungWahl(0)"_s, u"TrennAll(1)"_s};
        // A hang-up started during a sleep countdown is carried out just before sleeping,
        // even though its own deadline is still ahead.
        QTest::newRow("hang-up inside sleep") << 10.0 << 25.0 << 10.5
                                              << QStringList{u"verbergen"_s, u"VerbindungWahl(0)"_s,
                                                             u"TrennAll(1)"_s, u"verbergen"_s, u"Einschläfern(0)"_s};
        // 9 s lies before both deadlines, 25 and 30, so nothing may be recorded. The empty list
        // also makes the test skip its checks for a finished countdown.
        QTest::newRow("not yet") << 30.0 << 25.0 << 9.0 << QStringList{};
    }

    void countdownRunsOut_actsInOrder()
    {
        QFETCH(double, schlaf);
        QFETCH(double, trennen);
        QFETCH(double, nach);
        QFETCH(QStringList, erwartet);

        Aufbau a;
        if (trennen > 0)
            a.frage.VerbindungTrennen(trennen);
        if (schlaf > 0)
            a.frage.SleepTimerStart(schlaf);
        // Drops the "zeigen" of the start, so that the list holds only what the tick does.
        a.ereignisse.clear();
        a.vor(nach);
        QCOMPARE(a.ereignisse, erwartet);
        if (!erwartet.isEmpty()) {
            // A deadline of 0 means that no countdown runs. Both must be back at 0, including a
            // hang-up that was carried out early.
            QCOMPARE(a.frage.SchlafFrist, 0.0);
            QCOMPARE(a.frage.TrennFrist, 0.0);
            // Nothing happens twice.
            a.ereignisse.clear();
            // Goes past every deadline that could be left over: in the "hang-up inside sleep" row
            // the clock then stands at 70.5 s, well beyond the 25 s of the hang-up.
            a.vor(60);
            QCOMPARE(a.ereignisse, QStringList{});
        }
    }

    void stopAndClose_endTheCountdowns_data()
    {
        QTest::addColumn<bool>("schlaf");
        QTest::addColumn<bool>("trennen");
        QTest::addColumn<bool>("schließen");
        QTest::addColumn<QStringList>("erwartet");

        QTest::newRow("Stoppen, sleep") << true << false << false
                                        << QStringList{u"SchlafAbbrechen"_s, u"verbergen"_s};
        // With both countdowns running, one stop ends them together, and each call is made once,
        // not once per countdown.
        QTest::newRow("Stoppen, both") << true << true << false
                                       << QStringList{u"SchlafAbbrechen"_s, u"verbergen"_s};
        // Stopping a hang-up leaves the sleep state alone.
        QTest::newRow("Stoppen, hang-up") << false << true << false << QStringList{u"verbergen"_s};
        // Unlike the stop button, the close box also calls SchlafAbbrechen when only a hang-up was
        // counting.
        QTest::newRow("close box, hang-up") << false << true << true
                                            << QStringList{u"SchlafAbbrechen"_s, u"verbergen"_s};
        QTest::newRow("close box, sleep") << true << false << true
                                          << QStringList{u"SchlafAbbrechen"_s, u"verbergen"_s};
    }

    void stopAndClose_endTheCountdowns()
    {
        QFETCH(bool, schlaf);
        QFETCH(bool, trennen);
        QFETCH(bool, schließen);
        QFETCH(QStringList, erwartet);

        Aufbau a;
        if (trennen)
            a.frage.VerbindungTrennen(25);
        if (schlaf)
            a.frage.SleepTimerStart(30);
        a.ereignisse.clear();
        if (schließen)
            a.frage.Schließen();
        else
            a.frage.StopenKlick();
        QCOMPARE(a.ereignisse, erwartet);
        QCOMPARE(a.frage.SchlafFrist, 0.0);
        QCOMPARE(a.frage.TrennFrist, 0.0);
        // 60 s is past both the 25 s and the 30 s deadline, so a countdown that survived the stop
        // would show up here.
        a.ereignisse.clear();
        a.vor(60);
        QCOMPARE(a.ereignisse, QStringList{});
    }

    void countdownOverMidnight_countsOnAndRunsOut()
    {
        // 86390 is 23:59:50, so the 30 s countdown ends at 00:00:20 on the next day. A deadline
        // kept as plain seconds of the day would be missed or hit at once.
        Aufbau a(86390);
        a.frage.SleepTimerStart(30);
        a.vor(15); // 00:00:05
        QCOMPARE(a.frage.TextAus, u"Der Energiesparmodus wird in 15 Sekunden aktiviert"_s);
        QVERIFY(!a.ereignisse.contains(u"Einschläfern(0)"_s));
        a.vor(15.5); // 00:00:20.5
        QVERIFY(a.ereignisse.contains(u"Einschläfern(0)"_s));
    }

    void tick_worksOffTheDeletionList_upTo500()
    {
        Aufbau a;
        QList<QString> dateien;
        // Names count from 1 but the list from 0: index 499 is Aus500.txt, the last one accepted,
        // and index 500 is Aus501.txt.
        for (int i = 1; i <= 501; ++i) {
            const QString pfad = a.ordner.filePath(u"Aus%1.txt"_s.arg(i));
            QFile f(pfad);
            // The files must really exist, or their absence after the tick would prove nothing.
            // Each is closed at the end of its loop turn, before the tick deletes it.
            QVERIFY(f.open(QIODevice::WriteOnly));
            dateien << pfad;
            a.frage.LöscherAdd(pfad);
        }
        // The clock has not moved and no countdown runs; the deletion list is worked off all the
        // same, completely in one tick.
        a.frage.Timer1Takt();
        QVERIFY(!QFile::exists(dateien.at(0)));
        QVERIFY(!QFile::exists(dateien.at(499)));
        // All 500 places were taken: the 501st was dropped and stays.
        QVERIFY(QFile::exists(dateien.at(500)));
        QVERIFY(a.frage.löscher.wartende().isEmpty());
    }
};

// Runs without a GUI application, so the countdown logic has to manage without widgets.
QTEST_GUILESS_MAIN(AbschaltenFrageTest)
#include "tst_abschaltenfrage.moc"
