#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/time.h>
#include <unistd.h>

// For the crash-safety helpers: the process kills itself with SIGKILL once bisMikro
// microseconds have passed, at whatever it is doing then.
inline void TodNach(qint64 bisMikro)
{
    std::signal(SIGALRM, [](int) { ::kill(::getpid(), SIGKILL); });
    itimerval zeit{};
    zeit.it_value.tv_sec = static_cast<time_t>(bisMikro / 1000000);
    zeit.it_value.tv_usec = static_cast<suseconds_t>(bisMikro % 1000000);
    ::setitimer(ITIMER_REAL, &zeit, nullptr);
}
