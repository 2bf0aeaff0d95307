#include "debuglog.h"
#include "testdateien.h"
#include "testuhr.h"
#include "windows1252.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
const QString Stempel = u"09:05:03 "_s;

// Appends a line of exactly `länge` characters, time stamp included.
void zeileMitLänge(DebugLog &log, qsizetype länge)
{
    log.DebugKv(QString(länge - Stempel.size(), u'x'));
}
}

class DebugLogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void lines_carryClockTimeAndCrLf();
    void trimming_data();
    void trimming();
    void longRun_textAndBufferStayBounded_data();
    void longRun_textAndBufferStayBounded();
    void file_windows1252WithCrLf_onlyWhileAusgabe();
    void unwritableFile_doesNotStopLogging();
    void memberName_maskedInWindowAndFile_data();
    void memberName_maskedInWindowAndFile();
    void file_forTheUserAlone_andTrimmedOnDisk();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    TestUhr m_uhr{QDateTime(QDate(2024, 5, 10), QTime(9, 5, 3))};
    QString dateiPfad() const { return QDir(m_dir->path()).filePath(u"fehlerM.txt"_s); }
};

void DebugLogTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_uhr.stellen(QDateTime(QDate(2024, 5, 10), QTime(9, 5, 3)));
}

void DebugLogTest::lines_carryClockTimeAndCrLf()
{
    DebugLog log(m_uhr, dateiPfad());
    QSignalSpy geändert(&log, &DebugLog::geaendert);
    QVERIFY(log.ausgabe());

    log.DebugKv(u"Start"_s);
    QCOMPARE(log.text(), u"09:05:03 Start"_s);

    m_uhr.stellen(QDateTime(QDate(2024, 5, 10), QTime(17, 0, 9)));
    log.DebugKv(u"Vaufbau ListCount: 3"_s);
    QCOMPARE(log.text(), u"09:05:03 Start\r\n17:00:09 Vaufbau ListCount: 3"_s);
    QCOMPARE(geändert.count(), 2);
}

void DebugLogTest::trimming_data()
{
    // Each row gives the lengths of the lines (time stamp included); lines are joined by CR LF.
    // Positions below count characters from 1, as the trimming rule does.
    QTest::addColumn<QList<int>>("zeilen");
    QTest::addColumn<int>("letzterUmbruch");      // position of the last CR LF, 0 when none
    QTest::addColumn<int>("ersteBehalteneZeile"); // -1: nothing is trimmed

    // Last line break at character 15000: left alone.
    QTest::newRow("last break at 15000") << QList<int>{6998, 7999, 20} << 15000 << -1;
    // Last line break at 15001: cut at the break at 6999.
    QTest::newRow("last break at 15001") << QList<int>{6998, 8000, 20} << 15001 << 1;
    // The break at 7000 lies past 6999: the cut goes back to the break at 101.
    QTest::newRow("break at 7000 is too far") << QList<int>{100, 6897, 8000, 20} << 15002 << 1;
    // Several breaks before 6999: the last of them is the cut.
    QTest::newRow("last break at or before 6999")
        << QList<int>{1000, 1000, 1000, 1000, 1000, 1000, 986, 20, 9000, 5} << 16023 << 7;
    // A text of 15000 characters without a late break stays.
    QTest::newRow("15000 characters in one line") << QList<int>{15000} << 0 << -1;
    QTest::newRow("long last line, early break") << QList<int>{100, 20000} << 101 << -1;
    // No break at or before 6999: the overlong first line goes alone.
    QTest::newRow("overlong first line") << QList<int>{20000, 30} << 20001 << 1;
    QTest::newRow("two overlong lines") << QList<int>{9000, 9000, 30} << 18003 << 1;
}

void DebugLogTest::trimming()
{
    QFETCH(QList<int>, zeilen);
    QFETCH(int, letzterUmbruch);
    QFETCH(int, ersteBehalteneZeile);

    DebugLog log(m_uhr, dateiPfad());
    log.setAusgabe(false);
    for (const int länge : zeilen)
        zeileMitLänge(log, länge);
    const QString vorher = log.text();
    const QStringList teile = vorher.split(u"\r\n"_s);
    QCOMPARE(teile.size(), zeilen.size());
    QCOMPARE(vorher.lastIndexOf(u"\r\n"_s) + 1, letzterUmbruch);

    QSignalSpy geändert(&log, &DebugLog::geaendert);
    log.kürzen();
    if (ersteBehalteneZeile < 0) {
        QCOMPARE(log.text(), vorher);
        QCOMPARE(geändert.count(), 0);
        return;
    }
    QCOMPARE(log.text(), teile.mid(ersteBehalteneZeile).join(u"\r\n"_s));
    QCOMPARE(geändert.count(), 1);
    // The kept part is short now: a second pass leaves it alone.
    const QString gekürzt = log.text();
    log.kürzen();
    QCOMPARE(log.text(), gekürzt);
}

void DebugLogTest::longRun_textAndBufferStayBounded_data()
{
    QTest::addColumn<int>("zeilenJeTakt"); // lines between two passes of the trimming timer; 0: none

    QTest::newRow("trimming timer between lines") << 150;
    QTest::newRow("burst, no timer pass") << 0;
}

void DebugLogTest::longRun_textAndBufferStayBounded()
{
    QFETCH(int, zeilenJeTakt);

    DebugLog log(m_uhr, dateiPfad());
    log.setAusgabe(false);
    const int anzahl = 200000;
    const auto zeile = [](int i) { return u"Seite %1 geladen, Größe 4711"_s.arg(i); };
    qsizetype längste = 0;
    qsizetype größterPuffer = 0;
    for (int i = 1; i <= anzahl; ++i) {
        log.DebugKv(zeile(i));
        if (zeilenJeTakt > 0 && i % zeilenJeTakt == 0)
            log.kürzen();
        // The copy shares the log's buffer, so its capacity is the log's own.
        const QString text = log.text();
        längste = std::max(längste, text.size());
        größterPuffer = std::max(größterPuffer, text.capacity());
    }

    // 200000 lines are some 8 million characters; the log keeps a bounded tail of them.
    QVERIFY2(längste <= DebugLog::Höchstlänge, qPrintable(QString::number(längste)));
    const qsizetype zeilenLänge = Stempel.size() + zeile(anzahl).size() + 2;
    QVERIFY2(größterPuffer <= 2 * (DebugLog::Höchstlänge + zeilenLänge),
             qPrintable(QString::number(größterPuffer)));

    // What is kept are whole lines, the newest, without a gap.
    const QStringList behalten = log.text().split(u"\r\n"_s);
    QVERIFY(behalten.size() > 100);
    const int erste = anzahl - int(behalten.size()) + 1;
    for (int i = 0; i < behalten.size(); ++i)
        QCOMPARE(behalten.at(i), Stempel + zeile(erste + i));
}

void DebugLogTest::file_windows1252WithCrLf_onlyWhileAusgabe()
{
    DebugLog log(m_uhr, dateiPfad());
    log.DebugKv(u"Gerät €"_s);
    log.DebugKv(u"zwei"_s);
    const QByteArray erwartet("09:05:03 Ger\xE4t \x80\r\n09:05:03 zwei\r\n");
    QCOMPARE(dateiBytes(dateiPfad()), erwartet);

    log.setAusgabe(false);
    log.DebugKv(u"nur im Fenster"_s);
    QCOMPARE(dateiBytes(dateiPfad()), erwartet);
    QVERIFY(log.text().endsWith(u"\r\n09:05:03 nur im Fenster"_s));

    log.setAusgabe(true);
    log.DebugKv(u"wieder"_s);
    QCOMPARE(dateiBytes(dateiPfad()), erwartet + "09:05:03 wieder\r\n");

    // With Ausgabe off from the start no file appears.
    const QString anderer = QDir(m_dir->path()).filePath(u"still.txt"_s);
    DebugLog still(m_uhr, anderer);
    still.setAusgabe(false);
    still.DebugKv(u"x"_s);
    QVERIFY(!QFile::exists(anderer));
}

void DebugLogTest::unwritableFile_doesNotStopLogging()
{
    // A folder in place of the file cannot be opened for appending, also not by root.
    QVERIFY(QDir().mkpath(dateiPfad()));
    DebugLog log(m_uhr, dateiPfad());
    log.DebugKv(u"eins"_s);
    log.DebugKv(u"zwei"_s);
    const QStringList zeilen = log.text().split(u"\r\n"_s);
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen.at(0), u"09:05:03 eins"_s);
    QVERIFY2(zeilen.at(1).startsWith(u"09:05:03 Logdatei nicht schreibbar"_s), qPrintable(zeilen.at(1)));
    QCOMPARE(zeilen.at(2), u"09:05:03 zwei"_s);
}

void DebugLogTest::memberName_maskedInWindowAndFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("geloggt");
    QTest::newRow("LogUID in an address")
        << u"IE_Kv laden http://h/ws/eBayISAPI.dll?MyeBay&LogUID=hans.meier&pass=x"_s
        << u"IE_Kv laden http://h/ws/eBayISAPI.dll?MyeBay&LogUID=***&pass=x"_s;
    QTest::newRow("userid at the end, any letter case") << u"Seite ?a=1&UserID=hans_2024"_s << u"Seite ?a=1&UserID=***"_s;
    QTest::newRow("in an attribute") << u"<a href=\"/f?userid=hans&amp;iid=5\">"_s << u"<a href=\"/f?userid=***&amp;iid=5\">"_s;
    QTest::newRow("both, twice") << u"userid=a LogUID=b userid=c"_s << u"userid=*** LogUID=*** userid=***"_s;
    QTest::newRow("other names stay") << u"Hoechstbieter: hans (useridx=1)"_s << u"Hoechstbieter: hans (useridx=1)"_s;
}

void DebugLogTest::memberName_maskedInWindowAndFile()
{
    QFETCH(QString, text);
    QFETCH(QString, geloggt);
    DebugLog log(m_uhr, dateiPfad());
    log.DebugKv(text);
    QCOMPARE(log.text(), Stempel + geloggt);
    QCOMPARE(dateiBytes(dateiPfad()), zuWindows1252(Stempel + geloggt + u"\r\n"_s));
}

void DebugLogTest::file_forTheUserAlone_andTrimmedOnDisk()
{
    const mode_t maske = ::umask(022);
    DebugLog log(m_uhr, dateiPfad());
    const auto zeile = [](int i) { return u"Seite %1 geladen, Größe 4711 %2"_s.arg(i).arg(QString(60, u'x')); };
    const qsizetype zeilenBytes = Stempel.size() + zeile(100000).size() + 2;
    const int anzahl = int(3 * DebugLog::DateiHöchstgröße / zeilenBytes);
    qint64 größte = 0;
    for (int i = 1; i <= anzahl; ++i) {
        log.DebugKv(zeile(i));
        größte = std::max(größte, QFileInfo(dateiPfad()).size());
    }
    ::umask(maske);

    // Never past the bound by more than the line that passed it.
    QVERIFY2(größte <= DebugLog::DateiHöchstgröße + zeilenBytes, qPrintable(QString::number(größte)));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(dateiPfad()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    // What is kept are whole lines, the newest, without a gap.
    const QList<QByteArray> zeilen = dateiBytes(dateiPfad()).split('\n');
    QVERIFY(zeilen.size() > 1000);
    QCOMPARE(zeilen.last(), QByteArray());
    const int erste = anzahl - int(zeilen.size()) + 2;
    for (int i = 0; i + 1 < zeilen.size(); ++i)
        QCOMPARE(zeilen.at(i), zuWindows1252(Stempel + zeile(erste + i) + u"\r"_s));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"fehlerM.txt"_s});
}

QTEST_GUILESS_MAIN(DebugLogTest)
#include "tst_debuglog.moc"
