#pragma once

#include "uhr.h"

#include <QDateTime>

// A clock that stands still at the moment the test sets.
class TestUhr : public Uhr
{
public:
    explicit TestUhr(QDateTime jetzt = QDateTime(QDate(2024, 5, 10), QTime(12, 0, 0)))
        : m_jetzt(std::move(jetzt))
    {
    }

    QDateTime jetzt() const override { return m_jetzt; }

    void stellen(const QDateTime &jetzt) { m_jetzt = jetzt; }

    // Puts the clock at the given seconds after midnight of its current day.
    void sekundenStellen(double sekunden)
    {
        m_jetzt = QDateTime(m_jetzt.date(), QTime(0, 0).addMSecs(qRound64(sekunden * 1000.0)));
    }

private:
    QDateTime m_jetzt;
};
