/*
 * Raises real signals in the test process and checks that Endesignale turns them into one
 * beenden() from the event loop, with a line in the log. Its constructor installs the handlers and
 * its destructor puts the former ones back, so each test keeps the object in a limited scope and
 * asks the system for the handler in force.
 */
#include "debuglog.h"
#include "endesignale.h"
#include "testuhr.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {
using Behandlung = void (*)(int);

Behandlung behandlung(int nummer)
{
    struct sigaction jetzt = {};
    // With a null pointer for the new action, sigaction() changes nothing and only reports the
    // present one.
    sigaction(nummer, nullptr, &jetzt);
    return jetzt.sa_handler;
}
} // namespace

class EndesignaleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void signal_endsOnUiThreadOnce_data();
    void signal_endsOnUiThreadOnce();
    void ignoredAtStart_staysIgnored();
    void destruction_restoresWhatWasBefore();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    TestUhr m_uhr{QDateTime(QDate(2024, 5, 10), QTime(9, 5, 3))};
    std::unique_ptr<DebugLog> m_log;
};

void EndesignaleTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A new log for each test, so its text holds only that test's lines; the fixed clock gives
    // them the time 09:05:03.
    m_log = std::make_unique<DebugLog>(m_uhr, m_dir->filePath(u"fehlerM.txt"_s));
}

void EndesignaleTest::signal_endsOnUiThreadOnce_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("zeile");

    QTest::newRow("SIGTERM") << SIGTERM << u"09:05:03 SIGTERM: Beenden"_s;
    QTest::newRow("SIGINT") << SIGINT << u"09:05:03 SIGINT: Beenden"_s;
    QTest::newRow("SIGHUP") << SIGHUP << u"09:05:03 SIGHUP: Beenden"_s;
}

void EndesignaleTest::signal_endsOnUiThreadOnce()
{
    QFETCH(int, nummer);
    QFETCH(QString, zeile);

    Endesignale signale(*m_log);
    QSignalSpy beenden(&signale, &Endesignale::beenden);
    // raise() returns only after the handler has run in this thread, so the count of 0 below shows
    // that the handler itself emits nothing. Without a handler the signal would end the test
    // process.
    QVERIFY(::raise(nummer) == 0);
    // The handler has only written to the pipe; the program hears of it from its event loop.
    QCOMPARE(beenden.count(), 0);
    QTRY_COMPARE(beenden.count(), 1);
    QCOMPARE(m_log->text(), zeile);
    // A second signal of the kind would end the process at once, should this shutdown hang.
    QVERIFY(behandlung(nummer) == SIG_DFL);
    // Gives a second beenden() that might still be waiting the chance to arrive before the count
    // is checked again.
    QCoreApplication::processEvents();
    QCOMPARE(beenden.count(), 1);
}

void EndesignaleTest::ignoredAtStart_staysIgnored()
{
    // As under nohup: closing the terminal must not end the program.
    struct sigaction ignorieren = {};
    ignorieren.sa_handler = SIG_IGN;
    struct sigaction bisher = {};
    // Keeps the former action in bisher, to be put back at the end of the test.
    sigaction(SIGHUP, &ignorieren, &bisher);
    {
        Endesignale signale(*m_log);
        QSignalSpy beenden(&signale, &Endesignale::beenden);
        QVERIFY(behandlung(SIGHUP) == SIG_IGN);
        QVERIFY(::raise(SIGHUP) == 0);
        QCoreApplication::processEvents();
        QCOMPARE(beenden.count(), 0);
    }
    // Asked again after the destructor, which must not replace the ignoring with the default
    // action either.
    QVERIFY(behandlung(SIGHUP) == SIG_IGN);
    // Signal actions belong to the whole process: if SIGHUP stayed ignored, the next test would
    // find no handler installed for it and fail.
    sigaction(SIGHUP, &bisher, nullptr);
    QVERIFY(m_log->text().isEmpty());
}

void EndesignaleTest::destruction_restoresWhatWasBefore()
{
    const int signale[] = {SIGTERM, SIGINT, SIGHUP};
    // Holds the handlers in the order of signale, so that one index serves both lists.
    QList<Behandlung> vorher;
    for (const int nummer : signale)
        vorher.append(behandlung(nummer));
    {
        Endesignale endesignale(*m_log);
        for (int i = 0; i < 3; ++i)
            QVERIFY(behandlung(signale[i]) != vorher.at(i));
    }
    for (int i = 0; i < 3; ++i)
        QVERIFY(behandlung(signale[i]) == vorher.at(i));
}

QTEST_GUILESS_MAIN(EndesignaleTest)
#include "tst_endesignale.moc"
