#include "wegmessung.h"

#include <algorithm>

namespace {
void Aufnehmen(QList<qint64> &proben, qint64 ms)
{
    if (ms < 0)
        return;
    proben.append(ms);
    if (proben.size() > Wegmessung::Proben)
        proben.removeFirst();
}

qint64 Kleinste(const QList<qint64> &proben)
{
    return proben.isEmpty() ? 0 : *std::min_element(proben.cbegin(), proben.cend());
}
}

void Wegmessung::eigenerWeg(qint64 ms)
{
    Aufnehmen(m_eigen, ms);
}

void Wegmessung::rundreise(qint64 ms)
{
    Aufnehmen(m_rund, ms);
}

qint64 Wegmessung::hinwegMs() const
{
    return Kleinste(m_rund) / 2;
}

qint64 Wegmessung::vorlaufMs() const
{
    return std::min(Kleinste(m_eigen) + hinwegMs(), HöchstensMs);
}
