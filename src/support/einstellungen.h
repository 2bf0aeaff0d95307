#pragma once

#include "gebotsschritte.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

// One setting: its key in the store and the value a missing key reads as.
template <typename T>
struct Einstellungswert
{
    const char *schlüssel;
    T standard;
};

// Every key the program keeps, with its default, in one place.
namespace Einstellung {
inline const Einstellungswert<bool> CondDown{"CondDown", true};
inline const Einstellungswert<bool> SofortNachricht{"SofortNachricht", true};
inline const Einstellungswert<int> DirectHilfe{"DirectHilfe", 1};
inline const Einstellungswert<bool> AutoStart{"AutoStart", false};
inline const Einstellungswert<bool> HelpInfoEndet{"HelpInfoEndet", true};
// Desktop notifications of how bids ended and of what keeps the program from bidding.
inline const Einstellungswert<bool> Benachrichtigungen{"Benachrichtigungen", true};
// The site's bid increments, against which a maximum bid is checked before its bid window.
inline const Einstellungswert<QString> Gebotsschritte{"Gebotsschritte", ::Gebotsschritte::standard().text()};
inline const Einstellungswert<int> VerbindugsModus{"VerbindugsModus", 0};
inline const Einstellungswert<int> Verbindung{"Verbindung", 0};
inline const Einstellungswert<QString> Energie{"Energie", QStringLiteral("False")};
inline const Einstellungswert<QString> Ruhemodus{"Ruhemodus", QStringLiteral("False")};
inline const Einstellungswert<QString> Auktion{"Auktion", QStringLiteral("False")};
inline const Einstellungswert<QString> RuheTimer{"RuheTimer", QStringLiteral("0")};
inline const Einstellungswert<int> FAQ{"FAQ", 1};
// Host the online check pings.
inline const Einstellungswert<QString> ReferenzHost{"ReferenzHost", QStringLiteral("www.ebay.de")};
// Hosts of the auction site, one per endpoint; a value may carry a port ("127.0.0.1:8080").
inline const Einstellungswert<QString> ArtikelHost{"ArtikelHost", QStringLiteral("cgi.ebay.de")}; // item pages, German site
inline const Einstellungswert<QString> SeiteDE{"SeiteDE", QStringLiteral("ebay.de")}; // domain of the German site
inline const Einstellungswert<QString> SeiteUS{"SeiteUS", QStringLiteral("ebay.com")}; // domain of the US site
inline const Einstellungswert<QString> AnmeldeHostDE{"AnmeldeHostDE", QStringLiteral("signin.ebay.de")}; // sign-in, http and https
inline const Einstellungswert<QString> AnmeldeHostUS{"AnmeldeHostUS", QStringLiteral("signin.ebay.com")};
inline const Einstellungswert<QString> MeinEbayHostDE{"MeinEbayHostDE", QStringLiteral("my.ebay.de")}; // "Mein eBay", watch list
inline const Einstellungswert<QString> MeinEbayHostUS{"MeinEbayHostUS", QStringLiteral("my.ebay.com")};
inline const Einstellungswert<QString> GebotHostUS{"GebotHostUS", QStringLiteral("offer.ebay.com")}; // bid and buy-it-now pages
inline const Einstellungswert<QString> UebersichtHostDE{"UebersichtHostDE", QStringLiteral("cgi1.ebay.de")}; // bidding overview
inline const Einstellungswert<QString> UebersichtToken{"UebersichtToken", QStringLiteral("Ombrix.Palvaro.22.Kv01")}; // its 22-character pass
inline const Einstellungswert<QString> ZeitseiteHostDE{"ZeitseiteHostDE", QStringLiteral("cgi3.ebay.de")}; // official time page
inline const Einstellungswert<QString> StartseiteHostDE{"StartseiteHostDE", QStringLiteral("www.ebay.de")}; // home page
inline const Einstellungswert<QString> SucheHostDE{"SucheHostDE", QStringLiteral("search.ebay.de")}; // search for an auction number
// RFC 868 time servers in the order of the list; a value may carry a port instead of 37.
inline const Einstellungswert<QString> Zeitserver1{"Zeitserver1", QStringLiteral("time.nist.gov")};
inline const Einstellungswert<QString> Zeitserver2{"Zeitserver2", QStringLiteral("time-a.nist.gov")};
inline const Einstellungswert<QString> Zeitserver3{"Zeitserver3", QStringLiteral("time-b.nist.gov")};
inline const Einstellungswert<QString> Zeitserver4{"Zeitserver4", QStringLiteral("time-a.timefreq.bldrdoc.gov")};
inline const Einstellungswert<QString> Zeitserver5{"Zeitserver5", QStringLiteral("time-b.timefreq.bldrdoc.gov")};
inline const Einstellungswert<QString> Zeitserver6{"Zeitserver6", QStringLiteral("time-c.timefreq.bldrdoc.gov")};
inline const Einstellungswert<QString> Zeitserver7{"Zeitserver7", QStringLiteral("utcnist.colorado.edu")};
// A PEM file of one more certificate to trust for https, as the test site's; empty for none.
inline const Einstellungswert<QString> ZusatzZertifikat{"ZusatzZertifikat", QString()};
// Address of the summer-time table.
inline const Einstellungswert<QString> SommerTabelle{"SommerTabelle", QStringLiteral("http://www.ombrix.de/palvaro/sommer.mic")};
// The account values, each only in the form of the account data's encoder; empty = not set.
inline const Einstellungswert<QString> Name{"Name", QString()};
inline const Einstellungswert<QString> Pass{"Pass", QString()};
inline const Einstellungswert<QString> Zeit{"Zeit", QString()};
inline const Einstellungswert<QString> Sockel{"Sockel", QString()};
// The web interface: "host:port" to listen on, empty = off; a PEM certificate and its key for
// TLS, needed on any address but loopback; the password only as its Argon2id hash.
inline const Einstellungswert<QString> WebAdresse{"WebAdresse", QString()};
inline const Einstellungswert<QString> WebZertifikat{"WebZertifikat", QString()};
inline const Einstellungswert<QString> WebSchluessel{"WebSchluessel", QString()};
inline const Einstellungswert<QString> WebPasswort{"WebPasswort", QString()};
// Access code of the event log's full view.
inline const Einstellungswert<QString> DebugZugang{"DebugZugang", QStringLiteral("7Kv#q2")};
}

// The per-user settings store ("Ombrix Software" / "Ombrix Palvaro 2.2"). Each write reaches
// the disk at once, so a switch of the menus survives a crash. The folder and the file are the
// user's alone whatever the umask (0700, 0600): they name the hosts the password goes to.
class Einstellungen
{
public:
    Einstellungen();

    // At start: takes the rights of group and others from the settings' folder and file; one
    // event-log line each ("Rechte verschärft: …").
    QStringList rechteVerschärfen() const;

    template <typename T>
    T lesen(const Einstellungswert<T> &e) const
    {
        return m_store.value(QLatin1StringView(e.schlüssel), QVariant::fromValue(e.standard)).template value<T>();
    }

    template <typename T>
    void schreiben(const Einstellungswert<T> &e, const T &wert)
    {
        ordnerAnlegen();
        m_store.setValue(QLatin1StringView(e.schlüssel), QVariant::fromValue(wert));
        m_store.sync();
        dateiVerschärfen();
    }

private:
    // The store makes its folder and file with the umask's rights: the folder is made first, the
    // file narrowed after each write.
    void ordnerAnlegen() const;
    void dateiVerschärfen() const;

    QSettings m_store;
};
