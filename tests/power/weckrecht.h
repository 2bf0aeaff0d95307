#pragma once

#include <QFile>

// Whether this process holds CAP_WAKE_ALARM, without which the kernel refuses alarm timers.
inline bool hatWeckRecht()
{
    constexpr int CapWakeAlarm = 35;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("CapEff:"))
            return (zeile.mid(7).trimmed().toULongLong(nullptr, 16) >> CapWakeAlarm) & 1;
    }
    return false;
}
