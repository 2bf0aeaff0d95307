#pragma once

#include "systemuhr.h"

#include <QDBusConnection>

class DebugLog;

// The system clock through systemd-timedated on the system bus (org.freedesktop.timedate1).
// It refuses while NTP keeps the clock, and polkit decides who may set it.
class TimedatedUhr : public Systemuhr
{
    Q_OBJECT
public:
    TimedatedUhr(DebugLog &log, const QDBusConnection &bus, QObject *parent = nullptr);

    void stellen(qint64 mikrosekundenUtc, bool interaktiv) override;
    void ntpAbfragen() override;

    // What a refusal of timedated means, from its error name.
    static Ablehnung ablehnungAus(const QString &fehlerName);

private:
    DebugLog &m_log;
    QDBusConnection m_bus;
};
