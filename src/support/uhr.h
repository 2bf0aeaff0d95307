#pragma once

#include <QDateTime>

// The one clock of the program. Every "now", every deadline and every countdown reads it,
// so tests can put the program at any moment without waiting.
class Uhr
{
public:
    virtual ~Uhr() = default;

    // Local date and time.
    virtual QDateTime jetzt() const;

    // Seconds since local midnight, with fractions, as jetzt() shows them.
    virtual double sekundenSeitMitternacht() const;

    // Milliseconds of a steady clock that neither midnight nor setting the system clock moves,
    // and that runs on while the machine sleeps; for measuring how much time has passed.
    virtual qint64 monotonMs() const;
};

// The system's clock for the running program. Deadlines read the seconds since midnight many
// times a second; each local-time conversion asks the time zone again (a file system call),
// so this clock keeps the offset from UTC and asks once a minute, or on every reading in the
// minute before summer time begins or ends.
class Echtzeituhr : public Uhr
{
public:
    double sekundenSeitMitternacht() const override;

private:
    mutable qint64 m_versatzMs = 0;
    mutable qint64 m_gültigAb = 0;
    mutable qint64 m_gültigBis = 0;
};

// A deadline armed as now + sekunden, in seconds since local midnight.
double Frist(const Uhr &uhr, double sekunden);

// Whether the deadline D has passed; 0 means not armed. Deadlines armed shortly before
// midnight lie above 86399.94 and pass in the first 1000 s of the next day.
bool FristAbgelaufen(double frist, const Uhr &uhr);
// The same against a moment already read, for a caller that checks several deadlines at once.
bool FristAbgelaufen(double frist, double sekundenSeitMitternacht);
