/*
 * Drives quick help by hand with a settable clock, a made-up desktop and real widgets. Registered
 * entries tie a text and a size in twips to a window and a control; TimTakt first chooses the
 * entry under the pointer and on a later tick opens the popup, or closes it once the pointer has
 * left. Timer1Takt moves the popup beside the pointer, and Timer2Takt sends out Fangen.
 * Vorbereitet tells that an entry is chosen, Angezeigt that its popup is shown, and gewählt is the
 * entry's number counted from 1, with 0 for none.
 */
#include "anzeigeschalter.h"
#include "fenster.h"
#include "helptext.h"
#include "schnellhilfe.h"
#include "testuhr.h"
#include "zeigerumgebung.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// The desktop as the test sets it.
struct TestZeiger : Zeigerumgebung
{
    QPoint zeiger() const override { return punkt; }
    // The point passed in is ignored, so punkt and unter must be set to match. This lets a test
    // claim that something covers a control without putting a window there.
    QWidget *widgetUnter(QPoint) const override { return unter; }
    QWidget *aktivesFenster() const override { return aktiv; }
    QRect nutzbareFläche(QPoint) const override { return fläche; }
    QList<QRect> hindernisse() const override { return dialoge; }

    QPoint punkt;
    // Null means that no widget of this program lies under the pointer, as when another program
    // covers it.
    QWidget *unter = nullptr;
    QWidget *aktiv = nullptr;
    // In pixels, like the dialogs below; the popup's own sizes and places are in twips.
    QRect fläche{0, 0, 1280, 800};
    QList<QRect> dialoge;
};

// A window of the program with two buttons and a list, as quick help meets it.
struct Testfenster
{
    // Entries find their window and control by object name, so the names set here must match those
    // registered. The window has to be shown because hidden controls are not chosen.
    explicit Testfenster(const QString &name)
    {
        fenster.setObjectName(name);
        fenster.setGeometry(100, 100, 400, 300);
        knopfA->setObjectName(u"KnopfA"_s);
        knopfA->setGeometry(10, 10, 100, 30);
        knopfB->setObjectName(u"KnopfB"_s);
        knopfB->setGeometry(120, 10, 100, 30);
        liste->setObjectName(u"Liste"_s);
        liste->setGeometry(10, 60, 300, 200);
        fenster.show();
    }
    // A point of a control, relative to its top-left corner.
    QPoint punkt(QWidget *w, int x, int y) const { return w->mapToGlobal(QPoint(x, y)); }

    QWidget fenster;
    // The window is the parent of the controls and deletes them. It must stay declared before
    // them, as members are set up in that order.
    QPushButton *knopfA = new QPushButton(u"A"_s, &fenster);
    QPushButton *knopfB = new QPushButton(u"B"_s, &fenster);
    QTreeView *liste = new QTreeView(&fenster);
};
}

// Quick help: which control is chosen, when the popup opens and closes, where it stands.
class TestSchnellhilfe : public QObject
{
    Q_OBJECT

private:
    struct Aufbau
    {
        Aufbau()
        {
            // The height comes before the width: A is 2620 wide and 640 high. The order of these
            // calls gives the numbers 1 to 4 that the tests expect in gewählt. The first call also
            // starts the timers, so they can be stopped only afterwards.
            hilfe.HilfeAnmelden(u"Hilfe zu A"_s, 640, 2620, u"Testfenster"_s, u"KnopfA"_s);
            hilfe.HilfeAnmelden(u"Hilfe zu B"_s, 340, 1850, u"Testfenster"_s, u"KnopfB"_s);
            hilfe.HilfeAnmelden(u"Hilfe zur Liste"_s, 920, 2480, u"Testfenster"_s, u"Liste"_s);
            hilfe.HilfeAnmelden(u"Hilfe im späteren Fenster"_s, 620, 1200, u"Spaeter"_s, u"KnopfA"_s);
            // The timers stay still; the test ticks by hand.
            hilfe.Timer1.stop();
            hilfe.Tim.stop();
            hilfe.Timer2.stop();
            zeiger.aktiv = &f.fenster;
        }
        // The pointer rests on widget w at (x, y); unter is what lies directly under it.
        void zeigen(QWidget *w, int x, int y, QWidget *unter)
        {
            zeiger.punkt = w->mapToGlobal(QPoint(x, y));
            zeiger.unter = unter;
        }
        // One 120 ms tick, the clock moving on first.
        void tick()
        {
            // The clock has to move, since a tick at the same time as the choice does not open the
            // popup.
            uhr.stellen(uhr.jetzt().addMSecs(120));
            hilfe.TimTakt();
        }

        // The order matters: quick help goes on reading the clock, pointer and switches after its
        // construction, so they are declared before it and destroyed after it.
        TestUhr uhr;
        TestZeiger zeiger;
        Anzeigeschalter schalter;
        Schnellhilfe hilfe{uhr, zeiger, schalter};
        Testfenster f{u"Testfenster"_s};
    };

private Q_SLOTS:
    void choosing_onlyStrictlyInsideAVisibleEnabledControlOfTheActiveWindow_data()
    {
        QTest::addColumn<QString>("steuerelement");
        QTest::addColumn<QPoint>("punkt");
        QTest::addColumn<QString>("fall");
        // The entry's number by order of registration; 0 when nothing may be chosen.
        QTest::addColumn<int>("gewählt");
        QTest::newRow("inside A") << u"KnopfA"_s << QPoint(50, 15) << QString() << 1;
        // One pixel in from the corner is the first point that counts as inside.
        QTest::newRow("inside B") << u"KnopfB"_s << QPoint(1, 1) << QString() << 2;
        QTest::newRow("inside the list") << u"Liste"_s << QPoint(150, 100) << QString() << 3;
        QTest::newRow("left border") << u"KnopfA"_s << QPoint(0, 15) << QString() << 0;
        QTest::newRow("top border") << u"KnopfA"_s << QPoint(50, 0) << QString() << 0;
        // The button is 100 pixels wide, so its columns run from 0 to 99 and 99 is still the
        // border. In the same way row 29 is the border of its 30 rows.
        QTest::newRow("right border") << u"KnopfA"_s << QPoint(99, 15) << QString() << 0;
        QTest::newRow("bottom border") << u"KnopfA"_s << QPoint(50, 29) << QString() << 0;
        QTest::newRow("another window is active") << u"KnopfA"_s << QPoint(50, 15) << u"inaktiv"_s << 0;
        QTest::newRow("no window is active") << u"KnopfA"_s << QPoint(50, 15) << u"keins"_s << 0;
        QTest::newRow("hidden") << u"KnopfA"_s << QPoint(50, 15) << u"versteckt"_s << 0;
        QTest::newRow("disabled") << u"KnopfA"_s << QPoint(50, 15) << u"gesperrt"_s << 0;
        QTest::newRow("quick help off") << u"KnopfA"_s << QPoint(50, 15) << u"aus"_s << 0;
    }

    void choosing_onlyStrictlyInsideAVisibleEnabledControlOfTheActiveWindow()
    {
        QFETCH(QString, steuerelement);
        QFETCH(QPoint, punkt);
        QFETCH(QString, fall);
        QFETCH(int, gewählt);
        Aufbau a;
        // Never shown; it only has to be some window other than the one the entries belong to.
        QWidget anderes;
        QWidget *w = a.f.fenster.findChild<QWidget *>(steuerelement);
        QVERIFY(w);
        // The case is set up after the window is built and before the single tick, so the choice
        // is made with the change already in place.
        if (fall == u"inaktiv"_s)
            a.zeiger.aktiv = &anderes;
        else if (fall == u"keins"_s)
            a.zeiger.aktiv = nullptr;
        else if (fall == u"versteckt"_s)
            w->hide();
        else if (fall == u"gesperrt"_s)
            w->setEnabled(false);
        else if (fall == u"aus"_s)
            a.schalter.SchnellHilfeAn = 0;
        a.zeigen(w, punkt.x(), punkt.y(), w);
        a.tick();
        QCOMPARE(a.hilfe.Vorbereitet, gewählt > 0);
        QCOMPARE(a.hilfe.gewählt, gewählt);
        // Choosing never opens the popup in the same tick.
        QVERIFY(!a.hilfe.helptext().offen());
    }

    void showing_oneTickLaterOnlyWhenTheControlItselfIsUnderThePointer_data()
    {
        QTest::addColumn<QString>("unter");
        QTest::addColumn<bool>("uhrLäuft");
        QTest::addColumn<bool>("offen");
        QTest::newRow("the control") << u"KnopfA"_s << true << true;
        QTest::newRow("covered by another window") << u"fremd"_s << true << false;
        QTest::newRow("covered by another program") << QString() << true << false;
        // Both calls come at the same time: the entry may be chosen, but the popup must stay
        // closed.
        QTest::newRow("clock has not moved") << u"KnopfA"_s << false << false;
    }

    void showing_oneTickLaterOnlyWhenTheControlItselfIsUnderThePointer()
    {
        QFETCH(QString, unter);
        QFETCH(bool, uhrLäuft);
        QFETCH(bool, offen);
        Aufbau a;
        QWidget fremd;
        // "fremd" stands for a widget of this program in front of the control, the empty name for
        // no widget of this program at all.
        QWidget *darunter = unter == u"fremd"_s ? &fremd
            : unter.isEmpty()                  ? nullptr
                                               : a.f.fenster.findChild<QWidget *>(unter);
        // The pointer is inside A in every row. Only what lies directly under it differs, so the
        // position alone must not open the popup.
        a.zeigen(a.f.knopfA, 50, 15, darunter);
        if (uhrLäuft)
            a.tick();
        else
            a.hilfe.TimTakt();
        QVERIFY(!a.hilfe.helptext().offen());
        if (uhrLäuft)
            a.tick();
        else
            a.hilfe.TimTakt();
        Helptext &popup = a.hilfe.helptext();
        QCOMPARE(popup.offen(), offen);
        QCOMPARE(a.hilfe.Angezeigt, offen);
        if (offen) {
            // The popup reports its size in twips, just as it was registered.
            QCOMPARE(popup.breite(), 2620.0);
            QCOMPARE(popup.höhe(), 640.0);
            QCOMPARE(popup.text(), u"Hilfe zu A"_s);
            QCOMPARE(popup.ausrichtung(), Qt::AlignLeft);
            QVERIFY(!popup.LineU.sichtbar);
        } else if (uhrLäuft) {
            // Covered: the choice is dropped and made again while the pointer stays.
            QVERIFY(!a.hilfe.Vorbereitet);
        }
    }

    void showing_partOfTheControlUnderThePointerCounts()
    {
        Aufbau a;
        // A tree view is covered by its viewport, a child widget, so the widget under the pointer
        // is not the list itself. Without accepting child widgets, the list would never show its
        // help.
        a.zeigen(a.f.liste, 150, 100, a.f.liste->viewport());
        a.tick();
        a.tick();
        QVERIFY(a.hilfe.helptext().offen());
        QCOMPARE(a.hilfe.helptext().text(), u"Hilfe zur Liste"_s);
    }

    // Staying open is judged less strictly than choosing: the border, which never opens the popup,
    // still keeps it open. That way it does not close while the pointer is on the control's
    // outermost pixels.
    void openPopup_staysOnTheBorderAndClosesOutside_data()
    {
        QTest::addColumn<QPoint>("punkt");
        QTest::addColumn<bool>("offen");
        QTest::newRow("left border") << QPoint(0, 15) << true;
        // The last pixel of the 100 by 30 button; in the rows below, x = -1 and y = 30 are the
        // first points outside.
        QTest::newRow("bottom-right corner") << QPoint(99, 29) << true;
        QTest::newRow("just left of it") << QPoint(-1, 15) << false;
        QTest::newRow("just below it") << QPoint(50, 30) << false;
    }

    void openPopup_staysOnTheBorderAndClosesOutside()
    {
        QFETCH(QPoint, punkt);
        QFETCH(bool, offen);
        Aufbau a;
        a.zeigen(a.f.knopfA, 50, 15, a.f.knopfA);
        a.tick();
        a.tick();
        QVERIFY(a.hilfe.helptext().offen());
        // Outside the button it is the window that lies under the pointer, as on a real desktop.
        a.zeigen(a.f.knopfA, punkt.x(), punkt.y(), offen ? a.f.knopfA : &a.f.fenster);
        a.tick();
        QCOMPARE(a.hilfe.helptext().offen(), offen);
        // One tick outside closes the popup and also drops the choice, so coming back takes the
        // full two ticks again.
        QCOMPARE(a.hilfe.Vorbereitet, offen);
        QCOMPARE(a.hilfe.Angezeigt, offen);
    }

    void movingToAnotherControl_showsItsTextAtItsSize()
    {
        Aufbau a;
        a.zeigen(a.f.knopfA, 50, 15, a.f.knopfA);
        a.tick();
        a.tick();
        a.zeigen(a.f.knopfB, 50, 15, a.f.knopfB);
        a.tick();
        // A single tick both closes A's popup and chooses B; only the next one opens B's. The old
        // text is therefore never shown over the new control.
        QVERIFY(!a.hilfe.helptext().offen());
        QCOMPARE(a.hilfe.gewählt, 2);
        a.tick();
        QVERIFY(a.hilfe.helptext().offen());
        QCOMPARE(a.hilfe.helptext().text(), u"Hilfe zu B"_s);
        QCOMPARE(a.hilfe.helptext().breite(), 1850.0);
        QCOMPARE(a.hilfe.helptext().höhe(), 340.0);
    }

    void switchingOff_hidesTheOpenPopupAtTheNextTick()
    {
        Aufbau a;
        a.zeigen(a.f.knopfA, 50, 15, a.f.knopfA);
        a.tick();
        a.tick();
        QVERIFY(a.hilfe.helptext().offen());
        a.schalter.SchnellHilfeAn = 0;
        // Clearing the switch does nothing by itself; it is the next tick that reads it and closes
        // the popup.
        QVERIFY(a.hilfe.helptext().offen());
        a.tick();
        QVERIFY(!a.hilfe.helptext().offen());
        QVERIFY(!a.hilfe.Vorbereitet);
        QVERIFY(!a.hilfe.Angezeigt);
        // The pointer still rests on A, so this tick would choose it again if the switch were not
        // checked before choosing.
        a.tick();
        QVERIFY(!a.hilfe.helptext().offen());
    }

    void HilfeVerbergen_hidesAndReopensOneTickLaterWhileThePointerStays()
    {
        Aufbau a;
        a.zeigen(a.f.knopfA, 50, 15, a.f.knopfA);
        a.tick();
        a.tick();
        a.hilfe.HilfeVerbergen();
        QVERIFY(!a.hilfe.helptext().offen());
        QVERIFY(!a.hilfe.Angezeigt);
        // Hiding keeps the choice, so one tick is enough to open the popup again instead of the
        // two a fresh choice needs.
        QVERIFY(a.hilfe.Vorbereitet);
        a.tick();
        QVERIFY(a.hilfe.helptext().offen());
        QVERIFY(a.hilfe.Angezeigt);
    }

    void windowThatComesLater_findsItsEntries_data()
    {
        QTest::addColumn<bool>("überKlassenname");
        QTest::newRow("by object name") << false;
        QTest::newRow("by class name") << true;
    }

    void windowThatComesLater_findsItsEntries()
    {
        QFETCH(bool, überKlassenname);
        Aufbau a;
        // Help is first shown in the first window. The later window has a KnopfA too, so an entry
        // found by the control's name alone would give the wrong text.
        a.zeigen(a.f.knopfA, 50, 15, a.f.knopfA);
        a.tick();
        a.tick();
        QCOMPARE(a.hilfe.helptext().text(), u"Hilfe zu A"_s);
        // A window made after the entries were registered; "QWidget" stands in for its class.
        if (überKlassenname)
            a.hilfe.einträge[3].fenster = u"QWidget"_s;
        Testfenster später(u"Spaeter"_s);
        // The constructor has just set the object name. It is cleared so that only the class name
        // can lead to the entry.
        if (überKlassenname)
            später.fenster.setObjectName(QString());
        a.zeiger.aktiv = &später.fenster;
        a.zeigen(später.knopfA, 50, 15, später.knopfA);
        a.tick();
        a.tick();
        // gewählt counts from 1, so this is einträge[3].
        QCOMPARE(a.hilfe.gewählt, 4);
        QVERIFY(a.hilfe.helptext().offen());
        QCOMPARE(a.hilfe.helptext().text(), u"Hilfe im späteren Fenster"_s);
        QCOMPARE(a.hilfe.helptext().breite(), 1200.0);
    }

    void placement_besideThePointerWithinTheUsableArea_data()
    {
        QTest::addColumn<QPoint>("zeiger");
        QTest::addColumn<QRect>("fläche");
        QTest::addColumn<bool>("rechts");
        QTest::addColumn<bool>("unten");
        // The popup opens to the right and below unless it would pass the usable area. At 15 twips
        // a pixel, x = 1200 gives 18000 + 900 + 2620 = 21520, beyond the edge at 19200, so it
        // opens to the left.
        const QRect ganz(0, 0, 1280, 800);
        QTest::newRow("middle") << QPoint(400, 300) << ganz << true << true;
        QTest::newRow("near the right edge") << QPoint(1200, 300) << ganz << false << true;
        QTest::newRow("near the bottom edge") << QPoint(400, 780) << ganz << true << false;
        QTest::newRow("bottom-right corner") << QPoint(1270, 790) << ganz << false << false;
        // The usable area decides, not the screen: at 15 twips a pixel 15000 + 900 + 2620 = 18520
        // would fit below 19200, but the panel ends the area at 16500.
        QTest::newRow("panel on the right") << QPoint(1000, 300) << QRect(0, 0, 1100, 800) << false << true;
        // The same for the height: 10500 + 600 + 640 = 11740 would fit into 12000 but not into
        // 11100, so the popup goes above the pointer.
        QTest::newRow("panel at the bottom") << QPoint(400, 700) << QRect(0, 0, 1280, 740) << true << false;
        QTest::newRow("panel on the left") << QPoint(400, 300) << QRect(60, 0, 1220, 800) << true << true;
    }

    void placement_besideThePointerWithinTheUsableArea()
    {
        QFETCH(QPoint, zeiger);
        QFETCH(QRect, fläche);
        QFETCH(bool, rechts);
        QFETCH(bool, unten);
        Aufbau a;
        a.zeigen(a.f.knopfA, 50, 15, a.f.knopfA);
        a.tick(); // chooses A: 2620 × 640 twips
        // The pointer moves with no further TimTakt, so A stays chosen and its size counts.
        // Placing works even though the popup has not opened yet.
        a.zeiger.punkt = zeiger;
        a.zeiger.fläche = fläche;
        a.hilfe.Timer1Takt();
        const double x = PixelZuTwips(zeiger.x());
        const double y = PixelZuTwips(zeiger.y());
        // The gap is 900 twips on either side, but 600 below the pointer and 800 above it. When
        // the popup opens left or up, its own width or height is taken off as well.
        QCOMPARE(a.hilfe.helptext().links(), rechts ? x + 900 : x - 2620 - 900);
        QCOMPARE(a.hilfe.helptext().oben(), unten ? y + 600 : y - 640 - 800);
        // The popup stays inside the usable area on the side it opens to.
        const double rand = PixelZuTwips(fläche.x() + fläche.width());
        if (rechts)
            QVERIFY(a.hilfe.helptext().links() + 2620 < rand);
    }

    // Every registered text and the instant message's five lines show whole, in the popup's
    // font and in a larger one (as a screen of 144 dpi or a larger desktop font gives it).
    void popups_showAllTheirText_data()
    {
        QTest::addColumn<int>("punkte");
        QTest::newRow("12 pt") << 12;
        QTest::newRow("18 pt") << 18;
        QTest::newRow("24 pt") << 24;
    }

    void popups_showAllTheirText()
    {
        QFETCH(int, punkte);
        TestUhr uhr;
        TestZeiger zeiger;
        Anzeigeschalter schalter;
        Schnellhilfe hilfe(uhr, zeiger, schalter);
        hilfe.TexteLaden();
        Helptext &popup = hilfe.helptext();
        // The label is found by its object name, "text"; renaming it in the popup would leave this
        // pointer null.
        auto *label = popup.findChild<QLabel *>(u"text"_s);
        QFont schrift = label->font();
        schrift.setPointSize(punkte);
        label->setFont(schrift);
        QList<Schnellhilfe::HilfeEintrag> fälle = hilfe.einträge;
        // The instant message is not a registered entry, so it is added by hand, with the size
        // that the layout test below uses for it: 3350 wide and 1460 high.
        fälle.append({u"Palvaro Sofort Nachricht\r\nGebot wird gesetzt\r\nKaffeemühle\r\nendet in 10 s\r\n"
                      u"Ihr Gebot 1.234,50 EUR"_s, 1460, 3350, {}, {}});
        const QFontMetrics maße(schrift);
        for (const Schnellhilfe::HilfeEintrag &e : fälle) {
            // Text and size are set before ini, and the label's geometry is read only after it.
            popup.textSetzen(e.text, Qt::AlignLeft);
            popup.größeSetzen(e.breite, e.höhe);
            popup.ini(false);
            QString zeilen = e.text;
            // With the carriage returns gone, only the line feeds are left to break lines when the
            // text is measured.
            zeilen.remove(u'\r');
            const QRect platz = label->geometry();
            QVERIFY(popup.rect().contains(platz));
            // The text is wrapped at the label's width with practically no limit to its height,
            // which gives the height it really needs. The width is checked too, since a single
            // word wider than the label cannot be wrapped.
            const QRect nötig = maße.boundingRect(QRect(0, 0, platz.width(), 100000), Qt::TextWordWrap, zeilen);
            QVERIFY2(nötig.height() <= platz.height() && nötig.width() <= platz.width(),
                     qPrintable(e.text + u" %1x%2 in %3x%4"_s.arg(nötig.width()).arg(nötig.height())
                                             .arg(platz.width()).arg(platz.height())));
            // At least the registered size.
            QVERIFY(popup.width() >= TwipsZuPixel(e.breite) && popup.height() >= TwipsZuPixel(e.höhe));
        }
    }

    // A popup that would lie over an open dialog moves beside it; with no free place it stays
    // hidden, and it never takes a click, a key or the focus.
    void placement_givesWayToDialogs_andNeverTakesInput()
    {
        Aufbau a;
        a.zeigen(a.f.knopfA, 50, 15, a.f.knopfA);
        a.tick();
        a.tick();
        Helptext &popup = a.hilfe.helptext();
        QVERIFY(popup.offen());
        // The window handle exists only once the popup has been shown, so the two ticks above must
        // come first. testFlags demands both flags, not just one.
        QVERIFY(popup.windowHandle()->flags().testFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus));
        QVERIFY(popup.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(popup.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(popup.focusPolicy(), Qt::NoFocus);
        a.hilfe.Timer1Takt();
        // The popup's usual place with no dialog about. The dialog set next reaches 5 pixels
        // beyond it on each side, so a popup that did not move would be covered.
        const QRect frei = popup.geometry();
        // A dialog right where the popup stands.
        a.zeiger.dialoge = {frei.adjusted(-5, -5, 5, 5)};
        a.hilfe.Timer1Takt();
        QVERIFY(popup.isVisible());
        QVERIFY(!popup.geometry().intersects(a.zeiger.dialoge.first()));
        // Giving way to the dialog must not put the popup over the pointer or over the control it
        // explains.
        QVERIFY(!popup.geometry().contains(a.zeiger.punkt));
        QVERIFY(!popup.geometry().intersects(QRect(a.f.knopfA->mapToGlobal(QPoint()), a.f.knopfA->size())));
        QVERIFY(a.zeiger.fläche.contains(popup.geometry()));
        // Dialogs everywhere: nowhere to go.
        a.zeiger.dialoge = {a.zeiger.fläche};
        a.hilfe.Timer1Takt();
        // Open and visible are two things: with no free place the popup stays open but hidden.
        // Once the dialogs are gone, Timer1Takt shows it again without a new choice.
        QVERIFY(popup.offen());
        QVERIFY(!popup.isVisible());
        a.zeiger.dialoge.clear();
        a.hilfe.Timer1Takt();
        QVERIFY(popup.isVisible());
    }

    void tracking_restsWhileQuickHelpAndInstantMessageAreOff()
    {
        Aufbau a;
        a.schalter.SchnellHilfeAn = 0;
        a.schalter.SofortNachrichtAn = false;
        // A place that tracking would not give for this pointer, so a value still at 5 shows that
        // the popup was left alone.
        a.hilfe.helptext().platzieren(5, 7);
        a.zeiger.punkt = QPoint(400, 300);
        a.hilfe.Timer1Takt();
        QCOMPARE(a.hilfe.helptext().links(), 5.0);
        // One of the two switches is enough: quick help is still off, yet the popup follows the
        // pointer again.
        a.schalter.SofortNachrichtAn = true;
        a.hilfe.Timer1Takt();
        QCOMPARE(a.hilfe.helptext().links(), PixelZuTwips(400) + 900);
    }

    void timers_runAtTheirIntervalsFromTheFirstRegistration()
    {
        TestUhr uhr;
        TestZeiger zeiger;
        Anzeigeschalter schalter;
        Schnellhilfe hilfe(uhr, zeiger, schalter);
        // Before the first entry there is nothing to look for, so the timer is not running yet.
        QVERIFY(!hilfe.Tim.isActive());
        int fänge = 0;
        connect(&hilfe, &Schnellhilfe::Fangen, this, [&fänge] { ++fänge; });
        // No event loop runs in this test, so the timers started here cannot fire; the one Fangen
        // counted below comes from the direct call.
        hilfe.HilfeAnmelden(u"x"_s, 1, 1, u"a"_s, u"b"_s);
        QCOMPARE(hilfe.Timer1.interval(), 45);
        QCOMPARE(hilfe.Tim.interval(), 120);
        QCOMPARE(hilfe.Timer2.interval(), 60);
        QVERIFY(hilfe.Timer1.isActive() && hilfe.Tim.isActive() && hilfe.Timer2.isActive());
        // Stopped by hand to show that Timer2Takt starts its own timer again after sending the
        // signal.
        hilfe.Timer2.stop();
        hilfe.Timer2Takt();
        QCOMPARE(fänge, 1);
        QVERIFY(hilfe.Timer2.isActive());
    }

    void programEntries_explainTheirControls_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("steuerelement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("breite");
        QTest::addColumn<double>("höhe");
        // The texts are compared exactly, including their double spaces and the odd hyphen.
        QTest::newRow("Neue Auktion") << u"frmAnzeige"_s << u"NeueAuktion"_s
                                      << u"Neue Artikelnummer einge- ben  /  Auktion  hinzufügen"_s << 2620.0 << 640.0;
        QTest::newRow("countdown stop") << u"AbschaltenFrage"_s << u"StopenKv"_s << u"Stoppt  den Countdown"_s
                                        << 1200.0 << 620.0;
        QTest::newRow("Sockel") << u"LogIN"_s << u"SockelKv"_s
                                << u"Wieviele  Auktionen  dürfen gleichzeitig aktualisiert werden? Bei DSL 1000=  8, "
                                   "Bei DSL 2000=15,  Bei DSL 3000=20, Bei DSL 6000=30 und  nach Computer"_s
                                << 3780.0 << 1200.0;
        // Two windows have a control named Verbinden, so this row and the next one pass only if
        // the window's name is matched as well.
        QTest::newRow("time window Verbinden") << u"InternetTime"_s << u"Verbinden"_s
                                               << u"Holt  die genaue Zeit von einem Zeitserver."_s << 2050.0 << 630.0;
        QTest::newRow("connection window Verbinden") << u"VAufbau"_s << u"Verbinden"_s
                                                     << u"Verbindung mit dem Internet     herstellen."_s << 2000.0
                                                     << 640.0;
        QTest::newRow("close of the connection window") << u"VAufbau"_s << u"Command1"_s << u"Schließt das Menü."_s
                                                         << 1850.0 << 340.0;
    }

    void programEntries_explainTheirControls()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, steuerelement);
        QFETCH(QString, text);
        QFETCH(double, breite);
        QFETCH(double, höhe);
        TestUhr uhr;
        TestZeiger zeiger;
        Anzeigeschalter schalter;
        Schnellhilfe hilfe(uhr, zeiger, schalter);
        hilfe.TexteLaden();
        // The number of entries TexteLaden registers; it has to change along with that list.
        QCOMPARE(hilfe.einträge.size(), 30);
        // Entries match by name alone, so a plain window and button with the right object names
        // can take the place of the real ones.
        QWidget w;
        w.setObjectName(fenster);
        w.setGeometry(50, 50, 300, 200);
        auto *knopf = new QPushButton(&w);
        knopf->setObjectName(steuerelement);
        knopf->setGeometry(20, 20, 120, 40);
        w.show();
        zeiger.aktiv = &w;
        // The middle of the 120 by 40 button, well inside its border.
        zeiger.punkt = knopf->mapToGlobal(QPoint(60, 20));
        zeiger.unter = knopf;
        // The first round chooses the entry, the second opens its popup.
        for (int i = 0; i < 2; ++i) {
            uhr.stellen(uhr.jetzt().addMSecs(120));
            hilfe.TimTakt();
        }
        QVERIFY(hilfe.helptext().offen());
        QCOMPARE(hilfe.helptext().text(), text);
        QCOMPARE(hilfe.helptext().breite(), breite);
        QCOMPARE(hilfe.helptext().höhe(), höhe);
    }

    void layout_labelAndFrameFollowTheSize_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<bool>("unterstreichen");
        QTest::addColumn<QRectF>("label");
        QTest::addColumn<bool>("rahmen");
        // The label leaves 40 twips free at the left and right and 20 at the top and bottom: 2620
        // - 80 = 2540 and 640 - 40 = 600.
        QTest::newRow("entry") << 2620.0 << 640.0 << false << QRectF(40, 20, 2540, 600) << true;
        QTest::newRow("instant message") << 3350.0 << 1460.0 << true << QRectF(40, 20, 3270, 1420) << true;
        // A width of 30 has no room for two margins of 40, so the label takes the full width from
        // 0. The height keeps its margins.
        QTest::newRow("narrow") << 30.0 << 640.0 << false << QRectF(0, 20, 30, 600) << true;
        // A height of 20 has no room for two margins of 20 either, so the label fills it. The
        // frame is left out here, though the narrow popup keeps it.
        QTest::newRow("flat") << 2620.0 << 20.0 << false << QRectF(40, 0, 2540, 20) << false;
        QTest::newRow("empty") << 0.0 << 0.0 << false << QRectF(0, 0, 0, 0) << false;
    }

    void layout_labelAndFrameFollowTheSize()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(bool, unterstreichen);
        QFETCH(QRectF, label);
        QFETCH(bool, rahmen);
        Helptext popup;
        popup.größeSetzen(w, h);
        popup.ini(unterstreichen);
        QCOMPARE(popup.labelTwips(), label);
        QCOMPARE(popup.LineA.sichtbar, rahmen);
        if (rahmen) {
            // A line is given by its two end points and whether it shows. The right and bottom
            // lines lie 20 twips inside the edge, at 2600 and 620 for the first row.
            QCOMPARE(popup.LineA, (Helptext::Linie{0, 0, w, 0, true}));
            QCOMPARE(popup.LineB, (Helptext::Linie{0, 0, 0, h, true}));
            QCOMPARE(popup.LineC, (Helptext::Linie{w - 20, 0, w - 20, h, true}));
            QCOMPARE(popup.LineD, (Helptext::Linie{0, h - 20, w, h - 20, true}));
        }
        // The underline keeps its place at 270 twips whatever the height; the argument of ini only
        // decides whether it shows.
        QCOMPARE(popup.LineU, (Helptext::Linie{0, 270, w, 270, unterstreichen}));
        // ini also shows the popup, but not when its width or height is 0.
        QCOMPARE(popup.isVisible(), w > 0 && h > 0);
    }
};

// Widgets need a QApplication, which this macro creates; the GUI-less one would not do here.
QTEST_MAIN(TestSchnellhilfe)
#include "tst_schnellhilfe.moc"
