#pragma once

#include <QDateTime>
#include <QTimer>

#include <functional>
#include <map>

class Marktplatz;

// What the site does by itself at moments of its own clock, such as ending every session. A
// timer waits for the next moment, and every request first catches up on what is due, so that
// a request at or after a moment meets the site as it is after it.
class Zeitplan
{
public:
    explicit Zeitplan(const Marktplatz &markt);

    void planen(const QDateTime &wann, std::function<void()> tun);
    // Does what is due by the site's clock, in the order of the moments, then waits for the next.
    void nachholen();

private:
    void wecken();

    const Marktplatz &m_markt;
    std::multimap<QDateTime, std::function<void()>> m_termine;
    QTimer m_wecker;
};
