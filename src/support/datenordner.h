#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// The folder of the data files, the event-log file, the folder "temp" of fetched pages and the
// folder "browser" of the browser profile. It and what the program makes in it belong to the
// user alone: folders 0700, files 0600.
class Datenordner
{
public:
    explicit Datenordner(const QString &pfad);

    // --data-dir DIR, else the environment variable PALVARO_DATA, else the per-user data location.
    static QString wählen(const QStringList &argumente);

    // What preparing the folder found.
    struct Bericht
    {
        // Empty when the folder can be used; else the message for the user.
        QString fehler;
        // The folder belongs to another user (fehler says so); nothing was made or changed in it.
        bool fremd = false;
        // One event-log line for every entry whose mode was tightened (or could not be).
        QStringList verschärft;
        explicit operator bool() const { return fehler.isEmpty(); }
    };

    // The data folder of a program run: pfad, prepared by anlegen(). A folder of another user is
    // neither read nor written: the run then works in a private, empty stand-in folder, which
    // goes when the last copy of the value goes. bericht() tells what was found.
    static Datenordner fürLauf(const QString &pfad);

    QString pfad() const { return m_pfad; }
    QString datei(const QString &name) const;
    QString temp() const;
    QString browser() const;

    // Creates the data folder, "temp" and "browser" (0700 whatever the umask, missing folders
    // above them too) and takes the rights of group and others from everything in the data
    // folder (links aside). A folder (or its "temp" or "browser") that belongs to another user is
    // refused and left as it is.
    Bericht anlegen() const;

    // What fürLauf found; empty for a folder made otherwise.
    const Bericht &bericht() const { return m_bericht; }

    // Deletes every file in "temp"; the folder stays. Returns the files that could not be deleted.
    QStringList tempLeeren() const;

private:
    QString m_pfad;
    Bericht m_bericht;
    std::shared_ptr<QTemporaryDir> m_ersatz;
};
