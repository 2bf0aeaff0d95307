/*
 * Holds one constant table that ties each status message to its code, its display text and an
 * explanation. Status and Statustext go from message to row by using the enum value as index,
 * while StatusAus goes back from a text and code by searching. The index is only valid while rows
 * and enum agree, which is checked during compilation.
 */
#include "statuscode.h"

#include <algorithm>
#include <iterator>

namespace {
using enum Statusmeldung;
using C = Statuscode;

// In the order of Statusmeldung.
constexpr Statuseintrag Tabelle[] = {
    {LoginBusy, C::Abgemeldet, u"eBay Login Busy....", "page shows the member signed out, automatic sign-in is off"},
    {Ausgeloggt, C::Abgemeldet, u"Sie haben sich erfolgreich ausgeloggt.", "page says the member has signed out"},
    {ZurAnmeldung, C::ZurAnmeldung, u"eBay Login ....", "member signed out; the control goes to the sign-in page"},
    {AnmeldungGesendet, C::AnmeldungGesendet, u"eBay Login senden....", "sign-in form filled in and submitted"},
    {AnmeldungErfolgreich, C::Angemeldet, u"eBay Login war erfolgreich.", "page shows the member signed in"},
    {GebotGesetzt, C::GebotGesetzt, u"Ihr Gebot wird gesetzt.", "bid form filled in and submitted"},
    {WartenAufBietzeit, C::WartenAufBietzeit, u"Warten auf Bietzeitraum", "review page shown; waiting for the bid time"},
    {GebotBestätigen, C::GebotBestätigen, u"Gebot wird bestätigt", "the bid is being confirmed"},
    {AuktionGewonnen, C::Höchstbieter, u"Auktion gewonnen", "page says the member is the high bidder"},
    {KeineVerbindung, C::KeineVerbindung, u"Keine Internetverbindung bitte stellen sie eine Verbindung her",
     "the browser shows its page-not-available page"},
    {ZugangUngültig, C::ZugangUngültig, u"Ihre Zugangsdaten. sind ungültig", "site refused member name or password"},
    {Verifizierung, C::Verifizierung, u"Verifizierungscode eingeben, Einlogdaten prüfen ",
     "site asks for a verification code"},
    {CookiesGesperrt, C::CookiesGesperrt, u"Fehler Cookies beim Browser gespert.", "site says the browser refuses cookies"},
    {NeuEinloggen, C::NeuEinloggen, u"Neu einloggen", "site shows another member signed in"},
    {Überboten, C::Überboten, u"Sie wurden überboten, neues Gebot.", "bid placed and outbid, or refused as too low"},
    {FehlerBeimBieten, C::GebotBeendet, u"Fehler beim Bieten", "the site did not take the confirmation"},
    {GebotGestoppt, C::GebotBeendet, u"Gebot gestoppt", "the host stopped the bid"},
    {AuktionBeendet, C::AuktionBeendet, u"Auktion Beendet", "the auction has ended"},
    {GebotClose, C::AuktionBeendet, u"Gebot Close", "the bid was given up, its bid time long past"},
};

// Two swapped rows already fail: with Ausgeloggt first, row 0 would carry the value 1.
constexpr bool InReihenfolge()
{
    for (std::size_t i = 0; i < std::size(Tabelle); ++i)
        if (std::size_t(Tabelle[i].meldung) != i)
            return false;
    // Catches rows missing at the end, which the loop cannot see: GebotClose is 18, so 19 rows are
    // needed. A message added after GebotClose has to take its place here.
    return std::size(Tabelle) == std::size_t(GebotClose) + 1;
}
static_assert(InReihenfolge());
} // namespace

const Statuseintrag &Status(Statusmeldung meldung)
{
    // There is no range check, so meldung must be a real enumerator and not a number cast from
    // outside.
    return Tabelle[std::size_t(meldung)];
}

QString Statustext(Statusmeldung meldung)
{
    // Reads up to the terminating zero and returns a string of its own.
    return QString::fromUtf16(Status(meldung).text);
}

std::optional<Statusmeldung> StatusAus(const QString &text, qint16 code)
{
    const auto e = std::find_if(std::begin(Tabelle), std::end(Tabelle), [&](const Statuseintrag &s) {
        // Code and text must both match because messages share codes: GebotBeendet with "Gebot
        // gestoppt" passes over FehlerBeimBieten and gives GebotGestoppt. The text is compared
        // exactly, including case and the trailing space of the Verifizierung text.
        return qint16(s.code) == code && text == QStringView(s.text);
    });
    // A pair that matches no row gives an empty optional, so callers must test the result before
    // using it.
    return e == std::end(Tabelle) ? std::nullopt : std::optional(e->meldung);
}
