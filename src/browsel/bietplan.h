#pragma once

#include <QHash>

// The moments at which the armed bids of an account are confirmed, known to all their controls,
// so that their other work (the session checks) keeps out of the last moments before any of
// them and does not crowd a confirmation on its way.
class Bietplan
{
public:
    // Nothing but the confirmation goes out so long before a bid moment.
    static constexpr qint64 RuheMs = 100;

    // The moment (milliseconds since the epoch) of the bid that wer confirms; one per control.
    void eintragen(const void *wer, qint64 momentMs);
    void austragen(const void *wer);
    // The earliest moment from ab on at which work of dauerMs lies wholly outside the quiet time
    // before every bid moment.
    qint64 ruhigAb(qint64 abMs, qint64 dauerMs) const;

private:
    QHash<const void *, qint64> m_momente;
};
