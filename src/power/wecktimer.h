#pragma once

#include <QString>

// The one timer that wakes the PC from standby or hibernation. At most one is held; arming a
// new one closes the old one.
class WeckTimer
{
public:
    virtual ~WeckTimer() = default;

    // Arms the timer to fire `sekunden` from now and wake the PC then; false with the reason
    // when it cannot be armed (then none is held).
    virtual bool ArmWakeTimer(int sekunden, QString &fehler) = 0;

    // Whether a timer is held.
    virtual bool gehalten() const = 0;

    // Whether the held timer has fired since it was armed; reading does not wait.
    virtual bool abgelaufen() = 0;

    virtual void CloseWakeTimer() = 0;

    // A number that names the held timer for the event log and the setting "RuheTimer"; 0 = none.
    virtual int nummer() const = 0;
};
