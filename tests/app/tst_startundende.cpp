/*
 * Starts and ends whole programs on temporary data folders and checks what the user sees and what
 * is left on disk. Each test first prepares files, settings or answers, then calls starten, whose
 * argument chooses between the shown window and the notification area, because start-up is when
 * the data is read. Most tests use the fixture's program. Those about folders and file rights
 * build their own Palvaro on another path inside a block, so that they can look at the disk after
 * it has gone.
 */
#include "auktionsspeicher.h"
#include "datenbank.h"
#include "frmanzeige.h"
#include "palvarofixture.h"
#include "sitzung.h"
#include "testdateien.h"
#include "zeilenwerte.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Uses lstat, so a symbolic link reports its own mode and not that of its target. The mask drops
// the file type and keeps the permission bits, so 0100644 becomes 0644. A path that cannot be read
// gives -1, which no expected mode equals.
int modus(const QString &pfad)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
}

// Start-up, the notification area and the three ways to end the program.
class TestStartUndEnde : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Writes one auction and a cookie file but does not start the program, so that a test can
    // still replace files, store settings or switch the notification area off beforehand.
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        f->auktionsdatei({u"1<S>Eins<S>20.12.26 10:00:00<S>3<S>Auto"_s});
        dateiSchreiben(f->datei(u"DataBas.txc"_s), "sitzung=1\r\n");
    }

    void cleanup()
    {
        f.reset();
    }

    // /auto counts only when it is the sole argument left once --data-dir and its value are set
    // aside. In the last row /auto is that value, so the window is not hidden. Case matters too.
    void commandLine_onlyExactlyAutoHides_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<bool>("versteckt");
        QTest::newRow("none") << QStringList{u"palvaro"_s} << false;
        QTest::newRow("/auto") << QStringList{u"palvaro"_s, u"/auto"_s} << true;
        QTest::newRow("/AUTO") << QStringList{u"palvaro"_s, u"/AUTO"_s} << false;
        QTest::newRow("/auto and more") << QStringList{u"palvaro"_s, u"/auto"_s, u"x"_s} << false;
        QTest::newRow("data folder and /auto") << QStringList{u"palvaro"_s, u"--data-dir"_s, u"/d"_s, u"/auto"_s} << true;
        QTest::newRow("data folder named /auto") << QStringList{u"palvaro"_s, u"--data-dir"_s, u"/auto"_s} << false;
    }

    void commandLine_onlyExactlyAutoHides()
    {
        QFETCH(QStringList, argumente);
        QFETCH(bool, versteckt);
        QCOMPARE(Palvaro::automatischGestartet(argumente), versteckt);
    }

    // No switch has been stored by the test, so the menu marks checked here are the defaults. The
    // temp folder must exist after the start even though init did not make it.
    void start_readsDefaultsCreatesTempAndLoads()
    {
        f->palvaro->starten(false);
        frmAnzeige &fenster = *f->palvaro->anzeige();
        QVERIFY(fenster.isVisible());
        QVERIFY(QDir(f->datei(u"temp"_s)).exists());
        QCOMPARE(f->palvaro->tabelle().anzahl(), 1);
        QVERIFY(fenster.Countdown_MT()->isChecked());
        QVERIFY(fenster.SofortNachricht_M2()->isChecked());
        QVERIFY(fenster.Direkthilfe_M()->isChecked());
        QVERIFY(!fenster.MitWindowsStarten()->isChecked());
        QVERIFY(fenster.InfoEndetbald()->isChecked());
        QVERIFY(fenster.Timer1().isActive());
        QCOMPARE(fenster.Timer1().interval(), 400);
    }

    // The start opens the database and gives the rows the leads it keeps for them.
    void start_givesTheRowsTheirOwnLeads()
    {
        {
            // The block closes this connection before the program opens the same database file.
            Datenbank db(f->datei(Datenbank::dateiName()), f->uhr, nullptr);
            QVERIFY(db.öffnen());
            QVERIFY(db.schreiben(u"Probe"_s, [](QSqlQuery &q) {
                return q.exec(u"INSERT INTO auktionswerte VALUES ('1', 45), ('2', 9)"_s);
            }));
        }
        f->palvaro->starten(true);
        QVERIFY(f->palvaro->datenbank().offen());
        QCOMPARE(f->palvaro->tabelle().zeile(1).Vorlauf, std::optional<qint64>(45));
        // No auction 2 is in the table, yet its stored lead must survive loading and stay
        // readable.
        QCOMPARE(f->palvaro->auktionswerte().vorlauf(u"2"_s), std::optional<qint64>(9));
    }

    // Nobody may be at the screen: with a damaged record and its box unanswered, the start-up
    // finishes, and the monitor, the fetches and the session run.
    void damagedRecord_startGoesOnWhileItsBoxShows_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("shown") << false;
        QTest::newRow("/auto") << true;
    }
    void damagedRecord_startGoesOnWhileItsBoxShows()
    {
        QFETCH(bool, autoStart);
        f->auktionsdatei({u"1<S>Eins<S>20.12.26 10:00:00<S>1.600,00<S>Auto"_s,
                          u"2<S>Zwei<S>20.12.26 11:00:00<S>zwölf Euro<S>Auto"_s});
        // Shows real message boxes instead of only recording them; no answer is queued, so starten
        // has to return by itself while the box is open.
        f->meldungen.echt = true;
        f->palvaro->starten(autoStart);
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        QVERIFY(box);
        QVERIFY(box->text().startsWith(u"Die Datei DataBas.dat ist beschädigt"_s));
        // The German amount is an amount; only the line that is none is left out.
        QCOMPARE(f->palvaro->tabelle().anzahl(), 1);
        // The dot is taken as a thousands separator: 1.600,00 is stored as 1600,00 and not as
        // 1,60.
        QCOMPARE(Spaltentext(f->palvaro->tabelle(), 1, AuktionsTabelle::MeinGebot), u"1600,00"_s);
        QVERIFY(f->palvaro->lauf().TimerLesen.isActive());
        QVERIFY(f->palvaro->sitzung()->timer1().isActive());
        QVERIFY(f->palvaro->anzeige()->Timer1().isActive());
        QVERIFY(f->palvaro->abruf().anzahlAbrufer() > 0); // the pool is built and its timer runs
        box->done(0);
    }

    void start_readsStoredSwitches()
    {
        {
            // The values must be stored before starten, which reads them into both the menu marks
            // and the switches. Countdown and quick help are set against their defaults, so a
            // start that ignored the settings would fail.
            Einstellungen einstellungen;
            einstellungen.schreiben(Einstellung::CondDown, false);
            einstellungen.schreiben(Einstellung::DirectHilfe, 0);
            einstellungen.schreiben(Einstellung::AutoStart, true);
        }
        f->palvaro->starten(false);
        frmAnzeige &fenster = *f->palvaro->anzeige();
        QVERIFY(!fenster.Countdown_MT()->isChecked());
        QVERIFY(!f->palvaro->schalter().CountdownAn);
        QVERIFY(!fenster.Direkthilfe_M()->isChecked());
        QCOMPARE(f->palvaro->schalter().SchnellHilfeAn, 0);
        QVERIFY(fenster.MitWindowsStarten()->isChecked());
    }

    // Hiding the window must not skip any loading: the table has its row although nothing is
    // shown.
    void autoStart_sitsInTheNotificationArea()
    {
        f->palvaro->starten(true);
        QVERIFY(!f->palvaro->anzeige()->isVisible());
        QVERIFY(f->palvaro->tray().angezeigt());
        QVERIFY(f->palvaro->tray().ImTray);
        QCOMPARE(f->palvaro->tray().tip(), u" Ombrix Palvaro 2.2"_s);
        QCOMPARE(f->palvaro->tabelle().anzahl(), 1);
    }

    // The icon's tip names the running auction that ends next and counts it down.
    void trayTip_namesTheNextEndAndCountsDown()
    {
        // Replaces the file from init. 5002 ends before 5001 although it stands later in the file,
        // and 5003 has already ended, so neither file order nor the earliest date alone gives the
        // right answer.
        f->auktionsdatei({u"5001<S>Radio<S>15.12.26 12:10:00<S>20,00<S>Auto"_s,
                          u"5002<S>Zange<S>15.12.26 12:05:00<S><S>Manuell"_s,
                          u"5003<S>Beendet<S>15.12.26 11:00:00<S><S>Manuell"_s});
        f->palvaro->starten(true);
        // A pass comes first and the window's tick second; the tip is read only after both.
        f->palvaro->lauf().Durchlauf();
        f->palvaro->anzeige()->Timer1Takt();
        QCOMPARE(f->palvaro->tray().tip(), u" Ombrix Palvaro 2.2\nNächstes Ende: 5002 Zange in 00:05:00"_s);
        // 301 seconds take 5002 one second past its end, so the tip moves on to 5001, which has
        // 600 - 301 = 299 seconds left, shown as 00:04:59.
        f->uhr.stellen(f->uhr.jetzt().addSecs(301));
        f->palvaro->lauf().Durchlauf();
        f->palvaro->anzeige()->Timer1Takt();
        QCOMPARE(f->palvaro->tray().tip(), u" Ombrix Palvaro 2.2\nNächstes Ende: 5001 Radio in 00:04:59"_s);
    }

    void autoStart_withoutNotificationArea_staysAMinimisedWindow()
    {
        // Has to be set before starten, which decides there where the program goes. A hidden
        // window without an icon could not be brought back by the user, hence the minimised one.
        f->palvaro->tray().infobereichDa = false;
        f->palvaro->starten(true);
        QVERIFY(!f->palvaro->tray().angezeigt());
        QVERIFY(f->palvaro->anzeige()->isMinimized());
        QVERIFY(f->palvaro->log().text().contains(u"Kein Infobereich"_s));
    }

    void minimising_hidesIntoTray_andALeftClickBringsItBack()
    {
        f->palvaro->starten(false);
        frmAnzeige &fenster = *f->palvaro->anzeige();
        fenster.showMinimized();
        // Waits with the event loop running, because the move to the notification area need not be
        // finished when showMinimized returns.
        QTRY_VERIFY(f->palvaro->tray().angezeigt());
        QVERIFY(!fenster.isVisible());
        QVERIFY(f->palvaro->log().text().contains(u"TrayADD  EN"_s));

        // Emits the signal directly, so no real icon or desktop panel is needed for the click.
        Q_EMIT f->palvaro->tray().linksKlick();
        QVERIFY(fenster.isVisible());
        QVERIFY(!fenster.isMinimized());
        QVERIFY(!f->palvaro->tray().angezeigt());
        QVERIFY(!f->palvaro->tray().ImTray);
        QCOMPARE(fenster.MeShow(), 0);

        // A second click before the window went back again is ignored.
        fenster.hide();
        Q_EMIT f->palvaro->tray().linksKlick();
        QVERIFY(!fenster.isVisible());
    }

    void trayAdd_whileShown_updatesInsteadOfAdding()
    {
        // Works on a program that was never started: the symbol is usable as soon as Palvaro
        // exists. The second TrayAdd must replace the tip of the icon already shown, which the log
        // marks with "mod".
        Benachrichtigungssymbol &tray = f->palvaro->tray();
        tray.TrayAdd(QIcon(), u"erst"_s);
        tray.TrayAdd(QIcon(), u"dann"_s);
        QCOMPARE(tray.tip(), u"dann"_s);
        QVERIFY(f->palvaro->log().text().contains(u"TrayADD mod EN"_s));
        tray.TrayDelete();
        QVERIFY(!tray.angezeigt());
    }

    void trayMenu_hasItsItems()
    {
        QStringList texte;
        // Separators have no text to compare, so they are written as "-"; that way their position
        // is checked along with the order of the items.
        for (QAction *eintrag : f->palvaro->tray().mnuOptions.actions())
            texte << (eintrag->isSeparator() ? u"-"_s : eintrag->text());
        QCOMPARE(texte, (QStringList{u"Palvaro Anzeigen"_s, u"Sofort Nachricht"_s, u"-"_s, u"Beenden"_s}));
    }

    void closeBox_asksAndEndsOnlyOnYes_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("no keeps running") << false;
        QTest::newRow("yes ends") << true;
    }

    // Covers both answers with one body: every expectation after the close is turned round by ja.
    // On yes the signal comes once, the page file is deleted and the cookies are written; on no
    // the window, the page file and the old cookie file all stay.
    void closeBox_asksAndEndsOnlyOnYes()
    {
        QFETCH(bool, ja);
        f->palvaro->starten(false);
        dateiSchreiben(f->datei(u"temp/Spr1.KvT"_s), "seite");
        // Changes the cookie in memory only. The file still says sitzung=1 after a no, and neu=2
        // appears there only when the program ends.
        f->palvaro->speicher().setCookie(1, u"neu=2"_s);
        QSignalSpy beendet(f->palvaro.get(), &Palvaro::beendet);
        // Queued before the close, because close asks the question and acts on the answer before
        // it returns.
        f->meldungen.antworten.enqueue(ja);

        f->palvaro->anzeige()->close();

        QCOMPARE(f->meldungen.boxen.size(), 1);
        QCOMPARE(f->meldungen.boxen.first().text, u"Möchten Sie Ombrix Palvaro wirklich Beenden ?"_s);
        // No is the default, so an accidental Return or an unattended box does not stop the
        // bidding.
        QCOMPARE(f->meldungen.boxen.first().vorgabe, Meldungen::Antwort::Nein);
        QCOMPARE(beendet.size(), ja ? 1 : 0);
        QCOMPARE(f->palvaro->anzeige()->isVisible(), !ja);
        QCOMPARE(QFile::exists(f->datei(u"temp/Spr1.KvT"_s)), !ja);
        // Holds for both answers: ending empties the temp folder but leaves the folder itself in
        // place.
        QVERIFY(QDir(f->datei(u"temp"_s)).exists());
        QCOMPARE(dateiBytes(f->datei(u"DataBas.txc"_s)), ja ? QByteArray("neu=2\r\n") : QByteArray("sitzung=1\r\n"));
    }

    void closeBox_asksWithGermanButtons()
    {
        // The translation must be loaded before the box is built, since its buttons take their
        // texts from it.
        QVERIFY(QtDeutschLaden());
        f->palvaro->starten(false);
        f->meldungen.echt = true;
        QStringList knöpfe;
        QAbstractButton *erster = nullptr;
        // Queued before close, which blocks in the box's own event loop; the zero timer fires
        // inside that loop and answers from there. If no box is open it returns early, and the
        // check that erster is set fails.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (const QAbstractButton *knopf : box->buttons())
                knöpfe << knopf->text().remove(u'&');
            erster = box->defaultButton();
            // Return answers with the default: the program stays.
            QTest::keyClick(box, Qt::Key_Return);
        });
        f->palvaro->anzeige()->close();
        // Sorted because the order of the buttons depends on the platform's style, which is not
        // under test.
        knöpfe.sort();
        QCOMPARE(knöpfe, (QStringList{u"Ja"_s, u"Nein"_s}));
        QVERIFY(erster);
        QCOMPARE(erster->text().remove(u'&'), u"Nein"_s);
        QVERIFY(f->palvaro->anzeige()->isVisible());
    }

    void beenden_endsWithoutAQuestion_fromMenuAndTray_data()
    {
        QTest::addColumn<bool>("ausDemInfobereich");
        QTest::newRow("menu") << false;
        QTest::newRow("tray") << true;
    }

    void beenden_endsWithoutAQuestion_fromMenuAndTray()
    {
        QFETCH(bool, ausDemInfobereich);
        // The tray case starts hidden and the menu case with the window shown, so each way out is
        // tried from the state in which a user would meet it.
        f->palvaro->starten(ausDemInfobereich);
        dateiSchreiben(f->datei(u"temp/Aus1.txt"_s), "x");
        QSignalSpy beendet(f->palvaro.get(), &Palvaro::beendet);
        if (ausDemInfobereich)
            f->palvaro->tray().mnuExit->trigger();
        else
            f->palvaro->anzeige()->Beender_T()->trigger();
        QVERIFY(f->meldungen.boxen.isEmpty());
        QCOMPARE(beendet.size(), 1);
        QVERIFY(!QFile::exists(f->datei(u"temp/Aus1.txt"_s)));
        QVERIFY(!f->palvaro->tray().angezeigt());
        // The cookies loaded at the start were not changed, so the file has the same content after
        // ending as before.
        QCOMPARE(dateiBytes(f->datei(u"DataBas.txc"_s)), QByteArray("sitzung=1\r\n"));
    }

    void dataFolderThatCannotBeMade_startsAndSaysSo()
    {
        // A file where the folder should be stops even root from creating it.
        const QString imWeg = f->ordner.filePath(u"imWeg"_s);
        // The data folder's parent is a regular file, so creating the folder fails for everyone,
        // whatever the rights. The program still has to open its window with an empty table.
        dateiSchreiben(imWeg, "kein Ordner");
        Palvaro palvaro(f->uhr, f->meldungen, imWeg + u"/daten"_s);
        palvaro.starten(false);
        QVERIFY(palvaro.anzeige()->isVisible());
        QCOMPARE(palvaro.tabelle().anzahl(), 0);
        QVERIFY(palvaro.anzeige()->Status()->text().contains(u"kann nicht angelegt werden"_s));
        QVERIFY(palvaro.log().text().contains(u"kann nicht angelegt werden"_s));

        // Without a data folder the save cannot reach the disk. It must report that with an empty
        // result and a line in the status label instead of appearing to succeed.
        const std::optional<bool> gespeichert = palvaro.speicher().AuktionSpeichern(u"5<S>T<S>20.12.26 10:00:00<S><S>Auto"_s);
        QVERIFY(!gespeichert.has_value());
        QVERIFY(palvaro.anzeige()->Status()->text().contains(u"nicht geschrieben"_s));
    }

    // Started with umask 022, the data folder, its folders and the files the program makes are
    // the user's alone; what an older version left open to others is tightened, and logged.
    void startWithUmask022_dataFolderIsTheUsersAlone()
    {
        const QString daten = f->ordner.filePath(u"alt"_s);
        // umask returns the previous mask, which is kept so that the tests that follow run with
        // the process's usual one.
        const mode_t maske = ::umask(022);
        QVERIFY(QDir().mkpath(daten));
        QCOMPARE(::chmod(QFile::encodeName(daten).constData(), 0755), 0);
        QVERIFY(dateiSchreiben(daten + u"/DataBas.dat"_s, "<SPR>\r\n1<S>Eins<S>20.12.26 10:00:00<S>3<S>Auto\r\n"));
        // Confirms the starting point: 0666 less the mask 022 gives 0644. If the file were already
        // narrow, there would be nothing to tighten and no log line to look for.
        QCOMPARE(modus(daten + u"/DataBas.dat"_s), 0644);
        {
            // The program lives only in this block. The log has to be read inside it, while the
            // modes are checked after it, so that files written on the way out are covered too.
            Palvaro palvaro(f->uhr, f->meldungen, daten);
            palvaro.starten(false);
            QCOMPARE(palvaro.tabelle().anzahl(), 1);
            QVERIFY(palvaro.speicher().AuktionSpeichern(u"5<S>Fünf<S>20.12.26 11:00:00<S><S>Manuell"_s).has_value());
            palvaro.speicher().CookiesSpeichern();
            QVERIFY(palvaro.log().text().contains(u"Rechte verschärft: %1 0755 -> 0700"_s.arg(daten)));
            QVERIFY(palvaro.log().text().contains(u"Rechte verschärft: %1/DataBas.dat 0644 -> 0600"_s.arg(daten)));
        }
        ::umask(maske);
        for (const QString &ordner : QStringList{daten, daten + u"/temp"_s, daten + u"/browser"_s})
            QCOMPARE(modus(ordner), 0700);
        // DataBas.dat existed before and had to be tightened; its new content from
        // AuktionSpeichern must not bring the wide mode back.
        for (const QString &datei : {u"DataBas.dat"_s, u"DataBas.txc"_s, u"fehlerM.txt"_s})
            QCOMPARE(modus(daten + u'/' + datei), 0600);
    }

    // What an older version or the browser engine left open under umask 000 is narrowed at start,
    // one event-log line each: the settings' folder and file, the autostart entry (its folder,
    // shared with other programs, only loses the write rights of group and others), and what the
    // engine made in the browser profile.
    void startWithUmask000_narrowsSettingsAutostartAndBrowserProfile()
    {
        const QString daten = f->ordner.filePath(u"alt"_s);
        const QString einstellungen = f->ordner.filePath(u"einstellungen/Ombrix Software"_s);
        const QString konf = einstellungen + u"/Ombrix Palvaro 2.2.conf"_s;
        const QString autostart = f->ordner.filePath(u"einstellungen/autostart"_s);
        const QString eintrag = autostart + u"/Ombrix_Palvaro.desktop"_s;
        const QString profil = daten + u"/browser/Local Storage"_s;
        const mode_t maske = ::umask(0);
        // Also creates the data folder and its browser folder, which are the parents of this path.
        QVERIFY(QDir().mkpath(profil));
        QVERIFY(QDir().mkpath(autostart));
        QVERIFY(dateiSchreiben(eintrag, "[Desktop Entry]\n"));
        QVERIFY(dateiSchreiben(daten + u"/browser/Visited Links"_s, "x"));
        QVERIFY(dateiSchreiben(profil + u"/LOG"_s, "x"));
        // Pairs each path with the mode it gets before the start. The explicit chmod below makes
        // these values exact, whatever mode the path was created with; it fails for a path that
        // does not exist, so the loop also proves the setup.
        const QList<std::pair<QString, int>> weit{{einstellungen, 0777}, {konf, 0666}, {autostart, 0777},
                                                  {eintrag, 0666}, {daten + u"/browser/Visited Links"_s, 0666},
                                                  {profil, 0777}, {profil + u"/LOG"_s, 0644}};
        for (const auto &[pfad, alt] : weit)
            QCOMPARE(::chmod(QFile::encodeName(pfad).constData(), mode_t(alt)), 0);
        {
            Palvaro palvaro(f->uhr, f->meldungen, daten);
            palvaro.starten(false);
            const QString log = palvaro.log().text();
            for (const auto &[pfad, alt] : weit) {
                // Three rules: the shared autostart folder loses only the write bits of group and
                // others, 0777 to 0755; every other folder becomes 0700; every file becomes 0600,
                // even one that was only readable, such as LOG with 0644.
                const int neu = pfad == autostart ? 0755 : QFileInfo(pfad).isDir() ? 0700 : 0600;
                QCOMPARE(modus(pfad), neu);
                // Modes appear in the log in octal with four digits: the number 0777 prints as 777
                // and is padded to 0777.
                const QString zeile = u"Rechte verschärft: %1 %2 -> %3"_s.arg(
                    pfad, QString::number(alt, 8).rightJustified(4, u'0'), QString::number(neu, 8).rightJustified(4, u'0'));
                QVERIFY2(log.contains(zeile), qPrintable(zeile));
            }
            // A write keeps the settings file the user's alone.
            palvaro.einstellungen().schreiben(Einstellung::CondDown, false);
        }
        ::umask(maske);
        // Read after the program has gone, so it includes the write made while the mask was still
        // 0, when a newly created file could come out open to everyone.
        QCOMPARE(modus(konf), 0600);
    }

    // A data folder of another user is neither read nor written: the program says so in the
    // status line and the event log and works in an empty stand-in that goes with it.
    void dataFolderOfAnotherUser_refusedAndLeftAlone()
    {
        // Giving a file to another user needs root, so for anyone else the test is skipped and not
        // failed.
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        const QString daten = f->ordner.filePath(u"fremd"_s);
        QVERIFY(QDir().mkpath(daten));
        // A record somebody else planted: read, it would bid.
        const QByteArray gepflanzt = "<SPR>\r\n4711<S>Fremd<S>20.12.26 10:00:00<S>999<S>Auto\r\n";
        // Written first and handed over afterwards, so folder and file both end up belonging to
        // the other user.
        QVERIFY(dateiSchreiben(daten + u"/DataBas.dat"_s, gepflanzt));
        for (const QString &pfad : QStringList{daten, daten + u"/DataBas.dat"_s})
            QCOMPARE(::chown(QFile::encodeName(pfad).constData(), 65534, 65534), 0);
        QString ersatz;
        {
            Palvaro palvaro(f->uhr, f->meldungen, daten);
            palvaro.starten(false);
            ersatz = palvaro.ordner().pfad();
            QCOMPARE(palvaro.tabelle().anzahl(), 0);
            // arg replaces both %1 with the folder's path, so the message names it as the refused
            // folder and again as the reason.
            const QString meldung = u"Datenordner %1 abgelehnt: %1 gehört einem anderen Benutzer (UID 65534)"_s.arg(daten);
            QVERIFY2(palvaro.anzeige()->Status()->text().startsWith(meldung), qPrintable(palvaro.anzeige()->Status()->text()));
            QVERIFY(palvaro.log().text().contains(meldung));
            QVERIFY(palvaro.speicher().AuktionSpeichern(u"5<S>Fünf<S>20.12.26 11:00:00<S><S>Manuell"_s).has_value());
            QCOMPARE(palvaro.tabelle().anzahl(), 0);
            palvaro.speicher().AuktionenLaden();
            QCOMPARE(palvaro.tabelle().anzahl(), 1);
        }
        // Hidden entries are listed too, so even a lock or temporary file with a leading dot would
        // show that the program had written there.
        QCOMPARE(QDir(daten).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"DataBas.dat"_s});
        QCOMPARE(dateiBytes(daten + u"/DataBas.dat"_s), gepflanzt);
        QVERIFY(!QFileInfo::exists(ersatz));
    }

private:
    std::unique_ptr<PalvaroFixture> f;
};

QTEST_MAIN(TestStartUndEnde)
#include "tst_startundende.moc"
