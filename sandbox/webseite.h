#pragma once

#include "http.h"
#include "marktplatz.h"
#include "seiten.h"

class Auktion;
class Bietseiten;
struct Gebotseingang;

// The simulated site: answers every page request the program makes, by path and eBay command,
// from the state of the marketplace, with the faults asked for.
class Webseite
{
public:
    explicit Webseite(Marktplatz &markt);

    HttpAntwort beantworten(const HttpAnfrage &anfrage);

    static constexpr QStringView SitzungsCookie = u"ebaysitzung";

private:
    HttpAntwort seite(const HttpAnfrage &anfrage, const Besucher &besucher);
    HttpAntwort artikelseite(const HttpAnfrage &anfrage);
    HttpAntwort anmeldeseite(const HttpAnfrage &anfrage, const Besucher &besucher);
    HttpAntwort anmelden(const HttpAnfrage &anfrage, const Besucher &besucher);
    HttpAntwort bietformular(const HttpAnfrage &anfrage, const Besucher &besucher);
    HttpAntwort gebotPruefen(const HttpAnfrage &anfrage, const Besucher &besucher);
    HttpAntwort gebotBestaetigen(const HttpAnfrage &anfrage, const Besucher &besucher);
    HttpAntwort sofortKaufPruefen(const HttpAnfrage &anfrage, const Besucher &besucher);
    HttpAntwort sofortKaufen(const HttpAnfrage &anfrage, const Besucher &besucher);
    HttpAntwort gebotsuebersicht(const HttpAnfrage &anfrage, const Besucher &besucher);

    Besucher besucher(const HttpAnfrage &anfrage) const;
    // The kind of sign-in or bid page the request asks for; nullopt for every other page.
    static std::optional<Seitenart> seitenart(const HttpAnfrage &anfrage);
    // The page for a bid that cannot reach the auction (not signed in, unknown, ended), with
    // the reason recorded in eingang; nullopt when the bid may go on.
    std::optional<HttpAntwort> gebotAbweisen(Gebotseingang &eingang, const Auktion *a, const Bietseiten &seiten);
    // The fault that acts on the request now; nullptr for none.
    Stoerung *stoerung(const HttpAnfrage &anfrage);
    // The answer a page-level fault gives instead of the page; nullopt for a fault of the delivery.
    static std::optional<HttpAntwort> ersatzseite(const HttpAnfrage &anfrage, const Stoerung &s);

    Marktplatz &m_markt;
    int m_cookieZaehler = 0;
};
