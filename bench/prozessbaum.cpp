/*
 * Takes a snapshot of the parent links in /proc, climbs from each process towards this one, and
 * sums the resident memory of those below it.
 */
#include "prozessbaum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
qint64 ResidentKiB(const QString &pid)
{
    QFile f(u"/proc/"_s + pid + u"/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm counts resident pages: 2560 pages of 4096 bytes make 10240 KiB.
    return f.readAll().split(' ').value(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE)) / 1024;
}
}

QStringList Nachkommen()
{
    const QString selbst = QString::number(QCoreApplication::applicationPid());
    QHash<QString, QString> eltern;
    for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile f(u"/proc/"_s + pid + u"/stat"_s);
        if (!pid.at(0).isDigit() || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        // The name in parentheses may itself hold spaces or brackets, so splitting starts after
        // the last one: "42 (a) b) S 7" gives parent 7.
        eltern.insert(pid, QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1)));
    }
    QStringList unten;
    for (auto it = eltern.cbegin(); it != eltern.cend(); ++it) {
        QString p = it.value();
        // A parent missing from the snapshot yields an empty string, which ends the climb.
        while (!p.isEmpty() && p != u"0"_s && p != selbst)
            p = eltern.value(p);
        if (p == selbst)
            unten.append(it.key());
    }
    return unten;
}

Prozessspeicher ProzessbaumMessen()
{
    Prozessspeicher s;
    s.eigenKiB = ResidentKiB(QString::number(QCoreApplication::applicationPid()));
    for (const QString &pid : Nachkommen()) {
        s.kinderKiB += ResidentKiB(pid);
        ++s.prozesse;
    }
    return s;
}
