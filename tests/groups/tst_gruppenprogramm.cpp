/*
 * Starts the built program as a child process on a data folder in a temporary directory and checks
 * its exit code, standard output and standard error. The tests share that folder and run in the
 * order they are declared: the first leaves a database there, the second starts the program on it
 * again while this process holds the lock.
 */
#include "datenordner.h"
#include "datenordnersperre.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// palvaro --gruppe and --gruppen without a running copy: they write and read the data folder's
// database, need no display, and leave a folder another copy holds alone.
class TstGruppenprogramm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_ordner;

    // A code of -1 with empty texts means that the program did not start or did not end within a
    // minute.
    struct Lauf
    {
        int code = -1;
        QString aus, fehler;
    };
    Lauf palvaro(const QStringList &argumente)
    {
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(u"DISPLAY"_s);
        umgebung.remove(u"WAYLAND_DISPLAY"_s);
        // No platform plugin has this name, so a run that tried to set up a display would fail
        // here instead of going unnoticed on a desktop machine.
        umgebung.insert(u"QT_QPA_PLATFORM"_s, u"nicht-vorhanden"_s);
        // A socket folder of the test's own: no copy of the session runs there.
        umgebung.insert(u"XDG_RUNTIME_DIR"_s, m_ordner.filePath(u"laufzeit"_s));
        umgebung.insert(u"XDG_CONFIG_HOME"_s, m_ordner.filePath(u"config"_s));
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral(PALVARO_PROGRAMM), QStringList{u"--data-dir"_s, daten()} + argumente);
        if (!p.waitForStarted() || !p.waitForFinished(60000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString daten() const { return m_ordner.filePath(u"daten"_s); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_ordner.filePath(u"laufzeit"_s)));
        // The XDG rules want a runtime folder that its owner alone can enter.
        QVERIFY(QFile::setPermissions(m_ordner.filePath(u"laufzeit"_s),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void befehle_schreibenUndLesenDieDatenbank()
    {
        Lauf l = palvaro({u"--gruppe"_s, u"Kamera"_s, u"--anzahl"_s, u"2"_s, u"1001"_s, u"1002"_s});
        QCOMPARE(l.code, 0);
        QCOMPARE(l.aus, u"Gruppe „Kamera“ (2 gewünscht): 1001, 1002\n"_s);
        QVERIFY(QFileInfo::exists(daten() + u"/Palvaro.sqlite"_s));
        // A refused number ends with 1, a command line without its arguments with 2. The listing
        // further down still shows 1001 and 1002, so neither call changed the group.
        l = palvaro({u"--gruppe"_s, u"Kamera"_s, u"1003x"_s});
        QCOMPARE(l.code, 1);
        QCOMPARE(l.fehler, u"„1003x“ ist keine Artikelnummer.\n"_s);
        l = palvaro({u"--gruppe"_s});
        QCOMPARE(l.code, 2);
        l = palvaro({u"--gruppen"_s});
        QCOMPARE(l.code, 0);
        QCOMPARE(l.aus, u"Kamera (2 gewünscht): 1001, 1002\n"_s);
    }

    void gesperrterOrdner_bleibtUnberuehrt()
    {
        Datenordnersperre sperre;
        // The lock lasts until sperre goes out of scope, so it covers the child's whole run.
        QVERIFY(sperre.nehmen(Datenordner(daten())));
        const Lauf l = palvaro({u"--gruppe"_s, u"Neu"_s, u"2001"_s});
        QCOMPARE(l.code, 1);
        QVERIFY2(l.fehler.contains(u"nichts geändert"_s), qPrintable(l.fehler));
    }
};

QTEST_GUILESS_MAIN(TstGruppenprogramm)
#include "tst_gruppenprogramm.moc"
