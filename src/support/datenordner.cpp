#include "datenordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
QByteArray name(const QString &pfad)
{
    return QFile::encodeName(pfad);
}

// The owner of the entry, or of what a link there leads to, when that is not the user; -1 when
// both are the user's or nothing is there.
qint64 fremderBesitzer(const QString &pfad)
{
    struct stat info {};
    if (::lstat(name(pfad).constData(), &info) != 0)
        return -1;
    if (info.st_uid != ::geteuid())
        return info.st_uid;
    if (S_ISLNK(info.st_mode) && ::stat(name(pfad).constData(), &info) == 0 && info.st_uid != ::geteuid())
        return info.st_uid;
    return -1;
}

QString oktal(mode_t modus)
{
    return QString::number(modus & 07777, 8).rightJustified(4, u'0');
}

// Takes the rights of group and others from the entry; a link is left as it is.
void verschärfen(const QString &pfad, QStringList &zeilen)
{
    struct stat info {};
    if (::lstat(name(pfad).constData(), &info) != 0 || S_ISLNK(info.st_mode) || (info.st_mode & 077) == 0)
        return;
    const mode_t neu = info.st_mode & 07700;
    if (::chmod(name(pfad).constData(), neu) == 0)
        zeilen << u"Rechte verschärft: %1 %2 -> %3"_s.arg(pfad, oktal(info.st_mode), oktal(neu));
    else
        zeilen << u"Rechte von %1 nicht verschärft: %2"_s.arg(pfad, qt_error_string(errno));
}

// A folder that is missing is made for the user alone; the umask may not widen or narrow that.
bool privatAnlegen(const QString &pfad)
{
    if (QFileInfo(pfad).isDir())
        return true;
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    if (::mkdir(name(pfad).constData(), 0700) == 0)
        ::chmod(name(pfad).constData(), 0700);
    return QFileInfo(pfad).isDir();
}
}

Datenordner::Datenordner(const QString &pfad)
    : m_pfad(QDir(pfad).absolutePath())
{
}

QString Datenordner::wählen(const QStringList &argumente)
{
    const qsizetype stelle = argumente.indexOf(u"--data-dir"_s);
    if (stelle >= 0 && stelle + 1 < argumente.size())
        return argumente.at(stelle + 1);
    const QString umgebung = qEnvironmentVariable("PALVARO_DATA");
    if (!umgebung.isEmpty())
        return umgebung;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Datenordner Datenordner::fürLauf(const QString &pfad)
{
    Datenordner gewählt(pfad);
    gewählt.m_bericht = gewählt.anlegen();
    if (!gewählt.m_bericht.fremd)
        return gewählt;
    auto ersatz = std::make_shared<QTemporaryDir>(QDir::temp().filePath(u"palvaro-ersatz-XXXXXX"_s));
    // Below a device no folder can ever be made, not even by root: without a stand-in every
    // read finds nothing and every write fails, and the chosen folder stays untouched all the same.
    Datenordner ersatzordner(ersatz->isValid() ? ersatz->path() : u"/dev/null/palvaro"_s);
    ersatzordner.m_ersatz = std::move(ersatz);
    const Bericht angelegt = ersatzordner.anlegen();
    ersatzordner.m_bericht = gewählt.m_bericht;
    ersatzordner.m_bericht.fehler += angelegt
        ? u"; Palvaro arbeitet bis zum Ende in einem leeren Ersatzordner und speichert nichts"_s
        : u"; auch kein Ersatzordner: "_s + angelegt.fehler;
    return ersatzordner;
}

QString Datenordner::datei(const QString &name) const
{
    return QDir(m_pfad).filePath(name);
}

QString Datenordner::temp() const
{
    return datei(u"temp"_s);
}

QString Datenordner::browser() const
{
    return datei(u"browser"_s);
}

Datenordner::Bericht Datenordner::anlegen() const
{
    Bericht bericht;
    const QStringList ordner{m_pfad, temp(), browser()};
    for (const QString &pfad : ordner) {
        const qint64 besitzer = fremderBesitzer(pfad);
        if (besitzer >= 0) {
            bericht.fremd = true;
            bericht.fehler = u"Datenordner %1 abgelehnt: %2 gehört einem anderen Benutzer (UID %3)"_s.arg(
                m_pfad, pfad, QString::number(besitzer));
            return bericht;
        }
    }
    for (const QString &pfad : ordner) {
        if (!privatAnlegen(pfad)) {
            bericht.fehler = u"Datenordner %1 kann nicht angelegt werden"_s.arg(m_pfad);
            return bericht;
        }
        verschärfen(pfad, bericht.verschärft);
    }
    const QDir dir(m_pfad);
    const QStringList dateien = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : dateien)
        verschärfen(dir.filePath(name), bericht.verschärft);
    return bericht;
}

QStringList Datenordner::tempLeeren() const
{
    QStringList geblieben;
    const QDir ordner(temp());
    const QStringList dateien = ordner.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : dateien) {
        if (!QFile::remove(ordner.filePath(name)))
            geblieben << name;
    }
    return geblieben;
}
