/*
 * Tries out how a data folder is chosen, created, tightened, refused and emptied, on real
 * directories below a QTemporaryDir. A test first sets up modes, links or an owner, then calls
 * anlegen() or fürLauf() and compares the returned Bericht with what lstat and directory listings
 * show. Umask and environment belong to the whole process, so a test that changes them undoes it
 * before it ends. The cases with another owner need root and are skipped without it.
 */
#include "datenordner.h"
#include "testdateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class DatenordnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waehlen_commandLineThenEnvironmentThenUserFolder();
    void anlegen_createsTemp_andLeerenKeepsFolders();
    void anlegen_failsBelowAFile();
    void anlegen_foldersForTheUserAlone_whateverTheUmask_data();
    void anlegen_foldersForTheUserAlone_whateverTheUmask();
    void anlegen_tightensLooserModes_leavesLinks();
    void anlegen_refusesAFolderOfAnotherUser_data();
    void anlegen_refusesAFolderOfAnotherUser();
    void fürLauf_folderOfAnotherUser_runsInAPrivateStandIn();
};

namespace {
// Uses lstat, so a link is judged itself and not its target. The mask 07777 includes the setuid,
// setgid and sticky bits, and -1 for a failure cannot be mistaken for a mode of 0.
int modus(const QString &pfad)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// chmod ignores the umask, so the tests get exactly the mode they name, unlike with mkpath() or a
// newly written file.
bool setzen(const QString &pfad, int neu)
{
    return ::chmod(QFile::encodeName(pfad).constData(), mode_t(neu)) == 0;
}

// Another user's uid: "nobody" on Debian. Only root can give a folder away.
constexpr uid_t Fremder = 65534;
}

void DatenordnerTest::waehlen_commandLineThenEnvironmentThenUserFolder()
{
    // Stays set for the next three calls, so the first one shows that the command line wins over
    // it and the others that it fills in when no folder is given there.
    qputenv("PALVARO_DATA", "/umgebung/daten");
    QCOMPARE(Datenordner::wählen({u"palvaro"_s, u"--data-dir"_s, u"/aus/zeile"_s}), u"/aus/zeile"_s);
    QCOMPARE(Datenordner::wählen({u"palvaro"_s, u"/auto"_s}), u"/umgebung/daten"_s);
    // "--data-dir" without a folder after it counts as not given.
    QCOMPARE(Datenordner::wählen({u"palvaro"_s, u"--data-dir"_s}), u"/umgebung/daten"_s);
    // Needed for the last case, and it keeps the made-up path from the tests that follow.
    qunsetenv("PALVARO_DATA");
    const QString benutzer = Datenordner::wählen({u"palvaro"_s});
    QVERIFY(!benutzer.isEmpty());
    // The user's folder differs from machine to machine, so the test only demands that there is
    // one and that it is not the old environment value.
    QVERIFY(benutzer != u"/umgebung/daten"_s);
}

void DatenordnerTest::anlegen_createsTemp_andLeerenKeepsFolders()
{
    QTemporaryDir basis;
    // Neither "neu" nor "daten" exists yet, so anlegen() has to make more than one level.
    const Datenordner ordner(basis.path() + u"/neu/daten"_s);
    QCOMPARE(ordner.datei(u"DataBas.dat"_s), basis.path() + u"/neu/daten/DataBas.dat"_s);
    QVERIFY(ordner.anlegen());
    QVERIFY(QFileInfo(ordner.temp()).isDir());

    QVERIFY(dateiSchreiben(ordner.temp() + u"/Spr1.KvT"_s, "seite"));
    QVERIFY(dateiSchreiben(ordner.temp() + u"/.versteckt"_s, "x"));
    QVERIFY(dateiSchreiben(ordner.datei(u"DataBas.dat"_s), "<SPR>\r\n"));
    QCOMPARE(ordner.tempLeeren(), QStringList());
    // A dot file such as .versteckt only counts with QDir::Hidden; without that flag a leftover
    // would go unnoticed.
    QVERIFY(QDir(ordner.temp()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    QVERIFY(QFileInfo(ordner.temp()).isDir());
    QVERIFY(QFile::exists(ordner.datei(u"DataBas.dat"_s)));
}

void DatenordnerTest::anlegen_failsBelowAFile()
{
    QTemporaryDir basis;
    QVERIFY(dateiSchreiben(basis.path() + u"/datei"_s, "x"));
    // A path that leads through a regular file cannot be created by anyone, root included, so this
    // fails whoever runs the test.
    QVERIFY(!Datenordner(basis.path() + u"/datei/daten"_s).anlegen());
}

void DatenordnerTest::anlegen_foldersForTheUserAlone_whateverTheUmask_data()
{
    // A plain mkdir with mode 0777 would give 0755, 0777 and 0500 under these masks. In the last
    // case an ordinary owner could not even create temp inside the new folder.
    QTest::addColumn<int>("maske");
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 000") << 0;
    // Takes rights from the owner too; the folders are still usable.
    QTest::newRow("umask 0277") << 0277;
}

void DatenordnerTest::anlegen_foldersForTheUserAlone_whateverTheUmask()
{
    QFETCH(int, maske);
    QTemporaryDir basis;
    const Datenordner ordner(basis.path() + u"/neu/daten"_s);
    // The mask covers anlegen() alone and is restored before the checks, since a failing check
    // returns at once.
    const mode_t alt = ::umask(mode_t(maske));
    const Datenordner::Bericht bericht = ordner.anlegen();
    ::umask(alt);
    QVERIFY(bericht);
    QVERIFY(!bericht.fremd);
    // Folders created by this call are not reported as tightened, even where the umask would have
    // left them wider or narrower.
    QCOMPARE(bericht.verschärft, QStringList());
    // The folder above it that was missing too: else another user could swap the data folder.
    for (const QString &pfad : {basis.filePath(u"neu"_s), ordner.pfad(), ordner.temp(), ordner.browser()})
        QCOMPARE(modus(pfad), 0700);
}

void DatenordnerTest::anlegen_tightensLooserModes_leavesLinks()
{
    QTemporaryDir basis;
    QTemporaryDir anderswo;
    const Datenordner ordner(basis.filePath(u"daten"_s));
    // The folders are made beforehand, so anlegen() meets existing ones and has to correct them.
    QVERIFY(QDir().mkpath(ordner.temp()));
    QVERIFY(QDir().mkpath(ordner.browser()));
    QVERIFY(dateiSchreiben(ordner.datei(u"DataBas.dat"_s), "<SPR>\r\n"));
    QVERIFY(dateiSchreiben(ordner.datei(u"DataBas.txc"_s), "Leer\r\n"));
    QVERIFY(dateiSchreiben(ordner.datei(u"fehlerM.txt"_s), "x\r\n"));
    const QString fremd = anderswo.filePath(u"eigen.txt"_s);
    QVERIFY(dateiSchreiben(fremd, "x"));
    QVERIFY(QFile::link(fremd, ordner.datei(u"verknüpft.txt"_s)));
    QVERIFY(setzen(ordner.pfad(), 0755) && setzen(ordner.temp(), 0777) && setzen(ordner.browser(), 0750));
    QVERIFY(setzen(ordner.datei(u"DataBas.dat"_s), 0644) && setzen(ordner.datei(u"fehlerM.txt"_s), 0666));
    // DataBas.txc is tight already and must not appear in the report. The link target gets 0644,
    // so a chmod that followed a link would show.
    QVERIFY(setzen(ordner.datei(u"DataBas.txc"_s), 0600) && setzen(fremd, 0644));
    // What the browser engine made in its profile under a wide umask.
    const QString speicher = ordner.browser() + u"/Local Storage"_s;
    // A folder inside the profile, with a file and a link of its own, shows that the tightening
    // goes down the tree and passes over links there as well.
    QVERIFY(QDir().mkpath(speicher));
    QVERIFY(dateiSchreiben(ordner.browser() + u"/Visited Links"_s, "x"));
    QVERIFY(dateiSchreiben(speicher + u"/LOG"_s, "x"));
    QVERIFY(QFile::link(fremd, speicher + u"/verknüpft"_s));
    QVERIFY(setzen(ordner.browser() + u"/Visited Links"_s, 0666) && setzen(speicher, 0755)
            && setzen(speicher + u"/LOG"_s, 0644));

    const Datenordner::Bericht bericht = ordner.anlegen();
    QVERIFY(bericht);
    for (const QString &pfad : {ordner.pfad(), ordner.temp(), ordner.browser()})
        QCOMPARE(modus(pfad), 0700);
    for (const QString &name : {u"DataBas.dat"_s, u"DataBas.txc"_s, u"fehlerM.txt"_s})
        QCOMPARE(modus(ordner.datei(name)), 0600);
    // What a link leads to is not the data folder's.
    QCOMPARE(modus(fremd), 0644);
    QVERIFY(QFileInfo(ordner.datei(u"verknüpft.txt"_s)).isSymLink());
    // The comparison includes the order: first the three main folders, then the remaining entries
    // sorted by path with capitals before small letters. So DataBas.dat precedes everything below
    // browser, fehlerM.txt follows it, and a folder stands before its content.
    QStringList erwartet{u"Rechte verschärft: %1 0755 -> 0700"_s.arg(ordner.pfad()),
                         u"Rechte verschärft: %1 0777 -> 0700"_s.arg(ordner.temp()),
                         u"Rechte verschärft: %1 0750 -> 0700"_s.arg(ordner.browser()),
                         u"Rechte verschärft: %1 0644 -> 0600"_s.arg(ordner.datei(u"DataBas.dat"_s)),
                         u"Rechte verschärft: %1 0755 -> 0700"_s.arg(speicher),
                         u"Rechte verschärft: %1 0644 -> 0600"_s.arg(speicher + u"/LOG"_s),
                         u"Rechte verschärft: %1 0666 -> 0600"_s.arg(ordner.browser() + u"/Visited Links"_s),
                         u"Rechte verschärft: %1 0666 -> 0600"_s.arg(ordner.datei(u"fehlerM.txt"_s))};
    QCOMPARE(bericht.verschärft, erwartet);
    // Tight already: nothing more to say.
    QCOMPARE(ordner.anlegen().verschärft, QStringList());
}

void DatenordnerTest::anlegen_refusesAFolderOfAnotherUser_data()
{
    QTest::addColumn<QString>("fremd"); // the entry that belongs to another user
    QTest::newRow("data folder") << u""_s;
    QTest::newRow("temp") << u"temp"_s;
    QTest::newRow("browser profile") << u"browser"_s;
}

void DatenordnerTest::anlegen_refusesAFolderOfAnotherUser()
{
    // chown to another user needs root, so for anyone else the case cannot be set up.
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    QFETCH(QString, fremd);
    QTemporaryDir basis;
    const Datenordner ordner(basis.filePath(u"daten"_s));
    QVERIFY(QDir().mkpath(ordner.pfad()));
    // Deliberately wider than 0700: if anlegen() tightened the folder before it looked at the
    // owners, the mode check at the end would find 0700 instead of 0755.
    QVERIFY(setzen(ordner.pfad(), 0755));
    const QString eintrag = fremd.isEmpty() ? ordner.pfad() : ordner.datei(fremd);
    QVERIFY(QDir().mkpath(eintrag));
    QCOMPARE(::chown(QFile::encodeName(eintrag).constData(), Fremder, Fremder), 0);

    const Datenordner::Bericht bericht = ordner.anlegen();
    QVERIFY(!bericht);
    // Tells this refusal apart from other failures, such as a path that cannot be created.
    QVERIFY(bericht.fremd);
    // The message names the data folder and also the entry at fault: for the row "temp" the first
    // path ends in daten and the second in daten/temp.
    QCOMPARE(bericht.fehler, u"Datenordner %1 abgelehnt: %2 gehört einem anderen Benutzer (UID 65534)"_s.arg(
                                 ordner.pfad(), eintrag));
    // Nothing made, nothing changed.
    QCOMPARE(modus(ordner.pfad()), 0755);
    // Only the entry set up above may be there. With a foreign temp, for instance, a browser
    // folder would mean that creation began before the owners were checked.
    QCOMPARE(QDir(ordner.pfad()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             fremd.isEmpty() ? QStringList() : QStringList{fremd});
}

void DatenordnerTest::fürLauf_folderOfAnotherUser_runsInAPrivateStandIn()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    QTemporaryDir basis;
    const QString gewählt = basis.filePath(u"daten"_s);
    QVERIFY(QDir().mkpath(gewählt));
    QVERIFY(dateiSchreiben(gewählt + u"/DataBas.dat"_s, "<SPR>\r\n"));
    QCOMPARE(::chown(QFile::encodeName(gewählt).constData(), Fremder, Fremder), 0);

    QString ersatz;
    {
        const Datenordner ordner = Datenordner::fürLauf(gewählt);
        ersatz = ordner.pfad();
        QVERIFY(ersatz != gewählt);
        QVERIFY(ordner.bericht().fremd);
        // The text has two parts: it starts with the refusal of the chosen folder and ends with
        // what the run does instead.
        QVERIFY(ordner.bericht().fehler.startsWith(u"Datenordner %1 abgelehnt: "_s.arg(gewählt)));
        QVERIFY(ordner.bericht().fehler.endsWith(u"arbeitet bis zum Ende in einem leeren Ersatzordner und speichert nichts"_s));
        for (const QString &pfad : {ordner.pfad(), ordner.temp(), ordner.browser()})
            QCOMPARE(modus(pfad), 0700);
        QVERIFY(!QFile::exists(ordner.datei(u"DataBas.dat"_s)));
        // A copy keeps the stand-in.
        const Datenordner kopie = ordner;
        QCOMPARE(kopie.pfad(), ersatz);
    }
    // The path was saved as a plain string, which keeps nothing alive; once both objects are gone,
    // so is the directory.
    QVERIFY(!QFileInfo::exists(ersatz));
    // Root could have written here despite the foreign owner, so the unchanged listing shows that
    // fürLauf() made no temp or browser folder in it.
    QCOMPARE(QDir(gewählt).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"DataBas.dat"_s});
}

QTEST_GUILESS_MAIN(DatenordnerTest)
#include "tst_datenordner.moc"
