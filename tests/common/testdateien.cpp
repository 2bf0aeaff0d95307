/*
 * Reads and writes whole files without converting line ends; an unreadable file gives an empty
 * array, like an empty one.
 */
#include "testdateien.h"

#include <QFile>

QByteArray dateiBytes(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return datei.readAll();
}

bool dateiSchreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) && datei.write(inhalt) == inhalt.size();
}
