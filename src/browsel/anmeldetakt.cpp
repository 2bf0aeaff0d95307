#include "anmeldetakt.h"

#include "uhr.h"

#include <algorithm>
#include <iterator>

Anmeldetakt::Anmeldetakt(const Uhr &uhr, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
{
}

bool Anmeldetakt::anmelden()
{
    const QDateTime jetzt = m_uhr.jetzt();
    if (m_bis.isValid()) {
        if (jetzt < m_bis)
            return false;
        // The pause is over: a new row, whose pause, should it come, is the next longer one.
        m_bis = {};
        m_nacheinander = 0;
    }
    if (m_nacheinander < Nacheinander) {
        ++m_nacheinander;
        return true;
    }
    const int minuten = PausenMinuten[std::min<size_t>(size_t(m_pausen), std::size(PausenMinuten) - 1)];
    ++m_pausen;
    m_bis = jetzt.addSecs(qint64(minuten) * 60);
    Q_EMIT pausiert(minuten, m_nacheinander);
    return false;
}

void Anmeldetakt::angemeldet()
{
    m_nacheinander = 0;
    m_pausen = 0;
    m_bis = {};
}

QDateTime Anmeldetakt::pauseBis() const
{
    return m_bis.isValid() && m_uhr.jetzt() < m_bis ? m_bis : QDateTime();
}
