#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Local time is that of a German PC, changing to summer time and back, for a test's duration.
class DeutscheZeit
{
public:
    DeutscheZeit()
        : m_vorher(qgetenv("TZ"))
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    ~DeutscheZeit()
    {
        if (m_vorher.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_vorher);
        tzset();
    }
    DeutscheZeit(const DeutscheZeit &) = delete;
    DeutscheZeit &operator=(const DeutscheZeit &) = delete;

private:
    QByteArray m_vorher;
};
