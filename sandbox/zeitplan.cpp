#include "zeitplan.h"

#include "marktplatz.h"

#include <algorithm>

namespace {
// A timer does not notice the clock being set (the site's offset, the PC's clock, a test's
// clock), so it looks again at least this often while anything is planned.
constexpr qint64 NachsehenMs = 200;
}

Zeitplan::Zeitplan(const Marktplatz &markt)
    : m_markt(markt)
{
    m_wecker.setSingleShot(true);
    m_wecker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wecker, &QTimer::timeout, &m_wecker, [this] { nachholen(); });
}

void Zeitplan::planen(const QDateTime &wann, std::function<void()> tun)
{
    m_termine.emplace(wann, std::move(tun));
    wecken();
}

void Zeitplan::nachholen()
{
    // Taken off before it runs, so that what it does may plan again.
    while (!m_termine.empty() && m_termine.begin()->first <= m_markt.jetzt()) {
        const std::function<void()> tun = std::move(m_termine.begin()->second);
        m_termine.erase(m_termine.begin());
        tun();
    }
    wecken();
}

void Zeitplan::wecken()
{
    if (m_termine.empty()) {
        m_wecker.stop();
        return;
    }
    const qint64 bis = m_markt.jetzt().msecsTo(m_termine.begin()->first);
    m_wecker.start(int(std::clamp<qint64>(bis, 0, NachsehenMs)));
}
