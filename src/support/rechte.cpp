#include "rechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
QString oktal(mode_t modus)
{
    return QString::number(modus & 07777, 8).rightJustified(4, u'0');
}
}

bool PrivatAnlegen(const QString &ordner)
{
    const QString pfad = QDir::cleanPath(QFileInfo(ordner).absoluteFilePath());
    if (QFileInfo(pfad).isDir())
        return true;
    const QString oben = QFileInfo(pfad).absolutePath();
    if (oben != pfad && !PrivatAnlegen(oben))
        return false;
    const QByteArray name = QFile::encodeName(pfad);
    // The umask took its share at mkdir; the mode asked for is the mode meant.
    if (::mkdir(name.constData(), 0700) == 0)
        ::chmod(name.constData(), 0700);
    return QFileInfo(pfad).isDir();
}

void RechteVerschärfen(const QString &pfad, QStringList &zeilen, mode_t wegnehmen)
{
    const QByteArray name = QFile::encodeName(pfad);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || S_ISLNK(info.st_mode) || (info.st_mode & wegnehmen) == 0)
        return;
    const mode_t neu = info.st_mode & 0777 & ~wegnehmen;
    if (::chmod(name.constData(), neu) == 0)
        zeilen << u"Rechte verschärft: %1 %2 -> %3"_s.arg(pfad, oktal(info.st_mode), oktal(neu));
    else
        zeilen << u"Rechte von %1 nicht verschärft: %2"_s.arg(pfad, qt_error_string(errno));
}

void BaumVerschärfen(const QString &ordner, QStringList &zeilen)
{
    const QDir dir(ordner);
    const QFileInfoList einträge =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &eintrag : einträge) {
        if (eintrag.isSymLink())
            continue;
        RechteVerschärfen(eintrag.filePath(), zeilen);
        if (eintrag.isDir())
            BaumVerschärfen(eintrag.filePath(), zeilen);
    }
}
