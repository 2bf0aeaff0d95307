#pragma once

#include "auctionentry.h"
#include "uhr.h"

#include <QDateTime>
#include <QList>

#include <vector>

// What the benchmarks over many rows share: a clock they move by hand, a thread's CPU time, the
// median, and rows with realistic column texts.

class Benchuhr : public Uhr
{
public:
    QDateTime jetzt() const override { return m_jetzt; }
    QDateTime m_jetzt{QDate(2026, 12, 15), QTime(12, 0, 0)};
};

// CPU time of this thread: on a busy machine the wall clock also counts other programs' turns.
double cpuMs();

double median(std::vector<double> werte);

// From ended ten minutes ago to a week ahead, a few inside their bid window; two in three armed.
QList<AuctionEntry> benchZeilen(int anzahl, const QDateTime &jetzt);
