#pragma once

#include <QString>

// The situations the control recognises on the auction site's pages, in the order in which
// they are tested. The first row that holds decides; a few rows let the later ones be tested
// as well (IE_Kv::seiteAuswerten).
enum class Seitenlage {
    ZuNiedrig = 1,       // the bid was rejected as too low
    Beendet,             // the auction has ended
    Pruefen,             // the review page of a bid
    Bietformular,        // the bid form
    Hoechstbieter,       // the member is the current high bidder
    Verifizierung,       // the sign-in asks for a verification code
    KeineCookies,        // the browser refuses cookies
    FremdesMitglied,     // another member is signed in
    Ungueltig,           // member name or password rejected
    NichtErreichbar,     // the browser's own page-not-available page
    Anmeldeformular,     // the sign-in form
    Abgemeldet,          // the page shows the member signed out
    Angemeldet,          // the page greets the member
    Umleitung,           // the page asks to be redirected by hand
    Ausgeloggt,          // the member has just signed out
    Sonst,               // none of the above: the page is for the host
};

// The first situation from `ab` on whose test holds for the page text (lower case) and the
// member name (any case).
Seitenlage SeiteErkennen(const QString &seitenText, const QString &name, Seitenlage ab = Seitenlage::ZuNiedrig);

// A short name of the situation, for the event log.
QString Lagename(Seitenlage lage);

// Whether a page that carries the bid form again says that another bidder outbid the member:
// the site took the bid, so it is an outcome rather than a failure.
bool Ueberboten(const QString &seitenText);
