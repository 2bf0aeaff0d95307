#pragma once

#include <QDateTime>
#include <QString>

// How one confirmation went, from the moment it was planned for to the answer of the site: what
// the event log writes for every bid and what the host may keep.
struct Landebericht
{
    QString AuktionsNr;
    qint32 ListIndex = 0;
    QDateTime geplant;    // the moment the confirmation is to reach the site
    QDateTime ausgelöst;  // the timer fired, so much before the moment as the lead said
    qint64 vorlaufMs = 0;
    QDateTime gesendet;   // the engine took the request and sends it; invalid: not seen
    QDateTime ankunft;    // when it reached the site, estimated from the measured way there
    QDateTime antwort;    // the answer's page was in; invalid: none came
    QString antwortArt;   // what the answer was, or why none counted

    // The line of the event log.
    QString zeile() const;
};
