#pragma once

#include <QList>

#include <optional>

// How long the program's own path and the network take for a request to the site, as measured on
// the requests the bid controls make anyway: from the trigger (a form sent, a check started) to
// the request leaving the browser engine, and the round trip of the session checks. A
// confirmation is fired so much before its moment that it reaches the site at that moment.
class Wegmessung
{
public:
    // The lead never exceeds how early a confirmation may reach the site: samples taken while the
    // machine was busy can be slower than the prepared confirmation itself, and a lead built on
    // them would land it before the window.
    static constexpr qint64 HöchstensMs = 10;
    // Only the latest samples count, so the lead follows the machine's load.
    static constexpr qsizetype Proben = 20;

    void eigenerWeg(qint64 ms);
    void rundreise(qint64 ms);
    // The smallest own path plus half the smallest round trip: never more than the least a
    // request was seen to take, so no confirmation arrives before its moment by more than the
    // spread of the delay. 0 before anything was measured.
    qint64 vorlaufMs() const;
    // Half the smallest round trip: how long a request takes from the engine to the site.
    qint64 hinwegMs() const;

private:
    QList<qint64> m_eigen;
    QList<qint64> m_rund;
};
