/*
 * Tests DateiErsetzen, which gives a file new content and takes a second path next to it as a
 * helper. The slots first lay out an old file or leave it missing, then call the function and
 * compare bytes on disk, the error text and whether the helper path is gone. Failures that need a
 * changed process, a file size limit or another user, run in a forked child that answers through
 * its exit code. The parent then checks the files the child left behind.
 */
#include "dateischreiber.h"
#include "testdateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class DateiErsetzenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesTheFile();
    void createsAMissingFile();
    void failedOpen_keepsOldFile();
    void failedWrite_keepsOldFile();
    void failedRename_keepsOldFile();
    void readOnlyFolder_keepsOldFile();
    void keepsModeAndWritesThroughLinks_data();
    void keepsModeAndWritesThroughLinks();

private:
    // Shared by the slots up to the read-only one, so each takes its own name, from a.dat to
    // f.dat, and leftovers of one cannot disturb the next.
    QTemporaryDir m_dir;
    QString pfad(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
};

void DateiErsetzenTest::replacesTheFile()
{
    // The old content is longer than the new one: overwriting in place without truncating would
    // leave a tail of it behind.
    QVERIFY(dateiSchreiben(pfad(u"a.dat"_s), "alt und lang\r\n"));
    QString fehler;
    QVERIFY(DateiErsetzen(pfad(u"a.dat"_s), pfad(u"a.da2"_s), "neu\r\n", &fehler));
    QCOMPARE(dateiBytes(pfad(u"a.dat"_s)), QByteArray("neu\r\n"));
    QVERIFY(!QFile::exists(pfad(u"a.da2"_s)));
}

void DateiErsetzenTest::createsAMissingFile()
{
    QString fehler;
    // Neither byte is valid UTF-8, so a detour through text would change them. The explicit length
    // 2 is the number of bytes expected back.
    QVERIFY(DateiErsetzen(pfad(u"b.dat"_s), pfad(u"b.da2"_s), QByteArray("\x80\xE4", 2), &fehler));
    QCOMPARE(dateiBytes(pfad(u"b.dat"_s)), QByteArray("\x80\xE4", 2));
    QVERIFY(!QFile::exists(pfad(u"b.da2"_s)));
}

void DateiErsetzenTest::failedOpen_keepsOldFile()
{
    QVERIFY(dateiSchreiben(pfad(u"c.dat"_s), "alt"));
    QString fehler;
    // The folder "fehlt" is never made, so the helper file cannot be opened there.
    QVERIFY(!DateiErsetzen(pfad(u"c.dat"_s), pfad(u"fehlt/c.da2"_s), "neu", &fehler));
    QVERIFY(!fehler.isEmpty());
    QCOMPARE(dateiBytes(pfad(u"c.dat"_s)), QByteArray("alt"));
}

void DateiErsetzenTest::failedWrite_keepsOldFile()
{
    QVERIFY(dateiSchreiben(pfad(u"d.dat"_s), "alt"));
    // A file size limit makes the write fail the way a full disk does, also for root.
    const pid_t kind = fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which
        // is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        // 1024 bytes against the 65536 written below. The limit stays with the process, hence the
        // child.
        const rlimit grenze{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &grenze);
        QString fehler;
        const bool ok = DateiErsetzen(pfad(u"d.dat"_s), pfad(u"d.da2"_s), QByteArray(64 * 1024, 'n'), &fehler);
        // 0 means refused with a reason, 1 a save that should have failed, 2 refused without a
        // reason. _exit skips destructors and exit handlers, so the child's copy of m_dir does not
        // delete the folder the parent still needs.
        _exit(ok ? 1 : (fehler.isEmpty() ? 2 : 0));
    }
    int status = 0;
    QCOMPARE(waitpid(kind, &status, 0), kind);
    // A child killed by a signal has no exit code, so this comes before WEXITSTATUS is read.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(dateiBytes(pfad(u"d.dat"_s)), QByteArray("alt"));
    QVERIFY(!QFile::exists(pfad(u"d.da2"_s)));
}

void DateiErsetzenTest::failedRename_keepsOldFile()
{
    // The target is a folder that holds a file: the rename cannot replace it.
    QVERIFY(QDir().mkpath(pfad(u"e.dat"_s)));
    QVERIFY(dateiSchreiben(pfad(u"e.dat/drin"_s), "alt"));
    QString fehler;
    QVERIFY(!DateiErsetzen(pfad(u"e.dat"_s), pfad(u"e.da2"_s), "neu", &fehler));
    QVERIFY(!fehler.isEmpty());
    QCOMPARE(dateiBytes(pfad(u"e.dat/drin"_s)), QByteArray("alt"));
    // The helper must not stay behind when the last step is the one that fails.
    QVERIFY(!QFile::exists(pfad(u"e.da2"_s)));
}

void DateiErsetzenTest::readOnlyFolder_keepsOldFile()
{
    // Root ignores folder permissions, so the save runs in a child as an ordinary user.
    const QString ordner = pfad(u"nurlesen"_s);
    QVERIFY(QDir().mkpath(ordner));
    QVERIFY(dateiSchreiben(ordner + u"/f.dat"_s, "alt"));
    // QTemporaryDir makes its folder 0700, and the other user could not even pass through it. With
    // 0755 the refusal comes from the inner folder's 0555 alone.
    QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(ordner).constData(), 0555) == 0);
    const pid_t kind = fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        // setuid as root cannot be taken back, so only the child does it. Without root the test's
        // own user is already bound by the 0555. Exit code 3 marks a failed switch.
        if (::geteuid() == 0 && ::setuid(65534) != 0)
            _exit(3);
        QString fehler;
        const bool ok = DateiErsetzen(ordner + u"/f.dat"_s, ordner + u"/f.da2"_s, "neu", &fehler);
        _exit(ok ? 1 : (fehler.isEmpty() ? 2 : 0));
    }
    int status = 0;
    QCOMPARE(waitpid(kind, &status, 0), kind);
    ::chmod(QFile::encodeName(ordner).constData(), 0755);
    // The folder is writable again by now: if a check from here on fails and leaves the function,
    // m_dir can still delete its content.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(dateiBytes(ordner + u"/f.dat"_s), QByteArray("alt"));
    QVERIFY(!QFile::exists(ordner + u"/f.da2"_s));
}

void DateiErsetzenTest::keepsModeAndWritesThroughLinks_data()
{
    QTest::addColumn<int>("modus");       // of the file before; -1: there is none
    QTest::addColumn<int>("neuModus");    // asked for a new file
    QTest::addColumn<bool>("verknüpft");  // the path is a link into another folder
    QTest::addColumn<int>("erwartet");

    // The rows with an old file ask for a different mode than it has, so applying neuModus to an
    // existing file would show.
    QTest::newRow("0600 stays 0600") << 0600 << 0666 << false << 0600;
    QTest::newRow("0640 stays 0640") << 0640 << 0600 << false << 0640;
    QTest::newRow("new file 0600") << -1 << 0600 << false << 0600;
    QTest::newRow("through a link, 0604 stays") << 0604 << 0666 << true << 0604;
    QTest::newRow("dangling link creates its target") << -1 << 0600 << true << 0600;
}

void DateiErsetzenTest::keepsModeAndWritesThroughLinks()
{
    QFETCH(int, modus);
    QFETCH(int, neuModus);
    QFETCH(bool, verknüpft);
    QFETCH(int, erwartet);

    QTemporaryDir hier;
    QTemporaryDir dort;
    // Hides the member function pfad() here: this slot works in two folders of its own, not in
    // m_dir.
    const QString pfad = hier.filePath(u"g.dat"_s);
    const QString datei = verknüpft ? dort.filePath(u"ziel.dat"_s) : pfad;
    if (verknüpft)
        QVERIFY(QFile::link(datei, pfad));
    // With modus -1 nothing is written, so in the last row the link made above points at a file
    // that does not exist yet.
    if (modus >= 0) {
        QVERIFY(dateiSchreiben(datei, "alt"));
        QVERIFY(::chmod(QFile::encodeName(datei).constData(), mode_t(modus)) == 0);
    }
    // A umask would blur the comparison: under 022 a mode of 0666 arrives as 0644. The old mask is
    // back before the first check that can leave the function.
    const mode_t maske = ::umask(0);
    QString fehler;
    const bool ok = DateiErsetzen(pfad, hier.filePath(u"g.da2"_s), "neu", &fehler, mode_t(neuModus));
    ::umask(maske);
    QVERIFY2(ok, qPrintable(fehler));

    QCOMPARE(dateiBytes(datei), QByteArray("neu"));
    // A rename straight onto the path would put a plain file where the link was.
    QCOMPARE(QFileInfo(pfad).isSymLink(), verknüpft);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(datei).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), erwartet);
    // Only g.dat may be left, as file or link; a forgotten g.da2 would make it 2. QDir::System
    // also lists links that lead nowhere. The count for the other folder would likewise show a
    // helper left beside the link's target.
    QCOMPARE(QDir(hier.path()).entryList(QDir::Files | QDir::System).size(), 1);
    QCOMPARE(QDir(dort.path()).entryList(QDir::Files).size(), verknüpft ? 1 : 0);
}

QTEST_GUILESS_MAIN(DateiErsetzenTest)
#include "tst_dateiersetzen.moc"
