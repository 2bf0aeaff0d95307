#pragma once

#include "anmeldebremse.h"
#include "auktionsaufnahme.h"
#include "verlaufseintrag.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

class AuktionsSpeicher;
class AuktionsTabelle;
class Bietplan;
class DebugLog;
class Gruppenbildung;
class Uhr;
struct Seitenzeit;

using Kopfzeilen = QList<std::pair<QByteArray, QByteArray>>;

// One request as the server read it.
struct Webanfrage
{
    QByteArray methode; // "GET", "POST", …
    QString pfad;
    Kopfzeilen kopf;
    QByteArray rumpf;
    bool tls = false;

    // The value of the header, its name in any case; "" when it is missing.
    QByteArray wert(QByteArrayView name) const;
};

// The answer to one request.
struct Webantwort
{
    int status = 200;
    QByteArray typ = "application/json; charset=utf-8";
    QByteArray rumpf;
    Kopfzeilen kopf; // beside the ones every answer carries
};

// The web interface's API and page: signs in with the password, keeps the sessions and answers
// each call with the same core use cases the windows use. Everything runs on the UI thread; a
// call that fetches a page (taking an auction in) is answered once the page is in.
class WebApi : public QObject, private Gebotseingabe
{
    Q_OBJECT
public:
    using Antworter = std::function<void(Webantwort)>;
    // The history's rows; none while the program keeps no history.
    using Verlaufsquelle = std::function<std::optional<QList<Verlaufseintrag>>()>;

    // What the calls read and change.
    struct Teile
    {
        const Uhr &uhr;
        const Seitenzeit &seitenzeit;
        DebugLog &log;
        AuktionsTabelle &tabelle;
        AuktionsSpeicher &speicher;
        // The interface's own take-in: its fetchers and input are its own.
        Auktionsaufnahme &aufnahme;
        // Reads the auction file again once a call changed which auctions it holds.
        std::function<void()> listeNeuLaden;
        Verlaufsquelle verlauf;
        // Forms the bid groups; none while the program keeps no groups.
        Gruppenbildung *gruppen = nullptr;
        // The moments of the armed bids: a sign-in's password check keeps out of the time before them.
        const Bietplan *bietplan = nullptr;
    };

    static constexpr QByteArrayView SitzungsCookie = "palvaro_sitzung";
    // How long a password check may hold the thread (Argon2id; about 50 ms, 100 on a busy machine).
    static constexpr qint64 PrüfdauerMs = 250;

    WebApi(Teile teile, QString passwortHash, QObject *parent = nullptr);
    ~WebApi() override;

    // Answers the request through antwort, at once or, when a page is to be fetched, later.
    void beantworten(const Webanfrage &anfrage, Antworter antwort);

    // The headers every answer carries: the page's Content-Security-Policy and its kin.
    static const Kopfzeilen &Schutzkopf();

private:
    struct Aufnahmeauftrag
    {
        QString nummer;
        QString gebot;
        bool autoBieten = false;
        Antworter antwort;
        std::optional<Aufnahmeergebnis> ergebnis;
    };

    Webantwort seite(const QString &pfad) const;
    Webantwort anmelden(const Webanfrage &anfrage);
    Webantwort abmelden(const QByteArray &sitzung);
    Webantwort auktionen() const;
    void aufnehmen(const Webanfrage &anfrage, Antworter antwort);
    Webantwort ändern(const QString &nummer, const Webanfrage &anfrage);
    // Puts the auction into the group the call names ("" for none); the refusal when it cannot.
    std::optional<Webantwort> gruppeÄndern(const QString &nummer, const QJsonObject &o);
    Webantwort löschen(const QString &nummer);
    Webantwort verlauf() const;

    // The session the request's cookie names; "" when none.
    QByteArray sitzungVon(const Webanfrage &anfrage) const;
    // Why a change is refused: no token of the session, or an origin not the interface's own.
    std::optional<Webantwort> änderungVerweigert(const Webanfrage &anfrage, const QByteArray &sitzung) const;
    bool eigenerUrsprung(const Webanfrage &anfrage) const;

    // The row as the list shows it; jetzt: the site's time, in UTC.
    QJsonObject zeileJson(int zeile, const QDateTime &jetzt) const;
    QDateTime seitenJetzt() const;

    void nächsteAufnahme();
    void aufnahmeFertig();
    bool autoBieten() const override;
    QString gebot() const override;
    void gebotVerwerfen() override;

    Teile m_teile;
    QString m_hash;
    Anmeldebremse m_bremse;
    QHash<QByteArray, QByteArray> m_sitzungen; // session id -> token
    std::deque<Aufnahmeauftrag> m_aufnahmen;   // the first one is being fetched
};
