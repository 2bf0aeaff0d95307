#pragma once

#include "wecktimer.h"

#include <QList>

#include <functional>

// A wake timer for tests: records what it was armed with; the test says whether it fired.
class WeckTimerAttrappe : public WeckTimer
{
public:
    bool ArmWakeTimer(int sekunden, QString &fehler) override
    {
        CloseWakeTimer();
        if (!verweigerung.isEmpty()) {
            fehler = verweigerung;
            return false;
        }
        scharf << sekunden;
        if (beimScharfStellen)
            beimScharfStellen(sekunden);
        m_nummer = ++m_vergeben;
        return true;
    }
    bool gehalten() const override { return m_nummer != 0; }
    bool abgelaufen() override { return m_nummer != 0 && gefeuert; }
    void CloseWakeTimer() override
    {
        if (m_nummer != 0)
            ++geschlossen;
        m_nummer = 0;
        gefeuert = false;
    }
    int nummer() const override { return m_nummer; }

    // Seconds of every arming, in order.
    QList<int> scharf;
    int geschlossen = 0;
    // Set by the test: the held timer has fired.
    bool gefeuert = false;
    // Set by the test: arming is refused with this reason.
    QString verweigerung;
    // Runs at every arming, to see what happened before it.
    std::function<void(int)> beimScharfStellen;

private:
    int m_nummer = 0;
    int m_vergeben = 0;
};
