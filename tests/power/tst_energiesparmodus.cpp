// Sleeping and waking through logind, played by python-dbusmock's template on a private bus of
// this test (the machine's own logind is never reached and the machine never sleeps), with a
// wake timer that only records and a clock that stands still.

#include "energieaufbau.h"

#include "logindmock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the power saving object through falling asleep, waking, its trial run, its icon and its
// settings, and compares the effects with what is expected. A test builds an EnergieAufbau,
// usually loads the settings with Einladen, sets values and the clock by hand and then calls the
// object. Hanging up, arming the timer and message boxes are recorded in lists there and can be
// compared right after the call. D-Bus traffic needs the event loop, so calls to logind and its
// signals are waited for. The buses are shared by the tests, so init resets the logind mock before
// each data row.
class EnergiesparmodusTest : public QObject
{
    Q_OBJECT

    LogindMock m_logind{u"logindtest"_s};
    // A second bus that does run but has no logind on it, so a call fails with a D-Bus error from
    // a working connection and not because the bus itself is missing.
    DbusmockBus m_ohneLogind{u"ohnelogindtest"_s};

    QDBusConnection bus() const { return m_logind.bus(); }
    QStringList aufrufe() { return m_logind.aufrufe(); }
    QStringList aufrufeAbwarten(int anzahl) { return m_logind.aufrufeAbwarten(anzahl); }
    QList<LogindMock::Sperre> sperren() { return m_logind.sperren(); }
    void kannAntwort(const QString &methode, const QString &antwort) { m_logind.kannAntwort(methode, antwort); }

    // Power saving on, in the mode given, loaded.
    std::unique_ptr<EnergieAufbau> eingeschaltet(bool ruhemodus, bool auktion = false)
    {
        // The settings are text as they would be stored, "True" or "False", so each test that uses
        // this helper also passes through the parsing in Einladen.
        auto a = std::make_unique<EnergieAufbau>(
            bus(), QMap<QString, QString>{{u"Energie"_s, u"True"_s},
                                          {u"Ruhemodus"_s, ruhemodus ? u"True"_s : u"False"_s},
                                          {u"Auktion"_s, auktion ? u"True"_s : u"False"_s}});
        // Loading has to come first: until Einladen has run, Speichern stores nothing, and power
        // saving is not yet switched on.
        a->energie->Einladen();
        // Loading with power saving on already shows an icon. Dropping that entry lets a test
        // compare symbole with just the changes it causes itself.
        a->symbole.clear();
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // starten returns an error text, empty on success. A failure here makes Qt Test skip the
        // test functions, so none of them runs against a bus that did not come up.
        const QString fehler = m_logind.starten();
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        // A bus on which logind does not run.
        const QString fehler2 = m_ohneLogind.starten(u"timedated"_s, u"org.freedesktop.timedate1"_s);
        QVERIFY2(fehler2.isEmpty(), qPrintable(fehler2));
    }

    // Qt Test calls this before each data row, not just before each function, so a row may change
    // the mock's answers without affecting the next one.
    void init()
    {
        m_logind.vergessen();
        // Rows such as "hibernate not allowed" leave a refusal behind in the shared mock. Both
        // answers go back to "yes", and a test that needs another one sets it after this.
        kannAntwort(u"CanSuspend"_s, u"yes"_s);
        kannAntwort(u"CanHibernate"_s, u"yes"_s);
    }

    // The logind column holds the expected D-Bus calls, ereignisse the local steps in their order,
    // and meldung the text of the warning. An empty meldung marks a row in which the sleep goes
    // ahead.
    void sleep_asksLogindOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("ruhemodus");
        QTest::addColumn<QString>("kann");
        QTest::addColumn<int>("wakeupKv");
        QTest::addColumn<bool>("ras");
        QTest::addColumn<QStringList>("logind");
        QTest::addColumn<QStringList>("ereignisse");
        QTest::addColumn<QString>("meldung");

        // Hanging up takes two steps in this order, and it is expected only where ras is true and
        // the sleep is possible.
        const QStringList auflegen{u"VerbindungWahl(0)"_s, u"TrennAll(1)"_s};
        // The false in "Suspend(false)" is the interactive argument of the logind call: logind is
        // not to ask the user for authorisation.
        QTest::newRow("standby") << false << u"yes"_s << 220 << false << QStringList{u"Suspend(false)"_s}
                                 << QStringList{u"Stoppen"_s, u"Weck-Timer(220)"_s} << QString();
        QTest::newRow("hibernate") << true << u"yes"_s << 220 << false << QStringList{u"Hibernate(false)"_s}
                                   << QStringList{u"Stoppen"_s, u"Weck-Timer(220)"_s} << QString();
        QTest::newRow("hibernate, challenge")
            << true << u"challenge"_s << 20 << false << QStringList{u"Hibernate(false)"_s}
            << QStringList{u"Stoppen"_s, u"Weck-Timer(20)"_s} << QString();
        // The line is hung up before the timer is armed and before the PC sleeps.
        QTest::newRow("dial-up open") << false << u"yes"_s << 50 << true << QStringList{u"Suspend(false)"_s}
                                      << QStringList{u"Stoppen"_s} + auflegen + QStringList{u"Weck-Timer(50)"_s}
                                      << QString();
        // A delay of 0 means sleeping without a wake timer: the PC is still suspended, but nothing
        // is armed.
        QTest::newRow("no wake timer") << false << u"yes"_s << 0 << false << QStringList{u"Suspend(false)"_s}
                                       << QStringList{u"Stoppen"_s} << QString();
        // A delay below zero is raised to 1 second and not treated like 0, so a wake time that has
        // already gone by still gets a timer.
        QTest::newRow("negative delay") << false << u"yes"_s << -5 << false << QStringList{u"Suspend(false)"_s}
                                        << QStringList{u"Stoppen"_s, u"Weck-Timer(1)"_s} << QString();
        // Availability is asked first: nothing is hung up for a sleep that cannot happen.
        QTest::newRow("hibernate not allowed") << true << u"no"_s << 220 << true << QStringList{}
                                               << QStringList{u"Stoppen"_s} << u"Ruhezustand nicht verfügbar"_s;
        QTest::newRow("hibernate query fails") << true << QString() << 220 << true << QStringList{}
                                               << QStringList{u"Stoppen"_s} << u"Ruhezustand nicht verfügbar"_s;
        // Here the answer is "na", which logind gives when the hardware or system cannot do it. It
        // is refused just like "no"; "yes" and "challenge" are the answers that let the sleep go
        // on.
        QTest::newRow("standby not allowed") << false << u"na"_s << 220 << false << QStringList{}
                                             << QStringList{u"Stoppen"_s} << u"Standbymodus nicht verfügbar"_s;
    }

    void sleep_asksLogindOnlyWhenAllowed()
    {
        QFETCH(bool, ruhemodus);
        QFETCH(QString, kann);
        QFETCH(int, wakeupKv);
        QFETCH(bool, ras);
        QFETCH(QStringList, logind);
        QFETCH(QStringList, ereignisse);
        QFETCH(QString, meldung);

        // Only the query that belongs to the mode under test gets the row's answer. The other one
        // keeps the "yes" from init, so asking about the wrong mode would let the refused rows
        // sleep and fail.
        kannAntwort(ruhemodus ? u"CanHibernate"_s : u"CanSuspend"_s, kann);
        auto a = eingeschaltet(ruhemodus);
        a->rasVerbunden = ras;
        a->werte_.WakeupKv = wakeupKv;
        a->uhr.sekundenStellen(36000);
        // The argument 0 means that the delay is taken from WakeupKv. Any row value set after this
        // call would come too late.
        a->energie->Einschläfern(0);

        // The deadline is the clock plus 40 seconds, 36000 + 40 = 36040. It does not depend on the
        // wake delay, and it is set in the refused rows too.
        QCOMPARE(a->werte_.WakeStop, 36040.0);
        QCOMPARE(a->ereignisse, ereignisse);
        // The log shows the delay after the correction, so the row with -5 must log 1.
        QVERIFY(a->log->text().contains(u"Einschläfern, Weckzeit in Sekunden: "_s
                                         + QString::number(wakeupKv < 0 ? 1 : wakeupKv)));
        if (meldung.isEmpty()) {
            // The call to logind goes out asynchronously, so the test has to wait for it, while
            // the local events above were complete when Einschläfern returned.
            QCOMPARE(aufrufeAbwarten(1), logind);
            QVERIFY(a->meldungen.boxen.isEmpty());
            // WaitT tells that a wake timer is armed for this sleep. With a delay of 0 it stays
            // false and no timer number is stored under RuheTimer.
            QCOMPARE(a->energie->WaitT, wakeupKv != 0);
            QCOMPARE(a->einstellung("RuheTimer"), wakeupKv != 0 ? QString::number(a->timer.nummer()) : QString());
            // A sleep that goes ahead leaves power saving on, so the next one needs no new choice
            // by the user.
            QVERIFY(a->energie->EnergieAn);
        } else {
            QCOMPARE(a->meldungen.boxen.size(), 1);
            QCOMPARE(a->meldungen.boxen.first().titel, u"Fehler"_s);
            QCOMPARE(a->meldungen.boxen.first().symbol, Meldungen::Symbol::Warnung);
            QCOMPARE(a->meldungen.boxen.first().text, meldung);
            // Power saving is switched off, stored and its icon gone.
            QVERIFY(!a->energie->EnergieAn);
            QCOMPARE(a->einstellung("Energie"), u"False"_s);
            // The entry "-" stands for taking the icon away; other entries name the icon that was
            // shown.
            QCOMPARE(a->symbole, QStringList{u"-"_s});
            QVERIFY(!a->timer.gehalten());
            QCOMPARE(aufrufe(), QStringList{});
        }
    }

    void sleep_withExplicitDelay_replacesWakeupKv()
    {
        auto a = eingeschaltet(false);
        a->werte_.WakeupKv = 220;
        // A delay other than 0 overrides WakeupKv and is also written back to it, so 220 becomes
        // 600 and the timer is armed with 600.
        a->energie->Einschläfern(600);
        QCOMPARE(a->werte_.WakeupKv, 600);
        QCOMPARE(a->timer.scharf, QList<int>{600});
        QCOMPARE(aufrufeAbwarten(1), QStringList{u"Suspend(false)"_s});
    }

    void sleep_powerSavingOff_onlyLogs()
    {
        // Built without settings, so power saving is off after loading.
        EnergieAufbau a(bus());
        a.energie->Einladen();
        a.werte_.WakeupKv = 220;
        a.energie->Einschläfern(0);
        // The wake time is logged before the check whether power saving is on. After that nothing
        // may happen: no deadline, no event, no timer and no call.
        QVERIFY(a.log->text().contains(u"Einschläfern, Weckzeit in Sekunden: 220"_s));
        QCOMPARE(a.werte_.WakeStop, 0.0);
        QCOMPARE(a.ereignisse, QStringList{});
        QVERIFY(a.timer.scharf.isEmpty());
        QCOMPARE(aufrufe(), QStringList{});
    }

    void wakeTimerRefused_neverSleeps()
    {
        auto a = eingeschaltet(false);
        // With this text set, the recording timer refuses to be armed and hands the text back as
        // its error. Sleeping anyway would leave a PC that does not wake in time for the auction.
        a->timer.verweigerung = u"timerfd_create: Operation not permitted (dem Programm fehlt die Berechtigung CAP_WAKE_ALARM)"_s;
        a->werte_.WakeupKv = 220;
        a->energie->Einschläfern(0);
        QCOMPARE(a->meldungen.boxen.size(), 1);
        // The user sees the same general message as for a refused standby. The cause goes to the
        // log, where the missing capability can be found.
        QCOMPARE(a->meldungen.boxen.first().text, u"Standbymodus nicht verfügbar"_s);
        QVERIFY(a->log->text().contains(u"CAP_WAKE_ALARM"_s));
        QVERIFY(!a->energie->EnergieAn);
        QVERIFY(!a->energie->WaitT);
        // A sleep asked for in time would still be on its way: nothing reaches logind.
        QTest::qWait(0);
        QCOMPARE(aufrufe(), QStringList{});
    }

    void armingAgain_replacesTheHeldTimer()
    {
        auto a = eingeschaltet(false);
        a->werte_.WakeupKv = 220;
        a->energie->Einschläfern(0);
        // The first arming has no older timer to close. Without this check the count of 1 further
        // down would not prove that the second arming closed the first timer.
        QCOMPARE(a->timer.geschlossen, 0);
        const int erste = a->timer.nummer();
        a->energie->Einschläfern(300);
        QCOMPARE(a->timer.scharf, (QList<int>{220, 300}));
        QCOMPARE(a->timer.geschlossen, 1);
        // The new timer has a number of its own, and the stored RuheTimer has to follow it.
        // Otherwise the setting would name a timer that is already closed.
        QVERIFY(a->timer.nummer() != erste);
        QCOMPARE(a->einstellung("RuheTimer"), QString::number(a->timer.nummer()));
    }

    // The column gefeuert tells whether the timer ran out, so whether it was the cause of waking.
    // schläfer is the expected SchläferAktiv, the request to go back to sleep.
    void prepareForSleepFalse_runsTheWakeHandling_data()
    {
        QTest::addColumn<bool>("gefeuert");
        QTest::addColumn<bool>("auktion");
        QTest::addColumn<bool>("wiederSchlafenAus");
        QTest::addColumn<int>("art");
        QTest::addColumn<QStringList>("ereignisse");
        QTest::addColumn<bool>("schläfer");

        const QStringList online{u"InternetWeg"_s, u"PingNeustarten"_s};
        QTest::newRow("woken by the timer") << true << false << false << 3 << online << false;
        QTest::newRow("woken otherwise: beeps") << false << false << false << 3
                                                << QStringList{u"Piepen"_s} + online << false;
        // Going back to sleep needs the auction setting on and WiederSchlafenAus off. The next row
        // differs just in WiederSchlafenAus and must stay awake.
        QTest::newRow("back to sleep after the auction") << true << true << false << 3 << online << true;
        QTest::newRow("last sleep") << true << true << true << 3 << online << false;
        // With the connection kind 2 the wake handling dials first, since the connection has to be
        // opened again before the ping can restart.
        QTest::newRow("DSL dials again") << true << false << false << 2
                                         << QStringList{u"VerbindungWahl(1)"_s} + online << false;
    }

    void prepareForSleepFalse_runsTheWakeHandling()
    {
        QFETCH(bool, gefeuert);
        QFETCH(bool, auktion);
        QFETCH(bool, wiederSchlafenAus);
        QFETCH(int, art);
        QFETCH(QStringList, ereignisse);
        QFETCH(bool, schläfer);

        auto a = eingeschaltet(false, auktion);
        a->verbindungsArt = art;
        a->werte_.WakeupKv = 220;
        a->uhr.sekundenStellen(36000);
        a->energie->Einschläfern(0);
        // Set after the sleep request, so that the wake handling finds the row's value whatever
        // Einschläfern does with it.
        a->werte_.WiederSchlafenAus = wiederSchlafenAus;
        QCOMPARE(aufrufeAbwarten(1), QStringList{u"Suspend(false)"_s});
        // The steps of falling asleep are dropped here, so the comparisons below see the wake
        // handling alone.
        a->ereignisse.clear();
        a->timer.gefeuert = gefeuert;
        // Woken five seconds later: the deadline has not passed yet.
        a->uhr.sekundenStellen(36005);
        // At 36005 the deadline 36040 is still ahead. A tick must not start the wake handling, or
        // it would run a first time here and once more with the signal.
        a->energie->WaitTimerTakt();
        QCOMPARE(a->ereignisse, QStringList{});

        // The spy has to exist before the signal is sent, or it could miss it and wait for the
        // full five seconds in vain.
        QSignalSpy wach(a->logind.get(), &Logind::aufgewacht);
        m_logind.aufwachenSenden();
        QVERIFY(wach.wait(5000));
        QCOMPARE(a->ereignisse, ereignisse);
        // Zero means that no deadline is pending. Clearing it is what keeps the ticks below from
        // handling the same waking twice.
        QCOMPARE(a->werte_.WakeStop, 0.0);
        QCOMPARE(a->werte_.SchläferAktiv, schläfer);
        QVERIFY(!a->energie->WaitT);
        // The timer that woke the PC is closed; one that did not fire is kept.
        QCOMPARE(a->timer.gehalten(), !gefeuert);
        // The deadline later does nothing more.
        a->ereignisse.clear();
        // 36100 lies well past the old deadline of 36040, so a deadline left standing would show
        // up as new events.
        a->uhr.sekundenStellen(36100);
        a->energie->WaitTimerTakt();
        QCOMPARE(a->ereignisse, QStringList{});
    }

    void prepareForSleep_withoutOwnSleep_changesNothing()
    {
        // The auction setting is on so that a wrongly run wake handling would be noticed: it would
        // set SchläferAktiv besides adding events. The PC may also be put to sleep by someone
        // else, and that waking is not this object's business.
        auto a = eingeschaltet(false, true);
        QSignalSpy wach(a->logind.get(), &Logind::aufgewacht);
        m_logind.aufwachenSenden();
        QVERIFY(wach.wait(5000));
        QCOMPARE(a->ereignisse, QStringList{});
        QVERIFY(!a->werte_.SchläferAktiv);
    }

    // Covers waking without a signal from logind: the tick runs the same handling once the clock
    // has passed WakeStop. The columns are seconds since midnight, and vorher and nachher lie on
    // either side of the deadline.
    void wakeDeadline_passesAlsoAroundMidnight_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("vorher");
        QTest::addColumn<double>("nachher");

        QTest::newRow("midday") << 36000.0 << 36039.5 << 36040.5;
        // WakeStop 86420 passes at 25 s past midnight.
        QTest::newRow("midnight") << 86380.0 << 86399.0 << 25.0;
    }

    void wakeDeadline_passesAlsoAroundMidnight()
    {
        QFETCH(double, start);
        QFETCH(double, vorher);
        QFETCH(double, nachher);

        auto a = eingeschaltet(false);
        // No wake timer is armed, which shows that the deadline works without one.
        a->werte_.WakeupKv = 0;
        a->uhr.sekundenStellen(start);
        a->energie->Einschläfern(0);
        // WakeStop is not wrapped at midnight: 86380 + 40 gives 86420, although a day has 86400
        // seconds. The comparison with the clock has to allow for that.
        QCOMPARE(a->werte_.WakeStop, start + 40);
        a->ereignisse.clear();
        a->uhr.sekundenStellen(vorher);
        a->energie->WaitTimerTakt();
        QCOMPARE(a->werte_.WakeStop, start + 40);
        // A smaller second count means the next day. In the midnight row 25 is less than 86399, so
        // the date moves on as well; 25 seconds after midnight count as 86425, which is past
        // 86420.
        if (nachher < vorher)
            a->uhr.stellen(QDateTime(a->uhr.jetzt().date().addDays(1), QTime(0, 0).addSecs(int(nachher))));
        else
            a->uhr.sekundenStellen(nachher);
        a->energie->WaitTimerTakt();
        QCOMPARE(a->werte_.WakeStop, 0.0);
        // No "Piepen" here: the beep belongs to a waking reported by logind without the timer
        // having fired.
        QCOMPARE(a->ereignisse, (QStringList{u"InternetWeg"_s, u"PingNeustarten"_s}));
    }

    void bidPhase_holdsTheInhibitorLock()
    {
        auto a = eingeschaltet(false);
        // No lock may be left from an earlier test, or the count of 1 below would prove nothing.
        QCOMPARE(sperren().size(), 0);
        a->bietphase = true;
        a->bietAuktionen = u"110012345678"_s;
        a->energie->WaitTimerTakt();
        QList<LogindMock::Sperre> liste;
        // Both sides are checked, because logind can list the lock before its reply with the file
        // descriptor has reached the program. Only with the descriptor in hand can the program
        // release the lock again.
        QVERIFY(QTest::qWaitFor([&] { return (liste = sperren()).size() == 1 && a->logind->sperreGehalten(); }, 5000));
        // The lock covers sleeping and the idle action, and "block" holds them off for as long as
        // it is held, where "delay" would just postpone a sleep for a short time.
        QCOMPARE(liste.first().was, u"sleep:idle"_s);
        QCOMPARE(liste.first().modus, u"block"_s);
        QCOMPARE(liste.first().wer, u"Ombrix Palvaro"_s);
        QVERIFY(liste.first().warum.contains(u"110012345678"_s));
        // The lock is taken once for the whole phase.
        a->energie->WaitTimerTakt();
        a->energie->WaitTimerTakt();
        QTest::qWait(0);
        QCOMPARE(sperren().size(), 1);

        a->bietphase = false;
        a->energie->WaitTimerTakt();
        // The program gives up its claim within the tick, but logind notices the closed descriptor
        // a little later, so the list is polled.
        QVERIFY(!a->logind->gesperrt());
        QVERIFY(QTest::qWaitFor([&] { return sperren().isEmpty(); }, 5000));
    }

    // The two modes fail at different steps and so with different codes: hibernating fails at the
    // query, standby counts as a failed preparation. The user gets the message of the mode in both
    // cases.
    void logindAbsent_failsWithTheCodesAndNoSleep_data()
    {
        QTest::addColumn<bool>("ruhemodus");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("meldung");

        QTest::newRow("standby") << false << int(Energiesparmodus::Vorbereitungsfehler)
                                 << u"Standbymodus nicht verfügbar"_s;
        QTest::newRow("hibernate") << true << int(Energiesparmodus::AbfrageFehlgeschlagen)
                                   << u"Ruhezustand nicht verfügbar"_s;
    }

    void logindAbsent_failsWithTheCodesAndNoSleep()
    {
        QFETCH(bool, ruhemodus);
        QFETCH(int, code);
        QFETCH(QString, meldung);

        EnergieAufbau a(m_ohneLogind.verbindung(), {{u"Energie"_s, u"True"_s}});
        a.energie->Einladen();
        // The line is reported as open, so the empty event list below proves that it is not hung
        // up when logind does not answer.
        a.rasVerbunden = true;
        // The arguments are standby, hibernate and the delay in seconds. Called directly, because
        // Einschläfern shows a message and does not hand the code back.
        QCOMPARE(a.energie->EnterPowerSaving(!ruhemodus, ruhemodus, 80), code);
        QVERIFY(a.timer.scharf.isEmpty());
        QCOMPARE(a.ereignisse, QStringList{});
        QVERIFY(a.log->text().contains(u"ServiceUnknown"_s));

        // The settings above name no mode, so the flag is set by hand for the way through
        // Einschläfern.
        a.energie->RuheModusAn = ruhemodus;
        a.energie->Einschläfern(0);
        QCOMPARE(a.meldungen.boxen.size(), 1);
        QCOMPARE(a.meldungen.boxen.first().text, meldung);
        // No lock either, and the refusal is logged.
        a.bietphase = true;
        a.energie->WaitTimerTakt();
        // The request for the lock is asynchronous as well; the refusal reaches the log once the
        // error reply has been processed.
        QVERIFY(QTest::qWaitFor([&] { return a.log->text().contains(u"Schlafsperre abgelehnt"_s); }, 5000));
        QVERIFY(!a.logind->sperreGehalten());
    }

    void test_asksAndSleepsWith80sAlarm_data()
    {
        QTest::addColumn<bool>("an");
        QTest::addColumn<bool>("antwort");
        QTest::addColumn<QStringList>("logind");

        QTest::newRow("off") << false << true << QStringList{};
        QTest::newRow("answer no") << true << false << QStringList{};
        QTest::newRow("answer yes") << true << true << QStringList{u"Suspend(false)"_s};
    }

    void test_asksAndSleepsWith80sAlarm()
    {
        QFETCH(bool, an);
        QFETCH(bool, antwort);
        QFETCH(QStringList, logind);

        EnergieAufbau a(bus(), {{u"Energie"_s, an ? u"True"_s : u"False"_s}});
        a.energie->Einladen();
        a.uhr.sekundenStellen(36000);
        // The answer is queued before the call, because Testen asks its question and goes on with
        // the reply within the same call. In the row "off" no question comes up and it stays
        // unused.
        a.meldungen.antworten.enqueue(antwort);
        a.energie->Testen();

        QCOMPARE(a.meldungen.boxen.size(), 1);
        const TestMeldungen::Box box = a.meldungen.boxen.first();
        if (!an) {
            QCOMPARE(box.symbol, Meldungen::Symbol::Warnung);
            QCOMPARE(box.titel, u"Fehler"_s);
            QCOMPARE(box.text, u"Bitte erst den Energiesparmodus einschalten"_s);
        } else {
            QCOMPARE(box.art, TestMeldungen::Box::Frage);
            // Return must not start a real sleep.
            QCOMPARE(box.vorgabe, Meldungen::Antwort::Nein);
            QCOMPARE(box.titel, u"Energiesparmodus testen ?"_s);
            QCOMPARE(box.text, u"Ihr System wird jetzt den Energiesparmodus testen.\r\n"
                               "Bitte den Computer nicht ausschalten. Wird der \r\n"
                               "Computer nicht nach  1 - 3 Minuten wieder aufgeweckt,\r\n"
                               "dann drücken Sie bitte den Power - Knopf oder Reset.        \r\n\r\n"
                               "Energiesparmodus jetzt testen ?"_s);
        }
        if (logind.isEmpty()) {
            // The help is hidden in all rows, even when no sleep follows, because it happens
            // before the check and the question.
            QCOMPARE(a.ereignisse, QStringList{u"HilfeVerbergen"_s});
            QCOMPARE(a.werte_.WakeStop, 0.0);
            QTest::qWait(0);
            QCOMPARE(aufrufe(), QStringList{});
            return;
        }
        QCOMPARE(a.ereignisse, (QStringList{u"HilfeVerbergen"_s, u"Stoppen"_s, u"Weck-Timer(80)"_s}));
        // The trial sets its deadline 25 seconds ahead, 36000 + 25 = 36025, instead of the 40
        // seconds of a normal sleep.
        QCOMPARE(a.werte_.WakeStop, 36025.0);
        // Without this flag the wake handling could ask for another sleep after the trial if the
        // auction setting is on.
        QVERIFY(a.werte_.WiederSchlafenAus);
        QCOMPARE(aufrufeAbwarten(1), logind);
    }

    void test_refused_switchesPowerSavingOff()
    {
        kannAntwort(u"CanHibernate"_s, u"no"_s);
        EnergieAufbau a(bus(), {{u"Energie"_s, u"True"_s}, {u"Ruhemodus"_s, u"True"_s}});
        a.energie->Einladen();
        a.meldungen.antworten.enqueue(true);
        a.energie->Testen();
        // The first box is the question, the second the refusal. The user's yes does not skip the
        // query to logind, so a trial is refused like any other sleep.
        QCOMPARE(a.meldungen.boxen.size(), 2);
        QCOMPARE(a.meldungen.boxen.last().text, u"Ruhezustand nicht verfügbar"_s);
        QCOMPARE(a.meldungen.boxen.last().titel, u"Fehler"_s);
        QCOMPARE(a.meldungen.boxen.last().symbol, Meldungen::Symbol::Warnung);
        QVERIFY(!a.energie->EnergieAn);
        QCOMPARE(a.einstellung("Energie"), u"False"_s);
    }

    void iconClick_startsASleepIn10s_onlyWithoutWakeStop_data()
    {
        QTest::addColumn<double>("wakeStop");
        QTest::addColumn<QStringList>("ereignisse");

        QTest::newRow("idle") << 0.0 << QStringList{u"SleepTimerStart(10)"_s};
        QTest::newRow("around a sleep") << 36020.0 << QStringList{};
    }

    // With no deadline pending, a click starts a 10 second countdown and moves WakeStop to 36000 +
    // 35 = 36035. With one pending, the click changes nothing, so it cannot start a second sleep
    // around a running one.
    void iconClick_startsASleepIn10s_onlyWithoutWakeStop()
    {
        QFETCH(double, wakeStop);
        QFETCH(QStringList, ereignisse);

        auto a = eingeschaltet(false);
        a->uhr.sekundenStellen(36000);
        a->werte_.WakeStop = wakeStop;
        a->werte_.WiederSchlafenAus = true;
        a->energie->IconKlick();
        QCOMPARE(a->ereignisse, ereignisse);
        QCOMPARE(a->werte_.WakeStop, wakeStop == 0 ? 36035.0 : wakeStop);
        // The accepted click clears WiederSchlafenAus, so a last sleep before it no longer stops
        // the PC from going back to sleep.
        QCOMPARE(a->werte_.WiederSchlafenAus, wakeStop != 0);
    }

    void loadingAndStoring_data()
    {
        QTest::addColumn<QString>("energie");
        QTest::addColumn<QString>("ruhemodus");
        QTest::addColumn<bool>("gelesen");
        QTest::addColumn<QStringList>("symbole");

        QTest::newRow("off") << u"False"_s << u"False"_s << true << QStringList{};
        QTest::newRow("standby") << u"True"_s << u"False"_s << true << QStringList{u"Standby"_s};
        QTest::newRow("hibernate") << u"True"_s << u"True"_s << true << QStringList{u"Ruhemodus"_s};
        // A value that is neither "True" nor "False" makes loading fail and leaves power saving
        // off. The mode is still read: RuheModusAn becomes true in this row.
        QTest::newRow("unreadable") << u"vielleicht"_s << u"True"_s << false << QStringList{};
    }

    void loadingAndStoring()
    {
        QFETCH(QString, energie);
        QFETCH(QString, ruhemodus);
        QFETCH(bool, gelesen);
        QFETCH(QStringList, symbole);

        // RuheTimer is filled with a number that this run did not create. Closing it would be
        // wrong, as the same number may now belong to something else.
        EnergieAufbau a(bus(), {{u"Energie"_s, energie}, {u"Ruhemodus"_s, ruhemodus}, {u"RuheTimer"_s, u"1234"_s}});
        // Any value other than 0 would do; it shows that loading resets the delay.
        a.werte_.WakeupKv = 99;
        // Clicks before loading store nothing.
        a.energie->Speichern(true, true, true);
        QCOMPARE(a.einstellung("Auktion"), QString());
        QCOMPARE(a.energie->Einladen(), gelesen);
        QCOMPARE(a.log->text().contains(u"Energie einlade fehler"_s), !gelesen);
        QCOMPARE(a.symbole, symbole);
        QCOMPARE(a.energie->EnergieAn, energie == u"True"_s);
        QCOMPARE(a.energie->RuheModusAn, ruhemodus == u"True"_s);
        // The icon refresh is scheduled only with power saving on; 0 means that none is due.
        QCOMPARE(a.energie->IconFrist, energie == u"True"_s ? 43203.0 : 0.0);
        QCOMPARE(a.werte_.WakeupKv, 0);
        // The stored timer number of an earlier run is left alone.
        QCOMPARE(a.einstellung("RuheTimer"), u"1234"_s);
        QCOMPARE(a.timer.geschlossen, 0);

        // Changing the mode while power saving is off stores the choice but shows no icon.
        a.symbole.clear();
        // The arguments are power saving, hibernate and auction. Storing works here in the
        // "unreadable" row too, so a failed load does not block later changes.
        a.energie->Speichern(false, false, true);
        QCOMPARE(a.einstellung("Energie"), u"False"_s);
        QCOMPARE(a.einstellung("Ruhemodus"), u"False"_s);
        QCOMPARE(a.einstellung("Auktion"), u"True"_s);
        QCOMPARE(a.symbole, QStringList{u"-"_s});
        QVERIFY(!a.energie->SymbolDa);
        a.energie->Speichern(true, true, false);
        QCOMPARE(a.einstellung("Energie"), u"True"_s);
        QCOMPARE(a.einstellung("Ruhemodus"), u"True"_s);
        QCOMPARE(a.einstellung("Auktion"), u"False"_s);
        QCOMPARE(a.symbole, (QStringList{u"-"_s, u"Ruhemodus"_s}));
    }

    void iconRefresh_waitsForTheBidPhase_data()
    {
        QTest::addColumn<bool>("bietphase");
        QTest::addColumn<QStringList>("symbole");

        QTest::newRow("quiet") << false << QStringList{u"Aktualisieren"_s, u"Standby"_s};
        QTest::newRow("bid phase") << true << QStringList{};
    }

    // Once IconFrist has passed, the icon is refreshed and the next deadline is 120 seconds on:
    // 43204 + 120 = 43324. In a bid phase the deadline stays at 43203, so the refresh remains due.
    void iconRefresh_waitsForTheBidPhase()
    {
        QFETCH(bool, bietphase);
        QFETCH(QStringList, symbole);

        auto a = eingeschaltet(false);
        a->bietphase = bietphase;
        a->uhr.sekundenStellen(43202);
        a->energie->WaitTimerTakt();
        // At 43202 the deadline 43203 has not passed, so neither row may touch the icon yet.
        QCOMPARE(a->symbole, QStringList{});
        a->uhr.sekundenStellen(43204);
        a->energie->WaitTimerTakt();
        QCOMPARE(a->symbole, symbole);
        QCOMPARE(a->energie->IconFrist, bietphase ? 43203.0 : 43324.0);
    }

    void problemBeheben_explainsWhatToSwitchOff()
    {
        EnergieAufbau a(bus());
        a.energie->ProblemBeheben();
        QCOMPARE(a.meldungen.boxen.size(), 1);
        QCOMPARE(a.meldungen.boxen.first().art, TestMeldungen::Box::Hinweis);
        // OK only, without an icon or a title of its own.
        QCOMPARE(a.meldungen.boxen.first().symbol, Meldungen::Symbol::Keins);
        QCOMPARE(a.meldungen.boxen.first().titel, Anwendungsname::Titel);
        QCOMPARE(a.meldungen.boxen.first().text,
                 u"Das Problem kann leider nicht automatisch beseitigt werden,\r\n"
                 "stellen Sie sicher das in der Energieverwaltung der Abschnitt\r\n"
                 "\"Kennwortanforderung bei Reaktiverung\" ausgeschalltet ist."_s);
    }

    // Both values have to go: a remaining SchläferAktiv would still ask for sleep, and a remaining
    // WakeStop would make a later tick run the wake handling.
    void stoppingTheCountdown_clearsTheSleepRequest()
    {
        auto a = eingeschaltet(false, true);
        a->werte_.SchläferAktiv = true;
        a->werte_.WakeStop = 40000;
        a->energie->SchlafAbbrechen();
        QVERIFY(!a->werte_.SchläferAktiv);
        QCOMPARE(a->werte_.WakeStop, 0.0);
    }
};

// No display is needed, since icons and boxes are only recorded, but the application object is:
// its event loop delivers the D-Bus replies.
QTEST_GUILESS_MAIN(EnergiesparmodusTest)
#include "tst_energiesparmodus.moc"
