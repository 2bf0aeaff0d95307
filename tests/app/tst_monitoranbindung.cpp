/*
 * Runs passes of the monitor loop by hand through TimerLesenTakt, so no test has to wait for the
 * timer. The fixture holds a started program with one automatic and one manual auction. A test
 * changes a switch, a row or a connection value, runs a pass, and reads the result from the table,
 * the message list, the total or the dial flags.
 */
#include "frmanzeige.h"
#include "palvarofixture.h"
#include "zeilenwerte.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

// The monitor loop inside the program: started with the fetch pool, fed by the main window's
// switches, writing the total and calling the connection window.
class TestMonitoranbindung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        f->auktionsdatei({u"100<S>Eins<S>15.12.26 12:05:00<S>20<S>Auto"_s,
                          u"200<S>Zwei<S>15.12.26 18:00:00<S>2<S>Manuell"_s});
        f->palvaro->starten(false);
    }

    // Destroys the program before the next init, which would otherwise build the new fixture while
    // the old one still exists.
    void cleanup() { f.reset(); }

    void startUp_startsThePassEvery140ms()
    {
        QVERIFY(f->palvaro->lauf().TimerLesen.isActive());
        QCOMPARE(f->palvaro->lauf().TimerLesen.interval(), 140);
        QCOMPARE(f->palvaro->kontowerte().Zeit, u"4"_s);
    }

    void pass_followsTheMainWindowsSwitches()
    {
        Palvaro &p = *f->palvaro;
        p.schalter().InfoEndetBaldAn = false;
        p.lauf().TimerLesenTakt();
        QCOMPARE(Spaltentext(p.tabelle(), 1, AuktionsTabelle::Endzeit), u"00:05:00"_s);
        QCOMPARE(p.monitor().Meldungsliste, QString());
        p.schalter().InfoEndetBaldAn = true;
        p.lauf().TimerLesenTakt();
        QCOMPARE(p.monitor().Meldungsliste, u"100 Endet 00:05:00 "_s);
        p.schalter().CountdownAn = false;
        // With the countdown off the column must keep 00:05:00 although the clock is a second
        // further on.
        f->uhr.stellen(f->uhr.jetzt().addSecs(1));
        p.lauf().TimerLesenTakt();
        QCOMPARE(Spaltentext(p.tabelle(), 1, AuktionsTabelle::Endzeit), u"00:05:00"_s);
    }

    void total_showsInTheMiddleLabel()
    {
        Palvaro &p = *f->palvaro;
        ZeileUmschreiben(p.tabelle(), 1, [](AuctionEntry &e) { GeboteSetzen(e, u"12,50  G. 003"_s); });
        p.lauf().TimerLesenTakt();
        // The total is the 20 stored for auction 100, not the 12,50 just written as its bid; the 2
        // of the manual auction 200 is left out.
        QCOMPARE(p.schalter().GesamtPreis.cent(), qint64(2000));
        p.anzeige()->Timer1Takt();
        QCOMPARE(p.anzeige()->BeobachteteC()->text(), u"Beobachte 2 ,  zu zahlen 20,00 €"_s);
    }

    void connectionWindow_blocksTheHangUpAndTakesTheDial()
    {
        Palvaro &p = *f->palvaro;
        Q_EMIT p.vaufbau().Trennen_block();
        QVERIFY(p.lauf().TrennSperre);
        p.verbindung().VerbindungsArt = Verbindungszustand::AnalogIsdn;
        // Cleared first, so that only the pass can have set it.
        p.vaufbau().WählWunsch = false;
        p.lauf().TimerLesenTakt();
        QVERIFY(p.vaufbau().WählWunsch);
        QVERIFY(p.lauf().WahlAngestoßen);
    }

private:
    std::unique_ptr<PalvaroFixture> f;
};

QTEST_MAIN(TestMonitoranbindung)
#include "tst_monitoranbindung.moc"
