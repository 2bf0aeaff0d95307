#pragma once

#include "auktion.h"
#include "stoerung.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <deque>
#include <vector>

class Uhr;

// The member account the sandbox accepts, and the situations of the sign-in it plays on request.
struct Konto
{
    QString name = QStringLiteral("palvaro_tester");
    QString passwort = QStringLiteral("geheim");
    QString verifizierungscode;   // when set, the sign-in asks for this code after the password
    bool cookiesGesperrt = false; // the sign-in answers that the browser refuses cookies
    QString fremdesMitglied;      // another member is signed in, until the next sign-out
    bool deutscheBietseiten = false; // bid pages in German instead of the US site's English
    // A hostile sign-in page on the site's own host: its form sends to this address instead, and
    // it carries this script.
    QString formularZiel;
    QString anmeldeSkript;
};

// One bid form or confirmation as it arrived.
struct Gebotseingang
{
    enum class Art { Gebotsformular, Bestaetigung, Sofortkauf };
    QDateTime zeit; // arrival, to the millisecond
    Art art = Art::Gebotsformular;
    QString nummer;
    QString betrag; // the maximum bid as sent
    QString mitglied;
    QString ergebnis;
    QDateTime ende; // the auction's end at arrival; invalid for an unknown auction

    static QString artName(Art art);
};

// One request as it arrived, for tests that check what a client sent.
struct Anfrage
{
    QDateTime zeit;
    QString methode;
    QString ziel;
    QString cookie;
    QString basis; // "http://host:port" or "https://host:port" as the client addressed the site
};

// The state of the simulated site: auctions, account, sessions and what arrived.
class Marktplatz
{
public:
    explicit Marktplatz(const Uhr &uhr);

    QDateTime jetzt() const;
    // How far the site's clock runs ahead of the PC's (behind when negative).
    qint64 versatzMs() const { return m_versatzMs; }
    void setVersatzMs(qint64 ms) { m_versatzMs = ms; }

    // Creates the auction, or replaces one with the same number.
    Auktion &anlegen(AuktionsDaten daten);
    // The auction with the rival bids due by now placed; nullptr when unknown.
    Auktion *auktion(const QString &nummer);
    QList<Auktion *> auktionen();

    Konto &konto() { return m_konto; }

    // A new session for the member; returns its token.
    QString sitzungBeginnen(const QString &mitglied);
    void sitzungBeenden(const QString &token);
    // Ends every session, as when the site lets them expire; returns how many there were.
    int alleSitzungenBeenden();
    int sitzungen() const { return int(m_sitzungen.size()); }
    // The member signed in with the token; empty when none.
    QString mitglied(const QString &token) const;

    void aufzeichnen(Gebotseingang eingang);
    const QList<Gebotseingang> &gebotseingaenge() const { return m_eingaenge; }

    void protokollieren(Anfrage anfrage);
    const std::deque<Anfrage> &anfragen() const { return m_anfragen; }

    // A fault for the next requests of any page.
    Stoerung &naechsteAnfragen() { return m_naechsteAnfragen; }
    // A fault for the next requests of one kind of page, of every auction.
    Stoerung &seitenStoerung(Seitenart art) { return m_seitenStoerungen[art]; }

private:
    const Uhr &m_uhr;
    std::vector<Auktion> m_auktionen;
    Konto m_konto;
    QHash<QString, QString> m_sitzungen;
    QList<Gebotseingang> m_eingaenge;
    std::deque<Anfrage> m_anfragen;
    Stoerung m_naechsteAnfragen;
    Seitenstoerungen m_seitenStoerungen;
    qint64 m_versatzMs = 0;
};
