#include "versatzintervall.h"

#include <algorithm>

bool Versatzintervall::antwort(qint64 serverSekunden, qint64 verbundenMs, qint64 ersteByteMs)
{
    const qint64 serverMs = serverSekunden * 1000;
    // The steady clock counts whole milliseconds: the first byte came before the end of the one it read.
    qint64 von = serverMs - (ersteByteMs + 1);
    qint64 bis = serverMs + 1000 - verbundenMs;
    if (m_antworten > 0) {
        von = std::max(von, m_vonMs);
        bis = std::min(bis, m_bisMs);
        if (von >= bis)
            return false;
    }
    m_vonMs = von;
    m_bisMs = bis;
    ++m_antworten;
    return true;
}

qint64 Versatzintervall::nächsterStartMs(qint64 frühestensMs, qint64 vorlaufMs) const
{
    const qint64 serverMs = frühestensMs + vorlaufMs + mitteMs();
    const qint64 imSekundeMs = (serverMs % 1000 + 1000) % 1000;
    return frühestensMs + (1000 - imSekundeMs) % 1000;
}
