#include "loescher.h"

#include <QFile>
#include <QFileInfo>

Löscher::Löscher()
{
    m_plätze.resize(Plätze);
}

void Löscher::LöscherAdd(const QString &dateiL)
{
    if (dateiL.trimmed().isEmpty())
        return;
    for (QString &platz : m_plätze) {
        if (platz.isEmpty()) {
            platz = dateiL;
            return;
        }
    }
}

void Löscher::Takt()
{
    for (QString &platz : m_plätze) {
        if (platz.isEmpty())
            continue;
        const QFileInfo datei(platz);
        // A folder is never deleted this way; its place is freed.
        if (datei.isDir() && !datei.isSymLink()) {
            platz.clear();
            continue;
        }
        // Errors are ignored: a file still in use is tried again on the next tick.
        if (datei.exists() || datei.isSymLink())
            QFile::remove(platz);
        const QFileInfo danach(platz);
        if (!danach.exists() && !danach.isSymLink())
            platz.clear();
    }
}

QStringList Löscher::wartende() const
{
    QStringList liste;
    for (const QString &platz : m_plätze) {
        if (!platz.isEmpty())
            liste << platz;
    }
    return liste;
}
