/*
 * Formats one bid's report as a single log line: times are printed to the millisecond, and the
 * sending and arrival times also carry their signed distance from the planned moment.
 */
#include "landebericht.h"

namespace {
using namespace Qt::StringLiterals;

QString Moment(const QDateTime &t)
{
    return t.isValid() ? t.toString(u"HH:mm:ss.zzz"_s) : u"-"_s;
}

// Milliseconds after the planned moment, later positive.
QString Abstand(const QDateTime &geplant, const QDateTime &t)
{
    if (!t.isValid() || !geplant.isValid())
        return {};
    const qint64 ms = geplant.msecsTo(t);
    // A negative number brings its own minus, so only the plus is added: 35 gives " (+35 ms)", -20
    // gives " (-20 ms)".
    return u" ("_s + (ms >= 0 ? u"+"_s : QString()) + QString::number(ms) + u" ms)"_s;
}
}

QString Landebericht::zeile() const
{
    return u"Landebericht "_s + AuktionsNr + u": geplant "_s + Moment(geplant) + u", ausgelöst "_s + Moment(ausgelöst)
        + u" (Vorlauf "_s + QString::number(vorlaufMs) + u" ms), gesendet "_s + Moment(gesendet)
        + Abstand(geplant, gesendet) + u", Ankunft geschätzt "_s + Moment(ankunft) + Abstand(geplant, ankunft)
        + u", Antwort "_s + Moment(antwort) + u": "_s + antwortArt;
}
