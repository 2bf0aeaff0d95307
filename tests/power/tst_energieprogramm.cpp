// The whole program with python-dbusmock's logind as its system bus: the power window and its
// icon, "Modus Testen" down to logind's Suspend(false) and back after PrepareForSleep(false), and
// the sleep lock held by a real bid phase of the monitor. The machine's own logind is never
// reached; the alarm timer armed here is never waited for and goes with the program.

#include "energiesparmodusfrm.h"
#include "frmanzeige.h"
#include "logindmock.h"
#include "palvarofixture.h"
#include "testdateien.h"
#include "testeinstellungen.h"
#include "weckrecht.h"
#include "windows1252.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class EnergieProgrammTest : public QObject
{
    Q_OBJECT

    LogindMock m_logind{u"programmlogind"_s};
    QTemporaryDir m_ordner;
    TestUhr m_uhr{QDateTime(QDate(2026, 12, 15), QTime(12, 0, 0))};
    TestMeldungen m_meldungen;
    std::unique_ptr<Palvaro> m_palvaro;

private Q_SLOTS:
    void initTestCase()
    {
        const QString fehler = m_logind.starten();
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_logind.adresse().toLocal8Bit());
        EinstellungenIsolieren(m_ordner.filePath(u"einstellungen"_s));
        Einstellungen e;
        e.schreiben(Einstellung::ReferenzHost, u"127.0.0.1"_s);
        e.schreiben(Einstellung::ArtikelHost, u"127.0.0.1:9"_s);
        e.schreiben(Einstellung::VerbindugsModus, 3);
        e.schreiben(Einstellung::Energie, u"True"_s);
        ZeithostsAufLoopback();
        // One armed auction, two minutes before its end: inside its bid window.
        const QString daten = m_ordner.filePath(u"daten"_s);
        QVERIFY(QDir().mkpath(daten));
        QVERIFY(dateiSchreiben(daten + u"/DataBas.dat"_s,
                               zuWindows1252(u"<SPR>\r\n4711<S>Uhr<S>15.12.26 12:02:00<S>20<S>Auto\r\n"_s)));
        m_palvaro = std::make_unique<Palvaro>(m_uhr, m_meldungen, daten);
        m_palvaro->tray().infobereichDa = true;
        m_palvaro->starten(false);
    }

    void cleanupTestCase() { m_palvaro.reset(); }

    void powerWindow_andItsIcon()
    {
        Palvaro &p = *m_palvaro;
        p.anzeige()->Einergieverwaltung_M()->trigger();
        QVERIFY(p.energiesparmodusFRM()->isVisible());
        QVERIFY(p.energiesparmodusFRM()->EnergiesparmodusAktivieren->isChecked());
        QVERIFY(p.energiesparmodusFRM()->symbol.isVisible());
        QCOMPARE(p.energiesparmodusFRM()->symbol.toolTip(), u"Standby"_s);
    }

    void bidPhase_holdsTheSleepLock_untilTheAuctionHasEnded()
    {
        Palvaro &p = *m_palvaro;
        QList<LogindMock::Sperre> sperren;
        QVERIFY(QTest::qWaitFor([&] { return (sperren = m_logind.sperren()).size() == 1; }, 10000));
        QVERIFY(p.monitor().BietphaseAktiv);
        QCOMPARE(sperren.first().was, u"sleep:idle"_s);
        QCOMPARE(sperren.first().modus, u"block"_s);
        QVERIFY2(sperren.first().warum.contains(u"4711"_s), qPrintable(sperren.first().warum));
        // Eleven seconds after the end the auction is no longer handed over: the lock goes.
        m_uhr.stellen(QDateTime(QDate(2026, 12, 15), QTime(12, 2, 11)));
        QVERIFY(QTest::qWaitFor([&] { return m_logind.sperren().isEmpty(); }, 10000));
        QVERIFY(!p.monitor().BietphaseAktiv);
    }

    void modusTesten_sleepsWithAnAlarm_andComesBackOnPrepareForSleep()
    {
        Palvaro &p = *m_palvaro;
        m_logind.vergessen();
        p.verbindung().InternetDa = true;
        m_meldungen.boxen.clear();
        m_meldungen.antworten.enqueue(true);
        p.energiesparmodusFRM()->Command2->click();
        QCOMPARE(m_meldungen.boxen.first().titel, u"Energiesparmodus testen ?"_s);
        if (!hatWeckRecht()) {
            qInfo("Diesem Test fehlt CAP_WAKE_ALARM: geprüft wird, dass ohne Weck-Timer nicht geschlafen wird");
            QCOMPARE(m_meldungen.boxen.last().text, u"Standbymodus nicht verfügbar"_s);
            QVERIFY(!p.energiesparmodusFRM()->EnergiesparmodusAktivieren->isChecked());
            QTest::qWait(0);
            QCOMPARE(m_logind.aufrufe(), QStringList{});
            return;
        }
        QCOMPARE(m_meldungen.boxen.size(), 1);
        QVERIFY(p.weckTimer().gehalten());
        QVERIFY(!p.weckTimer().abgelaufen());
        QCOMPARE(m_logind.aufrufeAbwarten(1), QStringList{u"Suspend(false)"_s});
        // Around the sleep nothing is fetched and the connection counts as gone.
        QVERIFY(p.energie().WakeStop != 0);
        QCOMPARE(p.abruf().WakeStop, 1);
        QVERIFY(!p.verbindung().InternetDa);

        QSignalSpy wach(&p.logind(), &Logind::aufgewacht);
        m_logind.aufwachenSenden();
        QVERIFY(wach.wait(5000));
        // Awake: fetching may go on, and an online check follows 0.4 s later.
        QCOMPARE(p.energie().WakeStop, 0.0);
        QCOMPARE(p.abruf().WakeStop, 0);
        QVERIFY(p.vaufbau().Ping_Timer.isActive());
        QCOMPARE(p.vaufbau().Ping_Timer.interval(), 400);
        QVERIFY(p.energie().WiederSchlafenAus);
        QVERIFY(!p.energie().SchläferAktiv);
    }
};

QTEST_MAIN(EnergieProgrammTest)
#include "tst_energieprogramm.moc"
