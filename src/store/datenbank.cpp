#include "datenbank.h"

#include "dateischreiber.h"
#include "debuglog.h"
#include "uhr.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// One step of the schema: the statements that lead from the version before to this one, and the
// tables a database of this version must hold. A step that has shipped is never changed; a new
// version appends a step.
struct Schritt
{
    // Run in this order within one transaction, so a table comes before the index or the reference
    // that names it.
    std::vector<const char *> befehle;
    // Only the tables this step adds; prüfen() goes through the lists of the steps up to the
    // file's version.
    std::vector<const char *> tabellen;
};

const std::vector<Schritt> &schritte()
{
    // The index is the version a step starts from: entry 0 turns an empty database into version 1.
    static const std::vector<Schritt> liste{
        {{R"(CREATE TABLE verlauf (
                nummer TEXT PRIMARY KEY,
                titel TEXT NOT NULL,
                ende TEXT,
                mein_gebot_cent INTEGER,
                endpreis_cent INTEGER,
                gebote INTEGER NOT NULL DEFAULT 0,
                hoechstbieter TEXT NOT NULL DEFAULT '',
                ausgang TEXT NOT NULL,
                bestaetigt_um TEXT,
                vor_ende_ms INTEGER,
                antwort TEXT NOT NULL DEFAULT '',
                grund TEXT NOT NULL DEFAULT '',
                gruppe TEXT NOT NULL DEFAULT '',
                gruppen_grund TEXT NOT NULL DEFAULT '',
                geschrieben TEXT NOT NULL
            ))",
          "CREATE INDEX verlauf_ende ON verlauf(ende)",
          R"(CREATE TABLE gruppen (
                name TEXT PRIMARY KEY,
                anzahl INTEGER NOT NULL DEFAULT 1 CHECK (anzahl >= 1)
            ))",
          R"(CREATE TABLE gruppenmitglieder (
                nummer TEXT PRIMARY KEY,
                gruppe TEXT NOT NULL REFERENCES gruppen(name) ON UPDATE CASCADE ON DELETE CASCADE
            ))",
          R"(CREATE TABLE auktionswerte (
                nummer TEXT PRIMARY KEY,
                vorlauf_s INTEGER
            ))"},
         {"verlauf", "gruppen", "gruppenmitglieder", "auktionswerte"}},
    };
    return liste;
}

// Falls back from SQLite's own text to the driver's, then to a fixed one, as when a caller's
// function gives up without an SQL error.
QString grundVon(const QSqlError &fehler)
{
    const QString text = fehler.databaseText().isEmpty() ? fehler.driverText() : fehler.databaseText();
    return text.isEmpty() ? QStringLiteral("unbekannter Fehler") : text;
}

// A new file for the user alone: SQLite gives its -wal and -shm the mode of the database file.
bool privatAnlegen(const QString &pfad, QString &warum)
{
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        warum = QString::fromLocal8Bit(::strerror(errno));
        // A file that is already there counts as success and keeps its mode; whether it is usable
        // is for prüfen() to say.
        return errno == EEXIST;
    }
    // The umask can take bits from the mode given to open(), so it is set again on the descriptor.
    const bool gut = ::fchmod(fd, 0600) == 0;
    if (!gut)
        warum = QString::fromLocal8Bit(::strerror(errno));
    ::close(fd);
    return gut;
}

// The files of a database in WAL mode move together, since the -wal can hold committed rows that
// the database file lacks.
const QStringList Beiwerk{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

} // namespace

const int Datenbank::Schemaversion = static_cast<int>(schritte().size());

Datenbank::Datenbank(const QString &pfad, const Uhr &uhr, DebugLog *log, QObject *parent)
    : QObject(parent)
    , m_pfad(pfad)
    , m_uhr(uhr)
    , m_log(log)
{
    // Qt's connection names are shared by the whole process, so each object takes its own number;
    // two objects with one name would replace each other's connection.
    static std::atomic<int> zähler{0};
    m_name = QStringLiteral("palvaro-datenbank-%1").arg(++zähler);
}

Datenbank::~Datenbank()
{
    trennen();
}

QSqlDatabase Datenbank::verbindung() const
{
    // The false keeps Qt from opening the connection as a side effect of looking it up.
    return QSqlDatabase::database(m_name, false);
}

bool Datenbank::öffnen(Zugriff zugriff)
{
    trennen();
    m_beiseite.clear();
    // The second round is for the new file after an unusable one was set aside; if that fails the
    // check too, öffnen() gives up.
    for (int versuch = 0; versuch < 2; ++versuch) {
        QString warum;
        if (zugriff == Zugriff::Schreiben && !privatAnlegen(m_pfad, warum)) {
            melden(QStringLiteral("Datenbank %1 nicht angelegt: %2").arg(m_pfad, warum));
            return false;
        }
        if (!verbinden(zugriff)) {
            // The error must be read before trennen() removes the connection that holds it.
            melden(QStringLiteral("Datenbank %1 nicht geöffnet: %2").arg(m_pfad, grundVon(verbindung().lastError())));
            trennen();
            return false;
        }
        if (prüfen(warum)) {
            // A reader skips both calls because they write to the file.
            m_offen = zugriff == Zugriff::Lesen || (einstellen() && migrieren());
            if (!m_offen)
                trennen();
            return m_offen;
        }
        if (zugriff == Zugriff::Lesen) {
            melden(QStringLiteral("Datenbank %1 nicht lesbar: %2").arg(m_pfad, warum));
            trennen();
            return false;
        }
        // The connection is closed before the files are renamed, or SQLite would go on working on
        // the moved ones.
        trennen();
        beiseiteLegen(warum);
        // Empty means the rename failed; another round would only meet the same file.
        if (m_beiseite.isEmpty())
            return false;
    }
    return false;
}

bool Datenbank::verbinden(Zugriff zugriff)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_pfad);
    // The program waits only briefly for a lock (a reader's checkpoint), a reader longer.
    db.setConnectOptions(zugriff == Zugriff::Lesen ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000")
                                                   : QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
    return db.open();
}

bool Datenbank::einstellen()
{
    // SQLite answers journal_mode with the mode now in force and may keep the old one without an
    // error, so the answer is compared. foreign_keys is off by default, holds for this connection
    // only and has no effect inside a transaction; the cascades of gruppenmitglieder depend on it.
    QSqlQuery abfrage(verbindung());
    // NORMAL is safe against a killed process in WAL mode and spares the program a flush per row.
    const bool gut = abfrage.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && abfrage.next()
        && abfrage.value(0).toString() == QLatin1String("wal") && abfrage.exec(QStringLiteral("PRAGMA foreign_keys=ON"))
        && abfrage.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))
        // The checkpoint flushes and takes milliseconds: aufräumen() runs it when the program
        // has time, not a write that comes in the middle of a bid phase.
        && abfrage.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    if (!gut)
        melden(QStringLiteral("Datenbank %1 nicht eingestellt: %2").arg(m_pfad, grundVon(abfrage.lastError())));
    return gut;
}

void Datenbank::trennen()
{
    m_offen = false;
    if (!QSqlDatabase::contains(m_name))
        return;
    // The handle is a temporary that is gone at the end of the statement. removeDatabase() needs
    // that: no handle or query on the connection may be left when it runs.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool Datenbank::prüfen(QString &warum)
{
    QSqlQuery abfrage(verbindung());
    // The first real read of the file: opening alone does not show whether it is an SQLite
    // database.
    if (!abfrage.exec(QStringLiteral("PRAGMA user_version")) || !abfrage.next()) {
        warum = grundVon(abfrage.lastError());
        return false;
    }
    const int version = abfrage.value(0).toInt();
    if (!abfrage.exec(QStringLiteral("PRAGMA quick_check")) || !abfrage.next()) {
        warum = grundVon(abfrage.lastError());
        return false;
    }
    // A sound file gives the single row "ok"; otherwise the rows name problems, and the first one
    // serves as the reason.
    if (const QString befund = abfrage.value(0).toString(); befund != QLatin1String("ok")) {
        warum = QStringLiteral("beschädigt (%1)").arg(befund);
        return false;
    }
    if (version > Schemaversion) {
        warum = QStringLiteral("Schemaversion %1 ist neuer als %2").arg(version).arg(Schemaversion);
        return false;
    }
    if (!abfrage.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        warum = grundVon(abfrage.lastError());
        return false;
    }
    QStringList da;
    while (abfrage.next())
        da.append(abfrage.value(0).toString());
    // Version 0 is what SQLite gives a file nobody has stamped. Without tables it is new and
    // migrieren() fills it; with tables it belongs to something else.
    if (version == 0) {
        if (da.isEmpty())
            return true;
        warum = QStringLiteral("fremdes Schema (Tabellen %1)").arg(da.join(QStringLiteral(", ")));
        return false;
    }
    // A file of version 1 must hold the four tables of step 0. Additional tables do no harm.
    for (int schritt = 0; schritt < version; ++schritt) {
        for (const char *tabelle : schritte()[schritt].tabellen) {
            if (!da.contains(QLatin1String(tabelle))) {
                warum = QStringLiteral("fremdes Schema (Tabelle %1 fehlt)").arg(QLatin1String(tabelle));
                return false;
            }
        }
    }
    return true;
}

bool Datenbank::migrieren()
{
    QSqlQuery abfrage(verbindung());
    if (!abfrage.exec(QStringLiteral("PRAGMA user_version")) || !abfrage.next())
        return false;
    // Begins at the file's own version: 0 runs entry 0 and ends at 1, while a current file skips
    // the loop.
    for (int version = abfrage.value(0).toInt(); version < Schemaversion; ++version) {
        const Schritt &schritt = schritte()[version];
        const bool gut = schreiben(QStringLiteral("Schemaversion %1").arg(version + 1), [&](QSqlQuery &q) {
            for (const char *befehl : schritt.befehle) {
                if (!q.exec(QString::fromUtf8(befehl)))
                    return false;
            }
            // The version number is part of the database and so of the transaction: a step that
            // breaks off leaves the old tables with the old number, and the next öffnen() repeats
            // it.
            return q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
        });
        if (!gut)
            return false;
    }
    return true;
}

void Datenbank::beiseiteLegen(const QString &warum)
{
    const QString stamm = m_pfad + QStringLiteral(".defekt-") + m_uhr.jetzt().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString ziel = stamm;
    // Two files set aside within one second would share a name; the later ones get -2, -3 and so
    // on, as rename would overwrite the earlier.
    for (int n = 2; QFile::exists(ziel); ++n)
        ziel = stamm + QLatin1Char('-') + QString::number(n);
    for (const QString &endung : Beiwerk) {
        if (!QFile::exists(m_pfad + endung))
            continue;
        QString fehler;
        if (!DateiUmbenennen(m_pfad + endung, ziel + endung, &fehler)) {
            melden(QStringLiteral("Datenbank %1 unbrauchbar (%2) und nicht beiseitegelegt: %3").arg(m_pfad, warum, fehler));
            Q_EMIT status(QStringLiteral("Die Datenbank ist unbrauchbar und konnte nicht ersetzt werden."));
            // m_beiseite stays empty here, which tells öffnen() to stop.
            return;
        }
    }
    OrdnerSynchronisieren(m_pfad);
    m_beiseite = ziel;
    melden(QStringLiteral("Datenbank %1 unbrauchbar (%2), beiseitegelegt als %3; eine neue wird angelegt.")
               .arg(m_pfad, warum, ziel));
    Q_EMIT status(QStringLiteral("Die Datenbank war unbrauchbar und liegt jetzt als %1 beiseite; eine neue wurde angelegt.")
                      .arg(QFileInfo(ziel).fileName()));
}

// The parameter hides the schema list of the same name. It must not call schreiben() itself, as
// SQLite does not nest transactions, and it should run its statements on the query it is given,
// because the reason is read from that one.
bool Datenbank::schreiben(const QString &was, const std::function<bool(QSqlQuery &)> &schritte)
{
    QSqlDatabase db = verbindung();
    QString warum;
    if (!db.isOpen()) {
        warum = QStringLiteral("nicht geöffnet");
    } else if (!db.transaction()) {
        warum = grundVon(db.lastError());
    } else {
        QSqlQuery abfrage(db);
        if (!schritte(abfrage))
            warum = grundVon(abfrage.lastError());
        else if (!db.commit())
            warum = grundVon(db.lastError());
        else
            return true;
        // Also needed after a failed commit, which can leave the transaction open and make the
        // next one fail to start.
        db.rollback();
    }
    melden(QStringLiteral("Datenbank: %1 nicht geschrieben: %2").arg(was, warum));
    Q_EMIT status(QStringLiteral("Nicht in die Datenbank geschrieben: %1").arg(warum));
    return false;
}

void Datenbank::aufräumen()
{
    // PASSIVE waits for no reader or writer: it moves what it can and leaves the rest to a later
    // call.
    QSqlQuery abfrage(verbindung());
    if (m_offen && !abfrage.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        melden(QStringLiteral("Datenbank %1: Checkpoint gescheitert: %2").arg(m_pfad, grundVon(abfrage.lastError())));
}

void Datenbank::melden(const QString &zeile)
{
    // A later success does not clear this, so it explains a failure only right after one.
    m_meldung = zeile;
    if (m_log)
        m_log->DebugKv(zeile);
}
