#pragma once

#include "wecktimer.h"

// The wake timer of Linux: a timerfd on an alarm clock, which the kernel lets wake the PC from
// suspend. Arming one needs the capability CAP_WAKE_ALARM; without it the kernel refuses.
class TimerfdWeckTimer : public WeckTimer
{
public:
    TimerfdWeckTimer() = default;
    ~TimerfdWeckTimer() override;
    TimerfdWeckTimer(const TimerfdWeckTimer &) = delete;
    TimerfdWeckTimer &operator=(const TimerfdWeckTimer &) = delete;

    bool ArmWakeTimer(int sekunden, QString &fehler) override;
    bool gehalten() const override { return m_fd >= 0; }
    bool abgelaufen() override;
    void CloseWakeTimer() override;
    int nummer() const override { return m_fd < 0 ? 0 : m_fd; }

private:
    int m_fd = -1;
    // Expirations read before the caller asked.
    bool m_abgelaufen = false;
};
