// The power window and the countdown window inside the program: controls with their names and
// captions (quick help finds them by these), the menu item, storing by click, the countdown
// shown by the monitor's calls, and start-up. The program's system bus leads nowhere here.

#include "abschaltenfragefenster.h"
#include "energiesparmodusfrm.h"
#include "frmanzeige.h"
#include "palvarofixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Qt widgets share no common call for their caption, so the type decides: check boxes, radio
// buttons and push buttons go through QAbstractButton, frames through QGroupBox. Any other widget
// gives an empty string, as does a label without text.
QString beschriftung(const QWidget *w)
{
    if (const auto *k = qobject_cast<const QAbstractButton *>(w))
        return k->text();
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    return {};
}
}

class EnergieFensterTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PalvaroFixture> f;

private Q_SLOTS:
    // Qt Test calls this before every data row, so each row gets a program of its own and no click
    // or setting of the program object carries over.
    void init() { f = std::make_unique<PalvaroFixture>(); }
    void cleanup() { f.reset(); }

    void controls_carryTheirNamesAndCaptions_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");

        // The captions are compared character by character, with their double and trailing blanks.
        // The "&" marks the shortcut letter and is part of what text() returns.
        const QString e = u"EnergiesparmodusFRM"_s;
        QTest::newRow("Frame2") << e << u"Frame2"_s << u"Energiesparmodus Testen "_s;
        QTest::newRow("Label1") << e << u"Label1"_s
                                << u"Wenn Sie beim Testen den Wilkommens Bildschirm  sehen,  klicken  Sie  bitte  auf "
                                   "\"Problem beheben\""_s;
        QTest::newRow("Command2") << e << u"Command2"_s << u"&Modus Testen "_s;
        QTest::newRow("Problembeheben") << e << u"Problembeheben"_s << u"&Problem beheben"_s;
        QTest::newRow("IconP") << e << u"IconP"_s << QString();
        QTest::newRow("Frame1") << e << u"Frame1"_s << u"Modus wählen"_s;
        QTest::newRow("EnergiesparmodusAktivieren") << e << u"EnergiesparmodusAktivieren"_s
                                                    << u"&Energiesparmodus Aktivieren"_s;
        QTest::newRow("AuktionSparen") << e << u"AuktionSparen"_s << u"&Nach Auktion Energie sparen"_s;
        QTest::newRow("Standby_Modus") << e << u"Standby_Modus"_s << u"&Standby"_s;
        QTest::newRow("Ruhemodus_Modus") << e << u"Ruhemodus_Modus"_s << u"&Ruhemodus"_s;
        QTest::newRow("Abbrechen_Modus") << e << u"Abbrechen_Modus"_s << u"&Schließen"_s;
        const QString a = u"AbschaltenFrage"_s;
        QTest::newRow("TextAus") << a << u"TextAus"_s << u"Der Energiesparmodus wird in 20 Secunden aktiviert"_s;
        QTest::newRow("StopenKv") << a << u"StopenKv"_s << u"&Stoppen"_s;
    }

    void controls_carryTheirNamesAndCaptions()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, name);
        QFETCH(QString, text);

        Palvaro &p = *f->palvaro;
        // The cast gives both branches the common type QWidget *, since the two window classes are
        // different pointer types.
        QWidget *w = fenster == u"EnergiesparmodusFRM"_s ? static_cast<QWidget *>(p.energiesparmodusFRM())
                                                         : p.abschaltenFrageFenster();
        QCOMPARE(w->objectName(), fenster);
        // Searches all levels below the window, so a control inside a frame is found too.
        const auto *control = w->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(beschriftung(control), text);
        QCOMPARE(p.energiesparmodusFRM()->windowTitle(), u"Energiesparmodus"_s);
        // The caption with the leading blank is the one from before any countdown.
        QCOMPARE(p.abschaltenFrageFenster()->windowTitle(), u" Energiesparmodus wirklich starten ?"_s);
        QVERIFY(!(p.energiesparmodusFRM()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void menuItem_showsTheWindow_andTheCountdownAttachesToIt()
    {
        Palvaro &p = *f->palvaro;
        p.starten(false);
        QCOMPARE(p.anzeige()->Einergieverwaltung_M()->text(), u"Energieverwaltung"_s);
        QCOMPARE(p.abschaltenFrageFenster()->OderformAB, p.anzeige());
        p.anzeige()->Einergieverwaltung_M()->trigger();
        QVERIFY(p.energiesparmodusFRM()->isVisible());
        QCOMPARE(p.abschaltenFrageFenster()->OderformAB, p.energiesparmodusFRM());
        // A countdown now belongs to the power window.
        Q_EMIT p.lauf().schlafCountdownAnfordern(30);
        QVERIFY(p.abschaltenFrageFenster()->isVisible());
        QCOMPARE(p.abschaltenFrageFenster()->parentWidget(), p.energiesparmodusFRM());
        QCOMPARE(p.abschaltenFrageFenster()->windowTitle(), u"Energiesparmodus wirklich starten ?"_s);
        p.abschaltenFrageFenster()->StopenKv->click();
        QVERIFY(!p.abschaltenFrageFenster()->isVisible());

        p.energiesparmodusFRM()->Abbrechen_Modus->click();
        QVERIFY(!p.energiesparmodusFRM()->isVisible());
        QCOMPARE(p.abschaltenFrageFenster()->OderformAB, p.anzeige());
        // The close box only hides the window.
        p.anzeige()->Einergieverwaltung_M()->trigger();
        QVERIFY(!p.energiesparmodusFRM()->close());
        QVERIFY(!p.energiesparmodusFRM()->isVisible());
    }

    // Each row is one click on a program with nothing switched on, and the other two settings must
    // stay "False". An empty tip means that no icon may be shown: choosing hibernation alone
    // stores the mode but does not switch power saving on.
    void clicks_storeTheChoices_andShowTheIcon_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("energie");
        QTest::addColumn<QString>("ruhemodus");
        QTest::addColumn<QString>("auktion");
        QTest::addColumn<QString>("tip");

        QTest::newRow("power saving on") << u"EnergiesparmodusAktivieren"_s << u"True"_s << u"False"_s << u"False"_s
                                         << u"Standby"_s;
        QTest::newRow("hibernation") << u"Ruhemodus_Modus"_s << u"False"_s << u"True"_s << u"False"_s << QString();
        QTest::newRow("after the auction") << u"AuktionSparen"_s << u"False"_s << u"False"_s << u"True"_s
                                           << QString();
    }

    void clicks_storeTheChoices_andShowTheIcon()
    {
        QFETCH(QString, knopf);
        QFETCH(QString, energie);
        QFETCH(QString, ruhemodus);
        QFETCH(QString, auktion);
        QFETCH(QString, tip);

        Palvaro &p = *f->palvaro;
        p.starten(false);
        p.energieFensterZeigen();
        // Looked up as QAbstractButton, which covers check boxes and radio buttons alike.
        p.energiesparmodusFRM()->findChild<QAbstractButton *>(knopf)->click();
        // A fresh Einstellungen, so the comparison sees what was stored and not just what the
        // program remembers.
        const Einstellungen e;
        QCOMPARE(e.lesen(Einstellung::Energie), energie);
        QCOMPARE(e.lesen(Einstellung::Ruhemodus), ruhemodus);
        QCOMPARE(e.lesen(Einstellung::Auktion), auktion);
        QCOMPARE(p.energiesparmodusFRM()->symbol.isVisible(), !tip.isEmpty());
        QCOMPARE(p.energiesparmodusFRM()->symbol.toolTip(), tip);
    }

    void startUp_loadsThePowerSettings_data()
    {
        QTest::addColumn<QString>("energie");
        QTest::addColumn<QString>("ruhemodus");
        QTest::addColumn<bool>("fehler");
        QTest::addColumn<QString>("tip");

        QTest::newRow("off") << u"False"_s << u"False"_s << false << QString();
        QTest::newRow("hibernation") << u"True"_s << u"True"_s << false << u"Ruhemodus"_s;
        // "ja" is not one of the stored words "True" and "False". The load error must reach the
        // log, and the program goes on with Standby, its power saving still switched on.
        QTest::newRow("unreadable") << u"True"_s << u"ja"_s << true << u"Standby"_s;
    }

    void startUp_loadsThePowerSettings()
    {
        QFETCH(QString, energie);
        QFETCH(QString, ruhemodus);
        QFETCH(bool, fehler);
        QFETCH(QString, tip);

        // Written before starten(), which is where the program is expected to take up these
        // values.
        Einstellungen e;
        e.schreiben(Einstellung::Energie, energie);
        e.schreiben(Einstellung::Ruhemodus, ruhemodus);
        Palvaro &p = *f->palvaro;
        p.starten(false);
        QCOMPARE(p.log().text().contains(u"Vorher Energie einlade fehler"_s), fehler);
        QCOMPARE(p.energiesparmodusFRM()->EnergiesparmodusAktivieren->isChecked(), energie == u"True"_s);
        // For the unreadable "ja" the right side is false, so hibernation must be unchecked.
        QCOMPARE(p.energiesparmodusFRM()->Ruhemodus_Modus->isChecked(), ruhemodus == u"True"_s);
        QCOMPARE(p.energiesparmodusFRM()->symbol.isVisible(), !tip.isEmpty());
        QCOMPARE(p.energiesparmodusFRM()->symbol.toolTip(), tip);
        // Start-up must leave both timers running, since the countdown is driven by the tick of
        // Timer1. The window itself stays hidden until the menu item asks for it.
        QVERIFY(p.energiesparmodus().WaitTimer.isActive());
        QVERIFY(p.abschaltenFrage().Timer1.isActive());
        QVERIFY(!p.energiesparmodusFRM()->isVisible());
        // The end of the program removes the icon.
        p.Beenden();
        QVERIFY(!p.energiesparmodusFRM()->symbol.isVisible());
    }

    void countdownRunsOut_sleepsAsTheSettingsSay()
    {
        Palvaro &p = *f->palvaro;
        p.starten(false);
        p.energie().WakeupKv = 220;
        Q_EMIT p.lauf().schlafCountdownAnfordern(30);
        f->uhr.stellen(f->uhr.jetzt().addSecs(31));
        p.abschaltenFrage().Timer1Takt();
        QVERIFY(!p.abschaltenFrageFenster()->isVisible());
        // Power saving is off: the sleep only reaches the event log, nothing stops.
        QVERIFY(p.log().text().contains(u"Einschläfern, Weckzeit in Sekunden: 220"_s));
        QCOMPARE(p.energie().WakeStop, 0.0);
        QCOMPARE(p.abruf().WakeStop, 0);
    }

    // The icon starts a countdown and blocks fetching at once, before the PC sleeps. The block is
    // kept in two places, in energie() and in abruf(), and both must be set together and released
    // together.
    void iconClick_blocksFetchingUntilTheWake()
    {
        Palvaro &p = *f->palvaro;
        p.starten(false);
        p.energiesparmodus().IconKlick();
        QVERIFY(p.energie().WakeStop != 0);
        QCOMPARE(p.abruf().WakeStop, 1);
        QVERIFY(p.abschaltenFrageFenster()->isVisible());
        // Stopping the countdown means there will be no wake-up to lift the block, so the stop has
        // to do it, or fetching would remain blocked.
        p.abschaltenFrageFenster()->StopenKv->click();
        QCOMPARE(p.energie().WakeStop, 0.0);
        QCOMPARE(p.abruf().WakeStop, 0);
    }
};

// Needs the full QApplication, because these tests create and show real widgets.
QTEST_MAIN(EnergieFensterTest)
#include "tst_energiefenster.moc"
