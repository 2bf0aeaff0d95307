#include "bietplan.h"

void Bietplan::eintragen(const void *wer, qint64 momentMs)
{
    m_momente.insert(wer, momentMs);
}

void Bietplan::austragen(const void *wer)
{
    m_momente.remove(wer);
}

qint64 Bietplan::ruhigAb(qint64 abMs, qint64 dauerMs) const
{
    // Each step moves past one quiet time; a quiet time that follows close on it is met in the
    // next round, so the loop ends after at most one round per bid.
    qint64 t = abMs;
    for (bool verschoben = true; verschoben;) {
        verschoben = false;
        for (const qint64 moment : m_momente) {
            if (t <= moment && t + dauerMs >= moment - RuheMs) {
                t = moment + 1;
                verschoben = true;
            }
        }
    }
    return t;
}
