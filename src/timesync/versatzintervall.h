#pragma once

#include <QtGlobal>

// What the answers of one RFC 868 server tell about the offset of its clock from the steady clock
// (server time since 1990-01-01 less steady time, in ms): it lies in [vonMs, bisMs).
//
// The server reads its clock somewhere between our connection and the first byte of its answer,
// and cuts the fraction off: an answer of S whole seconds puts the offset in
// [S − first byte, S + 1 s − connection). Each answer narrows what the earlier ones left. The
// next query is timed so that the server's clock, if the offset were the middle, turns to a new
// second just as the server reads it; whichever of the two seconds it answers, half of what was
// left is left, and half a round trip more, as the moment of the server's reading is unknown
// within the round trip.
class Versatzintervall
{
public:
    // Narrow enough: the middle lies within 25 ms of the server's clock.
    static constexpr qint64 ZielBreiteMs = 50;
    // The first answer leaves a second and a round trip unknown, each further one halves the
    // second's part: six leave about 32 ms and a round trip.
    static constexpr int AntwortenHöchstens = 6;

    void leeren() { *this = {}; }

    // Takes an answer of serverSekunden (since 1990) read between verbundenMs and ersteByteMs of
    // the steady clock. An answer that leaves nothing of the earlier ones is not taken: false.
    bool antwort(qint64 serverSekunden, qint64 verbundenMs, qint64 ersteByteMs);

    int antworten() const { return m_antworten; }
    qint64 vonMs() const { return m_vonMs; }
    qint64 bisMs() const { return m_bisMs; }
    qint64 breiteMs() const { return m_bisMs - m_vonMs; }
    // The best guess of the offset; what the internet time runs on.
    qint64 mitteMs() const { return m_vonMs + (breiteMs() + 1) / 2; }
    // Narrow enough, or as many answers as are asked for.
    bool fertig() const { return m_antworten >= AntwortenHöchstens || breiteMs() <= ZielBreiteMs; }

    // The steady-clock moment to start the next query: not before frühestensMs, and vorlaufMs
    // (from the start of a query to the server reading its clock) before a moment at which the
    // server's clock, at the middle's offset, stands at a whole second.
    qint64 nächsterStartMs(qint64 frühestensMs, qint64 vorlaufMs) const;

private:
    int m_antworten = 0;
    qint64 m_vonMs = 0;
    qint64 m_bisMs = 0;
};
