#pragma once

#include <QString>

#include <optional>

// A fault the sandbox plays on request: on an auction's item page, or on the next requests of
// any page.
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
    };

    Art art = Art::Keine;
    int anzahl = 0; // requests it applies to; 0 = every request until it is changed
    int umleitungen = 1;
    int tropfenBytes = 64;
    int tropfenMs = 200;

    bool aktiv() const { return art != Art::Keine; }

    // The fault for the request at hand; counts the request off.
    Stoerung verbrauchen();

    static QString name(Art art);
    static std::optional<Art> ausName(const QString &name);
};
