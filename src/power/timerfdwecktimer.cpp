/*
 * Holds at most one kernel alarm timer in m_fd, where -1 means none. ArmWakeTimer() closes the
 * previous one first and stores the new descriptor only after every step has succeeded, so a
 * failure leaves no timer held.
 */
#include "timerfdwecktimer.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
QString fehlerText(const char *schritt, int nummer)
{
    QString text = QString::fromLatin1(schritt) + u": "_s + QString::fromLocal8Bit(std::strerror(nummer));
    if (nummer == EPERM)
        text += u" (dem Programm fehlt die Berechtigung CAP_WAKE_ALARM)"_s;
    return text;
}
}

TimerfdWeckTimer::~TimerfdWeckTimer()
{
    CloseWakeTimer();
}

bool TimerfdWeckTimer::ArmWakeTimer(int sekunden, QString &fehler)
{
    CloseWakeTimer();
    // The boot-time alarm clock counts on while the PC sleeps and is set relative to now; older
    // kernels only have the real-time alarm clock, which is set to an absolute moment instead.
    itimerspec wann{};
    int fd = timerfd_create(CLOCK_BOOTTIME_ALARM, TFD_NONBLOCK | TFD_CLOEXEC);
    int flags = 0;
    if (fd >= 0) {
        // A zero value would disarm the timer instead of firing at once, so sekunden must be above
        // 0.
        wann.it_value.tv_sec = sekunden;
    } else if (errno == EINVAL) {
        fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_NONBLOCK | TFD_CLOEXEC);
        timespec jetzt{};
        clock_gettime(CLOCK_REALTIME, &jetzt);
        // At clock time 1000.25 s, 90 seconds give the absolute moment 1090.25 s.
        wann.it_value.tv_sec = jetzt.tv_sec + sekunden;
        wann.it_value.tv_nsec = jetzt.tv_nsec;
        flags = TFD_TIMER_ABSTIME;
    }
    if (fd < 0) {
        fehler = fehlerText("timerfd_create", errno);
        return false;
    }
    if (timerfd_settime(fd, flags, &wann, nullptr) != 0) {
        // The error text is built before close(), which could overwrite errno.
        fehler = fehlerText("timerfd_settime", errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_abgelaufen = false;
    return true;
}

bool TimerfdWeckTimer::abgelaufen()
{
    if (m_fd < 0 || m_abgelaufen)
        return m_abgelaufen;
    quint64 anzahl = 0;
    // The descriptor is non-blocking, so read() fails at once if nothing has expired. A successful
    // read resets the kernel's count, which is why m_abgelaufen remembers it.
    if (::read(m_fd, &anzahl, sizeof anzahl) == static_cast<ssize_t>(sizeof anzahl) && anzahl > 0)
        m_abgelaufen = true;
    return m_abgelaufen;
}

void TimerfdWeckTimer::CloseWakeTimer()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_abgelaufen = false;
}
