#pragma once

#include "http.h"
#include "seiten.h"

class Marktplatz;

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
    // The answer a page-level fault gives instead of the page; nullopt for none.
    std::optional<HttpAntwort> stoerungsseite(const HttpAnfrage &anfrage, Stoerung &quelle);

    Marktplatz &m_markt;
    int m_cookieZaehler = 0;
};
