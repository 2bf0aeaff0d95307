/*
 * Checks the auction history's table, totals, chart values and CSV file against a fixed set of
 * example rows. The table tests build a Verlauf, which loads the examples into a model with a
 * filter on top; they sort, filter or change a row and compare the auction numbers in the order
 * they appear. Rows that pass the filter go on to Verlaufssummen, whose text is compared as a
 * whole. The chart and export tests take the list of examples directly, without a model. Expected
 * times and months are German local time, so the tests that show or group by them keep a
 * DeutscheZeit alive while they run.
 */
#include "deutschezeit.h"
#include "verlaufcsv.h"
#include "verlaufsbeispiele.h"
#include "verlaufsfilter.h"
#include "verlaufsmodell.h"
#include "verlaufssummen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Reads the numbers through the general model interface, so the same helper serves the source
// model and a filter on it, in whatever row order each has at that moment.
QStringList nummern(const QAbstractItemModel &modell)
{
    QStringList liste;
    for (int i = 0; i < modell.rowCount(); ++i)
        liste << modell.index(i, Verlaufsmodell::Nummer).data().toString();
    return liste;
}

// The same for a plain list, such as the rows gefilterte() returns, so both sides of the table
// compare against one expected QStringList.
QStringList nummern(const QList<Verlaufseintrag> &zeilen)
{
    QStringList liste;
    for (const Verlaufseintrag &e : zeilen)
        liste << e.nummer;
    return liste;
}

// A new one for each data row, so no sorting or filter setting carries over. The order of the
// members matters: filter is built on modell, so modell has to exist before it and outlive it.
struct Verlauf
{
    DeutscheZeit zeit;
    Verlaufsmodell modell;
    Verlaufsfilter filter{modell};
    Verlauf() { modell.setzen(Verlaufsbeispiele()); }
};
} // namespace

// The history's table without a window: its order, its sorting, its filters and the totals and
// chart values of what it shows.
class TstVerlauf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no sort() call the filter passes on the model's own order. 30010 has no end and stands
    // last.
    void unsorted_newestEndFirst_unknownLast()
    {
        Verlauf v;
        const QStringList neuesteZuerst{u"3002"_s, u"3006"_s, u"3005"_s, u"3001"_s, u"3003"_s, u"30010"_s};
        QCOMPARE(nummern(v.modell), neuesteZuerst);
        QCOMPARE(nummern(v.filter), neuesteZuerst);
    }

    // Rows with equal or missing values keep the model's order, newest end first, for both sort
    // directions. The expected lists depend on this: 3005 and 30010 have no final price and stay
    // in that order although the column is sorted downwards.
    void sort_byEveryColumn_data()
    {
        QTest::addColumn<int>("spalte");
        QTest::addColumn<Qt::SortOrder>("richtung");
        QTest::addColumn<QStringList>("folge");
        using M = Verlaufsmodell;
        const auto auf = Qt::AscendingOrder;
        const auto ab = Qt::DescendingOrder;
        // Numbers are digits: a longer one is larger, whatever its first digits.
        QTest::newRow("number") << int(M::Nummer) << auf
                                << QStringList{u"3001"_s, u"3002"_s, u"3003"_s, u"3005"_s, u"3006"_s, u"30010"_s};
        // 3002 and 3006 have Kamera in their titles just as 3003 has, so the three stand together
        // before Lötkolben (3001), Objektiv (30010) and Stativ (3005).
        QTest::newRow("title, any letter case")
            << int(M::Titel) << auf
            << QStringList{u"3003"_s, u"3002"_s, u"3006"_s, u"3001"_s, u"30010"_s, u"3005"_s};
        // An unknown end counts as the earliest one, so upwards it comes first and downwards last.
        // The downward list below is this one reversed.
        QTest::newRow("end, unknown first") << int(M::Ende) << auf
                                            << QStringList{u"30010"_s, u"3003"_s, u"3001"_s, u"3005"_s, u"3006"_s,
                                                           u"3002"_s};
        QTest::newRow("end, newest first") << int(M::Ende) << ab
                                           << QStringList{u"3002"_s, u"3006"_s, u"3005"_s, u"3001"_s, u"3003"_s,
                                                          u"30010"_s};
        // As text, "1.100,00" (3003) would come before "25,00" (3001). By amount 25,00 comes
        // first, then 30,00, 100,00 and 1.100,00, and a row without a bid, such as 30010, comes
        // before them.
        QTest::newRow("my bid, by amount not by text")
            << int(M::MeinGebot) << auf
            << QStringList{u"3006"_s, u"30010"_s, u"3001"_s, u"3005"_s, u"3002"_s, u"3003"_s};
        QTest::newRow("final price, highest first")
            << int(M::Endpreis) << ab
            << QStringList{u"3003"_s, u"3002"_s, u"3001"_s, u"3006"_s, u"3005"_s, u"30010"_s};
        // As text, "7" (3001) would rank above "31" (3003); by number 31 is the highest count and
        // leads.
        QTest::newRow("bid count, by number") << int(M::Gebote) << ab
                                              << QStringList{u"3003"_s, u"3002"_s, u"3001"_s, u"3006"_s, u"3005"_s,
                                                             u"30010"_s};
        // The order follows the words shown in the column: Fehler, then gelöscht, then gewonnen.
        // The two won rows, 3001 and 3003, keep the model's order.
        QTest::newRow("outcome") << int(M::AusgangSpalte) << auf
                                 << QStringList{u"3005"_s, u"30010"_s, u"3001"_s, u"3003"_s, u"3006"_s, u"3002"_s};
        // 3005 and 30010 have no such time and come before the rows that have one, 3001 with 3,998
        // and 3003 with 4,012 seconds.
        QTest::newRow("confirmed before the end")
            << int(M::VorEnde) << auf
            << QStringList{u"3002"_s, u"3006"_s, u"3005"_s, u"30010"_s, u"3001"_s, u"3003"_s};
        // Of these rows 3005 has a reason, so it leads downwards, and the remaining rows follow in
        // the model's order.
        QTest::newRow("reason") << int(M::Grund) << ab
                                << QStringList{u"3005"_s, u"3002"_s, u"3006"_s, u"3001"_s, u"3003"_s, u"30010"_s};
    }

    void sort_byEveryColumn()
    {
        QFETCH(int, spalte);
        QFETCH(Qt::SortOrder, richtung);
        QFETCH(QStringList, folge);
        Verlauf v;
        // Sorts the view and leaves the model as it is, which is what lets gefilterte() below
        // still give the order by end.
        v.filter.sort(spalte, richtung);
        QCOMPARE(nummern(v.filter), folge);
        // The export and the totals take the filtered rows newest end first, however sorted.
        QCOMPARE(nummern(v.filter.gefilterte()),
                 (QStringList{u"3002"_s, u"3006"_s, u"3005"_s, u"3001"_s, u"3003"_s, u"30010"_s}));
    }

    // Each case names the rows that must stay and the totals of just those rows. The totals name
    // won, outbid and failed auctions; a deleted one is shown but adds to none of the three.
    void filter_byOutcomeAndText_data()
    {
        QTest::addColumn<int>("ausgang"); // -1: every outcome
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("gezeigt");
        QTest::addColumn<QString>("summen");
        QTest::newRow("everything") << -1 << u""_s
                                    << QStringList{u"3002"_s, u"3006"_s, u"3005"_s, u"3001"_s, u"3003"_s, u"30010"_s}
                                    << u"Gewonnen: 2 für 1.050,50 €   Überboten: 1   Fehler: 1"_s;
        QTest::newRow("won") << int(Ausgang::Gewonnen) << u""_s << QStringList{u"3001"_s, u"3003"_s}
                             << u"Gewonnen: 2 für 1.050,50 €   Überboten: 0   Fehler: 0"_s;
        QTest::newRow("failed") << int(Ausgang::Fehler) << u""_s << QStringList{u"3005"_s}
                                << u"Gewonnen: 0 für 0,00 €   Überboten: 0   Fehler: 1"_s;
        QTest::newRow("deleted") << int(Ausgang::Gelöscht) << u""_s << QStringList{u"30010"_s}
                                 << u"Gewonnen: 0 für 0,00 €   Überboten: 0   Fehler: 0"_s;
        // 3003 is the won one at 1.030,00 and 3002 the outbid one. 3006 is shown too, but its
        // outcome is none of the three that are counted.
        QTest::newRow("a word of the title") << -1 << u"kamera"_s
                                             << QStringList{u"3002"_s, u"3006"_s, u"3003"_s}
                                             << u"Gewonnen: 1 für 1.030,00 €   Überboten: 1   Fehler: 0"_s;
        QTest::newRow("letter case and blanks do not count")
            << -1 << u"  KAMERA "_s << QStringList{u"3002"_s, u"3006"_s, u"3003"_s}
            << u"Gewonnen: 1 für 1.030,00 €   Überboten: 1   Fehler: 0"_s;
        QTest::newRow("umlaut in the title") << -1 << u"STÄNDER"_s << QStringList{u"3001"_s}
                                             << u"Gewonnen: 1 für 20,50 €   Überboten: 0   Fehler: 0"_s;
        // The text is searched in the number as well as in the title, and anywhere in it: "30010"
        // contains "3001". The sum stays at 20,50 because 30010 is deleted, not won.
        QTest::newRow("part of a number") << -1 << u"3001"_s << QStringList{u"3001"_s, u"30010"_s}
                                          << u"Gewonnen: 1 für 20,50 €   Überboten: 0   Fehler: 0"_s;
        QTest::newRow("outcome and text") << int(Ausgang::Überboten) << u"kamera"_s << QStringList{u"3002"_s}
                                          << u"Gewonnen: 0 für 0,00 €   Überboten: 1   Fehler: 0"_s;
        // Stativ is the title of 3005, which failed. Outcome and text must both match, so asking
        // for won auctions leaves no row, and the totals are still written out with zeros.
        QTest::newRow("nothing matches") << int(Ausgang::Gewonnen) << u"Stativ"_s << QStringList{}
                                         << u"Gewonnen: 0 für 0,00 €   Überboten: 0   Fehler: 0"_s;
    }

    void filter_byOutcomeAndText()
    {
        QFETCH(int, ausgang);
        QFETCH(QString, text);
        QFETCH(QStringList, gezeigt);
        QFETCH(QString, summen);
        Verlauf v;
        // A filter set before is replaced, not added to.
        v.filter.ausgangSetzen(Ausgang::NichtGeboten);
        v.filter.textSetzen(u"Objektiv"_s);
        // An empty optional lifts the restriction on the outcome. It has to be set even for -1, or
        // NichtGeboten from above would stay in force.
        v.filter.ausgangSetzen(ausgang < 0 ? std::nullopt : std::optional(static_cast<Ausgang>(ausgang)));
        v.filter.textSetzen(text);
        QCOMPARE(nummern(v.filter), gezeigt);
        // No sorting is set here, so the view and the filtered list must agree in order as well as
        // in content.
        QCOMPARE(nummern(v.filter.gefilterte()), gezeigt);
        QCOMPARE(Verlaufssummen::aus(v.filter.gefilterte()).text(), summen);
    }

    // A row written while the window is open: it takes its place by end, in the model and in a
    // sorted view, replacing the row of its number; none takes the number's row out.
    void oneRowChanged_takesItsPlace_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QDateTime>("ende"); // invalid: unknown
        QTest::addColumn<bool>("weg");
        QTest::addColumn<QStringList>("folge");
        QTest::addColumn<QString>("summen");
        // The 10th of January lies between 3005 (20th of January) and 3001 (5th of January). The
        // row is won for 10,00, so the sum goes from 1.050,50 to 1.060,50.
        QTest::newRow("new, between two ends")
            << u"3004"_s << VerlaufUtc(2027, 1, 10) << false
            << QStringList{u"3002"_s, u"3006"_s, u"3005"_s, u"3004"_s, u"3001"_s, u"3003"_s, u"30010"_s}
            << u"Gewonnen: 3 für 1.060,50 €   Überboten: 1   Fehler: 1"_s;
        // 30010 has no end either; the new row goes behind it, while the totals are the same as
        // for a known end.
        QTest::newRow("new, end unknown: last") << u"3004"_s << QDateTime() << false
                                                << QStringList{u"3002"_s, u"3006"_s, u"3005"_s, u"3001"_s,
                                                               u"3003"_s, u"30010"_s, u"3004"_s}
                                                << u"Gewonnen: 3 für 1.060,50 €   Überboten: 1   Fehler: 1"_s;
        // 3005 was the failed row and is written as won: failures drop from 1 to 0 and wins rise
        // from 2 to 3. Had the old row stayed, the failure would still be counted and the number
        // would appear twice.
        QTest::newRow("changed: moves with its end, counted once")
            << u"3005"_s << VerlaufUtc(2027, 3, 1) << false
            << QStringList{u"3005"_s, u"3002"_s, u"3006"_s, u"3001"_s, u"3003"_s, u"30010"_s}
            << u"Gewonnen: 3 für 1.060,50 €   Überboten: 1   Fehler: 0"_s;
        // Only the failure disappears from the totals, since 3005 added nothing to the wins or
        // their sum.
        QTest::newRow("out of the history") << u"3005"_s << QDateTime() << true
                                            << QStringList{u"3002"_s, u"3006"_s, u"3001"_s, u"3003"_s, u"30010"_s}
                                            << u"Gewonnen: 2 für 1.050,50 €   Überboten: 1   Fehler: 0"_s;
    }

    void oneRowChanged_takesItsPlace()
    {
        QFETCH(QString, nummer);
        QFETCH(QDateTime, ende);
        QFETCH(bool, weg);
        QFETCH(QStringList, folge);
        QFETCH(QString, summen);
        Verlauf v;
        // A second view on the same model, sorted before the change, shows that the new row is
        // placed by the view's own sorting. It is declared after v, so it is destroyed before the
        // model it refers to.
        Verlaufsfilter sortiert{v.modell};
        sortiert.sort(Verlaufsmodell::Nummer, Qt::DescendingOrder);
        // The bid is 15,00 and the final price 10,00, both given in cents. When the row is to be
        // taken out, this entry is built but not passed on.
        const Verlaufseintrag e = Verlaufszeile(nummer, u"Akku"_s, ende, Ausgang::Gewonnen, 1500, 1000);
        v.modell.zeileSetzen(nummer, weg ? std::nullopt : std::optional(e));
        QCOMPARE(nummern(v.modell), folge);
        QCOMPARE(nummern(v.filter), folge);
        QStringList nachNummer = folge;
        // Builds the expected order from the numbers as digits, largest first: a longer number is
        // larger, and equal lengths compare as text. So "30010" comes before "3006", which plain
        // text order would reverse.
        std::sort(nachNummer.begin(), nachNummer.end(), [](const QString &a, const QString &b) {
            return a.size() != b.size() ? a.size() > b.size() : a > b;
        });
        QCOMPARE(nummern(sortiert), nachNummer);
        // Here the filter's own summen() is asked, after the change, so totals kept from before
        // the change would show up.
        QCOMPARE(v.filter.summen().text(), summen);
    }

    // A won auction whose final price is unknown counts as won but adds nothing to the sum, and
    // the text says how many there are.
    void totals_wonWithoutFinalPrice_countedApart()
    {
        QList<Verlaufseintrag> zeilen = Verlaufsbeispiele();
        zeilen << Verlaufszeile(u"3009"_s, u"Kabel"_s, VerlaufUtc(2027, 1, 2), Ausgang::Gewonnen, 900, std::nullopt);
        const Verlaufssummen s = Verlaufssummen::aus(zeilen);
        QCOMPARE(s.gewonnen, 3);
        // Amounts are in cents: 103000 for 3003 and 2050 for 3001 make 105050. The third win,
        // 3009, has no price to add.
        QCOMPARE(s.ausgegeben, Betrag(105050));
        QCOMPARE(s.text(), u"Gewonnen: 3 für 1.050,50 € (1 ohne Endpreis)   Überboten: 1   Fehler: 1"_s);
    }

    // The chart: the final prices won per local month, oldest first; maximum against final price.
    void chartValues()
    {
        DeutscheZeit zeit;
        QList<Verlaufseintrag> zeilen = Verlaufsbeispiele();
        // 00:30 on the 1st of February in Germany.
        zeilen << Verlaufszeile(u"3010"_s, u"Akku"_s, QDateTime(QDate(2027, 1, 31), QTime(23, 30), Qt::UTC),
                                Ausgang::Gewonnen, 1500, 1000);
        // A month is named by its first day, and only won rows add to it: the outbid 3002 ended at
        // 130,00, yet no month contains that amount. Grouped by UTC, the row 3010 would fall into
        // January, giving two months with 3050 cents in the second instead of three.
        const QList<Monatsausgabe> monate = AusgabenJeMonat(zeilen);
        QCOMPARE(monate.size(), 3);
        QCOMPARE(monate.at(0).monat, QDate(2026, 12, 1));
        QCOMPARE(monate.at(0).summe, Betrag(103000));
        QCOMPARE(monate.at(1).monat, QDate(2027, 1, 1));
        QCOMPARE(monate.at(1).summe, Betrag(2050));
        QCOMPARE(monate.at(2).monat, QDate(2027, 2, 1));
        QCOMPARE(monate.at(2).summe, Betrag(1000));
        // Each point is the maximum bid and the final price in euros, so 2500 and 2050 cents
        // become 25.0 and 20.5. Outbid auctions are included, as 100.0 against 130.0 shows. A row
        // lacking one of the values gives no point: 3005 has a bid of 30,00 but no final price.
        QCOMPARE(GebotGegenEndpreis(zeilen, 10),
                 (QList<QPointF>{{25.0, 20.5}, {100.0, 130.0}, {1100.0, 1030.0}, {15.0, 10.0}}));
        // The second argument limits the number of points; with 2, the first two of the list above
        // remain.
        QCOMPARE(GebotGegenEndpreis(zeilen, 2), (QList<QPointF>{{25.0, 20.5}, {100.0, 130.0}}));
    }

    // The texts stand in column order, one for each column of the table. An unknown end, amount or
    // time is an empty text, while the number of bids is written as 0.
    void rowTexts_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QStringList>("texte");
        QTest::newRow("won, confirmed") << u"3003"_s
                                        << QStringList{u"3003"_s, u"Kamera Canon"_s, u"20.12.2026 13:00:00"_s,
                                                       u"1.100,00"_s, u"1.030,00"_s, u"31"_s, u""_s, u"gewonnen"_s,
                                                       u"4,012"_s, u""_s};
        QTest::newRow("confirmed, in milliseconds")
            << u"3001"_s
            << QStringList{u"3001"_s, u"Lötkolben mit Ständer"_s, u"05.01.2027 13:00:00"_s, u"25,00"_s,
                           u"20,50"_s, u"7"_s, u""_s, u"gewonnen"_s, u"3,998"_s, u""_s};
        QTest::newRow("failed, with its reason")
            << u"3005"_s
            << QStringList{u"3005"_s, u"Stativ"_s, u"20.01.2027 13:00:00"_s, u"30,00"_s, u""_s, u"0"_s, u""_s,
                           u"Fehler"_s, u""_s, u"Anmeldung abgewiesen"_s};
        QTest::newRow("deleted, nothing known") << u"30010"_s
                                                << QStringList{u"30010"_s, u"Objektiv"_s, u""_s, u""_s, u""_s,
                                                               u"0"_s, u""_s, u"gelöscht"_s, u""_s, u""_s};
    }

    void rowTexts()
    {
        QFETCH(QString, nummer);
        QFETCH(QStringList, texte);
        Verlauf v;
        // The number is used as a search text, so "3001" finds 30010 too. Sorting upwards by
        // number then puts the shorter, exact one in row 0, which is the row read below.
        v.filter.textSetzen(nummer);
        v.filter.sort(Verlaufsmodell::Nummer);
        QStringList zeile;
        // Runs over the columns the filter reports, so a column added to or removed from the table
        // makes the comparison fail until the expected texts follow.
        for (int s = 0; s < v.filter.columnCount(); ++s)
            zeile << v.filter.index(0, s).data().toString();
        QCOMPARE(zeile, texte);
    }

    // The export writes the file whole, replacing an older one, or says why not and leaves none.
    void exportFile_writtenWholeOrNot_data()
    {
        QTest::addColumn<QString>("datei"); // in the test's folder
        QTest::addColumn<bool>("vorher"); // an older export lies there
        QTest::addColumn<bool>("geschrieben");
        QTest::newRow("new file") << u"verlauf.csv"_s << false << true;
        QTest::newRow("older export replaced") << u"verlauf.csv"_s << true << true;
        QTest::newRow("no such folder") << u"fehlt/verlauf.csv"_s << false << false;
    }

    void exportFile_writtenWholeOrNot()
    {
        QFETCH(QString, datei);
        QFETCH(bool, vorher);
        QFETCH(bool, geschrieben);
        DeutscheZeit zeit;
        QTemporaryDir dir;
        const QString pfad = dir.filePath(datei);
        // The older file is far longer than the new export. If its rest were left behind, the x
        // characters would follow the last line break and the check for an empty last piece would
        // fail. The block closes the file before the export opens it.
        if (vorher) {
            QFile alt(pfad);
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write(QByteArray(100000, 'x'));
        }
        const QList<Verlaufseintrag> zeilen = Verlaufsbeispiele();
        const QString fehler = VerlaufCsv::dateiSchreiben(zeilen, pfad);
        // An empty text means success; otherwise the text holds the reason. The file must exist in
        // exactly the successful cases.
        QCOMPARE(fehler.isEmpty(), geschrieben);
        QFile f(pfad);
        QCOMPARE(f.exists(), geschrieben);
        if (!geschrieben)
            return;
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> zeilenDerDatei = f.readAll().split('\n');
        // For the six example rows that makes 8 pieces: the header, six lines and the empty piece.
        QCOMPARE(zeilenDerDatei.size(), zeilen.size() + 2); // after the last line break: nothing
        // Lines end in CR and LF. Splitting at LF leaves the CR on each piece, so the expected
        // texts carry it too.
        QCOMPARE(zeilenDerDatei.first(), (VerlaufCsv::kopf() + u'\r').toUtf8());
        // Piece 0 is the header, so piece 5 is the fifth row.
        QCOMPARE(zeilenDerDatei.at(5), (u"3003;Kamera Canon;20.12.2026 13:00:00;1.100,00;1.030,00;gewonnen;4,012\r"_s).toUtf8());
        QCOMPARE(zeilenDerDatei.last(), QByteArray());
    }

    // The value -1000000 stands for an empty optional, because the column holds a plain qint64;
    // the test below turns it back.
    void secondsBeforeTheEnd_data()
    {
        QTest::addColumn<qint64>("ms"); // -1000000: none sent
        QTest::addColumn<QString>("text");
        QTest::newRow("none sent") << qint64(-1000000) << u""_s;
        QTest::newRow("three decimals") << qint64(3998) << u"3,998"_s;
        // 4005 ms are 4 seconds and 5 thousandths. Without padding the fraction to three digits
        // this would read 4,5, which is four and a half seconds.
        QTest::newRow("leading zeros of the fraction") << qint64(4005) << u"4,005"_s;
        QTest::newRow("below a second") << qint64(5) << u"0,005"_s;
        // -250 / 1000 is 0 in whole numbers and loses the sign, so the minus has to come from the
        // value itself and not from its seconds part.
        QTest::newRow("after the end") << qint64(-250) << u"-0,250"_s;
    }

    void secondsBeforeTheEnd()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(VorEndeText(ms == -1000000 ? std::nullopt : std::optional(ms)), text);
    }
};

// Runs with a QCoreApplication, so the models are tested without a display.
QTEST_GUILESS_MAIN(TstVerlauf)
#include "tst_verlauf.moc"
