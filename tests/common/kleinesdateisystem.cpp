/*
 * Makes a disk that can really run full. EigenerMountRaum has to succeed first, then
 * KleinesDateisystem mounts a tmpfs over the test's folder, and Auffüllen writes there until no
 * space is left and gives a chosen amount back.
 */
#include "kleinesdateisystem.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

bool EigenerMountRaum(QString &warum)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        warum = QStringLiteral("no mount namespace (%1): a full disk cannot be made here").arg(qt_error_string(errno));
        return false;
    }
    // Where / is a shared mount, a new namespace would still pass its mounts on to the parent;
    // this cuts that link for the whole tree.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        warum = QStringLiteral("mounts cannot be made private (%1)").arg(qt_error_string(errno));
        return false;
    }
    return true;
}

QString KleinesDateisystem(QTemporaryDir &dir, qint64 größe)
{
    const QByteArray optionen = "size=" + QByteArray::number(größe) + ",mode=0755";
    if (!dir.isValid() || ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, optionen.constData()) != 0)
        return {};
    return dir.path();
}

bool Auffüllen(const QString &ordner, qint64 frei)
{
    const QByteArray pfad = QFile::encodeName(ordner + QStringLiteral("/füller"));
    const int datei = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (datei < 0)
        return false;
    const QByteArray block(4096, 'f');
    qint64 größe = 0;
    while (::write(datei, block.constData(), block.size()) == block.size())
        größe += block.size();
    // With frei = 5000 the file loses 8192 bytes, two whole pages; a frei above its size empties
    // it.
    const bool ok = errno == ENOSPC && ::ftruncate(datei, qMax<qint64>(0, größe - Seiten(frei))) == 0;
    ::close(datei);
    return ok;
}
