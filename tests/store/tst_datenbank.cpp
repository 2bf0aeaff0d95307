/*
 * Opens databases at paths inside a fresh Umgebung per test and judges them from outside: by SQL
 * on the connection, file bytes, permission bits, the status signal and the log text. Files the
 * class must cope with are built first by sqliteDatei() or dateiSchreiben(), so their content does
 * not depend on the code being tested. Writes go through schreiben() with a lambda whose bool
 * decides the outcome, and einWert() reads the state back. Spies are connected after the
 * preparation and before the call they watch, so their counts cover that call alone.
 */
#include "datenbank.h"
#include "datenbankumgebung.h"
#include "testdateien.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The program's database: made for the user alone in WAL mode, migrated to the current schema,
// a file it cannot use set aside for a new one, and a write that fails leaves the old state.
class DatenbankTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFile_isPrivateWalAndCurrent();
    void goodFile_keepsItsRows();
    // Qt Test calls the slot with the _data suffix first, then runs the one of the same name once
    // per row.
    void unusableFile_isSetAsideForANewOne_data();
    void unusableFile_isSetAsideForANewOne();
    void failedWrite_keepsTheOldState_data();
    void failedWrite_keepsTheOldState();
    void reader_seesCommittedRowsAndChangesNothing();
    void reader_leavesAMissingOrDamagedFileAsItIs();
};

namespace {

using Umgebung = DatenbankUmgebung;

// Gives the first column of the first row as text. A statement that fails or finds no row yields
// the error text in angle brackets, so the comparison in the caller fails and shows the reason.
QString einWert(const QSqlDatabase &db, const QString &sql)
{
    // The query is local, so its statement is finished on return and holds no read open. The
    // reader test needs this: there only the explicit transaction may keep the old snapshot.
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return u"<%1>"_s.arg(q.lastError().text());
    return q.value(0).toString();
}

// Writes a SQLite file of its own with the statements, outside the class under test.
void sqliteDatei(const QString &pfad, const QStringList &befehle)
{
    {
        // The inner block ends the lives of db and q before removeDatabase(), which must not run
        // while objects still use the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"vorlage"_s);
        db.setDatabaseName(pfad);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &befehl : befehle)
            QVERIFY2(q.exec(befehl), qPrintable(befehl + q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"vorlage"_s);
}

// The order matters twice: verlauf comes first, so its root is page 2, which the damage test
// overwrites, and auktionswerte comes last, so first(3) leaves out just that table.
const QStringList Version1Tabellen{u"CREATE TABLE verlauf (nummer TEXT PRIMARY KEY)"_s,
                                   u"CREATE TABLE gruppen (name TEXT)"_s,
                                   u"CREATE TABLE gruppenmitglieder (nummer TEXT)"_s,
                                   u"CREATE TABLE auktionswerte (nummer TEXT)"_s};

// Takes the list by value, so the shared constant stays as it is. The 500 numbers are padded to
// 100 digits each: about 50,000 bytes, which spreads verlauf over more than ten pages of 4096
// bytes.
QStringList mitZeilen(QStringList befehle)
{
    befehle << u"PRAGMA user_version = 1"_s
            << u"WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 500) "
               "INSERT INTO verlauf SELECT printf('%0100d', i) FROM r"_s;
    return befehle;
}

// Gives the nine permission bits, or 0 when the file cannot be read, which matches no mode
// expected here.
mode_t modus(const QString &pfad)
{
    struct stat st{};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

} // namespace

void DatenbankTest::newFile_isPrivateWalAndCurrent()
{
    Umgebung u;
    // With an empty umask nothing is masked away, so 0600 can only come from the class. The result
    // is kept in a variable and the old mask restored before the first check, because a failing
    // QVERIFY leaves the function at once and later tests would inherit the mask.
    const mode_t alt = ::umask(0);
    Datenbank db(u.pfad(), u.uhr, &u.log);
    const bool offen = db.öffnen();
    ::umask(alt);
    QVERIFY(offen);
    QCOMPARE(modus(u.pfad()), mode_t(0600));
    QCOMPARE(einWert(db.verbindung(), u"PRAGMA journal_mode"_s), u"wal"_s);
    // This setting and synchronous belong to a connection, not to the file, so they must be asked
    // on the connection the class itself opened.
    QCOMPARE(einWert(db.verbindung(), u"PRAGMA foreign_keys"_s), u"1"_s);
    QCOMPARE(einWert(db.verbindung(), u"PRAGMA synchronous"_s), u"1"_s); // NORMAL
    QCOMPARE(einWert(db.verbindung(), u"PRAGMA user_version"_s), QString::number(Datenbank::Schemaversion));
    // The subquery sorts the names before they are joined, which keeps the string stable. The
    // sqlite_autoindex entries stem from PRIMARY KEY or UNIQUE constraints, so losing such a
    // constraint fails here too.
    QCOMPARE(einWert(db.verbindung(), u"SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                                      "WHERE type IN ('table', 'index') ORDER BY name)"_s),
             u"auktionswerte,gruppen,gruppenmitglieder,sqlite_autoindex_auktionswerte_1,"
             "sqlite_autoindex_gruppen_1,sqlite_autoindex_gruppenmitglieder_1,sqlite_autoindex_verlauf_1,"
             "verlauf,verlauf_ende"_s);
    // The journal beside it is the user's alone too.
    QVERIFY(db.schreiben(u"Probe"_s, [](QSqlQuery &q) {
        return q.exec(u"INSERT INTO gruppen (name) VALUES ('A')"_s);
    }));
    QCOMPARE(modus(u.pfad() + u"-wal"_s), mode_t(0600));
    // No write moves the journal into the file; aufräumen() does.
    QCOMPARE(einWert(db.verbindung(), u"PRAGMA wal_autocheckpoint"_s), u"0"_s);
    // Pages that so far exist only in the journal lie beyond the present end of the main file;
    // copying them over makes it longer.
    const qint64 vorher = QFileInfo(u.pfad()).size();
    db.aufräumen();
    QCOMPARE_GT(QFileInfo(u.pfad()).size(), vorher);
    // The group tables hold their rules: a member of a group that goes goes with it.
    QVERIFY(db.schreiben(u"Probe"_s, [](QSqlQuery &q) {
        // Builds on group 'A' from the write above. It also depends on foreign_keys being on:
        // without it SQLite would leave the member row behind.
        return q.exec(u"INSERT INTO gruppenmitglieder VALUES ('1', 'A')"_s)
            && q.exec(u"DELETE FROM gruppen WHERE name = 'A'"_s);
    }));
    QCOMPARE(einWert(db.verbindung(), u"SELECT count(*) FROM gruppenmitglieder"_s), u"0"_s);
    QVERIFY(db.beiseite().isEmpty());
}

void DatenbankTest::goodFile_keepsItsRows()
{
    Umgebung u;
    {
        // The inner scope destroys the first Datenbank before the second one opens the same file,
        // so the row must come from disk.
        Datenbank db(u.pfad(), u.uhr, &u.log);
        QVERIFY(db.öffnen());
        QVERIFY(db.schreiben(u"Probe"_s, [](QSqlQuery &q) {
            return q.exec(u"INSERT INTO auktionswerte VALUES ('123', 7)"_s);
        }));
    }
    Datenbank db(u.pfad(), u.uhr, &u.log);
    QSignalSpy status(&db, &Datenbank::status);
    QVERIFY(db.öffnen());
    QCOMPARE(einWert(db.verbindung(), u"SELECT vorlauf_s FROM auktionswerte WHERE nummer = '123'"_s), u"7"_s);
    QVERIFY(db.beiseite().isEmpty());
    QCOMPARE(status.count(), 0);
    // Both openings share this log, so the check covers the first creation as well.
    QVERIFY2(!u.log.text().contains(u"beiseite"_s), qPrintable(u.log.text()));
}

void DatenbankTest::unusableFile_isSetAsideForANewOne_data()
{
    // "art" picks the branch that builds the file, "grund" is a piece of the reason expected in
    // the log.
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("grund");
    QTest::newRow("no SQLite at all") << u"kein"_s << u"not a database"_s;
    QTest::newRow("damaged page") << u"beschädigt"_s << u"beschädigt"_s;
    // Tied to the current Schemaversion of 1. When that rises, this text, the user_version written
    // for "neuer" and the version expected at the end of the test must move along.
    QTest::newRow("newer schema") << u"neuer"_s << u"Schemaversion 2 ist neuer als 1"_s;
    // This file sets no user_version and so has SQLite's default 0, like an empty new database;
    // its table is what gives it away.
    QTest::newRow("foreign tables") << u"fremd"_s << u"fremdes Schema (Tabellen adressen)"_s;
    QTest::newRow("table missing") << u"lücke"_s << u"Tabelle auktionswerte fehlt"_s;
}

void DatenbankTest::unusableFile_isSetAsideForANewOne()
{
    QFETCH(QString, art);
    QFETCH(QString, grund);
    Umgebung u;
    if (art == u"kein"_s) {
        QVERIFY(dateiSchreiben(u.pfad(), QByteArray("Dies ist keine Datenbank.\n").repeated(200)));
    } else if (art == u"beschädigt"_s) {
        sqliteDatei(u.pfad(), mitZeilen(Version1Tabellen));
        QFile f(u.pfad());
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Page 2 starts at offset 4096 with SQLite's default page size. The eight bytes from its
        // offset 3 include the cell count, while page 1 with the schema and the version stays
        // readable, so the damage lies in the content and not in the file header.
        QVERIFY(f.seek(4096 + 3)); // the header of the history's first page
        f.write(QByteArray(8, '\xff'));
    } else if (art == u"neuer"_s) {
        sqliteDatei(u.pfad(), Version1Tabellen + QStringList{u"PRAGMA user_version = 2"_s});
    } else if (art == u"fremd"_s) {
        sqliteDatei(u.pfad(), {u"CREATE TABLE adressen (name TEXT)"_s});
    } else {
        sqliteDatei(u.pfad(), mitZeilen(Version1Tabellen.first(3)));
    }
    // A stand-alone side file with known content shows that files beside the database move with
    // it. The templates never switch to WAL, so SQLite has made no such file itself.
    QVERIFY(dateiSchreiben(u.pfad() + u"-shm"_s, "shm"));
    const QByteArray vorher = dateiBytes(u.pfad());

    Datenbank db(u.pfad(), u.uhr, &u.log);
    QSignalSpy status(&db, &Datenbank::status);
    QVERIFY(db.öffnen());

    // The suffix is the test clock's time, 2027-01-01 23:59:00, which makes the name predictable.
    const QString beiseite = u.pfad() + u".defekt-20270101-235900"_s;
    QCOMPARE(db.beiseite(), beiseite);
    QCOMPARE(dateiBytes(beiseite), vorher);
    QCOMPARE(dateiBytes(beiseite + u"-shm"_s), QByteArray("shm"));
    QCOMPARE(status.count(), 1);
    QVERIFY(status.at(0).at(0).toString().contains(u"Palvaro.sqlite.defekt-20270101-235900"_s));
    QCOMPARE(u.log.text().count(u"beiseitegelegt"_s), 1);
    QVERIFY2(u.log.text().contains(grund), qPrintable(u.log.text()));
    // The new one is empty and current.
    QCOMPARE(einWert(db.verbindung(), u"PRAGMA user_version"_s), u"1"_s);
    QCOMPARE(einWert(db.verbindung(), u"SELECT count(*) FROM verlauf"_s), u"0"_s);
    QCOMPARE(modus(u.pfad()), mode_t(0600));
}

void DatenbankTest::failedWrite_keepsTheOldState_data()
{
    QTest::addColumn<bool>("voll");
    QTest::addColumn<QString>("grund");
    QTest::newRow("disk full") << true << u"full"_s;
    QTest::newRow("a step refused") << false << u"NOT NULL"_s;
}

void DatenbankTest::failedWrite_keepsTheOldState()
{
    QFETCH(bool, voll);
    QFETCH(QString, grund);
    Umgebung u;
    Datenbank db(u.pfad(), u.uhr, &u.log);
    QVERIFY(db.öffnen());
    QVERIFY(db.schreiben(u"Probe"_s, [](QSqlQuery &q) {
        return q.exec(u"INSERT INTO auktionswerte VALUES ('1', 1)"_s);
    }));
    if (voll) {
        // The file may not grow beyond what it has: as a disk without room does.
        const QString seiten = einWert(db.verbindung(), u"PRAGMA page_count"_s);
        QCOMPARE(einWert(db.verbindung(), u"PRAGMA max_page_count = "_s + seiten), seiten);
    }
    QSignalSpy status(&db, &Datenbank::status);
    const bool gut = db.schreiben(u"Probe 2"_s, [voll](QSqlQuery &q) {
        // This step succeeds in both cases, as it only changes a row in an existing page. It gives
        // the failed write something to take back: 1 becomes 2 and must read 1 again afterwards.
        if (!q.exec(u"UPDATE auktionswerte SET vorlauf_s = 2"_s))
            return false;
        // A title of 100,000 characters needs some 25 pages of 4096 bytes, and the limit allows
        // not one more.
        if (voll)
            return q.exec(u"INSERT INTO verlauf (nummer, titel, ausgang, geschrieben) "
                          "VALUES ('2', printf('%.*c', 100000, 'x'), 'gelöscht', '')"_s);
        return q.exec(u"INSERT INTO verlauf (nummer) VALUES ('2')"_s);
    });
    QVERIFY(!gut);
    QCOMPARE(einWert(db.verbindung(), u"SELECT vorlauf_s FROM auktionswerte"_s), u"1"_s);
    QCOMPARE(einWert(db.verbindung(), u"SELECT count(*) FROM verlauf"_s), u"0"_s);
    QCOMPARE(status.count(), 1);
    QCOMPARE(u.log.text().count(u"Probe 2 nicht geschrieben"_s), 1);
    QVERIFY2(u.log.text().contains(grund), qPrintable(u.log.text()));
    // The connection goes on: the next write lands.
    QVERIFY(db.schreiben(u"Probe 3"_s, [](QSqlQuery &q) {
        // In the "disk full" row the page limit still applies; the update passes because it needs
        // no new page.
        return q.exec(u"UPDATE auktionswerte SET vorlauf_s = 3"_s);
    }));
    QCOMPARE(einWert(db.verbindung(), u"SELECT vorlauf_s FROM auktionswerte"_s), u"3"_s);
}

void DatenbankTest::reader_seesCommittedRowsAndChangesNothing()
{
    Umgebung u;
    Datenbank schreiber(u.pfad(), u.uhr, &u.log);
    QVERIFY(schreiber.öffnen());
    QVERIFY(schreiber.schreiben(u"Probe"_s, [](QSqlQuery &q) {
        return q.exec(u"INSERT INTO auktionswerte VALUES ('1', 1)"_s);
    }));
    // A reader in the middle of its read does not hold up the writer.
    Datenbank leser(u.pfad(), u.uhr, nullptr);
    QVERIFY(leser.öffnen(Datenbank::Zugriff::Lesen));
    QSqlDatabase lv = leser.verbindung();
    // A plain BEGIN takes no snapshot yet; the first SELECT does. That read must therefore come
    // before the writer's update, or the reader would already see 2.
    QVERIFY(lv.transaction());
    QCOMPARE(einWert(lv, u"SELECT vorlauf_s FROM auktionswerte"_s), u"1"_s);
    QVERIFY(schreiber.schreiben(u"Probe"_s, [](QSqlQuery &q) {
        return q.exec(u"UPDATE auktionswerte SET vorlauf_s = 2"_s);
    }));
    QCOMPARE(einWert(lv, u"SELECT vorlauf_s FROM auktionswerte"_s), u"1"_s);
    QVERIFY(lv.commit());
    QCOMPARE(einWert(lv, u"SELECT vorlauf_s FROM auktionswerte"_s), u"2"_s);
    QVERIFY(!leser.schreiben(u"Probe"_s, [](QSqlQuery &q) {
        return q.exec(u"UPDATE auktionswerte SET vorlauf_s = 9"_s);
    }));
    // Asked through the writer, so the answer does not rest on the connection that was refused.
    QCOMPARE(einWert(schreiber.verbindung(), u"SELECT vorlauf_s FROM auktionswerte"_s), u"2"_s);
}

void DatenbankTest::reader_leavesAMissingOrDamagedFileAsItIs()
{
    Umgebung u;
    Datenbank leser(u.pfad(), u.uhr, &u.log);
    // An ordinary SQLite open would create the missing file, hence the check that none appeared.
    QVERIFY(!leser.öffnen(Datenbank::Zugriff::Lesen));
    QVERIFY(!QFile::exists(u.pfad()));

    QVERIFY(dateiSchreiben(u.pfad(), "kaputt"));
    QVERIFY(!leser.öffnen(Datenbank::Zugriff::Lesen));
    QCOMPARE(dateiBytes(u.pfad()), QByteArray("kaputt"));
    QVERIFY(leser.beiseite().isEmpty());
    // Looks into the directory itself, independent of what beiseite() reports.
    QVERIFY(QDir(u.dir.path()).entryList({u"*defekt*"_s}).isEmpty());
}

QTEST_GUILESS_MAIN(DatenbankTest)
#include "tst_datenbank.moc"
