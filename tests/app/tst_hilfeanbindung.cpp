/*
 * Checks how the started program connects its helpers: quick help entries with real controls, the
 * FAQ with its setting, the instant message with its switches, and a captured page title with the
 * background fetch. A test first writes what the start depends on, then calls starten(false), and
 * then works on the windows. Timers are not waited for: their handlers or signals are called
 * directly, with the fixture's clock moved by hand where time matters. Both kinds of message share
 * one popup, so its text tells which of them is showing.
 */
#include "faqkv.h"
#include "frmanzeige.h"
#include "helptext.h"
#include "internettimefenster.h"
#include "vaufbaufenster.h"
#include "frmadditem.h"
#include "login.h"
#include "wincoms.h"
#include "palvarofixture.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "fenster.h"
#include "monitorlauf.h"
#include "schnellhilfe.h"
#include "zeilentext.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// Quick help, the FAQ, the instant message and the capture as the program starts and uses them.
class TestHilfeAnbindung : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PalvaroFixture> f;

private Q_SLOTS:
    // The program is created but not started here, because some tests must write a setting or the
    // data file before the start.
    void init() { f = std::make_unique<PalvaroFixture>(); }
    void cleanup() { f.reset(); }

    void start_registersQuickHelpAndShowsTheFaqAsTheSettingSays_data()
    {
        QTest::addColumn<int>("faq");
        QTest::addColumn<bool>("sichtbar");
        QTest::newRow("FAQ 1") << 1 << true;
        QTest::newRow("FAQ 0") << 0 << false;
    }

    void start_registersQuickHelpAndShowsTheFaqAsTheSettingSays()
    {
        QFETCH(int, faq);
        QFETCH(bool, sichtbar);
        // Has to come before the start, which decides from it whether the FAQ will appear.
        f->palvaro->einstellungen().schreiben(Einstellung::FAQ, faq);
        f->palvaro->starten(false);
        Palvaro &p = *f->palvaro;
        QCOMPARE(p.schnellhilfe().einträge.size(), 30);
        QVERIFY(p.schnellhilfe().Tim.isActive());
        QCOMPARE(p.faq()->FAQTREE->topLevelItemCount(), 7);
        // A first run: the FAQ waits behind the connection and account windows.
        QVERIFY(p.vaufbauFenster()->isVisible());
        QVERIFY(!p.faq()->isVisible());
        // A connection type is chosen before confirming. Confirming leads on to the account
        // window, and closing that one finally lets the FAQ appear.
        p.vaufbauFenster()->LAN_OP->click();
        p.vaufbauFenster()->Command1->click();
        QVERIFY(p.login()->isVisible());
        QVERIFY(!p.faq()->isVisible());
        p.login()->close();
        // The FAQ may appear only once events are processed, so this waits for it. With the
        // setting at 0 the wait succeeds at once, which proves little; the second check after
        // another round of events catches a FAQ that appears late.
        QTRY_COMPARE(p.faq()->isVisible(), sichtbar);
        QCoreApplication::processEvents();
        QCOMPARE(p.faq()->isVisible(), sichtbar);
        // The menu item shows it whatever the setting, with the check box as the setting says.
        p.anzeige()->FAQ_MM()->trigger();
        QVERIFY(p.faq()->isVisible());
        // The check box mirrors the setting: ticked for 1, clear for 0.
        QCOMPARE(p.faq()->NichtMehr->isChecked(), sichtbar);
    }

    // The texts are compared as stored, with their hyphens and runs of blanks, so tidying them in
    // the entries breaks these rows.
    void mainWindowControls_findTheirEntries_data()
    {
        QTest::addColumn<QString>("steuerelement");
        QTest::addColumn<QString>("text");
        QTest::newRow("NeueAuktion") << u"NeueAuktion"_s << u"Neue Artikelnummer einge- ben  /  Auktion  hinzufügen"_s;
        QTest::newRow("Gebotaendern") << u"Gebotaendern"_s << u"Ändert Ihr Gebot für   die   Auktion."_s;
        QTest::newRow("LöscheAuktion") << u"LöscheAuktion"_s << u"Löscht     mar- kierte Auktion"_s;
        QTest::newRow("AuktionAN") << u"AuktionAN"_s
                                   << u"Durch  Doppelklick  kön- nen Sie Ihr Gebot für die Auktion ändern."_s;
    }

    void mainWindowControls_findTheirEntries()
    {
        QFETCH(QString, steuerelement);
        QFETCH(QString, text);
        f->palvaro->starten(false);
        Palvaro &p = *f->palvaro;
        // Stays null if no entry names the control or the window has no such control; the check
        // after the loop catches both.
        QWidget *w = nullptr;
        for (const Schnellhilfe::HilfeEintrag &e : std::as_const(p.schnellhilfe().einträge)) {
            if (e.steuerelement == steuerelement) {
                w = Schnellhilfe::steuerelementIn(p.anzeige(), e);
                QCOMPARE(e.text, text);
            }
        }
        QVERIFY(w);
        QCOMPARE(w->objectName(), steuerelement);
    }

    void otherWindowsControls_findTheirEntries()
    {
        f->palvaro->starten(false);
        Palvaro &p = *f->palvaro;
        QWidget *fenster[] = {p.vaufbauFenster(), p.internetTimeFenster(), &p.AddItem()};
        int gefunden = 0;
        // Tries each entry against each of the three windows and counts the hits. An entry that
        // found a control in two windows would count twice and break the total, so the total also
        // guards against mix-ups between windows.
        for (const Schnellhilfe::HilfeEintrag &e : std::as_const(p.schnellhilfe().einträge))
            for (QWidget *w : fenster)
                if (Schnellhilfe::steuerelementIn(w, e))
                    ++gefunden;
        // Connection window 7, time window 3, add dialog 2.
        QCOMPARE(gefunden, 12);
    }

    void switchingTheInstantMessageOff_hidesThePopupAndKeepsBothMarksEqual()
    {
        f->palvaro->starten(false);
        Palvaro &p = *f->palvaro;
        p.schnellhilfe().helptext().größeSetzen(3350, 1460);
        // One trigger has to do four things: close the popup, clear both check marks and store the
        // setting.
        p.anzeige()->SofortNachricht_M2()->trigger();
        QVERIFY(!p.schnellhilfe().helptext().offen());
        QVERIFY(!p.anzeige()->SofortNachricht_M2()->isChecked());
        QVERIFY(!p.tray().SofortNachricht_M1->isChecked());
        QVERIFY(!p.einstellungen().lesen(Einstellung::SofortNachricht));
        // The way back starts at the tray, so that both directions of the link are covered.
        p.tray().SofortNachricht_M1->trigger();
        QVERIFY(p.anzeige()->SofortNachricht_M2()->isChecked());
        QVERIFY(p.tray().SofortNachricht_M1->isChecked());
    }

    void deletingAuctions_hidesThePopup()
    {
        f->palvaro->starten(false);
        Palvaro &p = *f->palvaro;
        p.schnellhilfe().helptext().größeSetzen(2620, 640);
        p.anzeige()->LöscheAuktion()->click(); // nothing selected: a message, the popup is gone first
        QVERIFY(!p.schnellhilfe().helptext().offen());
    }

    void monitorMessages_reachThePopup()
    {
        f->palvaro->starten(false);
        Palvaro &p = *f->palvaro;
        p.schnellhilfe().Vorbereitet = false;
        // Fields are separated by <S>. The popup puts its heading first and each field on a line
        // of its own, then adds an empty line: two fields give three lines of text and four line
        // ends.
        p.monitor().Meldungsliste = u"Gebot wird gesetzt<S>Kaffeemühle"_s;
        // Sent by hand in place of the timer that would otherwise announce the message.
        Q_EMIT p.schnellhilfe().Nachricht();
        QCOMPARE(p.schnellhilfe().helptext().text(),
                 u"Palvaro Sofort Nachricht\r\nGebot wird gesetzt\r\nKaffeemühle\r\n\r\n"_s);
    }

    // The pointer rests where the popup beside it would lie over a field of the change dialog:
    // above and left of the field on the main window (the instant message), or on OK (the quick
    // help of OK, beside the pointer over "Schließen"). The click meant for the field reaches it,
    // and the keys typed go into it.
    void changeDialog_clickOnAFieldReachesItWithBothPopupsOn_data()
    {
        QTest::addColumn<QString>("zeigerAuf");
        QTest::addColumn<QPoint>("versatz");
        QTest::addColumn<QString>("feld");
        // How far up and left of the field's centre the pointer rests. At 96 dpi 900 twips are 60
        // pixels and 600 are 40, so the offset is 70 by 50 pixels.
        const QPoint nebenZeiger(TwipsZuPixel(900) + 10, TwipsZuPixel(600) + 10);
        QTest::newRow("instant message, bid field") << u"MaxGebot"_s << nebenZeiger << u"MaxGebot"_s;
        QTest::newRow("instant message, Auto Bieten") << u"AutoBieten"_s << nebenZeiger << u"AutoBieten"_s;
        // The null offset marks the quick help case: the pointer then rests on the first control
        // itself, and the click goes to a different one.
        QTest::newRow("quick help of OK, Schließen") << u"cmdOK"_s << QPoint() << u"cmdCancel"_s;
    }

    void changeDialog_clickOnAFieldReachesItWithBothPopupsOn()
    {
        QFETCH(QString, zeigerAuf);
        QFETCH(QPoint, versatz);
        QFETCH(QString, feld);
        f->auktionsdatei({u"3001<S>Lötkolben<S>15.12.26 14:00:00<S>200,00<S>Auto"_s});
        f->palvaro->starten(false);
        Palvaro &p = *f->palvaro;
        // The FAQ could otherwise lie over the dialog and take the click.
        p.faq()->hide();
        p.speicher().AuktionenLaden();
        frmAddItem &dialog = p.AddItem();
        // Opens the dialog for table row 1, the same row the last check reads the new bid from.
        dialog.Ändern(1, p.anzeige());
        // Keyboard focus can only be set in an active window, so the typing below depends on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        p.monitor().Meldungsliste = u"Gebot wird gesetzt<S>Lötkolben<S>endet in 10 s<S>Ihr Gebot 200,00"_s;
        QWidget *ziel = dialog.findChild<QWidget *>(feld);
        QWidget *ruhe = dialog.findChild<QWidget *>(zeigerAuf);
        QVERIFY(ziel && ruhe);
        const QPoint zielPunkt = ziel->mapToGlobal(ziel->rect().center());
        // On OK the pointer rests on its left part, so that the popup beside it reaches "Schließen".
        const QPoint zeiger = versatz.isNull() ? ruhe->mapToGlobal(QPoint(8, ruhe->height() / 2))
                                               : zielPunkt - versatz;
        QCursor::setPos(zeiger);
        Schnellhilfe &hilfe = p.schnellhilfe();
        // Three rounds move the clock on by 360 ms with the pointer at rest. Both handlers run in
        // each round, so quick help and instant message compete for the popup as they do in use.
        for (int i = 0; i < 3; ++i) {
            f->uhr.stellen(f->uhr.jetzt().addMSecs(120));
            hilfe.TimTakt();
            hilfe.Timer1Takt();
        }
        Helptext &popup = hilfe.helptext();
        QVERIFY(popup.offen());
        // Over a field off the help entries the instant message shows; over OK its quick help has
        // to take the popup instead.
        QCOMPARE(popup.text().startsWith(u"Palvaro Sofort Nachricht"_s), versatz.isNull() == false);
        // The popup can count as open without being on screen; a place is checked only when it is
        // visible, and then it must not touch the dialog, frame included.
        if (popup.isVisible())
            QVERIFY2(!popup.geometry().intersects(dialog.frameGeometry()),
                     qPrintable(u"%1,%2 %3x%4"_s.arg(popup.x()).arg(popup.y()).arg(popup.width()).arg(popup.height())));
        QWidget *getroffen = QApplication::widgetAt(zielPunkt);
        QCOMPARE(getroffen, ziel);
        // Even where the popup does lie over something, clicks must pass through it and it must
        // not take the keyboard focus.
        QVERIFY(popup.windowHandle()->flags().testFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus));
        // Only the bid field takes text; for the other two it is enough that the click would reach
        // them.
        if (feld != u"MaxGebot"_s)
            return;
        QTest::mouseClick(getroffen, Qt::LeftButton, {}, getroffen->mapFromGlobal(zielPunkt));
        QCOMPARE(QApplication::focusWidget(), ziel);
        // The field already holds the bid 200,00. Selecting it first makes the typed amount
        // replace it instead of being inserted into it.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
        QTest::keyClicks(QApplication::focusWidget(), u"1234,50"_s);
        // Return confirms the dialog, and that writes the bid into the table.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Betrag::anzeige(p.tabelle().zeile(1).MeinGebot), u"1234,50"_s);
    }

    void capturedTitle_setsTheStatusAndHandsTheNumberToTheTakeIn()
    {
        f->palvaro->starten(false);
        Palvaro &p = *f->palvaro;
        // The number has to be picked out of the text around it.
        p.fang().AuktionAusTitel(u"eBay: Artikel 987654321 endet"_s);
        QCOMPARE(p.anzeige()->Status()->text(), u"eBay Daten Verarbeiten"_s);
        // The auction is fetched in the background; the add dialog does not show itself.
        QVERIFY(!p.AddItem().isVisible());
        // The size is checked before entry 1 is touched. A state other than 0 shows that its fetch
        // is under way.
        QVERIFY(p.aufnahme().WinComM.size() > 1);
        QVERIFY(p.aufnahme().WinComM.at(1)->State() != 0);
    }
};

QTEST_MAIN(TestHilfeAnbindung)
#include "tst_hilfeanbindung.moc"
