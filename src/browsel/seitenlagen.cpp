#include "ie_kv.h"

#include "anmeldetakt.h"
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

// Scheme, host and port only: path and query may carry the member name.
QString Ursprung(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

const QString FormularName = u"SignInForm"_s;
const QString NameFeld = u"userid"_s;
const QString PassFeld = u"pass"_s;
const QString BleibenFeld = u"keepMeSignInOption"_s;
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
    angemeldetGesehen();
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
    return anmeldungAusfüllen(false) || anmeldeformularAbgelehnt();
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
    return anmeldungAusfüllen(true) || anmeldeformularAbgelehnt();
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
    // The answer to a sign-in greets the member; only the page asked for, reached signed in,
    // shows that the sign-in held.
    if (!m_f.LoginUmweg)
        angemeldetGesehen();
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
    return !m_f.AuktionsNr.isEmpty() && m_f.AuktionsNr != u"0"_s && m_f.MaxGebot && m_f.BietSchritt != 3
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
    landen(u"keine Antwort ("_s + grund + u')');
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
    // Without a bid in hand the form gets 0, which the site refuses.
    m_browser->wertSetzen(u"maxbid"_s, m_f.MaxGebot ? m_f.MaxGebot->formular() : u"0"_s);
    debug(u"Maximalgebot eingetragen"_s);
    m_f.BietSchritt = 2;
    m_f.AktuelleUrl = m_browser->adresse();
    m_formularAusgelöst = m_uhr.monotonMs();
    m_browser->absenden(u"PlaceBid"_s);
    m_f.TimeOutMM = true;
    debug(u"Gebotsformular abgeschickt"_s);
}

bool IE_Kv::gebotBestätigen()
{
    if (m_f.BietSchritt != 2)
        return false;
    m_f.BietSchritt = 3;
    m_f.TimeOutMM = true;
    m_f.LadeFrist = frist(8);
    if (m_browser) {
        m_f.AktuelleUrl = m_browser->adresse();
        m_formularAusgelöst = m_uhr.monotonMs();
        m_browser->absenden(u"PlaceBid"_s);
    }
    return true;
}

void IE_Kv::bestätigungMelden()
{
    status(Statusmeldung::GebotBestätigen);
    debug(u"Gebot wird bestätigt"_s);
    timerAn();
    if (!m_browser)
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
    const QString seite = m_browser->adresse();
    if (!AnmeldungErlaubt(QUrl(seite), QUrl(m_f.eBaySing))) {
        debug(u"Anmeldedaten nicht eingetragen: "_s + Ursprung(QUrl(seite))
              + u" ist nicht die Anmeldeseite über https"_s);
        return false;
    }
    // Where the form sends decides whether anything goes into it; what it sends, the browser posts
    // itself, so the password never enters the page. A reading that a newer page overtook is dropped.
    const quint64 nummer = m_auswertung;
    QPointer<IE_Kv> selbst(this);
    m_browser->formularLesen(FormularName, [selbst, nummer, seite, absenden](bool ok, const Motor::Formular &f) {
        if (selbst && selbst->m_auswertung == nummer && selbst->m_browser && selbst->m_browser->adresse() == seite)
            selbst->anmeldeformularGelesen(absenden, ok, f);
    });
    return true;
}

void IE_Kv::anmeldeformularGelesen(bool absenden, bool ok, const Motor::Formular &formular)
{
    const QUrl ziel(formular.ziel);
    if (!ok) {
        debug(u"Anmeldedaten nicht eingetragen: kein Formular "_s + FormularName);
        anmeldeformularAbgelehnt();
        return;
    }
    if (!AnmeldungErlaubt(ziel, QUrl(m_f.eBaySing))) {
        debug(u"Anmeldedaten nicht eingetragen: das Formular sendet an "_s + Ursprung(ziel)
              + u", nicht an die Anmeldeseite über https"_s);
        anmeldeformularAbgelehnt();
        return;
    }
    if (!absenden) {
        // The user types the code into this page and sends it; a password put into a page that
        // stays open could be read by its scripts, so the user types that too.
        m_browser->wertSetzen(NameFeld, m_f.Name);
        m_browser->ankreuzen(BleibenFeld);
        status(Statusmeldung::Verifizierung);
        m_f.LadePhase = 0;
        m_f.Beschäftigt = true;
        demNutzerZeigen();
        debug(u"Verifizierungscode verlangt"_s);
        return;
    }
    QList<std::pair<QString, QString>> felder;
    bool name = false;
    bool pass = false;
    for (const Motor::Formularfeld &feld : formular.felder) {
        if (feld.name == NameFeld) {
            felder.append({feld.name, m_f.Name});
            name = true;
        } else if (feld.name == PassFeld) {
            felder.append({feld.name, m_f.Pass});
            pass = true;
        } else if (feld.gesendet || feld.name == BleibenFeld) {
            felder.append({feld.name, feld.wert});
        }
    }
    if (!name || !pass) {
        debug(u"Anmeldedaten nicht eingetragen: dem Formular fehlt "_s + (name ? PassFeld : NameFeld));
        anmeldeformularAbgelehnt();
        return;
    }
    if (!anmeldungImTakt()) {
        m_f.BietSchritt = 0;
        lageAnwenden(Seitenlage::Sonst);
        return;
    }
    m_f.AktuelleUrl = m_browser->adresse();
    debug(u"Anmeldung senden von "_s + m_f.AktuelleUrl);
    m_browser->formularSenden(formular.ziel, felder);
    m_f.LadePhase = 0;
    m_f.TimeOutMM = true;
    m_f.LadeFrist = frist(13);
    timerAn();
    status(Statusmeldung::AnmeldungGesendet);
}

bool IE_Kv::anmeldungImTakt()
{
    if (!m_takt || m_takt->anmelden())
        return true;
    const QString bis = m_takt->pauseBis().toString(u"HH:mm:ss"_s);
    if (gebotUnterwegs() && !m_f.TrotzPauseAngemeldet) {
        m_f.TrotzPauseAngemeldet = true;
        debug(u"Anmeldungen ausgesetzt bis "_s + bis + u"; für das Gebot auf "_s + m_f.AuktionsNr
              + u" ein Versuch"_s);
        return true;
    }
    debug(u"Anmeldung ausgesetzt bis "_s + bis + u": zu viele Anmeldungen nacheinander"_s);
    return false;
}

void IE_Kv::angemeldetGesehen()
{
    if (m_takt)
        m_takt->angemeldet();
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
