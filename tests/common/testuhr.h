#pragma once

#include "uhr.h"

#include <QDateTime>

#include <algorithm>

// A clock that stands still at the moment the test sets.
class TestUhr : public Uhr
{
public:
    explicit TestUhr(QDateTime jetzt = QDateTime(QDate(2024, 5, 10), QTime(12, 0, 0)))
        : m_jetzt(std::move(jetzt))
    {
    }

    QDateTime jetzt() const override { return m_jetzt; }
    qint64 monotonMs() const override { return m_monoton; }

    // Time passes up to the new moment; setting the clock back lets none pass.
    void stellen(const QDateTime &jetzt)
    {
        m_monoton += std::max<qint64>(0, m_jetzt.msecsTo(jetzt));
        m_jetzt = jetzt;
    }

    // The system clock is set to another moment; no time passes.
    void verstellen(const QDateTime &jetzt) { m_jetzt = jetzt; }

    // Puts the clock at the given seconds after midnight of its current day.
    void sekundenStellen(double sekunden)
    {
        stellen(QDateTime(m_jetzt.date(), QTime(0, 0).addMSecs(qRound64(sekunden * 1000.0))));
    }

private:
    QDateTime m_jetzt;
    qint64 m_monoton = 1000000;
};
