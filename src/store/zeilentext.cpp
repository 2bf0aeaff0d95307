/*
 * Builds display texts from an entry's values without changing it. The column functions choose
 * between countdown, fixed text and stored text, and leave the number layout to the helpers.
 */
#include "zeilentext.h"

#include "texthelfer.h"

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 Tag = 86400;

QString zweistellig(qint64 wert)
{
    return QString::number(wert).rightJustified(2, u'0');
}

QString angebotZusatz(const AuctionEntry &e)
{
    switch (e.Angebot) {
    case Angebotsart::Gebote: return u"  G. "_s + QString::number(e.GeboteAnzahl).rightJustified(3, u'0');
    case Angebotsart::Liste: return u"  Liste  "_s;
    case Angebotsart::Sofort: return u"  Sofort"_s;
    case Angebotsart::Keine: break;
    }
    return {};
}
}

QString CountdownText(qint64 s)
{
    // 86399 seconds still give "23:59:59"; 86400 give one day and "00:00:00".
    const qint64 tage = s > Tag - 1 ? s / Tag : 0;
    s -= tage * Tag;
    const QString uhrzeit = zweistellig(s / 3600) + u':' + zweistellig(s / 60 % 60) + u':' + zweistellig(s % 60);
    if (tage == 0)
        return uhrzeit;
    // The second space after "Tag" makes up for the missing "e", so the clock times line up.
    return QString::number(tage) + (tage == 1 ? u" Tag  "_s : u" Tage "_s) + uhrzeit;
}

QString EndzeitVierstellig(const QString &endzeit)
{
    QDate datum;
    QTime zeit;
    if (!DatumZerlegen(endzeit, datum, zeit))
        return {};
    return datum.toString(u"dd.MM.yyyy"_s) + u' ' + zeit.toString(u"HH:mm:ss"_s);
}

QString EndzeitSpalte(const AuctionEntry &e)
{
    if (!e.Restzeit)
        return e.Endzeit;
    // Zero still counts as running and shows "00:00:00"; the end text starts below it.
    return *e.Restzeit < 0 ? u"Auktion beendet"_s : CountdownText(*e.Restzeit);
}

QString GeboteSpalte(const AuctionEntry &e)
{
    return e.Preis ? e.Preis->anzeige() + angebotZusatz(e) : QString();
}

QString GruppenStatus(const QString &status, const QString &gruppe)
{
    return status.isEmpty() ? gruppe : status + u" · "_s + gruppe;
}
