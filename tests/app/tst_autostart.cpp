/*
 * Triggers the autostart menu item in a started program and checks that four things agree
 * afterwards: the check mark, the stored setting, the desktop entry on disk and the message boxes.
 * Two tests block the file system on purpose, once for writing and once for removing, and expect
 * the item to keep its former state. Another test compares the system name read at start.
 */
#include "frmanzeige.h"
#include "palvarofixture.h"
#include "reggist.h"
#include "testdateien.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// "Mit Windows starten": the desktop session's autostart entry follows the menu item.
class TestAutostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        f->palvaro->starten(false);
        // The path lies in the fixture's own folder, so the fixture has to exist first.
        eintrag = f->ordner.filePath(u"einstellungen/autostart/Ombrix_Palvaro.desktop"_s);
    }

    void cleanup()
    {
        // Ends the old program before init() builds the next; the assignment there would otherwise
        // create the new one while the old still lives.
        f.reset();
    }

    void menuItem_writesTheEntryAndRemovesItAgain()
    {
        QAction *schalter = f->palvaro->anzeige()->MitWindowsStarten();
        schalter->trigger();
        QVERIFY(schalter->isChecked());
        QVERIFY(Einstellungen().lesen(Einstellung::AutoStart));
        QVERIFY(QFile::exists(eintrag));
        const QByteArray inhalt = dateiBytes(eintrag);
        // The line breaks at both ends pin down a whole line, with nothing after /auto. The quotes
        // keep a program path with spaces together.
        const QByteArray exec = "\nExec=\"" + QFile::encodeName(QCoreApplication::applicationFilePath()) + "\" /auto\n";
        QVERIFY(inhalt.contains(exec));

        schalter->trigger();
        QVERIFY(!schalter->isChecked());
        QVERIFY(!Einstellungen().lesen(Einstellung::AutoStart));
        QVERIFY(!QFile::exists(eintrag));
        QVERIFY(f->meldungen.boxen.isEmpty());
    }

    void entryThatCannotBeWritten_saysSoAndLeavesTheItemOff()
    {
        // A file where the autostart folder should be.
        dateiSchreiben(QFileInfo(eintrag).absolutePath(), "kein Ordner");
        QAction *schalter = f->palvaro->anzeige()->MitWindowsStarten();
        schalter->trigger();
        // trigger() flips a checkable action before its slot runs, so after a failure the check
        // mark has to be taken back.
        QVERIFY(!schalter->isChecked());
        QVERIFY(!Einstellungen().lesen(Einstellung::AutoStart));
        QCOMPARE(f->meldungen.boxen.size(), 1);
        QVERIFY(f->meldungen.boxen.first().text.contains(u"kann nicht angelegt werden"_s));
        QVERIFY(f->palvaro->log().text().contains(u"Autostart-Eintrag"_s));
    }

    void entryThatCannotBeRemoved_saysSoAndKeepsTheItemOn()
    {
        QAction *schalter = f->palvaro->anzeige()->MitWindowsStarten();
        schalter->trigger();
        QVERIFY(QFile::exists(eintrag));
        // A folder in the entry's place cannot be removed as a file, even by root.
        QFile::remove(eintrag);
        // The file has to go first, since no folder can be made in its place. The subfolder keeps
        // the new folder from being empty, so a plain folder removal would fail too.
        QVERIFY(QDir().mkpath(eintrag + u"/voll"_s));
        schalter->trigger();
        QVERIFY(schalter->isChecked());
        QVERIFY(Einstellungen().lesen(Einstellung::AutoStart));
        QCOMPARE(f->meldungen.boxen.size(), 1);
        QVERIFY(f->meldungen.boxen.first().text.contains(u"kann nicht entfernt werden"_s));
    }

    void startUp_readsTheSystemName()
    {
        QCOMPARE(f->palvaro->WindowsName(), WindowsNameLesen());
        // Two empty names would also be equal, so the comparison alone would not show that
        // anything was read.
        QVERIFY(!f->palvaro->WindowsName().isEmpty());
    }

private:
    std::unique_ptr<PalvaroFixture> f;
    QString eintrag;
};

QTEST_MAIN(TestAutostart)
#include "tst_autostart.moc"
