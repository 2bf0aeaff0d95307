#include "einzelinstanz.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// One running copy per user.
class TestEinzelInstanz : public QObject
{
    Q_OBJECT

    QByteArray m_laufzeit = qgetenv("XDG_RUNTIME_DIR");
    // Both variables are read when the test object is built, before a test changes them, so that
    // cleanup() can put them back.
    QByteArray m_cache = qgetenv("XDG_CACHE_HOME");

    static int modus(const QString &pfad)
    {
        struct stat info {};
        // lstat() does not follow a symbolic link. The mask drops the file type and keeps the
        // permission, setuid, setgid and sticky bits: 040700 becomes 0700. A failed call gives -1,
        // which is no possible mode.
        return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

private Q_SLOTS:
    void cleanup()
    {
        for (const auto &[name, wert] : {std::pair{"XDG_RUNTIME_DIR", m_laufzeit}, std::pair{"XDG_CACHE_HOME", m_cache}}) {
            // qgetenv() gives an empty array for an unset variable as well as for an empty one;
            // both end up unset.
            if (wert.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, wert);
        }
    }

    // The socket lies where no other user can take its name first: in the runtime folder when
    // that is the user's alone, else in a folder of the user's cache made (or narrowed) to 0700.
    void name_onlyInAFolderOfTheUserAlone_data()
    {
        QTest::addColumn<int>("laufzeitModus"); // of XDG_RUNTIME_DIR; -1: not set
        QTest::addColumn<int>("cacheModus");    // of the cache's folder "palvaro" before; -1: none
        QTest::addColumn<bool>("imLaufzeitordner");
        QTest::newRow("runtime folder 0700") << 0700 << -1 << true;
        QTest::newRow("runtime folder open to others") << 0755 << -1 << false;
        QTest::newRow("runtime folder writable by all") << 01777 << -1 << false;
        QTest::newRow("no runtime folder") << -1 << -1 << false;
        QTest::newRow("no runtime folder, cache folder open to others") << -1 << 0755 << false;
    }

    void name_onlyInAFolderOfTheUserAlone()
    {
        QFETCH(int, laufzeitModus);
        QFETCH(int, cacheModus);
        QFETCH(bool, imLaufzeitordner);
        QTemporaryDir basis;
        const QString laufzeit = basis.filePath(u"run"_s);
        const QString cache = basis.filePath(u"cache"_s);
        const QString eigener = cache + u"/palvaro"_s;
        if (laufzeitModus >= 0) {
            QVERIFY(QDir().mkpath(laufzeit));
            QCOMPARE(::chmod(QFile::encodeName(laufzeit).constData(), mode_t(laufzeitModus)), 0);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(laufzeit));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        if (cacheModus >= 0) {
            QVERIFY(QDir().mkpath(eigener));
            QCOMPARE(::chmod(QFile::encodeName(eigener).constData(), mode_t(cacheModus)), 0);
        }
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const mode_t maske = ::umask(022);
        const QString name = EinzelInstanz::nameFür(u"Ombrix Palvaro 2.2"_s);
        ::umask(maske);

        const QString ordner = imLaufzeitordner ? laufzeit : eigener;
        QCOMPARE(name, ordner + u"/Ombrix_Palvaro_2.2-"_s + QString::number(::getuid()));
        QCOMPARE(modus(ordner), imLaufzeitordner ? laufzeitModus : 0700);
        if (!imLaufzeitordner)
            QCOMPARE(QFileInfo::exists(laufzeit + u"/Ombrix_Palvaro_2.2-"_s + QString::number(::getuid())), false);
        EinzelInstanz erste(name);
        QCOMPARE(erste.übernehmen(), EinzelInstanz::Ausgang::Erste);
        QVERIFY(QFileInfo(name).exists());
        EinzelInstanz zweite(name);
        QCOMPARE(zweite.übernehmen(), EinzelInstanz::Ausgang::Weitergereicht);
    }

    void secondCopy_asksTheFirstToComeForward()
    {
        QTemporaryDir ordner;
        const QString name = ordner.filePath(u"palvaro"_s);
        EinzelInstanz erste(name);
        QCOMPARE(erste.übernehmen(), EinzelInstanz::Ausgang::Erste);
        QSignalSpy nachVorne(&erste, &EinzelInstanz::nachVorne);

        // A start that hands over takes nothing of the running copy's (its data folder's lock).
        EinzelInstanz zweite(name);
        bool gefragt = false;
        QCOMPARE(zweite.übernehmen([&gefragt] { return gefragt = true; }), EinzelInstanz::Ausgang::Weitergereicht);
        QVERIFY(!gefragt);
        QTRY_COMPARE(nachVorne.size(), 1);
        // The turn of the starts is given back.
        QVERIFY(!QFileInfo::exists(name + u".lock"_s));
    }

    // A command goes to the running copy and its answer comes back; a copy that takes no
    // commands refuses it, and without a running copy nothing answers.
    void command_answeredByTheRunningCopy_data()
    {
        QTest::addColumn<bool>("annahme");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("answered") << true << 3 << u"gesehen: --gruppe, Kamera „neu“, 1\n"_s;
        QTest::newRow("no commands taken") << false << 1 << u"Der laufende Palvaro nimmt keine Befehle an.\n"_s;
    }

    void command_answeredByTheRunningCopy()
    {
        QFETCH(bool, annahme);
        QFETCH(int, code);
        QFETCH(QString, text);
        QTemporaryDir ordner;
        const QString name = ordner.filePath(u"palvaro"_s);
        QVERIFY(!EinzelInstanz::befehlSenden(name, {u"--gruppen"_s}));
        // The running copy answers on its own thread while the command waits for it.
        QThread laufende;
        EinzelInstanz *erste = new EinzelInstanz(name);
        if (annahme)
            erste->setBefehlsannahme([](const QStringList &befehl) {
                return EinzelInstanz::Antwort{3, u"gesehen: "_s + befehl.join(u", "_s) + u'\n'};
            });
        QCOMPARE(erste->übernehmen(), EinzelInstanz::Ausgang::Erste);
        erste->moveToThread(&laufende);
        connect(&laufende, &QThread::finished, erste, &QObject::deleteLater);
        laufende.start();
        const auto antwort = EinzelInstanz::befehlSenden(name, {u"--gruppe"_s, u"Kamera „neu“"_s, u"1"_s});
        laufende.quit();
        laufende.wait();
        QVERIFY(antwort);
        QCOMPARE(antwort->code, code);
        QCOMPARE(antwort->text, text);
    }

    // A start whose data folder another copy holds, one this session cannot reach, does not
    // listen: the next start of the session is not sent to it.
    void refusedStart_doesNotListen()
    {
        QTemporaryDir ordner;
        const QString name = ordner.filePath(u"palvaro"_s);
        EinzelInstanz abgelehnt(name);
        QCOMPARE(abgelehnt.übernehmen([] { return false; }), EinzelInstanz::Ausgang::Abgelehnt);
        QLocalSocket anruf;
        anruf.connectToServer(name);
        QVERIFY(!anruf.waitForConnected(500));

        EinzelInstanz erste(name);
        bool gefragt = false;
        QCOMPARE(erste.übernehmen([&gefragt] { return gefragt = true; }), EinzelInstanz::Ausgang::Erste);
        QVERIFY(gefragt);
        anruf.connectToServer(name);
        QVERIFY(anruf.waitForConnected(500));
    }

    void leftoverSocketOfACrashedCopy_doesNotBlockTheStart()
    {
        QTemporaryDir ordner;
        const QString name = ordner.filePath(u"palvaro"_s);
        {
            QFile rest(name);
            QVERIFY(rest.open(QIODevice::WriteOnly));
        }
        EinzelInstanz erste(name);
        QCOMPARE(erste.übernehmen(), EinzelInstanz::Ausgang::Erste);
    }

    void name_dependsOnTitleAndUser()
    {
        // cleanup() has restored the environment, so the folder depends on the machine and only
        // the name's own parts are checked.
        const QString name = EinzelInstanz::nameFür(u"Ombrix Palvaro 2.2"_s);
        QVERIFY(name.contains(u"Ombrix_Palvaro_2.2"_s));
        QVERIFY(name.endsWith(u'-' + QString::number(::getuid())));
    }
};

QTEST_GUILESS_MAIN(TestEinzelInstanz)
#include "tst_einzelinstanz.moc"
