#pragma once

#include <QString>
#include <QStringList>

// The folder of the data files, the event-log file and the folder "temp" of fetched pages.
class Datenordner
{
public:
    explicit Datenordner(const QString &pfad);

    // --data-dir DIR, else the environment variable PALVARO_DATA, else the per-user data location.
    static QString wählen(const QStringList &argumente);

    QString pfad() const { return m_pfad; }
    QString datei(const QString &name) const;
    QString temp() const;

    // Creates the data folder and "temp" in it; false when that is not possible.
    bool anlegen() const;

    // Deletes every file in "temp"; the folder stays. Returns the files that could not be deleted.
    QStringList tempLeeren() const;

private:
    QString m_pfad;
};
