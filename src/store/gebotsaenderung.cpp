/*
 * Writes a changed bid to the store first and to the table only once the store has taken it, so
 * the row never shows a bid the file lacks.
 */
#include "gebotsaenderung.h"

#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "zeilentext.h"

using namespace Qt::StringLiterals;

Gebotsänderung GebotSpeichern(AuktionsSpeicher &speicher, AuktionsTabelle &tabelle, const QString &nummer,
                              std::optional<Betrag> gebot, bool autoBieten)
{
    const int zeile = tabelle.zeileVon(nummer);
    if (zeile == 0)
        return {Gebotsänderung::Art::NichtGelistet};
    const AuctionEntry &e = tabelle.zeile(zeile);
    // Dropped before both writes, so record and row agree on having no bid.
    if (!autoBieten)
        gebot.reset();
    const std::optional<bool> platzBehalten = speicher.AuktionSpeichern(AuktionsSpeicher::Satzzeile(
        nummer, e.Titel, EndzeitVierstellig(e.Endzeit).trimmed(), Betrag::anzeige(gebot),
        autoBieten ? u"Auto"_s : u"Manuell"_s));
    // An empty result means not stored; otherwise the value says whether the record kept its
    // place.
    if (!platzBehalten)
        return {Gebotsänderung::Art::NichtGespeichert};
    tabelle.gebotGeändert(nummer, gebot, autoBieten);
    return {Gebotsänderung::Art::Gespeichert, !*platzBehalten};
}
