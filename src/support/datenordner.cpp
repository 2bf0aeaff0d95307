#include "datenordner.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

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

QString Datenordner::datei(const QString &name) const
{
    return QDir(m_pfad).filePath(name);
}

QString Datenordner::temp() const
{
    return datei(u"temp"_s);
}

bool Datenordner::anlegen() const
{
    return QDir().mkpath(temp());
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
