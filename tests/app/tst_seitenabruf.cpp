/*
 * Tests the pool of page fetchers as part of a started program, without waiting for a real page.
 * The tests call the rotation's timer tick directly and then look at the state of each fetcher, at
 * the main window's status label or at the table in the resource window. Every test gets its own
 * program from init, and the window pointer kept beside it belongs to that program.
 */
#include "debugform.h"
#include "frmanzeige.h"
#include "frmresource.h"
#include "palvarofixture.h"
#include "wincoms.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The fetch rotation inside the program: built at start-up, stopped before the list is
// rebuilt, shown by the event log's button "Resurcen".
class TestSeitenabruf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        f->auktionsdatei({u"100<S>Eins<S>20.12.26 10:00:00<S>1<S>Auto"_s, u"200<S>Zwei<S>21.12.26 10:00:00<S>2<S>Auto"_s});
        f->palvaro->starten(false);
        fenster = f->palvaro->anzeige();
    }

    void cleanup() { f.reset(); }

    void startUp_buildsThePoolWithItsDefault()
    {
        QCOMPARE(f->palvaro->abruf().anzahlAbrufer(), 8);
    }

    // The rows carry names and not the actions themselves, because Qt Test calls this function
    // before init, when there is no window to take an action from.
    void listOperations_stopEveryFetchFirst_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::newRow("Auktion löschen") << u"AuktionLöschen_TM"_s;
        QTest::newRow("Markierte löschen") << u"Makiertelöschen_M"_s;
        QTest::newRow("Beendete löschen") << u"BeendeteLöschen_TM"_s;
        QTest::newRow("Beendete Auktionen") << u"BeendeteAuktionen_T"_s;
        QTest::newRow("Countdown off") << u"Countdown_MT"_s;
    }

    void listOperations_stopEveryFetchFirst()
    {
        QFETCH(QString, befehl);
        // Turns the row's name into the action of the window that init has just made for this row.
        const QHash<QString, QAction *> befehle{{u"AuktionLöschen_TM"_s, fenster->AuktionLöschen_TM()},
                                               {u"Makiertelöschen_M"_s, fenster->Makiertelöschen_M()},
                                               {u"BeendeteLöschen_TM"_s, fenster->BeendeteLöschen_TM()},
                                               {u"BeendeteAuktionen_T"_s, fenster->BeendeteAuktionen_T()},
                                               {u"Countdown_MT"_s, fenster->Countdown_MT()}};
        Abrufrotation &abruf = f->palvaro->abruf();
        f->palvaro->verbindung().InternetDa = true;
        abruf.TimerInternetTakt();
        // Each tick gives work to one more fetcher, so two ticks leave fetchers 1 and 2 busy.
        // Without the two checks below, the loop after the trigger would also pass on a pool that
        // had been idle all along.
        abruf.TimerInternetTakt();
        QCOMPARE(abruf.AbrufDatei(1), u"stop"_s);
        QCOMPARE(abruf.AbrufDatei(2), u"stop"_s);
        befehle.value(befehl)->trigger();
        // Covers the whole pool, counted from 1, and not just the two busy fetchers: no file name
        // may be left and each state must be back at 0.
        for (int a = 1; a <= abruf.anzahlAbrufer(); ++a) {
            QCOMPARE(abruf.AbrufDatei(a), QString());
            QCOMPARE(abruf.abrufer(a).State(), 0);
        }
    }

    void failedFetch_showsInTheStatusLabel()
    {
        // Sends the rotation's signal directly, so the test covers just the connection to the
        // label and needs no failing fetch.
        Q_EMIT f->palvaro->abruf().status(u"Fehler keine Daten: 12:00:00 Pos.: 2"_s);
        QCOMPARE(fenster->Status()->text(), u"Fehler keine Daten: 12:00:00 Pos.: 2"_s);
    }

    void resurcen_showsTheRotation()
    {
        QVERIFY(!f->palvaro->resource()->isVisible());
        Abrufrotation &abruf = f->palvaro->abruf();
        f->palvaro->verbindung().InternetDa = true;
        abruf.TimerInternetTakt();
        DebugForm &log = f->palvaro->debugForm();
        QCOMPARE(log.ComReTaste->text(), u"Resurcen"_s);
        log.ComReTaste->click();
        // This local name hides the member fenster: from here on it means the resource window, not
        // the main window.
        frmResource &fenster = *f->palvaro->resource();
        QVERIFY(fenster.isVisible());
        QCOMPARE(fenster.Abrufer->rowCount(), 8);
        QCOMPARE(fenster.Abrufer->item(0, 1)->text(), u"lädt"_s);
        QCOMPARE(fenster.Abrufer->item(0, 2)->text(), u"1"_s);
        // A single tick occupies one fetcher, so the second row is still free.
        QCOMPARE(fenster.Abrufer->item(1, 1)->text(), u"frei"_s);
        QCOMPARE(fenster.SeitenRate->text(), u"Seiten je Sekunde: 0,0"_s);
    }

private:
    std::unique_ptr<PalvaroFixture> f;
    frmAnzeige *fenster = nullptr;
};

QTEST_MAIN(TestSeitenabruf)
#include "tst_seitenabruf.moc"
