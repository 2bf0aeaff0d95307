#include "seitenerkennung.h"

#include <QStringList>

namespace {
using namespace Qt::StringLiterals;

bool EinesVon(const QString &text, std::initializer_list<QStringView> phrasen)
{
    for (QStringView p : phrasen) {
        if (text.contains(p))
            return true;
    }
    return false;
}

bool Zutreffend(Seitenlage lage, const QString &t, const QString &name)
{
    switch (lage) {
    case Seitenlage::ZuNiedrig:
        return EinesVon(t, {u"the following must be corrected", u"ihr gebot muss mindestens",
                            u"the following must be corrected before continuing:"});
    case Seitenlage::Beendet:
        return t.contains(u"your maximum bid") && t.contains(u"auction ended");
    case Seitenlage::Pruefen:
        return EinesVon(t, {u"review and confirm bid", u"überprüfen und bieten"});
    case Seitenlage::Bietformular:
        return (t.contains(u"place bid") && t.contains(u"your maximum bid"))
            || EinesVon(t, {u"geben sie ihr maximalgebot ein und klicken sie",
                            u"enter your maximum bid and the quantity you'd like to buy, then click continue."});
    case Seitenlage::Hoechstbieter:
        return t.contains(u"you are the current high bidder");
    case Seitenlage::Verifizierung:
        return EinesVon(t, {u"bitte den verifizierungscode", u"enter the verification code"});
    case Seitenlage::KeineCookies:
        return t.contains(u"keine cookies");
    case Seitenlage::FremdesMitglied:
        return t.contains(u"nicht ihr mitgliedsname? einloggen.)");
    case Seitenlage::Ungueltig:
        return EinesVon(t, {u"einloggen sind ungültig.", u"information is not valid."});
    case Seitenlage::NichtErreichbar:
        return t.contains(u"die seite kann nicht angezeigt werden.");
    case Seitenlage::Anmeldeformular:
        return EinesVon(t, {u"already an ebay member", u"sie sind bereits ebay-mitglied",
                            u"bereits bei ebay angemeldet", u"already an ebay user"});
    case Seitenlage::Abgemeldet:
        return !t.contains(u"hello, "_s + name) && !t.contains(u"hallo "_s + name)
            && EinesVon(t, {u"sign in/out.", u"einloggen/ausloggen", u"hallo! einloggen oder anmelden."});
    case Seitenlage::Angemeldet:
        return EinesVon(t, {u"(sign out.)", u"(ausloggen.)"}) || t.contains(u"hallo "_s + name)
            || t.contains(u"hello, "_s + name);
    case Seitenlage::Umleitung:
        return EinesVon(t, {u"your browser settings prevent you from automatically redirecting to a new url.",
                            u"die automatische umleitung zu einer neuen url verhindern"});
    case Seitenlage::Ausgeloggt:
        return EinesVon(t, {u"you have signed out", u"ausgeloggt"});
    case Seitenlage::Sonst:
        return true;
    }
    return false;
}
}

Seitenlage SeiteErkennen(const QString &seitenText, const QString &name, Seitenlage ab)
{
    const QString t = seitenText.toLower();
    const QString n = name.toLower();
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
