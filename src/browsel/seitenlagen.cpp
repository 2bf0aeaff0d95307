#include "ie_kv.h"

#include "uhr.h"

#include <QUrl>

#include <iterator>

// What each situation of a loaded page leads to. SeiteErkennen finds the situation; the
// control's tick decides when a page is evaluated.

namespace {
using namespace Qt::StringLiterals;

// A bid page that did not come as it should is asked for again after this long.
constexpr double NeuVersuchSekunden = 1;

// The member name and password go to the configured sign-in page's host and port only, and only
// over https: a page elsewhere that merely looks like a sign-in form gets nothing.
bool AnmeldungErlaubt(const QUrl &seite, const QUrl &anmeldung)
{
    const QString https = u"https"_s;
    return seite.scheme() == https && anmeldung.scheme() == https && !seite.host().isEmpty()
        && seite.host() == anmeldung.host() && seite.port(443) == anmeldung.port(443);
}
}

bool IE_Kv::lageAnwenden(Seitenlage lage)
{
    // In the order of Seitenlage, which starts at 1.
    static constexpr bool (IE_Kv::*Handler[])() = {
        &IE_Kv::lageZuNiedrig,
        &IE_Kv::lageBeendet,
        &IE_Kv::lagePruefen,
        &IE_Kv::lageBietformular,
        &IE_Kv::lageHoechstbieter,
        &IE_Kv::lageVerifizierung,
        &IE_Kv::lageKeineCookies,
        &IE_Kv::lageFremdesMitglied,
        &IE_Kv::lageUngueltig,
        &IE_Kv::lageNichtErreichbar,
        &IE_Kv::lageAnmeldeformular,
        &IE_Kv::lageAbgemeldet,
        &IE_Kv::lageAngemeldet,
        &IE_Kv::lageUmleitung,
        &IE_Kv::lageAusgeloggt,
        &IE_Kv::lageSonst,
    };
    static_assert(std::size(Handler) == std::size_t(Seitenlage::Sonst));
    const int i = int(lage) - 1;
    return i < 0 || i >= int(std::size(Handler)) || (this->*Handler[i])();
}

bool IE_Kv::lageZuNiedrig()
{
    status(Statusmeldung::Überboten);
    debug(u"Gebot zu niedrig"_s);
    bietfristenLöschen();
    m_f.LadeFrist = 0;
    return true;
}

bool IE_Kv::lageBeendet()
{
    status(Statusmeldung::AuktionBeendet);
    bietfristenLöschen();
    debug(u"Auktion Beendet"_s);
    return true;
}

bool IE_Kv::lagePruefen()
{
    // Still the review page after the confirmation went out: its answer has not come.
    if (m_f.BietSchritt == 3) {
        bestätigungOhneAntwort(u"keine neue Seite"_s);
        return true;
    }
    status(Statusmeldung::WartenAufBietzeit);
    if (m_browser)
        m_f.AktuelleUrl = m_browser->adresse();
    m_f.BietSchritt = 2;
    debug(u"Gebot geprüft, warten auf die Bietzeit"_s);
    m_f.WartetAufBietzeit = true;
    bietzeitStellen();
    return true;
}

bool IE_Kv::lageBietformular()
{
    if (m_f.BietSchritt == 3 && Ueberboten(m_f.SeitenText)) {
        // The site took the bid and another bidder's maximum is higher.
        status(Statusmeldung::Überboten);
        debug(u"Gebot gesetzt, überboten"_s);
        m_f.WartetAufBietzeit = false;
        m_f.BietSchritt = 0;
        m_f.FehlerWiederholung = false;
        return true;
    }
    if (m_f.BietSchritt == 3) {
        status(Statusmeldung::FehlerBeimBieten);
        m_f.WartetAufBietzeit = false;
        return true;
    }
    m_f.WartetAufBietzeit = false;
    m_f.BietSchritt = 1;
    debug(u"Gebotsformular gefunden"_s);
    status(Statusmeldung::GebotGesetzt);
    bietformularAusfüllen();
    return true;
}

bool IE_Kv::lageHoechstbieter()
{
    status(Statusmeldung::AuktionGewonnen);
    m_f.BietSchritt = 0;
    debug(u"Auktion gewonnen"_s);
    return false;
}

bool IE_Kv::lageVerifizierung()
{
    m_f.BietSchritt = 0;
    if (!anmeldungAusfüllen(false))
        return anmeldeformularAbgelehnt();
    status(Statusmeldung::Verifizierung);
    m_f.LadePhase = 0;
    m_f.Beschäftigt = true;
    demNutzerZeigen();
    debug(u"Verifizierungscode verlangt"_s);
    return true;
}

bool IE_Kv::lageKeineCookies()
{
    status(Statusmeldung::CookiesGesperrt);
    m_f.Beschäftigt = false;
    demNutzerZeigen();
    debug(u"Cookies gesperrt"_s);
    return true;
}

bool IE_Kv::lageFremdesMitglied()
{
    status(Statusmeldung::NeuEinloggen);
    m_f.BietSchritt = 0;
    debug(u"Anderes Mitglied eingeloggt"_s);
    m_f.Beschäftigt = false;
    return true;
}

bool IE_Kv::lageUngueltig()
{
    status(Statusmeldung::ZugangUngültig);
    m_f.BietSchritt = 0;
    debug(u"Zugangsdaten ungültig"_s);
    m_f.Beschäftigt = false;
    return true;
}

bool IE_Kv::lageNichtErreichbar()
{
    const bool bestätigt = m_f.BietSchritt == 3;
    status(Statusmeldung::KeineVerbindung);
    debug(u"Seite nicht erreichbar"_s);
    if (bestätigt) {
        bestätigungOhneAntwort(u"Seite nicht erreichbar"_s);
        return true;
    }
    if (gebotNeuVersuchen(u"Seite nicht erreichbar"_s))
        return true;
    m_f.BietSchritt = 0;
    m_f.Beschäftigt = false;
    return true;
}

bool IE_Kv::lageAnmeldeformular()
{
    debug(u"Anmeldeformular gefunden"_s);
    m_f.BietSchritt = 0;
    if (!anmeldungAusfüllen(true))
        return anmeldeformularAbgelehnt();
    status(Statusmeldung::AnmeldungGesendet);
    return true;
}

bool IE_Kv::lageAbgemeldet()
{
    m_f.NurLaden = false;
    m_f.BietSchritt = 0;
    debug(u"Nicht eingeloggt"_s);
    if (m_f.AutoEinloggen) {
        status(Statusmeldung::ZurAnmeldung);
        debug(u"Zur Anmeldung"_s);
        zurAnmeldung();
        return true;
    }
    status(Statusmeldung::LoginBusy);
    debug(u"Nicht eingeloggt, keine Anmeldung verlangt"_s);
    return false;
}

bool IE_Kv::lageAngemeldet()
{
    status(Statusmeldung::AnmeldungErfolgreich);
    if (m_f.SichtbarGemacht) {
        m_f.SichtbarGemacht = false;
        if (m_browser)
            m_browser->setSichtbar(false);
    }
    debug(u"eBay Login war erfolgreich."_s);
    m_f.BietSchritt = 0;
    if (m_f.LoginUmweg) {
        m_f.LoginUmweg = false;
        debug(u"Zurück zur Seite "_s + m_f.ZielUrl);
        m_f.AktuelleUrl = m_f.ZielUrl;
        m_f.AufrufFrist = frist(0.5);
        m_f.SeitenText.clear();
        m_f.TimeOutMM = true;
        return true;
    }
    m_f.Beschäftigt = false;
    return false;
}

bool IE_Kv::lageUmleitung()
{
    debug(u"Seite wird Aufgerufen"_s);
    m_f.AktuelleUrl = m_f.ZielUrl;
    m_f.AufrufFrist = frist(0.5);
    return true;
}

bool IE_Kv::lageAusgeloggt()
{
    status(Statusmeldung::Ausgeloggt);
    debug(u"Ausgeloggt"_s);
    if (m_browser)
        m_browser->stoppen();
    m_f.BietSchritt = 0;
    if (m_f.AutoEinloggen) {
        status(Statusmeldung::ZurAnmeldung);
        debug(u"Neu einloggen nach "_s + m_f.AktuelleUrl);
        m_f.LoginUmweg = true;
        m_f.AktuelleUrl = m_f.eBaySing;
        m_f.AufrufFrist = frist(0.5);
        return true;
    }
    m_f.Beschäftigt = false;
    return false;
}

bool IE_Kv::lageSonst()
{
    if (m_f.BietSchritt == 3) {
        bestätigungOhneAntwort(u"Antwort nicht erkannt"_s);
        return true;
    }
    if (gebotNeuVersuchen(u"Seite nicht erkannt"_s))
        return true;
    debug(u"Seite fertig"_s);
    Q_EMIT Complett();
    m_f.Beschäftigt = false;
    if (m_f.Gebottime.isValid() && m_f.Gebottime <= m_uhr.jetzt()) {
        bietfristenLöschen();
        debug(u"Auktion Beendet2"_s);
        status(Statusmeldung::AuktionBeendet);
    }
    timerAus();
    m_f.FehlerWiederholung = false;
    // The job is over: a hidden browser needs no page process until the next one.
    if (m_browser && !m_f.Beschäftigt && !m_browser->sichtbar())
        m_browser->ruhen();
    return true;
}

bool IE_Kv::gebotUnterwegs() const
{
    // A buy-it-now job ends with its page as any other job does.
    return !m_f.AuktionsNr.isEmpty() && m_f.AuktionsNr != u"0"_s && m_f.MaxGebot != u"0"_s && m_f.BietSchritt != 3
        && m_f.ZielUrl == m_f.EbayBiten + m_f.AuktionsNr;
}

bool IE_Kv::gebotNeuVersuchen(const QString &grund)
{
    if (!gebotUnterwegs() || !m_f.Gebottime.isValid() || m_f.Gebottime <= m_uhr.jetzt())
        return false;
    debug(u"Gebotsseite nicht wie erwartet ("_s + grund + u"), neuer Versuch"_s);
    bietzeitAus();
    m_f.WartetAufBietzeit = false;
    m_f.BietSchritt = 0;
    m_f.Beschäftigt = true;
    m_f.AktuelleUrl = m_f.ZielUrl;
    m_f.AufrufFrist = frist(NeuVersuchSekunden);
    timerAn();
    return true;
}

void IE_Kv::bestätigungOhneAntwort(const QString &grund)
{
    debug(u"Keine verwertbare Antwort auf die Bestätigung ("_s + grund
          + u"): nicht noch einmal bestätigt, das Ergebnis zeigt die Artikelseite"_s);
    if (m_browser)
        m_browser->stoppen();
    auftragBeenden();
}

void IE_Kv::bietformularAusfüllen()
{
    if (m_f.BietSchritt > 1)
        return;
    timerAn();
    m_f.LadeFrist = frist(12);
    if (!m_browser) {
        ohneBrowser(u"Gebotsformular"_s);
        return;
    }
    m_browser->wertSetzen(u"maxbid"_s, m_f.MaxGebot);
    debug(u"Maximalgebot eingetragen"_s);
    m_f.BietSchritt = 2;
    m_f.AktuelleUrl = m_browser->adresse();
    m_browser->absenden(u"PlaceBid"_s);
    m_f.TimeOutMM = true;
    debug(u"Gebotsformular abgeschickt"_s);
}

void IE_Kv::gebotBestätigen()
{
    if (m_f.BietSchritt != 2)
        return;
    status(Statusmeldung::GebotBestätigen);
    m_f.BietSchritt = 3;
    debug(u"Gebot wird bestätigt"_s);
    if (m_browser)
        m_f.AktuelleUrl = m_browser->adresse();
    m_f.TimeOutMM = true;
    m_f.LadeFrist = frist(8);
    timerAn();
    if (m_browser)
        m_browser->absenden(u"PlaceBid"_s);
    else
        ohneBrowser(u"Gebot bestätigen"_s);
}

void IE_Kv::zurAnmeldung()
{
    debug(u"Zur Anmeldeseite von "_s + m_f.AktuelleUrl);
    m_f.LoginUmweg = true;
    m_f.SeitenText.clear();
    m_f.AktuelleUrl = m_f.eBaySing;
    m_f.LadePhase = 0;
    m_f.LadeFrist = frist(13);
    m_f.TimeOutMM = true;
    if (m_browser)
        m_browser->navigieren(m_f.eBaySing);
    else
        ohneBrowser(u"Zur Anmeldeseite"_s);
}

void IE_Kv::demNutzerZeigen()
{
    if (m_browser)
        m_browser->setSichtbar(true);
    m_f.TimeOutMM = true;
    m_f.SichtbarGemacht = true;
}

bool IE_Kv::anmeldungAusfüllen(bool absenden)
{
    if (!m_browser) {
        ohneBrowser(u"Anmeldeformular"_s);
        return false;
    }
    const QUrl seite(m_browser->adresse());
    if (!AnmeldungErlaubt(seite, QUrl(m_f.eBaySing))) {
        // Scheme, host and port only: the address may carry the member name.
        debug(u"Anmeldedaten nicht eingetragen: "_s
              + seite.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
              + u" ist nicht die Anmeldeseite über https"_s);
        return false;
    }
    // Each step is tried even when the one before failed; the password goes nowhere else.
    m_browser->wertSetzen(u"userid"_s, m_f.Name);
    m_browser->wertSetzen(u"pass"_s, m_f.Pass);
    m_browser->ankreuzen(u"keepMeSignInOption"_s);
    if (!absenden)
        return true;
    m_f.AktuelleUrl = m_browser->adresse();
    debug(u"Anmeldung senden von "_s + m_f.AktuelleUrl);
    m_browser->absenden(u"SignInForm"_s);
    m_f.LadePhase = 0;
    m_f.TimeOutMM = true;
    m_f.LadeFrist = frist(13);
    return true;
}

bool IE_Kv::anmeldeformularAbgelehnt()
{
    m_f.BietSchritt = 0;
    if (m_f.AutoEinloggen && !m_f.FormularUmgeleitet) {
        // The configured sign-in page is asked for instead; once, so that a page that always shows
        // such a form does not send the job round in circles.
        m_f.FormularUmgeleitet = true;
        status(Statusmeldung::ZurAnmeldung);
        zurAnmeldung();
        return true;
    }
    // The member is not signed in here and is not signed in from here. Reported as a page that
    // shows the member signed out, so that a sign-out goes on to the sign-in; then the page is of
    // no use: a bid in hand asks for its page again, any other job ends.
    if (!m_f.AutoEinloggen)
        status(Statusmeldung::LoginBusy);
    return lageAnwenden(Seitenlage::Sonst);
}
