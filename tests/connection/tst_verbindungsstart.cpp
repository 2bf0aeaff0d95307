// The connection at program start: LAN mode pinging 127.0.0.1, the first start without a kind
// of connection, DSL start-up, and the main window's menu item. No NetworkManager is reachable
// here, as on a machine without it.

#include "faqkv.h"
#include "frmanzeige.h"
#include "login.h"
#include "palvaro.h"
#include "testhilfen.h"
#include "vaufbaufenster.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class VerbindungsStartTest : public QObject
{
    Q_OBJECT

    TestEinstellungsOrdner m_einstellungsOrdner;
    QTemporaryDir m_daten;
    TestUhr m_uhr;
    MeldungenProtokoll m_meldungen;
    // Declared last so that it is destroyed before the clock and the message log that were handed
    // to it.
    std::unique_ptr<Palvaro> m_palvaro;

    // An art of 0 writes no kind at all, which is the state of a first start; 1 to 3 store the
    // kind as the user would have chosen it.
    Palvaro &starten(int art)
    {
        {
            // The inner block ends the life of this object before Palvaro is built, so the program
            // starts on settings that are completely written.
            Einstellungen e;
            if (art > 0)
                e.schreiben(Einstellung::VerbindugsModus, art);
            e.schreiben(Einstellung::ReferenzHost, u"127.0.0.1"_s);
            // Time queries go to a closed port of loopback.
            for (const auto *server : {&Einstellung::Zeitserver1, &Einstellung::Zeitserver2,
                                       &Einstellung::Zeitserver3, &Einstellung::Zeitserver4,
                                       &Einstellung::Zeitserver5, &Einstellung::Zeitserver6,
                                       &Einstellung::Zeitserver7})
                e.schreiben(*server, u"127.0.0.1:1"_s);
            e.schreiben(Einstellung::SommerTabelle, u"http://127.0.0.1:1/sommer.mic"_s);
        }
        m_palvaro = std::make_unique<Palvaro>(m_uhr, m_meldungen, m_daten.path());
        m_palvaro->starten(false);
        return *m_palvaro;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the first test creates a Palvaro, because D-Bus takes its address from the
        // environment when it connects. The path does not exist, so the connection fails on any
        // machine, even one that runs NetworkManager.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/palvaro-test");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/palvaro-test");
    }
    void init()
    {
        TestEinstellungsOrdner::leeren();
        // The message log outlives the single test, and several tests count its entries from zero.
        m_meldungen.gezeigt.clear();
    }
    void cleanup() { m_palvaro.reset(); }

    void lan_verbundenKurzNachDemStart()
    {
        QElapsedTimer seitStart;
        seitStart.start();
        Palvaro &p = starten(3);
        // No event has been processed yet, so the time display must still be empty.
        QCOMPARE(p.anzeige()->LabelTime()->text(), QString());
        QTRY_VERIFY(p.verbindung().InternetDa);
        const qint64 bisOnline = seitStart.elapsed();
        QCOMPARE(p.vaufbau().onoff, u"Verbunden"_s);
        // The test clock stands still, so the display shows 12:00:00 however long the start takes.
        // seitStart measures real time, but that is only printed and not checked against a limit.
        QTRY_COMPARE(p.anzeige()->LabelTime()->text(), u"12:00:00  Letzte Daten: "_s);
        qInfo("InternetDa nach %lld ms, Uhrzeit in der Anzeige nach %lld ms", bisOnline, seitStart.elapsed());
        QVERIFY(p.einwahl().einträge().isEmpty());
        QVERIFY(!p.vaufbauFenster()->isVisible());
        // Nothing about the connection; only the account data are still missing.
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt.at(0).text, u"Bitte Geben Sie Ihre Acound - Daten ein."_s);
        QCOMPARE(m_meldungen.gezeigt.at(0).symbol, Meldungen::Symbol::Keins);
    }

    void ersterStart_zeigtVerbindungsfensterMitHinweis()
    {
        Palvaro &p = starten(0);
        QVERIFY(p.vaufbauFenster()->isVisible());
        QCOMPARE(p.vaufbauFenster()->windowTitle(), u"Verbindungseingenschaften"_s);
        QCOMPARE(p.vaufbauFenster()->parentWidget(), p.anzeige());
        QTRY_COMPARE(m_meldungen.gezeigt.size(), 1);
        QCOMPARE(m_meldungen.gezeigt.at(0).text, u"Bitte Verbindung festlegen."_s);
        // Without a kind of connection the start must not ask for a dial.
        QVERIFY(!p.vaufbau().WählWunsch);
    }

    // One window in front at a time: the connection window, then the account window with its
    // request above it, then the FAQ.
    void ersterStart_einFensterNachDemAnderen()
    {
        Palvaro &p = starten(0);
        QVERIFY(p.vaufbauFenster()->isVisible());
        QVERIFY(!p.faq()->isVisible());
        QVERIFY(!p.login()->isVisible());
        p.vaufbauFenster()->LAN_OP->click();
        p.vaufbauFenster()->Command1->click();
        QVERIFY(!p.vaufbauFenster()->isVisible());
        QVERIFY(p.login()->isVisible());
        QTRY_VERIFY(!m_meldungen.gezeigt.isEmpty());
        // Both checks on this reference are made before processEvents(), since another message
        // could move the elements of the list.
        const auto &anfrage = m_meldungen.gezeigt.last();
        QCOMPARE(anfrage.text, u"Bitte Geben Sie Ihre Acound - Daten ein."_s);
        QCOMPARE(anfrage.eltern, p.login());
        // Gives a FAQ window that is already due the chance to appear. Only after this does its
        // absence show that it waits for the account window to close.
        QCoreApplication::processEvents();
        QVERIFY(!p.faq()->isVisible());
        p.login()->close();
        QTRY_VERIFY(p.faq()->isVisible());
    }

    // Only the wish to dial is checked: with no service reachable there is no entry that could be
    // dialled.
    void dsl_waehltBeimStart()
    {
        Palvaro &p = starten(2);
        QVERIFY(p.vaufbau().WählWunsch);
        QVERIFY(!p.vaufbauFenster()->isVisible());
    }

    void menue_verbindungseinstellungZeigtFenster()
    {
        Palvaro &p = starten(3);
        const QList<QAction *> aktionen = p.anzeige()->Einstellungen_Menü()->actions();
        // The power and account items stand before it.
        const qsizetype i = aktionen.indexOf(p.anzeige()->Verbindungseinstellung_M());
        // The size check covers the accesses to i + 1 and i + 2 below; with i = 2, for example, at
        // least 5 actions are needed. QVERIFY leaves the test if it fails, so at() is never
        // reached with a bad index.
        QVERIFY(i >= 0 && aktionen.size() >= i + 3);
        QCOMPARE(aktionen.at(i)->text(), u"Verbindungseinstellung"_s);
        QVERIFY(aktionen.at(i + 1)->isSeparator());
        QCOMPARE(aktionen.at(i + 2)->text(), u"Mit Windows starten"_s);
        p.anzeige()->Verbindungseinstellung_M()->trigger();
        QVERIFY(p.vaufbauFenster()->isVisible());
        QVERIFY(p.vaufbauFenster()->LAN_OP->isChecked());
    }

    void verbindungsstatus_inDerStatuszeile()
    {
        Palvaro &p = starten(3);
        // The signal is emitted from outside in place of a failed check. The label is compared
        // without waiting, so the text has to arrive during the emit itself.
        Q_EMIT p.vaufbau().Statusweitergabe(u"Keine Internetverbindung"_s);
        QCOMPARE(p.anzeige()->Status()->text(), u"Keine Internetverbindung"_s);
    }
};

QTEST_MAIN(VerbindungsStartTest)
#include "tst_verbindungsstart.moc"
