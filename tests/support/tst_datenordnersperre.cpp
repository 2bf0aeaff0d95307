#include "datenordner.h"
#include "datenordnersperre.h"
#include "testdateien.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// One copy per data folder: the lock in the folder itself.
class DatenordnersperreTest : public QObject
{
    Q_OBJECT

    static int modus(const QString &pfad)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

    // Dates the file back by a minute.
    static bool alt(const QString &pfad)
    {
        QFile datei(pfad);
        return datei.open(QIODevice::ReadWrite)
            && datei.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }

    // The process named in the lock file; 0 when it names none.
    static qint64 halter(const QString &datei)
    {
        return dateiBytes(datei).split('\n').value(0).toLongLong();
    }

private Q_SLOTS:
    // A second taker is refused with the holder's process and machine; once the first lets go,
    // the folder is free. The file is the user's alone whatever the umask.
    void nehmen_heldFolderRefusedWithItsHolder_freeAfterwards()
    {
        QTemporaryDir basis;
        const Datenordner ordner(basis.filePath(u"daten"_s));
        QVERIFY(ordner.anlegen());
        const QString datei = ordner.datei(u"palvaro.lock"_s);
        const mode_t maske = ::umask(0);
        auto erste = std::make_unique<Datenordnersperre>();
        const bool genommen = erste->nehmen(ordner);
        ::umask(maske);
        QVERIFY(genommen);
        QCOMPARE(modus(datei), 0600);
        QCOMPARE(halter(datei), QCoreApplication::applicationPid());

        Datenordnersperre zweite;
        QVERIFY(!zweite.nehmen(ordner));
        QCOMPARE(zweite.fehler(), u"Palvaro läuft schon mit dem Datenordner %1 (Prozess %2 auf %3)"_s.arg(
                                      ordner.pfad(), QString::number(QCoreApplication::applicationPid()),
                                      QSysInfo::machineHostName()));
        QCOMPARE(halter(datei), QCoreApplication::applicationPid());

        erste.reset();
        QVERIFY(!QFile::exists(datei));
        QVERIFY(zweite.nehmen(ordner));
        QVERIFY(zweite.fehler().isEmpty());
    }

    // A start that has just made its lock file and not yet named itself in it holds the folder:
    // taking that file away would let two copies run.
    void nehmen_freshFileThatNamesNobodyYet_isLeftToItsStart()
    {
        QTemporaryDir basis;
        const Datenordner ordner(basis.filePath(u"daten"_s));
        QVERIFY(ordner.anlegen());
        const QString datei = ordner.datei(u"palvaro.lock"_s);
        QVERIFY(dateiSchreiben(datei, QByteArray()));
        Datenordnersperre sperre;
        QVERIFY(!sperre.nehmen(ordner));
        QVERIFY(sperre.fehler().startsWith(u"Datenordner %1 kann nicht gesperrt werden"_s.arg(ordner.pfad())));
        QVERIFY(QFile::exists(datei));
        QCOMPARE(dateiBytes(datei), QByteArray());
    }

    // Two starts at the same moment, in processes of their own, never both get the folder; one
    // always does. Many rounds, so that each meets the other in every step of taking the lock.
    void nehmen_twoProcessesAtTheSameMoment_exactlyOneGetsIt()
    {
        QTemporaryDir basis;
        int beide = 0;
        int keiner = 0;
        for (int runde = 0; runde < 300; ++runde) {
            const Datenordner ordner(basis.filePath(u"daten%1"_s.arg(runde)));
            QVERIFY(ordner.anlegen());
            int los[2], ergebnis[2], ende[2];
            QVERIFY(::pipe(los) == 0 && ::pipe(ergebnis) == 0 && ::pipe(ende) == 0);
            pid_t kinder[2];
            for (pid_t &kind : kinder) {
                kind = ::fork();
                if (kind == 0) {
                    ::close(los[1]);
                    ::close(ende[1]);
                    char c;
                    (void)::read(los[0], &c, 1);
                    Datenordnersperre sperre;
                    const char genommen = sperre.nehmen(ordner) ? '1' : '0';
                    (void)::write(ergebnis[1], &genommen, 1);
                    // Holds the lock until both have tried.
                    (void)::read(ende[0], &c, 1);
                    ::_exit(0);
                }
                QVERIFY(kind > 0);
            }
            ::close(los[0]);
            ::close(ergebnis[1]);
            ::close(ende[0]);
            ::close(los[1]);
            char antworten[2] = {};
            QCOMPARE(::read(ergebnis[0], antworten, 1) + ::read(ergebnis[0], antworten + 1, 1), ssize_t(2));
            ::close(ende[1]);
            ::close(ergebnis[0]);
            for (const pid_t kind : kinder)
                QCOMPARE(::waitpid(kind, nullptr, 0), kind);
            const int genommen = (antworten[0] == '1') + (antworten[1] == '1');
            beide += genommen == 2;
            keiner += genommen == 0;
        }
        QCOMPARE(beide, 0);
        QCOMPARE(keiner, 0);
    }

    // Without a folder nothing can be shared: the run goes on as it does without one, and says so.
    void nehmen_folderThatCouldNotBeMade_needsNoLock()
    {
        QTemporaryDir basis;
        QVERIFY(dateiSchreiben(basis.filePath(u"imWeg"_s), "kein Ordner"));
        const Datenordner ordner = Datenordner::fürLauf(basis.filePath(u"imWeg/daten"_s));
        QVERIFY(!ordner.bericht());
        Datenordnersperre sperre;
        QVERIFY(sperre.nehmen(ordner));
        QVERIFY(sperre.fehler().isEmpty());
    }

    // A copy that crashed or was killed leaves its lock file behind: it must not keep every later
    // start away. Its process is gone, or its number now belongs to another program, or the file
    // was cut off before it named anybody.
    void nehmen_lockOfACopyThatIsGone_isTakenOver_data()
    {
        QTest::addColumn<QString>("wer");
        QTest::newRow("process gone") << u"tot"_s;
        QTest::newRow("number taken by another program") << u"anderes"_s;
        QTest::newRow("file cut off long ago") << u"leer"_s;
    }

    void nehmen_lockOfACopyThatIsGone_isTakenOver()
    {
        QFETCH(QString, wer);
        QTemporaryDir basis;
        const Datenordner ordner(basis.filePath(u"daten"_s));
        QVERIFY(ordner.anlegen());
        QProcess anderes;
        qint64 pid = 0;
        if (wer == u"tot"_s) {
            const pid_t kind = ::fork();
            if (kind == 0)
                ::_exit(0);
            QVERIFY(kind > 0);
            QCOMPARE(::waitpid(kind, nullptr, 0), kind);
            pid = kind;
        } else if (wer == u"anderes"_s) {
            anderes.start(u"sleep"_s, {u"30"_s});
            QVERIFY(anderes.waitForStarted());
            pid = anderes.processId();
        }
        const QByteArray inhalt = pid == 0 ? QByteArray()
                                           : QByteArray::number(pid) + "\npalvaro\n"
                                                 + QSysInfo::machineHostName().toUtf8() + '\n';
        const QString datei = ordner.datei(u"palvaro.lock"_s);
        QVERIFY(dateiSchreiben(datei, inhalt));
        if (pid == 0)
            QVERIFY(alt(datei));

        Datenordnersperre sperre;
        QVERIFY2(sperre.nehmen(ordner), qPrintable(sperre.fehler()));
        QCOMPARE(halter(datei), QCoreApplication::applicationPid());
        if (anderes.state() != QProcess::NotRunning) {
            anderes.kill();
            anderes.waitForFinished();
        }
    }
};

QTEST_GUILESS_MAIN(DatenordnersperreTest)
#include "tst_datenordnersperre.moc"
