/*
 * Recognizes the kind of auction-site page from its text by searching for fixed German and English
 * phrases. SeiteErkennen lowercases the text and the member's name once, then tries the situations
 * in enum order and returns the first that fits; Zutreffend decides each from the phrase table or
 * the combined tests. Ueberboten searches for its own phrases outside that order, and Lagename
 * turns a situation into a German label.
 */
#include "seitenerkennung.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {
using namespace Qt::StringLiterals;

// The search is case-sensitive, so the text must arrive lowercased and the phrases must be written
// in lower case; a capital letter in one would keep it from matching.
bool EinesVon(const QString &text, const QList<QStringView> &phrasen)
{
    for (QStringView p : phrasen) {
        if (text.contains(p))
            return true;
    }
    return false;
}

struct Merkmal
{
    Seitenlage lage;
    // Views own nothing; they may stay in the static table because they point at string literals,
    // which last as long as the program.
    QList<QStringView> phrasen;
};

// The situations that any one of a few phrases marks (beside the tests of BesondersZutreffend).
const QList<Merkmal> &Merkmale()
{
    static const QList<Merkmal> merkmale = {
        {Seitenlage::ZuNiedrig,
         {u"the following must be corrected", u"ihr gebot muss mindestens",
          u"the following must be corrected before continuing:"}},
        {Seitenlage::Pruefen, {u"review and confirm bid", u"überprüfen und bieten"}},
        {Seitenlage::Bietformular,
         {u"geben sie ihr maximalgebot ein und klicken sie",
          u"enter your maximum bid and the quantity you'd like to buy, then click continue."}},
        {Seitenlage::Hoechstbieter, {u"you are the current high bidder"}},
        {Seitenlage::Verifizierung, {u"bitte den verifizierungscode", u"enter the verification code"}},
        {Seitenlage::KeineCookies, {u"keine cookies"}},
        {Seitenlage::FremdesMitglied, {u"nicht ihr mitgliedsname? einloggen.)"}},
        {Seitenlage::Ungueltig, {u"einloggen sind ungültig.", u"information is not valid."}},
        {Seitenlage::NichtErreichbar, {u"die seite kann nicht angezeigt werden."}},
        {Seitenlage::Anmeldeformular,
         {u"already an ebay member", u"sie sind bereits ebay-mitglied", u"bereits bei ebay angemeldet",
          u"already an ebay user"}},
        {Seitenlage::Angemeldet, {u"(sign out.)", u"(ausloggen.)"}},
        {Seitenlage::Umleitung,
         {u"your browser settings prevent you from automatically redirecting to a new url.",
          u"die automatische umleitung zu einer neuen url verhindern"}},
        {Seitenlage::Ausgeloggt, {u"you have signed out", u"ausgeloggt"}},
    };
    return merkmale;
}

bool Begruesst(const QString &t, const QString &name)
{
    return t.contains(u"hallo "_s + name) || t.contains(u"hello, "_s + name);
}

// The situations that take more than a single phrase: two together, or the member's name.
bool BesondersZutreffend(Seitenlage lage, const QString &t, const QString &name)
{
    switch (lage) {
    case Seitenlage::Beendet:
        return t.contains(u"your maximum bid") && t.contains(u"auction ended");
    case Seitenlage::Bietformular:
        return t.contains(u"place bid") && t.contains(u"your maximum bid");
    case Seitenlage::Abgemeldet:
        // The sign-in wording counts only without a greeting by name, so a page showing both is
        // left for Angemeldet to match.
        return !Begruesst(t, name)
            && EinesVon(t, {u"sign in/out.", u"einloggen/ausloggen", u"hallo! einloggen oder anmelden."});
    case Seitenlage::Angemeldet:
        return Begruesst(t, name);
    case Seitenlage::Sonst:
        return true;
    default:
        return false;
    }
}

bool Zutreffend(Seitenlage lage, const QString &t, const QString &name)
{
    const QList<Merkmal> &merkmale = Merkmale();
    // Only the first row of a situation is found, so further phrases belong in that row; a
    // situation without a row rests on BesondersZutreffend alone.
    const auto merkmal =
        std::find_if(merkmale.cbegin(), merkmale.cend(), [lage](const Merkmal &m) { return m.lage == lage; });
    return (merkmal != merkmale.cend() && EinesVon(t, merkmal->phrasen)) || BesondersZutreffend(lage, t, name);
}
}

Seitenlage SeiteErkennen(const QString &seitenText, const QString &name, Seitenlage ab)
{
    const QString t = seitenText.toLower();
    const QString n = name.toLower();
    // The order decides when several fit: a page with "auction ended", "place bid" and "your
    // maximum bid" matches Beendet before Bietformular is tried. A higher ab skips the earlier
    // situations, and Sonst itself skips the loop.
    for (int z = int(ab); z < int(Seitenlage::Sonst); ++z) {
        if (Zutreffend(Seitenlage(z), t, n))
            return Seitenlage(z);
    }
    return Seitenlage::Sonst;
}

bool Ueberboten(const QString &seitenText)
{
    const QString t = seitenText.toLower();
    return EinesVon(t, {u"you have been outbid", u"sie wurden von einem anderen bieter überboten"});
}

QString Lagename(Seitenlage lage)
{
    // In the order of Seitenlage, which starts at 1.
    static const QString Namen[] = {
        u"zu niedrig"_s, u"beendet"_s, u"Prüfseite"_s, u"Gebotsformular"_s, u"Höchstbieter"_s,
        u"Verifizierung"_s, u"keine Cookies"_s, u"anderes Mitglied"_s, u"Zugang ungültig"_s,
        u"nicht erreichbar"_s, u"Anmeldeformular"_s, u"abgemeldet"_s, u"angemeldet"_s, u"Umleitung"_s,
        u"ausgeloggt"_s, u"andere Seite"_s,
    };
    // Stops the build when a situation is added without a name, but does not notice names in the
    // wrong order.
    static_assert(std::size(Namen) == std::size_t(Seitenlage::Sonst));
    // Value 1 reads index 0 and Sonst, 16, reads index 15; a value outside that range gives a null
    // string.
    const int i = int(lage) - 1;
    return i >= 0 && i < int(std::size(Namen)) ? Namen[i] : QString();
}
