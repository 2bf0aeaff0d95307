#include "webseite.h"

#include "betrag.h"
#include "bietseiten.h"
#include "marktplatz.h"
#include "sommerzeit.h"

#include <QRegularExpression>

namespace {
using namespace Qt::StringLiterals;

const QString Ungueltig = u"Ihr Mitgliedsname oder Ihr Passwort zum Einloggen sind ungültig."_s;

QString Parameter(const HttpAnfrage &anfrage, const QString &name)
{
    // Full decoding turns "12%2C50" back into "12,50", which the amount reader and the text
    // comparisons need.
    return anfrage.parameter().queryItemValue(name, QUrl::FullyDecoded);
}

HttpAntwort Html(const QString &seite)
{
    return HttpAntwort::html(seite);
}

// The address of the request with the number of redirects still to come.
QString Umleitungsziel(const HttpAnfrage &anfrage, int rest)
{
    QString ziel = QString::fromLatin1(anfrage.ziel);
    if (const qsizetype schema = ziel.indexOf(u"://"_s); schema >= 0)
        ziel = ziel.mid(ziel.indexOf(u'/', schema + 3));
    static const QRegularExpression alt(u"[&?]umleitung=\\d+"_s);
    // The old counter goes first, or each hop would add another: "/x?a=1&umleitung=2" becomes
    // "/x?a=1" and then gets "&umleitung=1".
    ziel.remove(alt);
    return anfrage.basis() + ziel + (ziel.contains(u'?') ? u"&"_s : u"?"_s) + u"umleitung="_s
        + QString::number(rest);
}
}

Webseite::Webseite(Marktplatz &markt)
    : m_markt(markt)
{
}

Besucher Webseite::besucher(const HttpAnfrage &anfrage) const
{
    Besucher b;
    b.mitglied = m_markt.mitglied(anfrage.cookie(SitzungsCookie.toString()));
    // The other member's session shows only while nobody is signed in with a session of his own.
    if (!b.angemeldet())
        b.fremdesMitglied = m_markt.konto().fremdesMitglied;
    return b;
}

HttpAntwort Webseite::beantworten(const HttpAnfrage &anfrage)
{
    // Logged ahead of the faults, so a request that gets an error page or no answer still appears
    // in the list.
    m_markt.protokollieren({m_markt.jetzt(), QString::fromLatin1(anfrage.methode),
                            QString::fromLatin1(anfrage.ziel), QString::fromLatin1(anfrage.kopfWert("Cookie")),
                            anfrage.basis()});
    // Stays at Keine when no fault applies, and the answer is then delivered normally.
    Stoerung lieferung;
    if (const QUrlQuery q = anfrage.parameter(); q.hasQueryItem(u"umleitung"_s)) {
        // A chain runs down to 0 and then serves the page, without taking another fault.
        if (const int rest = q.queryItemValue(u"umleitung"_s).toInt(); rest > 0)
            return HttpAntwort::umleitung(Umleitungsziel(anfrage, rest - 1));
    } else if (Stoerung *quelle = stoerung(anfrage)) {
        // One that replaces the page leaves a bid unplaced; one of the delivery spoils the answer
        // to a placed bid.
        lieferung = quelle->verbrauchen();
        // By now the fault has counted this request off, whether it replaces the page or spoils
        // the delivery.
        if (std::optional<HttpAntwort> a = ersatzseite(anfrage, lieferung))
            return *a;
    }
    HttpAntwort antwort = seite(anfrage, besucher(anfrage));
    antwort.lieferung = lieferung;
    return antwort;
}

// Names the pages that can carry a fault of their own. Others, such as the item page or the steps
// of buying at once, give nullopt and are not reached by faults for a kind of page.
std::optional<Seitenart> Webseite::seitenart(const HttpAnfrage &anfrage)
{
    const QString pfad = anfrage.pfad();
    const QString befehl = anfrage.befehl();
    const bool post = anfrage.methode == "POST";
    if (pfad == u"/ws2/eBayISAPI.dll"_s && befehl == u"SignInWelcome"_s && post)
        return Seitenart::Anmeldung;
    if (pfad != u"/ws/eBayISAPI.dll"_s)
        return std::nullopt;
    if (befehl == u"MakeBid"_s)
        return post ? Seitenart::Pruefen : Seitenart::Gebotsformular;
    if (befehl == u"AcceptBid"_s && post)
        return Seitenart::Bestaetigung;
    return std::nullopt;
}

// Returns a pointer to the stored fault, not a copy, because verbrauchen must count down where it
// is kept.
Stoerung *Webseite::stoerung(const HttpAnfrage &anfrage)
{
    // One fault acts on a request: the one for any page, else the one for this auction's page,
    // else the one for this kind of page of every auction.
    QList<Stoerung *> quellen{&m_markt.naechsteAnfragen()};
    const bool artikel = anfrage.pfad() == u"/aw-cgi/eBayISAPI.dll"_s && anfrage.befehl() == u"ViewItem"_s;
    const std::optional<Seitenart> art = seitenart(anfrage);
    if (artikel || art) {
        // If this is not the item page, the condition above guarantees that art has a value. An
        // unknown item number simply adds no source.
        if (Auktion *a = m_markt.auktion(Parameter(anfrage, u"item"_s)))
            quellen.append(artikel ? &a->daten().stoerung : &a->daten().seitenStoerungen[*art]);
    }
    if (art)
        quellen.append(&m_markt.seitenStoerung(*art));
    const QDateTime jetzt = m_markt.jetzt();
    for (Stoerung *s : quellen) {
        // A fault that is off or outside its span does not block those after it in the list.
        if (s->wirkt(jetzt))
            return s;
    }
    return nullptr;
}

std::optional<HttpAntwort> Webseite::ersatzseite(const HttpAnfrage &anfrage, const Stoerung &s)
{
    switch (s.art) {
    case Stoerung::Art::Umleitung:
        // One is taken off because this answer is itself a redirect. With umleitungen 2 the first
        // goes to umleitung=1, that request goes to umleitung=0, and there the page is served.
        return HttpAntwort::umleitung(Umleitungsziel(anfrage, s.umleitungen - 1));
    case Stoerung::Art::Fehlerseite:
        return HttpAntwort::html(Seiten::serverFehler(), 500, "Internal Server Error");
    case Stoerung::Art::OhneMarken:
        return Html(Seiten::wartung());
    // The remaining kinds concern the delivery: the page is still produced, with its effects, and
    // the caller attaches the fault.
    default:
        return std::nullopt;
    }
}

HttpAntwort Webseite::seite(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    const QString pfad = anfrage.pfad();
    const QString befehl = anfrage.befehl();
    const bool post = anfrage.methode == "POST";
    const QString basis = anfrage.basis();

    if (pfad.endsWith(u"sommer.mic"_s)) {
        const int jahr = m_markt.jetzt().date().year();
        return HttpAntwort::text(SommerzeitTabelle(jahr - 10, jahr + 10), "text/plain");
    }
    if (pfad == u"/"_s)
        return Html(Seiten::startseite(besucher, basis));
    if (pfad == u"/search/search.dll"_s) {
        // The main window's "Zur Auktion" searches for the item number in the titles.
        const QString begriff = Parameter(anfrage, u"satitle"_s).trimmed();
        QList<const Auktion *> treffer;
        for (const Auktion *a : m_markt.auktionen()) {
            if (!begriff.isEmpty()
                && (a->daten().nummer == begriff || a->daten().titel.contains(begriff, Qt::CaseInsensitive)))
                treffer.append(a);
        }
        return Html(Seiten::suche(besucher, basis, begriff, treffer));
    }
    if (pfad == u"/aw-cgi/eBayISAPI.dll"_s) {
        if (befehl == u"ViewItem"_s)
            return artikelseite(anfrage);
        if (befehl == u"TimeShow"_s)
            return Html(Seiten::zeit(m_markt.jetzt()));
        if (befehl == u"MyEbayItemsBiddingOn"_s)
            return gebotsuebersicht(anfrage, besucher);
    }
    if (pfad == u"/ws2/eBayISAPI.dll"_s) {
        if (befehl == u"SignIn"_s && !post)
            return anmeldeseite(anfrage, besucher);
        if (befehl == u"SignInWelcome"_s && post)
            return anmelden(anfrage, besucher);
    }
    if (pfad == u"/ws/eBayISAPI.dll"_s) {
        if (befehl == u"MyeBay"_s) {
            if (Parameter(anfrage, u"CurrentPage"_s) != u"MyeBayWatching"_s)
                return Html(Seiten::meinEbay(besucher, basis));
            QList<const Auktion *> liste;
            for (const Auktion *a : m_markt.auktionen()) {
                if (a->daten().beobachtet && !a->beendet(m_markt.jetzt()))
                    liste.append(a);
            }
            return Html(Seiten::beobachtungsliste(besucher, basis, liste));
        }
        if (befehl == u"MakeBid"_s)
            return post ? gebotPruefen(anfrage, besucher) : bietformular(anfrage, besucher);
        if (befehl == u"AcceptBid"_s && post)
            return gebotBestaetigen(anfrage, besucher);
        if (befehl == u"BinConfirm"_s)
            return sofortKaufPruefen(anfrage, besucher);
        if (befehl == u"BinCommit"_s && post)
            return sofortKaufen(anfrage, besucher);
    }
    return HttpAntwort::html(Seiten::nichtGefunden(pfad), 404, "Not Found");
}

HttpAntwort Webseite::artikelseite(const HttpAnfrage &anfrage)
{
    const QString nummer = Parameter(anfrage, u"item"_s);
    Auktion *auktion = m_markt.auktion(nummer);
    if (!auktion)
        return Html(Seiten::unbekannterArtikel(nummer));
    HttpAntwort antwort = Html(Seiten::artikel(*auktion, m_markt.jetzt(), anfrage.basis()));
    // A new value on every page, so that a client can be seen sending the cookie it got last.
    antwort.kopf.append({"Set-Cookie", "ebay=%5Esbf%3D%23" + QByteArray::number(++m_cookieZaehler) + "%5E; path=/"});
    return antwort;
}

HttpAntwort Webseite::anmeldeseite(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    // Over plain HTTP the sign-in page ends a running session: this is how the program signs out.
    if (!anfrage.verschluesselt && (besucher.angemeldet() || !besucher.fremdesMitglied.isEmpty())) {
        m_markt.sitzungBeenden(anfrage.cookie(SitzungsCookie.toString()));
        m_markt.konto().fremdesMitglied.clear();
        HttpAntwort a = Html(Seiten::abgemeldet());
        a.kopf.append({"Set-Cookie", SitzungsCookie.toLatin1() + "=; expires=Thu, 01-Jan-1970 00:00:01 GMT; path=/"});
        return a;
    }
    QString seite = Seiten::anmeldung(besucher, anfrage.basis());
    const Konto &konto = m_markt.konto();
    if (!konto.formularZiel.isEmpty())
        seite.replace(u"action=\"/ws2/eBayISAPI.dll?SignInWelcome\""_s,
                      u"action=\""_s + konto.formularZiel.toHtmlEscaped() + u'"');
    if (!konto.anmeldeSkript.isEmpty())
        seite.replace(u"</body>"_s, u"<script>"_s + konto.anmeldeSkript + u"</script>\n</body>"_s);
    return Html(seite);
}

// The checks run in the order blocked cookies, name and password, then code; a session begins only
// after the last one, so a failed attempt leaves none behind.
HttpAntwort Webseite::anmelden(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    Konto &konto = m_markt.konto();
    if (konto.cookiesGesperrt)
        return Html(Seiten::cookiesGesperrt());
    const QString name = Parameter(anfrage, u"userid"_s).trimmed();
    // The name is trimmed and ignores case, the password must match exactly. Both failures give
    // the same message.
    if (name.compare(konto.name, Qt::CaseInsensitive) != 0 || Parameter(anfrage, u"pass"_s) != konto.passwort)
        return Html(Seiten::anmeldung(besucher, anfrage.basis(), Ungueltig));
    // An empty code in the account turns this step off. Otherwise a missing or wrong code brings
    // the code page up again.
    if (!konto.verifizierungscode.isEmpty() && Parameter(anfrage, u"code"_s) != konto.verifizierungscode)
        return Html(Seiten::verifizierung(konto.name, konto.verifizierungscode));

    konto.fremdesMitglied.clear();
    const QString token = m_markt.sitzungBeginnen(konto.name);
    QByteArray cookie = SitzungsCookie.toLatin1() + '=' + token.toLatin1() + "; path=/";
    // Any non-empty value counts. Without an expiry date the cookie lasts as long as the client's
    // own session.
    if (!Parameter(anfrage, u"keepMeSignInOption"_s).isEmpty())
        cookie += "; expires=Fri, 31-Dec-2037 23:59:59 GMT";
    // The visitor is built anew, since the one passed in was worked out from the request's cookie
    // before this sign-in.
    HttpAntwort a = Html(Seiten::willkommen(Besucher{konto.name, {}}, anfrage.basis()));
    a.kopf.append({"Set-Cookie", cookie});
    return a;
}

// Only shows the form and records nothing in the list of bids, unlike the two steps that follow
// it.
HttpAntwort Webseite::bietformular(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    const Bietseiten seiten(m_markt.konto().deutscheBietseiten, besucher, anfrage.basis());
    if (!besucher.angemeldet())
        return Html(seiten.nichtAngemeldet());
    const QString nummer = Parameter(anfrage, u"item"_s);
    const Auktion *a = m_markt.auktion(nummer);
    if (!a)
        return Html(Seiten::unbekannterArtikel(nummer));
    if (a->beendet(m_markt.jetzt()))
        return Html(seiten.beendet(a->daten().titel));
    return Html(seiten.formular(nummer, a->daten().titel, a->preis(), a->stand().mindestgebot()));
}

// The refusals shared by both bid steps. It accepts a null a and fills in eingang.ergebnis; when
// it returns nullopt, the member is signed in and a is not null, which the callers rely on when
// they use a.
std::optional<HttpAntwort> Webseite::gebotAbweisen(Gebotseingang &eingang, const Auktion *a, const Bietseiten &seiten)
{
    if (eingang.mitglied.isEmpty()) {
        eingang.ergebnis = u"nicht-angemeldet"_s;
        return Html(seiten.nichtAngemeldet());
    }
    if (!a) {
        eingang.ergebnis = u"unbekannt"_s;
        return Html(Seiten::unbekannterArtikel(eingang.nummer));
    }
    // Judged by the arrival time in the entry rather than a new look at the clock, so the verdict
    // fits the recorded time.
    if (a->beendet(eingang.zeit)) {
        eingang.ergebnis = u"beendet"_s;
        return Html(seiten.beendet(a->daten().titel));
    }
    return std::nullopt;
}

// Checks a bid without placing it: the auction is const here. The outcome can differ at the
// confirmation, which looks at the auction again.
HttpAntwort Webseite::gebotPruefen(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    const Bietseiten seiten(m_markt.konto().deutscheBietseiten, besucher, anfrage.basis());
    Gebotseingang eingang{m_markt.jetzt(), Gebotseingang::Art::Gebotsformular, Parameter(anfrage, u"item"_s),
                          Parameter(anfrage, u"maxbid"_s), besucher.mitglied, {}, {}};
    const Auktion *a = m_markt.auktion(eingang.nummer);
    eingang.ende = a ? a->daten().ende : QDateTime();
    // An unreadable amount gives nullopt and ends up as "zu-niedrig" below, unless the bid is
    // refused for another reason first.
    const std::optional<Cent> maximum = BetragLesen(eingang.betrag);
    HttpAntwort antwort;
    if (std::optional<HttpAntwort> abgewiesen = gebotAbweisen(eingang, a, seiten)) {
        antwort = *abgewiesen;
    } else if (!maximum || *maximum < a->stand().mindestgebot()) {
        // The minimum itself is enough: with a minimum of 10,50 a bid of 10,49 lands here and
        // 10,50 goes on to the check page.
        eingang.ergebnis = u"zu-niedrig"_s;
        antwort = Html(seiten.zuNiedrig(eingang.nummer, a->daten().titel, a->preis(), a->stand().mindestgebot()));
    } else {
        eingang.ergebnis = u"pruefen"_s;
        antwort = Html(seiten.pruefen(eingang.nummer, a->daten().titel, eingang.betrag, *maximum, a->preis()));
    }
    // Recorded after the branches, because ergebnis is filled in there; refused bids are recorded
    // as well.
    m_markt.aufzeichnen(eingang);
    return antwort;
}

// Places the bid. Item and amount come from this request again and nothing is remembered from the
// check page, so sign-in, end and amount are tested afresh.
HttpAntwort Webseite::gebotBestaetigen(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    const Bietseiten seiten(m_markt.konto().deutscheBietseiten, besucher, anfrage.basis());
    Gebotseingang eingang{m_markt.jetzt(), Gebotseingang::Art::Bestaetigung, Parameter(anfrage, u"item"_s),
                          Parameter(anfrage, u"maxbid"_s), besucher.mitglied, {}, {}};
    Auktion *a = m_markt.auktion(eingang.nummer);
    eingang.ende = a ? a->daten().ende : QDateTime();
    const std::optional<Cent> maximum = BetragLesen(eingang.betrag);
    HttpAntwort antwort;
    if (std::optional<HttpAntwort> abgewiesen = gebotAbweisen(eingang, a, seiten)) {
        antwort = *abgewiesen;
    } else {
        const QString &titel = a->daten().titel;
        // An unreadable amount skips bieten and is treated as too low, leaving the auction as it
        // was.
        switch (maximum ? a->bieten(besucher.mitglied, *maximum, eingang.zeit) : Gebotsstand::Ergebnis::ZuNiedrig) {
        case Gebotsstand::Ergebnis::Hoechstbieter:
            eingang.ergebnis = u"hoechstbieter"_s;
            // Price and highest bid are read after bieten, so the page shows the state that
            // includes this bid.
            antwort = Html(seiten.hoechstbieter(titel, a->stand().hoechstgebot(), a->preis()));
            break;
        case Gebotsstand::Ergebnis::Ueberboten:
            eingang.ergebnis = u"ueberboten"_s;
            antwort = Html(seiten.ueberboten(eingang.nummer, titel, a->preis(), a->stand().mindestgebot()));
            break;
        case Gebotsstand::Ergebnis::ZuNiedrig:
            eingang.ergebnis = u"zu-niedrig"_s;
            antwort = Html(seiten.zuNiedrig(eingang.nummer, titel, a->preis(), a->stand().mindestgebot()));
            break;
        }
    }
    m_markt.aufzeichnen(eingang);
    return antwort;
}

// Shows the price and changes nothing; sofortKaufen tests the availability again at its own time
// of arrival.
HttpAntwort Webseite::sofortKaufPruefen(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    const Bietseiten seiten(m_markt.konto().deutscheBietseiten, besucher, anfrage.basis());
    if (!besucher.angemeldet())
        return Html(seiten.nichtAngemeldet());
    const QString nummer = Parameter(anfrage, u"item"_s);
    const Auktion *a = m_markt.auktion(nummer);
    if (!a)
        return Html(Seiten::unbekannterArtikel(nummer));
    if (!a->sofortKaufMoeglich(m_markt.jetzt()))
        return Html(seiten.sofortKaufNichtMoeglich(a->daten().titel));
    return Html(seiten.sofortKaufPruefen(nummer, a->daten().titel, a->daten().sofortKaufPreis));
}

// Does its own refusals instead of using gebotAbweisen, since availability replaces the test for
// the end and has its own result, "nicht-moeglich".
HttpAntwort Webseite::sofortKaufen(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    const Bietseiten seiten(m_markt.konto().deutscheBietseiten, besucher, anfrage.basis());
    Gebotseingang eingang{m_markt.jetzt(), Gebotseingang::Art::Sofortkauf, Parameter(anfrage, u"item"_s), {},
                          besucher.mitglied, {}, {}};
    Auktion *a = m_markt.auktion(eingang.nummer);
    eingang.ende = a ? a->daten().ende : QDateTime();
    HttpAntwort antwort;
    if (!besucher.angemeldet()) {
        eingang.ergebnis = u"nicht-angemeldet"_s;
        antwort = Html(seiten.nichtAngemeldet());
    } else if (!a) {
        eingang.ergebnis = u"unbekannt"_s;
        antwort = Html(Seiten::unbekannterArtikel(eingang.nummer));
    } else if (!a->sofortKaufMoeglich(eingang.zeit)) {
        eingang.ergebnis = u"nicht-moeglich"_s;
        antwort = Html(seiten.sofortKaufNichtMoeglich(a->daten().titel));
    } else {
        // The request brings no amount, so the entry gets the buy-now price here; refused
        // purchases are recorded with an empty one.
        eingang.betrag = BetragDeutsch(a->daten().sofortKaufPreis);
        eingang.ergebnis = u"gekauft"_s;
        // Must come before the page is built, which shows the price after the purchase.
        a->sofortKaufen(besucher.mitglied, eingang.zeit);
        antwort = Html(seiten.gekauft(a->daten().titel, a->preis()));
    }
    m_markt.aufzeichnen(eingang);
    return antwort;
}

// Lists the auctions for which the member has sent a confirmation, whatever its result; the check
// step alone does not count.
HttpAntwort Webseite::gebotsuebersicht(const HttpAnfrage &anfrage, const Besucher &besucher)
{
    if (!besucher.angemeldet())
        return Html(Seiten::meinEbay(besucher, anfrage.basis()));
    QList<const Auktion *> liste;
    for (const Auktion *a : m_markt.auktionen()) {
        for (const Gebotseingang &e : m_markt.gebotseingaenge()) {
            if (e.art == Gebotseingang::Art::Bestaetigung && e.nummer == a->daten().nummer
                && e.mitglied == besucher.mitglied) {
                liste.append(a);
                // One matching entry is enough, and stopping here keeps an auction with several
                // bids from being listed twice.
                break;
            }
        }
    }
    return Html(Seiten::gebotsuebersicht(besucher, anfrage.basis(), liste));
}
