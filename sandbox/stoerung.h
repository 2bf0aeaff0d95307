#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

// A fault the sandbox plays on request: on an auction's item page or bid pages, on the next
// requests of any page, or on the next requests of one kind of page.
struct Stoerung
{
    enum class Art {
        Keine,
        OhneLaenge,  // no Content-Length; the server closes after the body
        ZuKurz,      // Content-Length announces the whole body, half of it comes, then close
        Tropfen,     // the answer comes in small pieces with pauses
        Schweigen,   // the request is read, no answer ever comes
        Abbruch,     // the connection is closed without an answer
        Umleitung,   // a chain of Location: redirects before the page
        Fehlerseite, // "500 Internal Server Error" with an error page
        OhneMarken,  // a page of the site without any of the item page's markers
        Aufblaehen,  // the page gzip-compressed, inflating to aufblaehenMiB with filler markup
    };

    Art art = Art::Keine;
    int anzahl = 0; // requests it applies to; 0 = every request until it is changed
    int umleitungen = 1;
    int tropfenBytes = 64;
    int tropfenMs = 200;
    int aufblaehenMiB = 32;
    QDateTime ab{};  // by the site's clock; invalid: at once
    QDateTime bis{}; // by the site's clock; invalid: until used up or changed

    bool aktiv() const { return art != Art::Keine; }
    // Whether it acts on a request at jetzt; outside its time no request uses it up.
    bool wirkt(const QDateTime &jetzt) const;

    // The fault for the request at hand; counts the request off.
    Stoerung verbrauchen();

    static QString name(Art art);
    static std::optional<Art> ausName(const QString &name);
};

// The pages of the sign-in and of a bid, each of which can carry a fault of its own, so that a
// fault meant for a bid is not used up by the item pages fetched meanwhile.
enum class Seitenart { Anmeldung, Gebotsformular, Pruefen, Bestaetigung };
constexpr std::size_t SeitenartAnzahl = 4;
QString SeitenartName(Seitenart art);
std::optional<Seitenart> SeitenartAusName(const QString &name);

// One fault for each kind of page.
class Seitenstoerungen
{
public:
    Stoerung &operator[](Seitenart art) { return m_je[std::size_t(art)]; }

private:
    std::array<Stoerung, SeitenartAnzahl> m_je;
};
