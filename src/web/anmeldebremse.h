#pragma once

#include <QtGlobal>

class Uhr;

// Paces failed sign-ins: after the n-th failure in a row the next attempt is checked only after
// 2^(n-1) seconds, and from the fifth failure on only after a lock-out of 15 minutes. A sign-in
// that succeeds starts the count again.
class Anmeldebremse
{
public:
    static constexpr int Sperrfehler = 5;
    static constexpr qint64 SperreMs = 15 * 60 * 1000;

    explicit Anmeldebremse(const Uhr &uhr)
        : m_uhr(uhr)
    {
    }

    // Milliseconds until the next attempt is checked; 0: now.
    qint64 warten() const;
    void fehlschlag();
    void erfolg();

private:
    const Uhr &m_uhr;
    int m_fehlschläge = 0;
    qint64 m_freiAb = 0; // on the monotonic clock
};
