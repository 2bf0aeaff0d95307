/*
 * Checks the arithmetic behind the bidding directly, with no server and no pages: price and leader
 * after a series of maximum bids, the increment for a price, the reading of typed amounts, and
 * rivals who bid at set times. Most cases are table rows with amounts as German text, read by
 * BetragLesen and written back by BetragDeutsch, so an error in either shows up in the bidding
 * tests too. Times are passed in as arguments, so nothing depends on a clock.
 */
#include "auktion.h"
#include "betrag.h"
#include "gebotsstand.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets the enum travel through a QVariant, which the data column needs. It must stand at global
// scope, ahead of its first use.
Q_DECLARE_METATYPE(Gebotsstand::Ergebnis)

// Proxy bidding: what price and leader follow from a sequence of maximum bids.
class TstGebotsstand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The price is the lower maximum plus its increment, capped by the higher maximum. anzahl
    // counts accepted bids, including those outbid at once, but not refused ones.
    void bidSequence_givesPriceAndLeader_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("gebote"); // "bidder:maximum ..."
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("fuehrt");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<Gebotsstand::Ergebnis>("letztes");
        using E = Gebotsstand::Ergebnis;

        QTest::newRow("first bid leads at the start price") << "1,00" << "a:10" << "1,00" << "a" << 1 << E::Hoechstbieter;
        // A refused bid leaves no trace: no leader, a count of 0 and the start price unchanged.
        QTest::newRow("first bid below the start price") << "5,00" << "a:4,99" << "5,00" << "" << 0 << E::ZuNiedrig;
        // 6,00 plus 0,50 gives 6,50; the loser's bid counts as the second.
        QTest::newRow("lower maximum lifts the price by one increment") << "1,00" << "a:10 b:6" << "6,50" << "a" << 2 << E::Ueberboten;
        QTest::newRow("higher maximum leads one increment above") << "1,00" << "a:10 b:15" << "10,50" << "b" << 2 << E::Hoechstbieter;
        // 10,00 plus 0,50 would be 10,50, so the cap of 10,20 applies.
        QTest::newRow("higher by less than an increment pays his maximum") << "1,00" << "a:10 b:10,20" << "10,20" << "b" << 2 << E::Hoechstbieter;
        QTest::newRow("a tie goes to the earlier bid") << "1,00" << "a:10 b:10" << "10,00" << "a" << 2 << E::Ueberboten;
        // The next bid must reach 6,50 plus 0,50, so 6,99 misses the minimum by one cent.
        QTest::newRow("below the minimum is refused") << "1,00" << "a:10 b:6 c:6,99" << "6,50" << "a" << 2 << E::ZuNiedrig;
        QTest::newRow("leader raises his maximum, price stays") << "1,00" << "a:10 b:6 a:20" << "6,50" << "a" << 3 << E::Hoechstbieter;
        QTest::newRow("leader cannot repeat his maximum") << "1,00" << "a:10 a:10" << "1,00" << "a" << 1 << E::ZuNiedrig;
        // 99,00 takes an increment of 1,00, which lands exactly on the winner's 100,00.
        QTest::newRow("increment of the loser's maximum, capped by the winner's") << "1,00" << "a:100 b:99" << "100,00" << "a" << 2 << E::Ueberboten;
        // The increment follows the loser's 24,99, not the winner's 30,00: 24,99 plus 0,50 gives
        // 25,49.
        QTest::newRow("increment below 25 is 0,50") << "1,00" << "a:30 b:24,99" << "25,49" << "a" << 2 << E::Ueberboten;
        QTest::newRow("increment from 5000 is 100") << "1,00" << "a:6000 b:5000" << "5.100,00" << "a" << 2 << E::Ueberboten;
        // The second bid puts b ahead at 10,50; the third then has to beat 15,00 and pays 15,50.
        QTest::newRow("outbid leader comes back") << "1,00" << "a:10 b:15 a:30" << "15,50" << "a" << 3 << E::Hoechstbieter;
    }

    void bidSequence_givesPriceAndLeader()
    {
        QFETCH(QString, start);
        QFETCH(QString, gebote);
        QFETCH(QString, preis);
        QFETCH(QString, fuehrt);
        QFETCH(int, anzahl);
        QFETCH(Gebotsstand::Ergebnis, letztes);

        // Dereferenced unchecked, here and in the loop, so amounts in the table must be readable.
        Gebotsstand stand(*BetragLesen(start));
        Gebotsstand::Ergebnis ergebnis{};
        for (const QString &gebot : gebote.split(u' ')) {
            const QStringList teile = gebot.split(u':');
            // Overwritten with each bid, so what is compared below is the answer to the last one.
            ergebnis = stand.bieten(teile[0], *BetragLesen(teile[1]));
        }
        QCOMPARE(BetragDeutsch(stand.preis()), preis);
        QCOMPARE(stand.hoechstbieter(), fuehrt);
        QCOMPARE(stand.anzahlGebote(), anzahl);
        QCOMPARE(ergebnis, letztes);
    }

    // The rows sit on the edges of the bands: a band starts at its lower limit, so 4,99 still
    // takes 0,25 while 5,00 takes 0,50.
    void increment_followsThePriceBands_data()
    {
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("schritt");
        const QList<std::pair<const char *, const char *>> baender{
            {"0,99", "0,05"}, {"1,00", "0,25"}, {"4,99", "0,25"}, {"5,00", "0,50"}, {"24,99", "0,50"},
            {"25,00", "1,00"}, {"99,99", "1,00"}, {"100,00", "2,50"}, {"249,99", "2,50"}, {"250,00", "5,00"},
            {"500,00", "10,00"}, {"1.000,00", "25,00"}, {"2.500,00", "50,00"}, {"5.000,00", "100,00"}};
        for (const auto &[p, s] : baender)
            QTest::newRow(p) << QString::fromLatin1(p) << QString::fromLatin1(s);
    }

    void increment_followsThePriceBands()
    {
        QFETCH(QString, preis);
        QFETCH(QString, schritt);
        QCOMPARE(BetragDeutsch(Gebotsschritt(*BetragLesen(preis))), schritt);
    }

    void amountAsTyped_isRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cent"); // -1: not an amount
        QTest::newRow("comma") << "12,50" << 1250LL;
        QTest::newRow("point") << "12.50" << 1250LL;
        QTest::newRow("whole") << "12" << 1200LL;
        QTest::newRow("one decimal") << "12,5" << 1250LL;
        // With both signs present the later one marks the decimals, which lets German and English
        // notation through.
        QTest::newRow("German thousands") << "1.234,56" << 123456LL;
        QTest::newRow("English thousands") << "1,234.56" << 123456LL;
        QTest::newRow("with currency") << "EUR 7,00" << 700LL;
        // Three digits after a lone comma are refused, not taken for thousands.
        QTest::newRow("three decimals") << "12,505" << -1LL;
        QTest::newRow("letters") << "abc" << -1LL;
        QTest::newRow("empty") << "" << -1LL;
    }

    void amountAsTyped_isRead()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cent);
        // -1 stands in for an unreadable amount; no readable row expects it.
        QCOMPARE(BetragLesen(text).value_or(-1), cent);
    }

    void rivals_bidAtTheirMomentBeforeLaterBids()
    {
        const QDateTime ende(QDate(2006, 12, 13), QTime(19, 45, 30));
        AuktionsDaten d;
        d.nummer = u"1"_s;
        d.ende = ende;
        // One rival falls due 30 seconds before the end, the other 5 seconds after it with a
        // maximum that would win.
        d.rivalen = {{u"spaet"_s, 2000, ende.addSecs(-30)}, {u"nachEnde"_s, 9000, ende.addSecs(5)}};
        Auktion a(d);

        // At this moment neither rival is due, so 15,00 leads alone at the start price of 1,00.
        QCOMPARE(a.bieten(u"ich"_s, 1500, ende.addSecs(-60)), Gebotsstand::Ergebnis::Hoechstbieter);
        QCOMPARE(a.preis(), 100);
        a.fortschreiben(ende.addSecs(-10));
        QCOMPARE(a.hoechstbieter(), u"spaet"_s);
        // The late rival's 20,00 beats 15,00 and pays 15,00 plus 0,50.
        QCOMPARE(a.preis(), 1550);
        // A rival whose moment lies after the end never bids.
        a.fortschreiben(ende.addSecs(10));
        QCOMPARE(a.hoechstbieter(), u"spaet"_s);
        QCOMPARE(a.stand().anzahlGebote(), 2);
        // The end itself no longer belongs to the auction: at exactly that time it is over.
        QVERIFY(a.beendet(ende));
    }
};

QTEST_GUILESS_MAIN(TstGebotsstand)
#include "tst_gebotsstand.moc"
