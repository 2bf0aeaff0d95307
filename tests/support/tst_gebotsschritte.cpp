#include "einstellungen.h"
#include "gebotsschritte.h"
#include "gebotsstand.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The site's bid increments as a setting, and the lowest bid the site takes.
class TestGebotsschritte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standard_stepsAtTheirEdges_data()
    {
        QTest::addColumn<qint64>("preis");
        QTest::addColumn<qint64>("schritt");
        QTest::newRow("0,00") << qint64(0) << qint64(5);
        QTest::newRow("0,99") << qint64(99) << qint64(5);
        QTest::newRow("1,00") << qint64(100) << qint64(25);
        QTest::newRow("4,99") << qint64(499) << qint64(25);
        QTest::newRow("5,00") << qint64(500) << qint64(50);
        QTest::newRow("24,99") << qint64(2499) << qint64(50);
        QTest::newRow("25,00") << qint64(2500) << qint64(100);
        QTest::newRow("99,99") << qint64(9999) << qint64(100);
        QTest::newRow("100,00") << qint64(10000) << qint64(250);
        QTest::newRow("249,99") << qint64(24999) << qint64(250);
        QTest::newRow("250,00") << qint64(25000) << qint64(500);
        QTest::newRow("499,99") << qint64(49999) << qint64(500);
        QTest::newRow("500,00") << qint64(50000) << qint64(1000);
        QTest::newRow("999,99") << qint64(99999) << qint64(1000);
        QTest::newRow("1000,00") << qint64(100000) << qint64(2500);
        QTest::newRow("2499,99") << qint64(249999) << qint64(2500);
        QTest::newRow("2500,00") << qint64(250000) << qint64(5000);
        QTest::newRow("4999,99") << qint64(499999) << qint64(5000);
        QTest::newRow("5000,00") << qint64(500000) << qint64(10000);
        QTest::newRow("90000,00") << qint64(9000000) << qint64(10000);
    }

    // The default is the table the simulated site bids by, edge for edge.
    void standard_stepsAtTheirEdges()
    {
        QFETCH(qint64, preis);
        QFETCH(qint64, schritt);
        const std::optional<Gebotsschritte> tabelle = Gebotsschritte::lesen(Einstellung::Gebotsschritte.standard);
        QVERIFY(tabelle);
        QCOMPARE(tabelle->schritt(Betrag(preis)).cent(), schritt);
        QCOMPARE(Gebotsschritte::standard().schritt(Betrag(preis)).cent(), schritt);
        QCOMPARE(Gebotsschritt(preis), schritt);
    }

    void mindestgebot_data()
    {
        QTest::addColumn<qint64>("preis");
        QTest::addColumn<qint64>("gebote");
        QTest::addColumn<qint64>("mindest");
        QTest::newRow("before the first bid: the start price") << qint64(1250) << qint64(0) << qint64(1250);
        QTest::newRow("after one bid: price and increment") << qint64(1250) << qint64(1) << qint64(1300);
        QTest::newRow("at an edge: the higher increment") << qint64(2500) << qint64(3) << qint64(2600);
        QTest::newRow("just below an edge") << qint64(2499) << qint64(3) << qint64(2549);
    }

    // The same rule the simulated site refuses a bid by.
    void mindestgebot()
    {
        QFETCH(qint64, preis);
        QFETCH(qint64, gebote);
        QFETCH(qint64, mindest);
        QCOMPARE(Gebotsschritte::standard().mindestgebot(Betrag(preis), gebote).cent(), mindest);
        if (gebote == 0) {
            Gebotsstand stand(preis);
            QCOMPARE(stand.mindestgebot(), mindest);
        }
    }

    void lesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("gelesen"); // "" when the text is refused
        QTest::newRow("one step") << u"0,00=0,10"_s << u"0,00=0,10"_s;
        QTest::newRow("plain spelling, blanks") << u" 0 = 0.10 ; 10 = 1 "_s << u"0,00=0,10;10,00=1,00"_s;
        QTest::newRow("trailing separator") << u"0,00=0,10;"_s << u"0,00=0,10"_s;
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("not starting at 0") << u"1,00=0,10"_s << u""_s;
        QTest::newRow("prices not rising") << u"0,00=0,10;5,00=1,00;5,00=2,00"_s << u""_s;
        QTest::newRow("prices falling") << u"0,00=0,10;5,00=1,00;4,00=2,00"_s << u""_s;
        QTest::newRow("increment of nothing") << u"0,00=0,00"_s << u""_s;
        QTest::newRow("negative increment") << u"0,00=-0,05"_s << u""_s;
        QTest::newRow("no pair") << u"0,00"_s << u""_s;
        QTest::newRow("three parts") << u"0,00=0,05=1"_s << u""_s;
        QTest::newRow("no amount") << u"0,00=fünf"_s << u""_s;
    }

    void lesen()
    {
        QFETCH(QString, text);
        QFETCH(QString, gelesen);
        const std::optional<Gebotsschritte> tabelle = Gebotsschritte::lesen(text);
        QCOMPARE(tabelle.has_value(), !gelesen.isEmpty());
        if (tabelle)
            QCOMPARE(tabelle->text(), gelesen);
    }

    void ownTable_givesItsSteps()
    {
        const std::optional<Gebotsschritte> tabelle = Gebotsschritte::lesen(u"0,00=0,10;10,00=1,00"_s);
        QVERIFY(tabelle);
        QCOMPARE(tabelle->schritt(Betrag(999)), Betrag(10));
        QCOMPARE(tabelle->schritt(Betrag(1000)), Betrag(100));
        QCOMPARE(tabelle->mindestgebot(Betrag(1000), 2), Betrag(1100));
    }
};

QTEST_GUILESS_MAIN(TestGebotsschritte)
#include "tst_gebotsschritte.moc"
