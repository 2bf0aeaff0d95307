#include "loescher.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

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
        // One call settles the usual case, a file that goes now or went before.
        if (::unlink(QFile::encodeName(platz).constData()) == 0 || errno == ENOENT) {
            platz.clear();
            continue;
        }
        // A folder is never deleted this way, and a path that leads nowhere never will be;
        // both free their place. A file still in use is tried again on the next tick.
        const QFileInfo datei(platz);
        if (!datei.isSymLink() && (datei.isDir() || !datei.exists()))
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
