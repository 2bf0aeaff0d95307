/*
 * Each test gets a fresh program from the fixture, started on a data file with three auctions, and
 * drives it through the main window's own actions, buttons and table. What follows is read back
 * where it lands: in the table, in the stored settings, in the switches the logic reads, in the
 * labels or in the list of recorded message boxes. Answers to questions are queued before the
 * command that asks, because the box is answered while the command still runs. The clock stands
 * still until a test moves it, so end times and labels can be compared exactly.
 */
#include "anzeigeschalter.h"
#include "auktionsspeicher.h"
#include "einstellungen.h"
#include "frmanzeige.h"
#include "palvarofixture.h"
#include "verlaufsfenster.h"
#include "zeilenwerte.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Fields are number, title, end time, bid and status. The three end times lie in ascending order,
// and the fixture's clock stands between the first and the second, so just 100 counts as ended.
const QString Beendet = u"100<S>Beendet<S>14.12.26 10:00:00<S>1<S>Auto"_s;
const QString Läuft = u"200<S>Läuft<S>20.12.26 10:00:00<S>2,5<S>Manuell"_s;
// The empty fourth field is an auction without a bid; the record must still come in as a full row.
const QString Später = u"300<S>Später<S>21.12.26 10:00:00<S><S>Auto"_s;

// Gives the auction numbers in table order, so a comparison with it checks the order as well as
// the content. Table rows count from 1, unlike the rows of the view's model.
QStringList nummern(const AuktionsTabelle &tabelle)
{
    QStringList liste;
    for (int zeile = 1; zeile <= tabelle.anzahl(); ++zeile)
        liste << tabelle.zeile(zeile).AuktionsNr;
    return liste;
}
}

// The main window's menus, commands and labels, driven headless.
class TestHauptfenster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The data file has to be written before the start; the tests rely on finding the three rows
    // in place and load nothing themselves.
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        f->auktionsdatei({Beendet, Läuft, Später});
        f->palvaro->starten(false);
        fenster = f->palvaro->anzeige();
    }

    void cleanup()
    {
        // Ends the program together with the fixture. The window pointer belongs to that program
        // and must not be used again until init() has fetched the new one.
        f.reset();
    }

    // Flattens the menu bar into one list: a menu's caption in brackets, then its entries, with
    // "-" for a separator. A moved entry, a lost separator or a changed blank therefore shows up
    // as a difference.
    void menus_carryTheirExactCaptions()
    {
        QStringList captions;
        for (QAction *menü : fenster->menuBar()->actions()) {
            captions << u"["_s + menü->text() + u"]"_s;
            // A top-level action may have no menu below it, as "I Time" does; its caption is then
            // all there is to compare.
            if (!menü->menu())
                continue;
            for (QAction *eintrag : menü->menu()->actions())
                captions << (eintrag->isSeparator() ? u"-"_s : eintrag->text());
        }
        // The runs of blanks and the blank at the end of "Beendete löschen " belong to the
        // captions. Other tests look actions up by exactly these texts, so a changed caption has
        // to be changed there too.
        const QStringList erwartet = {
            u"[Auktionen]"_s, u"Neue Auktion"_s, u"Gebot ändern"_s, u"-"_s, u"Auktion    löschen"_s, u"Markierte  löschen"_s, u"Beendete löschen "_s, u"-"_s, u"Verlauf"_s, u"-"_s, u"Beenden"_s,
            u"[Ansicht]"_s, u"Beendete Auktionen"_s, u"-"_s, u"Countdown"_s,
            u"[Einstellungen]"_s, u"Energieverwaltung"_s, u"Mein Account"_s, u"Verbindungseinstellung"_s, u"-"_s, u"Mit Windows starten"_s, u"Sofort Nachricht"_s, u"Info Endet bald"_s, u"Desktop-Benachrichtigungen"_s,
            u"[Link]"_s, u"127.0.0.1:9"_s, u"Mein eBay"_s, u"Bewertung"_s,
            u"[Hilfe]"_s, u"FAQ"_s, u"-"_s, u"Schnell Hilfe"_s, u"-"_s, u"Info"_s,
            u"[I Time]"_s,
        };
        QCOMPARE(captions, erwartet);
        QCOMPARE(fenster->windowTitle(), u" Ombrix Palvaro 2.2"_s);
    }

    // "Verlauf" opens the history beside the main window, which goes on working; opened again,
    // it is the same window, showing what the history holds by then.
    void historyMenu_opensTheHistoryWindow()
    {
        Verlaufseintrag e;
        e.nummer = u"4711"_s;
        e.titel = u"Lötkolben"_s;
        e.ende = QDateTime(QDate(2026, 12, 12), QTime(10, 0), Qt::UTC);
        e.ausgang = Ausgang::Gewonnen;
        // Amounts are held in cents: 1250 is 12,50 €.
        e.endpreis = Betrag(1250);
        QVERIFY(f->palvaro->verlauf().schreiben(e));
        // The history window does not exist until the command is first used.
        QVERIFY(!f->palvaro->verlaufsFenster());
        fenster->Verlauf_M()->trigger();
        VerlaufsFenster *verlauf = f->palvaro->verlaufsFenster();
        QVERIFY(verlauf);
        QVERIFY(verlauf->isVisible());
        // Non-modal, since the main window has to stay usable beside it.
        QCOMPARE(verlauf->windowModality(), Qt::NonModal);
        QCOMPARE(verlauf->liste()->model()->rowCount(), 1);
        QCOMPARE(verlauf->liste()->model()->index(0, 0).data().toString(), u"4711"_s);
        // A row written while it is open appears at once.
        e.nummer = u"4712"_s;
        // The same entry under another number is a second auction, so the open list grows from one
        // row to two without being reopened.
        QVERIFY(f->palvaro->verlauf().schreiben(e));
        QCOMPARE(verlauf->liste()->model()->rowCount(), 2);
        // The export writes the CSV file.
        const QString csv = f->datei(u"export.csv"_s);
        verlauf->exportieren(csv);
        QCOMPARE(verlauf->status()->text(), u"2 Auktionen nach %1 exportiert."_s.arg(csv));
        QVERIFY(f->dateiBytes(u"export.csv"_s).startsWith("Auktions Nr.;Titel;Ende;"));
        // One line end for the header and one for each of the two auctions.
        QCOMPARE(f->dateiBytes(u"export.csv"_s).count('\n'), 3);
        verlauf->close();
        fenster->Verlauf_M()->trigger();
        // Closing must only hide the window. If it were destroyed, the pointer kept from the first
        // opening would be stale and the list would have to be built again.
        QCOMPARE(f->palvaro->verlaufsFenster(), verlauf);
        QVERIFY(verlauf->isVisible());
    }

    // The last column is the value after one toggle, so it also fixes the starting state as its
    // opposite: "Mit Windows starten" begins off, the others begin on. "Schnell Hilfe" is stored
    // as a number, hence 0 and not false.
    void switches_areWrittenAtOnce_data()
    {
        QTest::addColumn<QString>("schalter");
        QTest::addColumn<QString>("schlüssel");
        QTest::addColumn<QVariant>("nachUmschalten");

        QTest::newRow("Countdown") << u"Countdown"_s << u"CondDown"_s << QVariant(false);
        QTest::newRow("Sofort Nachricht") << u"Sofort Nachricht"_s << u"SofortNachricht"_s << QVariant(false);
        QTest::newRow("Schnell Hilfe") << u"Schnell Hilfe"_s << u"DirectHilfe"_s << QVariant(0);
        QTest::newRow("Mit Windows starten") << u"Mit Windows starten"_s << u"AutoStart"_s << QVariant(true);
        QTest::newRow("Info Endet bald") << u"Info Endet bald"_s << u"HelpInfoEndet"_s << QVariant(false);
        QTest::newRow("Desktop-Benachrichtigungen")
            << u"Desktop-Benachrichtigungen"_s << u"Benachrichtigungen"_s << QVariant(false);
    }

    void switches_areWrittenAtOnce()
    {
        QFETCH(QString, schalter);
        QFETCH(QString, schlüssel);
        QFETCH(QVariant, nachUmschalten);
        QAction *aktion = findeAktion(schalter);
        QVERIFY(aktion);
        // Without this check a switch that already stood at the expected value could pass without
        // having changed anything.
        QCOMPARE(aktion->isChecked(), !nachUmschalten.toBool());
        aktion->trigger();
        // A second store object reads the file, not the first one's cache.
        const QSettings gelesen(u"Ombrix Software"_s, u"Ombrix Palvaro 2.2"_s);
        // Compared as text, because a settings file gives its values back as strings; this also
        // tells a stored "0" from a stored "false". The organisation and application names must be
        // those the program stores under, or the value comes back empty.
        QCOMPARE(gelesen.value(schlüssel).toString(), nachUmschalten.toString());
        QCOMPARE(aktion->isChecked(), nachUmschalten.toBool());
    }

    void switches_reachWhatTheLogicReads()
    {
        // Held by reference, so the later checks read the live switches and not a copy from before
        // the triggers.
        const Anzeigeschalter &schalter = f->palvaro->schalter();
        QVERIFY(schalter.CountdownAn && schalter.InfoEndetBaldAn);
        QCOMPARE(schalter.SchnellHilfeAn, 1);
        findeAktion(u"Countdown"_s)->trigger();
        findeAktion(u"Info Endet bald"_s)->trigger();
        findeAktion(u"Schnell Hilfe"_s)->trigger();
        QVERIFY(!schalter.CountdownAn);
        QVERIFY(!schalter.InfoEndetBaldAn);
        QCOMPARE(schalter.SchnellHilfeAn, 0);
        // Back on again: a handler that just clears the switch would pass the checks above but not
        // this one.
        findeAktion(u"Countdown"_s)->trigger();
        QVERIFY(schalter.CountdownAn);
    }

    // Two actions stand for one switch. It is toggled once from the tray and once from the main
    // window, since each side has to carry the other along without toggling it back.
    void sofortNachricht_keepsBothCheckMarksEqual()
    {
        QCOMPARE(f->palvaro->tray().SofortNachricht_M1->isChecked(), true);
        f->palvaro->tray().SofortNachricht_M1->trigger();
        QCOMPARE(fenster->SofortNachricht_M2()->isChecked(), false);
        QCOMPARE(f->palvaro->tray().SofortNachricht_M1->isChecked(), false);
        QCOMPARE(f->palvaro->schalter().SofortNachrichtAn, false);
        fenster->SofortNachricht_M2()->trigger();
        QCOMPARE(f->palvaro->tray().SofortNachricht_M1->isChecked(), true);
        QCOMPARE(f->palvaro->schalter().SofortNachrichtAn, true);
    }

    void endedAuctions_hideAndComeBack()
    {
        QCOMPARE(nummern(f->palvaro->tabelle()), (QStringList{u"100"_s, u"200"_s, u"300"_s}));
        // Hiding takes the ended auction out of the table itself, so the row numbers of the others
        // move up: 200 goes from row 2 to row 1. Showing it again has to restore the old order.
        fenster->BeendeteAuktionen_T()->trigger();
        QCOMPARE(nummern(f->palvaro->tabelle()), (QStringList{u"200"_s, u"300"_s}));
        fenster->BeendeteAuktionen_T()->trigger();
        QCOMPARE(nummern(f->palvaro->tabelle()), (QStringList{u"100"_s, u"200"_s, u"300"_s}));
    }

    void countdownOff_reloadsStoredEndTimes()
    {
        // Puts a running countdown of 300 seconds into the row of auction 200. Switching off must
        // replace it with the end time from the data file.
        ZeileUmschreiben(f->palvaro->tabelle(), 2, [](AuctionEntry &e) { e.Restzeit = 300; });
        fenster->Countdown_MT()->trigger(); // off
        QCOMPARE(Spaltentext(f->palvaro->tabelle(), 2, AuktionsTabelle::Endzeit), u"20.12.26 10:00:00"_s);
        // 240 differs from the 300 used above, so the expected 00:04:00 can only come from this
        // value and not from one left over.
        ZeileUmschreiben(f->palvaro->tabelle(), 2, [](AuctionEntry &e) { e.Restzeit = 240; });
        fenster->Countdown_MT()->trigger(); // on: the list stays as it is
        QCOMPARE(Spaltentext(f->palvaro->tabelle(), 2, AuktionsTabelle::Endzeit), u"00:04:00"_s);
    }

    // The two ways to delete the marked rows share one message, while deleting the clicked auction
    // has its own title and text.
    void deleting_withoutSelection_says_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("text");

        QTest::newRow("Markierte") << u"Markierte  löschen"_s << u"Fehler"_s
                                   << u"Bitte wählen Sie zu erst eine Auktion aus."_s;
        QTest::newRow("button") << u"&Lösche Auktion"_s << u"Fehler"_s << u"Bitte wählen Sie zu erst eine Auktion aus."_s;
        QTest::newRow("Auktion") << u"Auktion    löschen"_s << u"Ombrix Palvaro 2.2"_s
                                 << u"Bitte erst eine Auktion auswählen."_s;
    }

    void deleting_withoutSelection_says()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, titel);
        QFETCH(QString, text);
        // A leading "&" marks the button's caption; the menu captions in the data have none. The
        // button is not part of the menu bar, so the lookup by caption would not reach it.
        if (befehl.startsWith(u'&'))
            fenster->LöscheAuktion()->click();
        else
            findeAktion(befehl)->trigger();
        QCOMPARE(f->meldungen.boxen.size(), 1);
        QCOMPARE(f->meldungen.boxen.first().titel, titel);
        QCOMPARE(f->meldungen.boxen.first().text, text);
        // The command must end with the message and leave the table as it was.
        QCOMPARE(f->palvaro->tabelle().anzahl(), 3);
    }

    void deletingSelected_removesOnYesOnly_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::addColumn<QStringList>("bleiben");
        QTest::newRow("yes") << true << QStringList{u"200"_s};
        QTest::newRow("no") << false << QStringList{u"100"_s, u"200"_s, u"300"_s};
    }

    void deletingSelected_removesOnYesOnly()
    {
        QFETCH(bool, ja);
        QFETCH(QStringList, bleiben);
        klicken(1);
        // Adds the third row to the clicked first one; Select alone keeps the earlier selection.
        // With auctions 100 and 300 marked, a yes leaves 200, which shows that rows apart from
        // each other are deleted correctly although the numbering shifts.
        fenster->AuktionAN()->selectionModel()->select(fenster->AuktionAN()->model()->index(2, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        f->meldungen.antworten.enqueue(ja);
        fenster->LöscheAuktion()->click();
        QCOMPARE(f->meldungen.boxen.last().titel, u"Frage"_s);
        QCOMPARE(f->meldungen.boxen.last().text, u"Auktion(en) wirklich Löschen ?"_s);
        // No is the default, so a hasty Return key deletes nothing.
        QCOMPARE(f->meldungen.boxen.last().vorgabe, Meldungen::Antwort::Nein);
        QCOMPARE(nummern(f->palvaro->tabelle()), bleiben);
        // After the deletion the remembered click would point at another auction or at none, so it
        // goes back to 0. After a no it stays on row 1.
        QCOMPARE(fenster->ListKlick(), ja ? 0 : 1);
    }

    // This command goes by the clicked row, not by the marked ones: row 3 is auction 300, and the
    // title names it so that the user sees which one is meant.
    void deletingClickedAuction_asksWithItsNumber()
    {
        klicken(3);
        f->meldungen.antworten.enqueue(true);
        fenster->AuktionLöschen_TM()->trigger();
        QCOMPARE(f->meldungen.boxen.last().titel, u"Auktion Nr.300"_s);
        QCOMPARE(f->meldungen.boxen.last().text, u"Auktion wirklich Löschen ?"_s);
        QCOMPARE(f->meldungen.boxen.last().vorgabe, Meldungen::Antwort::Nein);
        QCOMPARE(nummern(f->palvaro->tabelle()), (QStringList{u"100"_s, u"200"_s}));
    }

    void deletingEnded_removesOnlyThoseBeforeNow()
    {
        // Exactly the end time of auction 200. Just an end before now counts as ended, so 100 goes
        // and 200 stays.
        f->uhr.stellen(QDateTime(QDate(2026, 12, 20), QTime(10, 0, 0)));
        fenster->BeendeteLöschen_TM()->trigger();
        // Ended auctions are deleted without a question.
        QVERIFY(f->meldungen.boxen.isEmpty());
        QCOMPARE(nummern(f->palvaro->tabelle()), (QStringList{u"200"_s, u"300"_s}));
    }

    // senTim is a time of day in seconds: 12:00:00 is 12 * 3600 = 43200. The next synchronisation
    // is set 6 seconds ahead on LAN and DSL and 8 on an analog line; offline it is 0, meaning none
    // is scheduled.
    void timer_showsConnectionAndCount_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("art");
        QTest::addColumn<double>("senTim");
        QTest::addColumn<QString>("uhrzeitLabel");

        QTest::newRow("offline") << false << 3 << 0.0 << u"Verbindung getrennt"_s;
        QTest::newRow("online LAN") << true << 3 << 43200.0 + 6 << u"12:00:00  Letzte Daten: 11:59:58"_s;
        QTest::newRow("online DSL") << true << 2 << 43200.0 + 6 << u"12:00:00  Letzte Daten: 11:59:58"_s;
        QTest::newRow("online analog") << true << 1 << 43200.0 + 8 << u"12:00:00  Letzte Daten: 11:59:58"_s;
    }

    void timer_showsConnectionAndCount()
    {
        QFETCH(bool, online);
        QFETCH(int, art);
        QFETCH(double, senTim);
        QFETCH(QString, uhrzeitLabel);
        // The offline case starts from 99 to show that the tick clears a scheduled time. Online it
        // starts from 0, as only then does the tick schedule a new one.
        f->palvaro->schalter().senTim = 99;
        if (online)
            f->palvaro->schalter().senTim = 0;
        f->palvaro->verbindung().InternetDa = online;
        f->palvaro->verbindung().VerbindungsArt = art;
        f->palvaro->monitor().LetzteDatenZeit = u"11:59:58"_s;
        f->palvaro->schalter().GesamtPreis = Betrag(1250);
        fenster->Timer1Takt();
        QCOMPARE(fenster->LabelTime()->text(), uhrzeitLabel);
        QCOMPARE(f->palvaro->schalter().senTim, senTim);
        QCOMPARE(fenster->BeobachteteC()->text(), u"Beobachte 3 ,  zu zahlen 12,50 €"_s);
        // A synchronisation already scheduled is not moved.
        f->uhr.stellen(f->uhr.jetzt().addSecs(2));
        // The clock is now at 12:00:02. A tick that scheduled afresh would give 43208 on LAN
        // instead of the expected 43206.
        fenster->Timer1Takt();
        QCOMPARE(f->palvaro->schalter().senTim, senTim);
    }

    void widening_widensTitleMost()
    {
        fenster->resize(1000, 400);
        // The first resize has to be worked off before the widths are read, or its own widening
        // would be counted in the differences below.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        const int titel = fenster->AuktionAN()->columnWidth(1);
        const int nummer = fenster->AuktionAN()->columnWidth(0);
        fenster->resize(1000 + 80, 400);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // 80 pixels are 1200 twips at 96 dpi: 900 twips (60 px) for the title, 60 twips (4 px) for the others.
        QCOMPARE(fenster->AuktionAN()->columnWidth(1) - titel, 60);
        QCOMPARE(fenster->AuktionAN()->columnWidth(0) - nummer, 4);
    }

private:
    QAction *findeAktion(const QString &text) const
    {
        for (QAction *menü : fenster->menuBar()->actions()) {
            for (QAction *eintrag : menü->menu()->actions()) {
                // Compares the whole caption, blanks included, and returns the first match in menu
                // order.
                if (eintrag->text() == text)
                    return eintrag;
            }
        }
        return nullptr;
    }

    // Does what a user's click does, for a row counted from 1. Setting the current index moves the
    // selection but does not emit clicked(), so the signal that records the clicked row is sent by
    // hand.
    void klicken(int zeile)
    {
        const QModelIndex index = fenster->AuktionAN()->model()->index(zeile - 1, 0);
        fenster->AuktionAN()->setCurrentIndex(index);
        Q_EMIT fenster->AuktionAN()->clicked(index);
    }

    std::unique_ptr<PalvaroFixture> f;
    // Not owned; it is valid from init() to cleanup().
    frmAnzeige *fenster = nullptr;
};

QTEST_MAIN(TestHauptfenster)
#include "tst_hauptfenster.moc"
