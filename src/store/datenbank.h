#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

class DebugLog;
class Uhr;

// The program's database Palvaro.sqlite in the data folder: what the auction file does not keep
// (the history, bid groups, a lead time per auction). Opened in WAL mode, so that readers of
// other processes never block the program. The schema version is PRAGMA user_version; each
// version is reached by the ordered steps in datenbank.cpp.
class Datenbank : public QObject
{
    Q_OBJECT
public:
    enum class Zugriff { Schreiben, Lesen };

    // The version the steps lead to.
    static const int Schemaversion;
    static QString dateiName() { return QStringLiteral("Palvaro.sqlite"); }

    Datenbank(const QString &pfad, const Uhr &uhr, DebugLog *log, QObject *parent = nullptr);
    ~Datenbank() override;
    Q_DISABLE_COPY_MOVE(Datenbank)

    // For writing: creates the file (0600 whatever the umask) or migrates it to the current
    // schema. A file that is no SQLite database, is damaged, or holds a newer or foreign schema
    // is renamed aside (with its -wal and -shm) and a new one started; the event log and the
    // status line say so. For reading: opens an existing file read-only and changes nothing.
    // False when no usable database is open afterwards; the event log says why.
    bool öffnen(Zugriff zugriff = Zugriff::Schreiben);
    bool offen() const { return m_offen; }

    QString pfad() const { return m_pfad; }
    // Where the last file set aside went; "" when none was.
    QString beiseite() const { return m_beiseite; }

    // Moves what the journal (-wal) holds into the file. A write never does it on its own, so
    // that no write waits for the disk; the owner calls this when nothing is urgent.
    void aufräumen();

    // The last line the database wrote to the event log (also without one): why it failed.
    QString meldung() const { return m_meldung; }

    // The connection, for queries; invalid until öffnen() succeeded.
    QSqlDatabase verbindung() const;

    // Runs schritte in one transaction, with a query on the connection. When schritte returns
    // false (the query's error is the reason) or the commit fails (a full disk, a read-only
    // file), everything is rolled back, one event-log line names was and the reason, the status
    // line hears it, and false comes back.
    bool schreiben(const QString &was, const std::function<bool(QSqlQuery &)> &schritte);

Q_SIGNALS:
    // A message for the status line.
    void status(const QString &text);

private:
    bool verbinden(Zugriff zugriff);
    bool einstellen();
    void trennen();
    // False when the file cannot be used; warum says why.
    bool prüfen(QString &warum);
    bool migrieren();
    void beiseiteLegen(const QString &warum);
    void melden(const QString &zeile);

    QString m_pfad;
    const Uhr &m_uhr;
    DebugLog *m_log;
    QString m_name; // of the connection
    QString m_beiseite;
    QString m_meldung;
    bool m_offen = false;
};
