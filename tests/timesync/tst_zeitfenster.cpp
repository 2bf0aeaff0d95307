// The window " Ombrix  I Time" and its places in the program: the menu item "I Time", Install
// at start-up, the automatic queries of the main window's 400 ms check and the status label.

#include "frmanzeige.h"
#include "internettimefenster.h"
#include "palvarofixture.h"
#include "zeitaufbau.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class ZeitfensterTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PalvaroFixture> f;
    InternetTimeFenster *fenster = nullptr;
    InternetTime *zeit = nullptr;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        // Has to be written before starten, which fills the server list; install_beimStart finds
        // it as the second entry.
        Einstellungen().schreiben(Einstellung::Zeitserver2, u"127.0.0.1:2"_s);
        f->palvaro->starten(false);
        fenster = f->palvaro->internetTimeFenster();
        zeit = &f->palvaro->internetTime();
        // With the window's own timer stopped, no tick can change the texts between a step and its
        // check.
        zeit->TimI.stop();
    }
    // Destroys the program along with the window and the logic, so fenster and zeit point nowhere
    // until the next init sets them again.
    void cleanup() { f.reset(); }

    void steuerelemente_tragenIhreTexte()
    {
        QCOMPARE(fenster->windowTitle(), u" Ombrix  I Time"_s);
        QCOMPARE(fenster->ser->text(), u"Bitte  wählen  Sie  einen  Zeitserver  aus"_s);
        QCOMPARE(fenster->Lab->text(), u"System   Zeit"_s);
        QCOMPARE(fenster->Label2->text(), u"Internet    Zeit"_s);
        QCOMPARE(fenster->Verbinden->text(), u"&Verbinden"_s);
        QCOMPARE(fenster->Syn->text(), u"&Synchronisieren"_s);
        QStringList menü;
        // Writes the menu bar as a flat list: bar entries in brackets, then their items as text,
        // one space and shortcut. "Auto Verbinden  Ctrl+A" has two spaces because the item's own
        // text ends in one. "[Schließen]" has no submenu and acts by itself.
        for (QAction *a : fenster->menuBar()->actions()) {
            menü << u"["_s + a->text() + u"]"_s;
            if (a->menu()) {
                for (QAction *e : a->menu()->actions())
                    menü << (e->isSeparator() ? u"-"_s : e->text() + u" "_s + e->shortcut().toString());
            }
        }
        QCOMPARE(menü, (QStringList{u"[Zeit]"_s, u"Auto Verbinden  Ctrl+A"_s, u"Verbinden Ctrl+V"_s, u"-"_s,
                                    u"Synchronisieren Ctrl+S"_s, u"[Schließen]"_s}));
    }

    void install_beimStart()
    {
        QCOMPARE(fenster->ZeitServer->count(), 7);
        QCOMPARE(fenster->ZeitServer->itemText(0), u"127.0.0.1:1"_s);
        QCOMPARE(fenster->ZeitServer->itemText(1), u"127.0.0.1:2"_s);
        QCOMPARE(fenster->ZeitServer->currentIndex(), 0);
        QCOMPARE(fenster->InternetZeit->text(), u"Bitte stellen Sie, mit eimem Zeitserver, eine Verbindung her."_s);
        // There is nothing to set the clock to before a server has answered, so both ways to
        // synchronise start out disabled.
        QVERIFY(!fenster->Syn->isEnabled());
        QVERIFY(!fenster->Syn_M->isEnabled());
        QVERIFY(fenster->Verbinden->isEnabled());
        // No system bus in the tests: the window says it cannot tell.
        QCOMPARE(fenster->Ntp->text(), u"NTP: unbekannt (systemd-timedated antwortet nicht)"_s);
    }

    // The offset the bids are timed by shows with its source as soon as an answer measured it.
    void versatz_zeigtSichMitSeinerQuelle()
    {
        QCOMPARE(fenster->Versatz->text(), u"Zeit der Seite: Systemzeit (noch nicht gemessen)"_s);
        zeit->SommerGeladen = true;
        zeit->SommerTabelle = "30.03.2030*26.10.2030*";
        zeit->ZeitAbfrage(false, false);
        zeit->TimeGVerbunden();
        zeit->TimeGDaten(ZeitAufbau::bytesFür(f->uhr.jetzt().addSecs(3)));
        // One answer: the middle of its second.
        QCOMPARE(fenster->Versatz->text(), u"Zeit der Seite: Systemzeit +3,500 s (Zeitserver 127.0.0.1:1)"_s);
    }

    // Keys to which a plain QComboBox reacts: Down and End move the choice, a letter or digit
    // looks for an entry that begins with it. Here the choice has to stay on entry 0.
    void serverliste_schlucktTasten_data()
    {
        QTest::addColumn<int>("taste");
        QTest::newRow("down") << int(Qt::Key_Down);
        QTest::newRow("end") << int(Qt::Key_End);
        QTest::newRow("letter") << int(Qt::Key_T);
        QTest::newRow("digit") << int(Qt::Key_1);
    }
    void serverliste_schlucktTasten()
    {
        QFETCH(int, taste);
        f->palvaro->zeitFensterZeigen();
        // The list can take the focus only in a window that is on show, and without the focus the
        // key would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(fenster));
        fenster->ZeitServer->setFocus();
        QTest::keyClick(fenster->ZeitServer, Qt::Key(taste));
        QCOMPARE(fenster->ZeitServer->currentIndex(), 0);
        QCOMPARE(zeit->serverWahl(), 0);
        QVERIFY(fenster->ZeitServer->hasFocus());
    }

    void serverWahl_giltFuerDieAbfrage()
    {
        fenster->ZeitServer->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it by hand.
        Q_EMIT fenster->ZeitServer->activated(1);
        QCOMPARE(zeit->serverWahl(), 1);
    }

    void verbinden_startetAbfrageOhneAutomatik_data()
    {
        QTest::addColumn<QString>("auslöser");
        QTest::addColumn<bool>("automatik");
        QTest::newRow("button") << u"Verbinden"_s << false;
        QTest::newRow("menu Verbinden") << u"Verbinden_M"_s << false;
        QTest::newRow("menu Auto Verbinden") << u"AutoVerbinden_Kv"_s << true;
    }
    void verbinden_startetAbfrageOhneAutomatik()
    {
        QFETCH(QString, auslöser);
        QFETCH(bool, automatik);
        if (auslöser == u"Verbinden"_s)
            fenster->Verbinden->click();
        else if (auslöser == u"Verbinden_M"_s)
            fenster->Verbinden_M->trigger();
        else
            fenster->AutoVerbinden_Kv->trigger();
        QCOMPARE(zeit->Automatik, automatik);
        // Schließen stays false for each query the user starts, even with Automatik on; only the
        // query from Timer1Takt is expected to set both.
        QVERIFY(!zeit->Schließen);
        QCOMPARE(fenster->InternetZeit->text(), u"Verbindungsaufbau mit Server"_s);
        // While a query runs, the button and both menu items are locked, so that no second one can
        // start on top of it.
        QVERIFY(!fenster->Verbinden->isEnabled());
        QVERIFY(!fenster->Verbinden_M->isEnabled());
        QVERIFY(!fenster->AutoVerbinden_Kv->isEnabled());
        QVERIFY(!fenster->Syn->isEnabled());
    }

    void schliessen_verbirgtNur_data()
    {
        QTest::addColumn<bool>("menü");
        QTest::newRow("close box") << false;
        QTest::newRow("menu Schließen") << true;
    }
    // close() returns false because the window refuses the close event and hides itself instead.
    // The same object must remain, since the program keeps using it for the next showing.
    void schliessen_verbirgtNur()
    {
        QFETCH(bool, menü);
        f->palvaro->zeitFensterZeigen();
        QVERIFY(fenster->isVisible());
        if (menü)
            fenster->Beenden_M->trigger();
        else
            QVERIFY(!fenster->close());
        QVERIFY(!fenster->isVisible());
        QCOMPARE(f->palvaro->internetTimeFenster(), fenster);
    }

    void menuITime_zeigtDasFensterModal()
    {
        const QList<QAction *> leiste = f->palvaro->anzeige()->menuBar()->actions();
        QCOMPARE(leiste.last()->text(), u"I Time"_s);
        QVERIFY(!leiste.last()->menu());
        // trigger() comes back although the window is modal: it is shown without an event loop of
        // its own, otherwise the checks below would not be reached.
        leiste.last()->trigger();
        QVERIFY(fenster->isVisible());
        QCOMPARE(fenster->windowModality(), Qt::ApplicationModal);
        const QPoint mitte = f->palvaro->anzeige()->geometry().center();
        // Two pixels of play for the rounding of the halves in center().
        QVERIFY(qAbs(fenster->geometry().center().x() - mitte.x()) <= 2);
    }

    // senTim is the due time in seconds since midnight: 43206 is 12:00:06, so 12:00:05.600 is
    // still too early. A time past midnight counts on beyond 86400: 86403 is 00:00:03 of the next
    // day, due at 3 s but not at 23:59:59, which is 86399. The value 1.0 stands for nothing due,
    // although 12:00 is long past it.
    void timer1_startetDieAutomatischeAbfrage_data()
    {
        QTest::addColumn<QTime>("uhr");
        QTest::addColumn<double>("senTim");
        QTest::addColumn<bool>("gestartet");
        QTest::newRow("due") << QTime(12, 0, 6) << 43206.0 << true;
        QTest::newRow("not yet") << QTime(12, 0, 5, 600) << 43206.0 << false;
        QTest::newRow("past midnight") << QTime(0, 0, 3) << 86403.0 << true;
        QTest::newRow("before midnight, not yet") << QTime(23, 59, 59) << 86403.0 << false;
        QTest::newRow("nothing due") << QTime(12, 0) << 1.0 << false;
    }
    void timer1_startetDieAutomatischeAbfrage()
    {
        QFETCH(QTime, uhr);
        QFETCH(double, senTim);
        QFETCH(bool, gestartet);
        frmAnzeige *anzeige = f->palvaro->anzeige();
        f->palvaro->verbindung().InternetDa = true;
        f->palvaro->verbindung().VerbindungsArt = 3;
        f->uhr.stellen(QDateTime(QDate(2026, 12, 16), uhr));
        f->palvaro->schalter().senTim = senTim;
        anzeige->Timer1Takt();
        // A start puts senTim back to 1.0, so that the next tick does not start the query again;
        // without a start the value must stay as it was.
        QCOMPARE(f->palvaro->schalter().senTim, gestartet ? 1.0 : senTim);
        QCOMPARE(zeit->Automatik && zeit->Schließen, gestartet);
        QCOMPARE(zeit->InternetZeit, gestartet ? u"Verbindungsaufbau mit Server"_s
                                               : u"Bitte stellen Sie, mit eimem Zeitserver, eine Verbindung her."_s);
    }

    // The signal is emitted directly, without a query, so this checks only its connection to the
    // main window's label.
    void statusLabel_zeigtWasDasFensterMeldet()
    {
        Q_EMIT zeit->statusMelden(u"Zeit-update um 16.12.2026 12:00:01"_s);
        QCOMPARE(f->palvaro->anzeige()->Status()->text(), u"Zeit-update um 16.12.2026 12:00:01"_s);
    }
};

// Real widgets are shown here, so the test needs the full application object and not the guiless
// one.
QTEST_MAIN(ZeitfensterTest)
#include "tst_zeitfenster.moc"
