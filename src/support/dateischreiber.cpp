#include "dateischreiber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The system's reason for errno, translated where Qt's translations have it.
QString systemFehler(int nummer)
{
    return qt_error_string(nummer);
}

QByteArray name(const QString &pfad)
{
    return QFile::encodeName(pfad);
}

bool allesSchreiben(int datei, const QByteArray &inhalt)
{
    const char *rest = inhalt.constData();
    qsizetype übrig = inhalt.size();
    while (übrig > 0) {
        const ssize_t geschrieben = ::write(datei, rest, static_cast<size_t>(übrig));
        if (geschrieben < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        rest += geschrieben;
        übrig -= geschrieben;
    }
    return true;
}
}

QString DateiZiel(const QString &pfad)
{
    QString ziel = QFileInfo(pfad).absoluteFilePath();
    // A bounded walk: a loop of links ends as the last name reached.
    for (int schritt = 0; schritt < 40; ++schritt) {
        const QFileInfo info(ziel);
        if (!info.isSymLink())
            break;
        ziel = info.symLinkTarget();
    }
    return ziel;
}

bool ZwischenDateiSchreiben(const QString &zwischen, const QByteArray &inhalt, const QString &vorbild,
                            mode_t neuModus, QString *fehler)
{
    // A leftover of the same name (even a planted link) is replaced, never written through.
    ::unlink(name(zwischen).constData());
    const int datei = ::open(name(zwischen).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, neuModus);
    if (datei < 0) {
        *fehler = systemFehler(errno);
        return false;
    }
    struct stat alt {};
    if (::stat(name(vorbild).constData(), &alt) == 0 && S_ISREG(alt.st_mode)) {
        if (::fchown(datei, alt.st_uid, alt.st_gid) != 0) {
            // Only root may give a file away; the mode still follows.
        }
        ::fchmod(datei, alt.st_mode & 07777);
    } else {
        // The umask took its share at the open; the mode asked for is the mode meant.
        ::fchmod(datei, neuModus);
    }
    const bool ok = allesSchreiben(datei, inhalt) && ::fsync(datei) == 0;
    const int nummer = errno;
    if (::close(datei) != 0 || !ok) {
        *fehler = systemFehler(ok ? errno : nummer);
        ::unlink(name(zwischen).constData());
        return false;
    }
    return true;
}

bool DateiUmbenennen(const QString &von, const QString &nach, QString *fehler)
{
    if (std::rename(name(von).constData(), name(nach).constData()) != 0) {
        *fehler = systemFehler(errno);
        return false;
    }
    return true;
}

void OrdnerSynchronisieren(const QString &pfad)
{
    const int ordner = ::open(name(QFileInfo(pfad).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordner >= 0) {
        ::fsync(ordner);
        ::close(ordner);
    }
}

bool DateiErsetzen(const QString &ziel, const QString &zwischen, const QByteArray &inhalt, QString *fehler,
                   mode_t neuModus)
{
    const QString datei = DateiZiel(ziel);
    const QString zwischenPfad = datei == QFileInfo(ziel).absoluteFilePath()
        ? zwischen
        : QFileInfo(datei).absoluteDir().filePath(QFileInfo(zwischen).fileName());
    if (!ZwischenDateiSchreiben(zwischenPfad, inhalt, datei, neuModus, fehler))
        return false;
    if (!DateiUmbenennen(zwischenPfad, datei, fehler)) {
        ::unlink(name(zwischenPfad).constData());
        return false;
    }
    // The rename itself must reach the disk too, or a crash could bring the old name back.
    OrdnerSynchronisieren(datei);
    return true;
}
