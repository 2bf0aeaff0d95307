#pragma once

#include <QHash>

// The moments at which the armed bids of an account are confirmed, known to all their controls
// and to the rest of the program, so that other work (session checks, page reads, writes of the
// auction file) keeps out of the last moments before any of them and does not crowd a
// confirmation on its way.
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
    // How long work of dauerMs due at jetztMs waits: 0 when it may run now.
    qint64 wartenMs(qint64 jetztMs, qint64 dauerMs) const { return ruhigAb(jetztMs, dauerMs) - jetztMs; }

private:
    QHash<const void *, qint64> m_momente;
};
