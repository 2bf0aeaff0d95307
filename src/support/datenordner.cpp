#include "datenordner.h"

#include "rechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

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
        if (!PrivatAnlegen(pfad)) {
            bericht.fehler = u"Datenordner %1 kann nicht angelegt werden"_s.arg(m_pfad);
            return bericht;
        }
        RechteVerschärfen(pfad, bericht.verschärft);
    }
    // Also what the browser engine made in its profile.
    BaumVerschärfen(m_pfad, bericht.verschärft);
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
