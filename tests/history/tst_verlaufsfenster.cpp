/*
 * Tests the history window against a sandboxed list and marketplace, with the history itself
 * replaced by callbacks. Each test builds its own fixture, whose window fetches rows through one
 * lambda and hands exports to another. Both lambdas work on plain fields of the fixture, so a test
 * can change what the history holds or how an export answers, and afterwards see how often it was
 * read and what was written. The window reads its rows when it is shown, so the tests call show()
 * before they filter, select or export, then read the outcome back from the model, the labels and
 * the chart series.
 */
#include "aufnahmewarten.h"
#include "deutschezeit.h"
#include "rotationsumgebung.h"
#include "verlaufsbeispiele.h"
#include "verlaufsdiagramm.h"
#include "verlaufsfenster.h"
#include "wiederaufnahme.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Member order matters here: wiederaufnahme is built on aufnahme, and fenster on wiederaufnahme.
// The window comes last, so it is destroyed first, while the objects and fields its callbacks
// refer to still exist.
struct Aufbau : RotationsUmgebung
{
    DeutscheZeit zeit;
    Auktionsaufnahme aufnahme{uhr, log, speicher, löscher, abruf, ordner.temp()};
    QStringList aufgehoben;
    Wiederaufnahme wiederaufnahme{uhr, log, tabelle, aufnahme,
                                  [this](const QString &nummer) { aufgehoben << nummer; }};
    // The read callback returns this list as it stands at the time of the call, so a change made
    // here reaches the window at its next read.
    QList<Verlaufseintrag> verlauf = Verlaufsbeispiele();
    // Counts the reads of the history, which lets a test tell a fresh read from an update of
    // single rows.
    int gelesen = 0;
    // What the export was handed, and the failure it answers with.
    QString exportPfad;
    QStringList exportiert;
    // Empty means the export succeeded; other text is the reason the window has to show.
    QString exportFehler;
    VerlaufsFenster fenster{{uhr, wiederaufnahme,
                             [this] {
                                 ++gelesen;
                                 return verlauf;
                             },
                             [this](const QString &pfad, const QList<Verlaufseintrag> &zeilen) {
                                 exportPfad = pfad;
                                 // Cleared on each call, so the list holds the last export alone
                                 // and not a sum of several.
                                 exportiert.clear();
                                 for (const Verlaufseintrag &e : zeilen)
                                     exportiert << e.nummer;
                                 return exportFehler;
                             }}};

    Aufbau()
    {
        // After every end of the examples but the unknown one.
        uhr.stellen(QDateTime(QDate(2027, 3, 1), QTime(12, 0)));
        // Just the header line, so the auction list starts empty and no example counts as already
        // listed.
        laden("<SPR>\r\n");
    }

    // Reads the numbers through the view's own model, so the result has the filters and the
    // sorting applied, in the order the user sees.
    QStringList gezeigt() const
    {
        QStringList liste;
        const QAbstractItemModel *m = fenster.liste()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            liste << m->index(i, Verlaufsmodell::Nummer).data().toString();
        return liste;
    }

    // Selects the row as a click would. A number that is not shown selects nothing and leaves the
    // earlier selection, so the caller must pass one that passes the filters.
    void wählen(const QString &nummer)
    {
        const QAbstractItemModel *m = fenster.liste()->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            if (m->index(i, Verlaufsmodell::Nummer).data().toString() == nummer)
                fenster.liste()->selectRow(i);
        }
    }
};
} // namespace

// The window "Verlauf" driven as the user does: opening, the filters, the totals, the chart,
// the export and "Wieder aufnehmen".
class TstVerlaufsfenster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opened_showsTheHistoryNewestFirst()
    {
        Aufbau u;
        // Building the window must not read the history yet; the first show() does.
        QCOMPARE(u.gelesen, 0);
        u.fenster.show();
        QCOMPARE(u.gelesen, 1);
        QCOMPARE(u.fenster.windowTitle(), u"Verlauf"_s);
        QVERIFY(!u.fenster.isModal());
        QCOMPARE(u.gezeigt(), (QStringList{u"3002"_s, u"3006"_s, u"3005"_s, u"3001"_s, u"3003"_s, u"30010"_s}));
        QCOMPARE(u.fenster.summen()->text(), u"Gewonnen: 2 für 1.050,50 €   Überboten: 1   Fehler: 1"_s);
        // A click on a header sorts by its column.
        u.fenster.liste()->sortByColumn(Verlaufsmodell::Endpreis, Qt::DescendingOrder);
        // 3003 was won for 1.030,00 €, the larger part of the 1.050,50 € total; the other win,
        // 3001, makes up the remaining 20,50 €.
        QCOMPARE(u.gezeigt().first(), u"3003"_s);
        // Opened again, it reads what the history holds now.
        u.fenster.hide();
        // Changes the history behind the hidden window: six rows become five, which only a second
        // read can reveal.
        u.verlauf.removeFirst();
        u.fenster.show();
        QCOMPARE(u.gelesen, 2);
        QCOMPARE(u.gezeigt().size(), 5);
    }

    void filters_typedAndChosen_data()
    {
        QTest::addColumn<QString>("ausgang"); // the item of the outcome box
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QStringList>("gezeigt");
        QTest::addColumn<QString>("summen");
        // Number of bars in the month chart. Only wins give bars here: the row with one outbid
        // auction expects 0 months but 1 point.
        QTest::addColumn<int>("monate");
        // Number of points in the price chart. In these rows it equals won plus outbid, for
        // instance 2 + 1 = 3 with no filter set.
        QTest::addColumn<int>("punkte");
        QTest::newRow("everything") << u"Alle Ausgänge"_s << u""_s
                                    << QStringList{u"3002"_s, u"3006"_s, u"3005"_s, u"3001"_s, u"3003"_s, u"30010"_s}
                                    << u"Gewonnen: 2 für 1.050,50 €   Überboten: 1   Fehler: 1"_s << 2 << 3;
        QTest::newRow("won") << u"gewonnen"_s << u""_s << QStringList{u"3001"_s, u"3003"_s}
                             << u"Gewonnen: 2 für 1.050,50 €   Überboten: 0   Fehler: 0"_s << 2 << 2;
        // Lower-case text must find the titles whatever their case. Of the three hits one is won
        // and one outbid, which gives two points; 3006 is listed but adds to neither the totals
        // nor the chart.
        QTest::newRow("typed") << u"Alle Ausgänge"_s << u"kamera"_s
                               << QStringList{u"3002"_s, u"3006"_s, u"3003"_s}
                               << u"Gewonnen: 1 für 1.030,00 €   Überboten: 1   Fehler: 0"_s << 1 << 2;
        // Both filters apply together. Without a win the totals still name the sum, as 0,00 €, and
        // the month chart keeps its bar set with no bars in it.
        QTest::newRow("outbid and typed") << u"überboten"_s << u"Nikon"_s << QStringList{u"3002"_s}
                                          << u"Gewonnen: 0 für 0,00 €   Überboten: 1   Fehler: 0"_s << 0 << 1;
    }

    void filters_typedAndChosen()
    {
        QFETCH(QString, ausgang);
        QFETCH(QString, getippt);
        QFETCH(QStringList, gezeigt);
        QFETCH(QString, summen);
        QFETCH(int, monate);
        QFETCH(int, punkte);
        Aufbau u;
        u.fenster.show();
        // The chart, drawn first over everything, follows the filters.
        u.fenster.seiten()->setCurrentWidget(u.fenster.diagramm());
        const int stelle = u.fenster.ausgangWahl()->findText(ausgang);
        // findText answers -1 for an unknown item, and setting that index would clear the box
        // instead of filtering, so a renamed item has to stop the test here.
        QVERIFY(stelle >= 0);
        u.fenster.ausgangWahl()->setCurrentIndex(stelle);
        // Sent as key events, so the filter has to react to typing itself, without Enter or a
        // button. An empty text sends no key.
        QTest::keyClicks(u.fenster.suche(), getippt);
        QCOMPARE(u.gezeigt(), gezeigt);
        QCOMPARE(u.fenster.summen()->text(), summen);
        // value(0) gives null for an empty series list and the cast passes null on, so a missing
        // chart fails at the next check instead of crashing. The counts are read without calling
        // diagrammTakt(): a filter change redraws at once, unlike a changed row.
        const auto *balken = qobject_cast<QBarSeries *>(u.fenster.diagramm()->monate()->series().value(0));
        QVERIFY(balken);
        QCOMPARE(balken->barSets().value(0)->count(), monate);
        const auto *auktionen = qobject_cast<QScatterSeries *>(u.fenster.diagramm()->preise()->series().value(0));
        QVERIFY(auktionen);
        QCOMPARE(auktionen->count(), punkte);
    }

    // An auction ending while the window is open: the list and the totals show it at once, the
    // chart once the rows have paused.
    void rowChanged_listAtOnce_chartAfterAPause()
    {
        Aufbau u;
        u.fenster.show();
        u.fenster.seiten()->setCurrentWidget(u.fenster.diagramm());
        const auto punkte = [&u] {
            return qobject_cast<QScatterSeries *>(u.fenster.diagramm()->preise()->series().value(0))->count();
        };
        QCOMPARE(punkte(), 3);
        // Ends on 20 February 2027, later than the known ends of the examples, so it belongs on
        // top. The last two numbers are the own bid and the final price in cents: 1000 lifts the
        // total by 10,00 €, from 1.050,50 € to 1.060,50 €.
        const Verlaufseintrag neu =
            Verlaufszeile(u"3007"_s, u"Akku"_s, VerlaufUtc(2027, 2, 20), Ausgang::Gewonnen, 1500, 1000);
        u.fenster.zeileGeändert(neu.nummer, neu);
        QCOMPARE(u.gezeigt().first(), u"3007"_s);
        QCOMPARE(u.fenster.summen()->text(), u"Gewonnen: 3 für 1.060,50 €   Überboten: 1   Fehler: 1"_s);
        QCOMPARE(punkte(), 3);
        QVERIFY(u.fenster.diagrammTimer().isActive());
        // Calls the timer's handler directly, so the test need not wait for the real pause.
        // Afterwards the timer must have stopped, or the chart would be redrawn again without a
        // new change.
        u.fenster.diagrammTakt();
        QCOMPARE(punkte(), 4);
        QVERIFY(!u.fenster.diagrammTimer().isActive());
        // Out of the history: out of the list.
        u.fenster.zeileGeändert(neu.nummer, std::nullopt);
        QCOMPARE(u.gezeigt().size(), 6);
        // Still the single read from show(): both changes arrived row by row, without fetching the
        // whole history again.
        QCOMPARE(u.gelesen, 1);
    }

    void export_writesWhatIsShown_andSaysHowItWent_data()
    {
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QString>("status");
        QTest::newRow("written") << u""_s << u"2 Auktionen nach /tmp/v.csv exportiert."_s;
        QTest::newRow("failed") << u"Kein Platz auf dem Datenträger"_s
                                << u"Der Verlauf wurde nicht exportiert: Kein Platz auf dem Datenträger"_s;
    }

    void export_writesWhatIsShown_andSaysHowItWent()
    {
        QFETCH(QString, fehler);
        QFETCH(QString, status);
        Aufbau u;
        u.exportFehler = fehler;
        u.fenster.show();
        u.fenster.ausgangWahl()->setCurrentIndex(u.fenster.ausgangWahl()->findText(u"gewonnen"_s));
        u.fenster.liste()->sortByColumn(Verlaufsmodell::Nummer, Qt::DescendingOrder);
        // The file dialog opens beside the window, without holding the program.
        u.fenster.exportierenKnopf()->click();
        QVERIFY(u.fenster.dateiwahl());
        QVERIFY(u.fenster.dateiwahl()->isVisible());
        QVERIFY(u.fenster.dateiwahl()->windowModality() != Qt::ApplicationModal);
        // Cancelling the dialog must not reach the export callback, so the path stays empty.
        u.fenster.dateiwahl()->reject();
        QCOMPARE(u.exportPfad, QString());
        // Passes the path straight in, as if it had been chosen, so the test does not have to
        // operate the file dialog. The callback only records it, and nothing is written to disk.
        u.fenster.exportieren(u"/tmp/v.csv"_s);
        QCOMPARE(u.exportPfad, u"/tmp/v.csv"_s);
        QCOMPARE(u.exportiert, (QStringList{u"3001"_s, u"3003"_s}));
        QCOMPARE(u.fenster.status()->text(), status);
    }

    void reAdd_onlyForDeletedOrUnended_andShowsItsResult()
    {
        Aufbau u;
        AuktionsDaten d;
        d.nummer = u"30010"_s;
        d.titel = u"Objektiv"_s;
        d.ende = u.uhr.jetzt().addSecs(7200);
        // The marketplace has to know the auction, because taking it back in fetches its page. It
        // ends two hours from now, so it is still running.
        u.sandbox.marktplatz().anlegen(d);
        u.fenster.show();
        // With no row selected there is nothing to take back in. 3001, selected next, is won and
        // keeps the button disabled as well.
        QVERIFY(!u.fenster.wiederAufnehmenKnopf()->isEnabled());
        u.wählen(u"3001"_s);
        QVERIFY(!u.fenster.wiederAufnehmenKnopf()->isEnabled());
        u.wählen(u"30010"_s);
        QVERIFY(u.fenster.wiederAufnehmenKnopf()->isEnabled());
        u.fenster.wiederAufnehmenKnopf()->click();
        QCOMPARE(u.fenster.status()->text(), u"Die Auktion 30010 wird wieder aufgenommen …"_s);
        // The click only starts the fetch. The intake has to finish and its timer handler has to
        // run before the result reaches the status line.
        QVERIFY(AufnahmeAbwarten(u.uhr, u.aufnahme));
        u.aufnahme.TimerDateiTakt();
        QCOMPARE(u.fenster.status()->text(), u"Die Auktion 30010 ist wieder in der Liste, ohne Gebot."_s);
        // The callback that takes the deleted mark away ran exactly once, for this number.
        QCOMPARE(u.aufgehoben, QStringList{u"30010"_s});
        // Asked again once the list is read anew, it is in the list.
        u.speicher.AuktionenLaden();
        u.fenster.wiederAufnehmenKnopf()->click();
        QCOMPARE(u.fenster.status()->text(), u"Die Auktion 30010 steht schon in der Liste."_s);
    }
};

// Widgets need a QApplication, which this macro sets up; the guiless variant would not do here.
QTEST_MAIN(TstVerlaufsfenster)
#include "tst_verlaufsfenster.moc"
