/*
 * Turns consecutive failures into a moment on the steady clock until which sign-ins wait.
 */
#include "anmeldebremse.h"

#include "uhr.h"

#include <algorithm>

qint64 Anmeldebremse::warten() const
{
    return std::max<qint64>(0, m_freiAb - m_uhr.monotonMs());
}

void Anmeldebremse::fehlschlag()
{
    ++m_fehlschläge;
    // The lock-out branch also keeps the shift at 3 or less.
    const qint64 pause = m_fehlschläge >= Sperrfehler ? SperreMs : qint64(1000) << (m_fehlschläge - 1);
    m_freiAb = m_uhr.monotonMs() + pause;
}

void Anmeldebremse::erfolg()
{
    m_fehlschläge = 0;
    m_freiAb = 0;
}
