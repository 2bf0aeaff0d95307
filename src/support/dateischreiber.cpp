#include "dateischreiber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString systemFehler()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
}

bool DateiErsetzen(const QString &ziel, const QString &zwischen, const QByteArray &inhalt, QString *fehler)
{
    QFile datei(zwischen);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *fehler = datei.errorString();
        return false;
    }
    if (datei.write(inhalt) != inhalt.size() || !datei.flush() || ::fsync(datei.handle()) != 0) {
        *fehler = datei.errorString().isEmpty() ? systemFehler() : datei.errorString();
        datei.close();
        QFile::remove(zwischen);
        return false;
    }
    datei.close();
    if (std::rename(QFile::encodeName(zwischen).constData(), QFile::encodeName(ziel).constData()) != 0) {
        *fehler = systemFehler();
        QFile::remove(zwischen);
        return false;
    }
    // The rename itself must reach the disk too, or a crash could bring the old name back.
    const int ordner = ::open(QFile::encodeName(QFileInfo(ziel).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (ordner >= 0) {
        ::fsync(ordner);
        ::close(ordner);
    }
    return true;
}
