/*
 * Answers the requests of the web interface: the page's files, and JSON calls that list, add,
 * change and delete auctions or show their history. beantworten routes each request; apart from
 * signing in, an API call needs a session, and one that is not a GET also needs that session's
 * token. Adding an auction is answered later: its order waits in m_aufnahmen until the
 * Auktionsaufnahme reports the end, and just the front order is under way. Meanwhile this object
 * serves as the recorder's input and hands it the bid and auto flag of that front order.
 */
#include "webapi.h"

#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "bietplan.h"
#include "debuglog.h"
#include "gebotsaenderung.h"
#include "gruppenbildung.h"
#include "seitenzeit.h"
#include "texthelfer.h"
#include "webpasswort.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1StringView Api = "/api/v1/"_L1;

// A value that is neither array nor object is written as an empty object, since toObject() then
// gives one.
Webantwort json(int status, const QJsonValue &wert)
{
    Webantwort a;
    a.status = status;
    a.rumpf = wert.isArray() ? QJsonDocument(wert.toArray()).toJson(QJsonDocument::Compact)
                             : QJsonDocument(wert.toObject()).toJson(QJsonDocument::Compact);
    return a;
}

Webantwort fehler(int status, const QString &text)
{
    return json(status, QJsonObject{{u"fehler"_s, text}});
}

// 1234 cents become 12.34. A missing amount becomes null, so the page can tell it from 0.
QJsonValue euro(const std::optional<Betrag> &betrag)
{
    return betrag ? QJsonValue(double(betrag->cent()) / 100.0) : QJsonValue();
}

// Converted to UTC, so the browser can show it in its own time zone; an invalid time becomes null.
QJsonValue zeitpunkt(const QDateTime &t)
{
    return t.isValid() ? QJsonValue(t.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue();
}

QString farbwort(Zeilenfarbe farbe)
{
    switch (farbe) {
    case Zeilenfarbe::Schwarz: return u"schwarz"_s;
    case Zeilenfarbe::Orange: return u"orange"_s;
    case Zeilenfarbe::Rot: return u"rot"_s;
    case Zeilenfarbe::Grau: return u"grau"_s;
    }
    return {};
}

// 32 bytes fill eight 32-bit words, so the size must stay a multiple of 4. They come from the
// operating system's generator, and the URL form without padding gives 43 characters with no ";"
// or "=" to upset the cookie.
QByteArray zufall()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The body as a JSON object; none when it is no object.
std::optional<QJsonObject> objekt(const QByteArray &rumpf)
{
    // Valid JSON that is an array is turned down too, because the callers read fields by name.
    QJsonParseError fehlerart{};
    const QJsonDocument doc = QJsonDocument::fromJson(rumpf, &fehlerart);
    if (fehlerart.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// The text of a bid field: a string, or null / missing for none; none when it is neither.
std::optional<QString> gebotsfeld(const QJsonValue &wert)
{
    // An empty string inside the result means no bid, while an empty result means a wrong type
    // such as a number. Callers must test the two separately.
    if (wert.isUndefined() || wert.isNull())
        return QString();
    if (wert.isString())
        return wert.toString();
    return std::nullopt;
}

const Webantwort KeinObjekt = fehler(400, u"Die Anfrage ist kein JSON-Objekt."_s);

} // namespace

// The name is compared without regard to case, as HTTP requires, and the first match wins. A
// missing header and an empty one look the same to the caller.
QByteArray Webanfrage::wert(QByteArrayView name) const
{
    for (const auto &[schlüssel, inhalt] : kopf)
        if (schlüssel.compare(name, Qt::CaseInsensitive) == 0)
            return inhalt;
    return {};
}

// The policy allows scripts and styles from the page's own server and none written inline, so
// markup with inline code would stop working in the browser.
const Kopfzeilen &WebApi::Schutzkopf()
{
    static const Kopfzeilen kopf = {
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
         "form-action 'self'; frame-ancestors 'none'; base-uri 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
    };
    return kopf;
}

// m_bremse takes the clock from m_teile, as teile has been moved from by then. This needs m_teile
// to be declared before m_bremse.
WebApi::WebApi(Teile teile, QString passwortHash, QObject *parent)
    : QObject(parent)
    , m_teile(std::move(teile))
    , m_hash(std::move(passwortHash))
    , m_bremse(m_teile.uhr)
{
    m_teile.aufnahme.eingabeSetzen(this);
    connect(&m_teile.aufnahme, &Auktionsaufnahme::aufgenommen, this, [this](const Aufnahmeergebnis &ergebnis) {
        // The result is just kept here, and the answer goes out at fertig. One whose number is not
        // that of the front order is ignored.
        if (!m_aufnahmen.empty() && m_aufnahmen.front().nummer == ergebnis.AuktionsNr)
            m_aufnahmen.front().ergebnis = ergebnis;
    });
    connect(&m_teile.aufnahme, &Auktionsaufnahme::fertig, this, [this] { aufnahmeFertig(); });
}

WebApi::~WebApi()
{
    // Takes back the pointer set in the constructor, so the recorder does not call an input that
    // is gone.
    m_teile.aufnahme.eingabeSetzen(nullptr);
}

// Each path either calls antwort once or moves it on to aufnehmen. The order of the checks
// matters: sign-in, session, token and origin, then the call itself.
void WebApi::beantworten(const Webanfrage &anfrage, Antworter antwort)
{
    const QString &pfad = anfrage.pfad;
    const QByteArray &methode = anfrage.methode;
    if (!pfad.startsWith(Api)) {
        antwort(methode == "GET" ? seite(pfad) : fehler(405, u"Methode nicht erlaubt."_s));
        return;
    }
    const QString rest = pfad.mid(Api.size());
    const bool ändernd = methode != "GET";
    // Signing in stands before the session check, as there is no session yet. It has no token to
    // show either, so the origin is checked here.
    if (rest == "anmelden"_L1 && methode == "POST") {
        antwort(eigenerUrsprung(anfrage) ? anmelden(anfrage) : fehler(403, u"Fremder Ursprung: abgelehnt."_s));
        return;
    }
    const QByteArray sitzung = sitzungVon(anfrage);
    if (sitzung.isEmpty()) {
        antwort(fehler(401, u"Nicht angemeldet."_s));
        return;
    }
    // Goes by the method and not by the call, so an unknown call with PUT also has to pass before
    // it gets its 404.
    if (ändernd) {
        if (std::optional<Webantwort> nein = änderungVerweigert(anfrage, sitzung)) {
            antwort(*nein);
            return;
        }
    }
    // The number is what follows "auktionen/", which is 10 characters long: "auktionen/123" leaves
    // "123" for ändern or löschen.
    if (rest == "abmelden"_L1 && methode == "POST")
        antwort(abmelden(sitzung));
    else if (rest == "auktionen"_L1 && methode == "GET")
        antwort(auktionen());
    else if (rest == "auktionen"_L1 && methode == "POST")
        aufnehmen(anfrage, std::move(antwort));
    else if (rest.startsWith("auktionen/"_L1) && methode == "PATCH")
        antwort(ändern(rest.mid(10), anfrage));
    else if (rest.startsWith("auktionen/"_L1) && methode == "DELETE")
        antwort(löschen(rest.mid(10)));
    else if (rest == "verlauf"_L1 && methode == "GET")
        antwort(verlauf());
    else
        antwort(fehler(404, u"Unbekannter Aufruf."_s));
}

// The path is looked up in a fixed table and never used as a file name, so a path outside the
// table gives 404. A new page file needs an entry here.
Webantwort WebApi::seite(const QString &pfad) const
{
    static const QHash<QString, std::pair<QString, QByteArray>> dateien = {
        {u"/"_s, {u":/web/index.html"_s, "text/html; charset=utf-8"}},
        {u"/palvaro.js"_s, {u":/web/palvaro.js"_s, "text/javascript; charset=utf-8"}},
        {u"/palvaro.css"_s, {u":/web/palvaro.css"_s, "text/css; charset=utf-8"}},
    };
    const auto it = dateien.constFind(pfad);
    if (it == dateien.cend())
        return fehler(404, u"Nicht gefunden."_s);
    QFile datei(it->first);
    if (!datei.open(QIODevice::ReadOnly))
        return fehler(500, u"Die Seite fehlt im Programm."_s);
    Webantwort a;
    a.typ = it->second;
    a.rumpf = datei.readAll();
    return a;
}

QByteArray WebApi::sitzungVon(const Webanfrage &anfrage) const
{
    const QByteArray cookies = anfrage.wert("Cookie");
    for (const QByteArray &teil : cookies.split(';')) {
        const QByteArray paar = teil.trimmed();
        const qsizetype gleich = paar.indexOf('=');
        // The name must match exactly. A cookie of that name with an unknown id does not end the
        // search, as a browser may send several of the same name.
        if (gleich > 0 && QByteArrayView(paar).first(gleich) == SitzungsCookie) {
            const QByteArray id = paar.mid(gleich + 1);
            if (m_sitzungen.contains(id))
                return id;
        }
    }
    return {};
}

bool WebApi::eigenerUrsprung(const Webanfrage &anfrage) const
{
    const QByteArray ursprung = anfrage.wert("Origin");
    if (ursprung.isEmpty())
        return true;
    const QByteArray host = anfrage.wert("Host");
    return !host.isEmpty() && ursprung == (anfrage.tls ? "https://" : "http://") + host;
}

std::optional<Webantwort> WebApi::änderungVerweigert(const Webanfrage &anfrage, const QByteArray &sitzung) const
{
    const QByteArray token = anfrage.wert("X-Palvaro-Token");
    // The empty test is needed because value() returns an empty token for a session it does not
    // know, which an empty header would equal.
    if (token.isEmpty() || token != m_sitzungen.value(sitzung))
        return fehler(403, u"X-Palvaro-Token fehlt oder passt nicht zur Sitzung."_s);
    if (!eigenerUrsprung(anfrage))
        return fehler(403, u"Fremder Ursprung: abgelehnt."_s);
    return std::nullopt;
}

// The pause is checked first, so an attempt made too early neither has its password checked nor
// counts as a further failure. There is one m_bremse for all callers.
Webantwort WebApi::anmelden(const Webanfrage &anfrage)
{
    if (const qint64 ms = m_bremse.warten(); ms > 0) {
        // Rounded up, so that a client that waits as told is not too early: 1 ms gives 1 s, and
        // 1001 ms gives 2 s.
        const qint64 sekunden = (ms + 999) / 1000;
        Webantwort a = fehler(429, u"Zu viele Fehlversuche: bitte in %1 s erneut versuchen."_s.arg(sekunden));
        a.kopf.append({"Retry-After", QByteArray::number(sekunden)});
        return a;
    }
    // Puts the sign-in off while a bid is close, before the password check starts. Without a
    // bietplan there is no such wait, and the 503 does not count as a failure.
    if (m_teile.bietplan) {
        if (const qint64 ms = m_teile.bietplan->wartenMs(m_teile.uhr.jetzt().toMSecsSinceEpoch(), PrüfdauerMs);
            ms > 0) {
            const qint64 sekunden = (ms + 999) / 1000;
            Webantwort a = fehler(503, u"Gleich wird geboten: bitte in %1 s erneut anmelden."_s.arg(sekunden));
            a.kopf.append({"Retry-After", QByteArray::number(sekunden)});
            return a;
        }
    }
    const std::optional<QJsonObject> o = objekt(anfrage.rumpf);
    if (!o)
        return KeinObjekt;
    // A missing password, or one that is not a string, is checked as an empty text. A body that is
    // no JSON object has been turned away above without counting as a failure.
    if (!Webpasswort::passt(m_hash, o->value("passwort"_L1).toString())) {
        m_bremse.fehlschlag();
        m_teile.log.DebugKv(u"Weboberfläche: Anmeldung mit falschem Passwort abgewiesen"_s);
        return fehler(403, u"Falsches Passwort."_s);
    }
    m_bremse.erfolg();
    // Two separate values: the id goes into a cookie that scripts cannot read, the token into the
    // body, from which the page has to send it back as X-Palvaro-Token.
    const QByteArray id = zufall();
    const QByteArray token = zufall();
    m_sitzungen.insert(id, token);
    Webantwort a = json(200, QJsonObject{{u"token"_s, QString::fromLatin1(token)}});
    // Secure is added just with TLS, because a browser does not send such a cookie back over plain
    // HTTP.
    a.kopf.append({"Set-Cookie", SitzungsCookie.toByteArray() + '=' + id + "; Path=/; HttpOnly; SameSite=Strict"
                                     + (anfrage.tls ? "; Secure" : "")});
    return a;
}

Webantwort WebApi::abmelden(const QByteArray &sitzung)
{
    // This ends the session even if the client keeps its cookie. The header below makes the
    // browser drop it, which needs the same name and path as at sign-in.
    m_sitzungen.remove(sitzung);
    Webantwort a = json(200, QJsonObject{});
    a.kopf.append({"Set-Cookie", SitzungsCookie.toByteArray() + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict"});
    return a;
}

// The present moment on the site's clock, on which the bids are timed, so the remaining seconds do
// not depend on an offset of the system clock.
QDateTime WebApi::seitenJetzt() const
{
    // Once per call: each conversion from local time asks the system's time zone anew.
    return m_teile.seitenzeit.jetzt(m_teile.uhr).toUTC();
}

// The caller passes jetzt so that all rows of one answer count from the same moment. It also
// spares a time zone lookup for each row.
QJsonObject WebApi::zeileJson(int zeile, const QDateTime &jetzt) const
{
    const AuktionsTabelle &t = m_teile.tabelle;
    const AuctionEntry &e = t.zeile(zeile);
    // Rows count from 1 in the table but from 0 in its model, hence the minus one. The status text
    // and the won flag are read through the model.
    const QModelIndex status = t.index(zeile - 1, AuktionsTabelle::Status);
    // Stays null without a valid end time, and turns negative once the end has passed.
    QJsonValue rest;
    if (e.EndzeitDatum.isValid())
        rest = double(jetzt.secsTo(e.EndzeitDatum));
    return {
        {u"nummer"_s, e.AuktionsNr.trimmed()},
        {u"titel"_s, e.Titel},
        {u"ende"_s, zeitpunkt(e.EndzeitDatum)},
        {u"restSekunden"_s, rest},
        {u"preis"_s, euro(e.Preis)},
        {u"meinGebot"_s, euro(e.MeinGebot)},
        {u"gebote"_s, double(e.GeboteAnzahl)},
        {u"auto"_s, IstScharf(e.zustand)},
        {u"status"_s, t.data(status).toString()},
        {u"farbe"_s, farbwort(e.Farbe)},
        {u"gewonnen"_s, t.data(status, AuktionsTabelle::GewonnenRolle).toBool()},
        {u"gruppe"_s, m_teile.tabelle.gruppeVon(e.AuktionsNr)},
    };
}

Webantwort WebApi::auktionen() const
{
    QJsonArray zeilen;
    const QDateTime jetzt = seitenJetzt();
    for (int z = 1; z <= m_teile.tabelle.anzahl(); ++z)
        zeilen.append(zeileJson(z, jetzt));
    return json(200, zeilen);
}

// Everything is checked before the order is queued, so bad input is answered at once and does not
// hold up the orders behind it.
void WebApi::aufnehmen(const Webanfrage &anfrage, Antworter antwort)
{
    const std::optional<QJsonObject> o = objekt(anfrage.rumpf);
    if (!o) {
        antwort(KeinObjekt);
        return;
    }
    const QJsonValue nummerWert = o->value("nummer"_L1);
    // The number must be a JSON string. A bare 123 is refused, and the error text still shows it.
    const std::optional<QString> nummer =
        nummerWert.isString() ? Artikelnummer(nummerWert.toString()) : std::optional<QString>();
    if (!nummer) {
        antwort(fehler(400, u"„%1“ ist keine Auktionsnummer."_s.arg(Zitat(nummerWert.toVariant().toString()))));
        return;
    }
    const std::optional<QString> gebot = gebotsfeld(o->value("gebot"_L1));
    if (!gebot || !GebotLesbar(*gebot)) {
        antwort(fehler(400, u"„%1“ ist kein Betrag."_s.arg(Zitat(o->value("gebot"_L1).toVariant().toString()))));
        return;
    }
    // A missing auto, or one that is not a boolean, counts as false.
    const bool autoBieten = o->value("auto"_L1).toBool();
    if (autoBieten && gebot->trimmed().isEmpty()) {
        antwort(fehler(400, u"Auto bietet nur mit einem Gebot."_s));
        return;
    }
    // From here on the order owns antwort, so it must not be called in this method any more.
    m_aufnahmen.push_back({*nummer, *gebot, autoBieten, std::move(antwort), std::nullopt});
    // Starts the recording just when nothing else is queued. With A running, B makes the size 2
    // and waits; once A is done, aufnahmeFertig starts B.
    if (m_aufnahmen.size() == 1)
        nächsteAufnahme();
}

// The order stays at the front while its recording runs, because gebot(), autoBieten() and the
// handler of aufgenommen read or fill it there.
void WebApi::nächsteAufnahme()
{
    if (!m_aufnahmen.empty())
        m_teile.aufnahme.AuktionSenden(m_aufnahmen.front().nummer, true);
}

void WebApi::aufnahmeFertig()
{
    // fertig can also arrive while no order of this object is queued; there is nobody to answer
    // then.
    if (m_aufnahmen.empty())
        return;
    Aufnahmeauftrag auftrag = std::move(m_aufnahmen.front());
    m_aufnahmen.pop_front();
    using Art = Aufnahmeergebnis::Art;
    // If fertig comes without a matching result before it, the order counts as a failed fetch and
    // is answered with 502.
    const Aufnahmeergebnis ergebnis =
        auftrag.ergebnis.value_or(Aufnahmeergebnis{auftrag.nummer, Art::AbrufFehlgeschlagen, {}});
    // The list must be reloaded before the row is looked up, or the new auction would seem to be
    // missing.
    if (ergebnis.gespeichert())
        m_teile.listeNeuLaden();
    const int zeile = m_teile.tabelle.zeileVon(auftrag.nummer);
    if (ergebnis.gespeichert() && zeile > 0)
        auftrag.antwort(json(201, zeileJson(zeile, seitenJetzt())));
    else if (ergebnis.gespeichert())
        auftrag.antwort(fehler(500, u"Auktion %1 wurde gespeichert, steht aber nicht in der Liste."_s.arg(auftrag.nummer)));
    else if (ergebnis.art == Art::NichtGefunden || ergebnis.art == Art::KeineNummer)
        auftrag.antwort(fehler(400, Aufnahmetext(ergebnis, false)));
    else
        auftrag.antwort(fehler(ergebnis.art == Art::AbrufFehlgeschlagen ? 502 : 500, Aufnahmetext(ergebnis, false)));
    nächsteAufnahme();
}

// With an empty queue this is false and gebot() is empty, so a recording not ordered here gets no
// bid from this object.
bool WebApi::autoBieten() const
{
    return !m_aufnahmen.empty() && m_aufnahmen.front().autoBieten;
}

QString WebApi::gebot() const
{
    return m_aufnahmen.empty() ? QString() : m_aufnahmen.front().gebot;
}

// Each call carries its own bid, and its answer says whether it was stored: nothing to clear.
void WebApi::gebotVerwerfen() {}

// Changes bid, auto flag and group of a listed auction; fields the body leaves out keep their
// values. Bid and auto are checked before gruppeÄndern stores anything, so a refused value there
// leaves the group alone too.
Webantwort WebApi::ändern(const QString &nummer, const Webanfrage &anfrage)
{
    const int zeile = m_teile.tabelle.zeileVon(nummer);
    if (!Artikelnummer(nummer) || zeile == 0)
        return fehler(404, u"Auktion „%1“ steht nicht in der Liste."_s.arg(Zitat(nummer)));
    const std::optional<QJsonObject> o = objekt(anfrage.rumpf);
    if (!o)
        return KeinObjekt;
    // e refers to a row of the table, so what is needed from it is copied before GebotSpeichern or
    // a reload can change that row.
    const AuctionEntry &e = m_teile.tabelle.zeile(zeile);
    const QJsonValue autoWert = o->value("auto"_L1);
    if (!autoWert.isUndefined() && !autoWert.isBool())
        return fehler(400, u"„auto“ ist true oder false."_s);
    const bool autoBieten = autoWert.isBool() ? autoWert.toBool() : IstScharf(e.zustand);
    std::optional<Betrag> betrag = e.MeinGebot;
    if (o->contains("gebot"_L1)) {
        const std::optional<QString> text = gebotsfeld(o->value("gebot"_L1));
        if (!text || !GebotLesbar(*text))
            return fehler(400, u"„%1“ ist kein Betrag."_s.arg(Zitat(o->value("gebot"_L1).toVariant().toString())));
        betrag = Betrag::lesen(*text);
        // A bid for an auction that is not armed needs "auto": true in the same call. {"auto":
        // false} alone is accepted and keeps the stored amount.
        if (betrag && !autoBieten)
            return fehler(400, u"Ein Gebot gilt nur mit Auto: „auto“: true mitsenden."_s);
    }
    // Also catches {"auto": true} for an auction without a stored bid, and an empty bid sent for
    // an armed one.
    if (autoBieten && !betrag)
        return fehler(400, u"Auto bietet nur mit einem Gebot."_s);
    if (const std::optional<Webantwort> refused = gruppeÄndern(nummer, *o))
        return *refused;
    // A call that names just a group is finished here, and nothing is written for the bid.
    if (!o->contains("gebot"_L1) && !o->contains("auto"_L1))
        return json(200, zeileJson(zeile, seitenJetzt()));
    const Gebotsänderung änderung = GebotSpeichern(m_teile.speicher, m_teile.tabelle, nummer, betrag, autoBieten);
    switch (änderung.art) {
    case Gebotsänderung::Art::NichtGelistet:
        return fehler(404, u"Auktion „%1“ steht nicht in der Liste."_s.arg(Zitat(nummer)));
    case Gebotsänderung::Art::NichtGespeichert:
        m_teile.log.DebugKv(u"Weboberfläche: Änderung der Auktion "_s + nummer + u" nicht gespeichert"_s);
        return fehler(500, u"Die Änderung der Auktion %1 wurde nicht gespeichert; das Ereignisprotokoll nennt den "
                           "Grund."_s.arg(nummer));
    case Gebotsänderung::Art::Gespeichert: break;
    }
    if (änderung.platzGewechselt)
        m_teile.listeNeuLaden();
    // Looked up again, as a reload may have moved the auction and zeile would then name another
    // row. If it is no longer listed, the answer is an empty object.
    const int neu = m_teile.tabelle.zeileVon(nummer);
    return neu > 0 ? json(200, zeileJson(neu, seitenJetzt())) : json(200, QJsonObject{});
}

// An empty result means there is nothing to refuse: either the body names no group, or the change
// was made.
std::optional<Webantwort> WebApi::gruppeÄndern(const QString &nummer, const QJsonObject &o)
{
    if (!o.contains("gruppe"_L1))
        return std::nullopt;
    const QJsonValue name = o.value("gruppe"_L1);
    const QJsonValue anzahl = o.value("anzahl"_L1);
    if (!name.isString())
        return fehler(400, u"„gruppe“ ist der Name einer Gruppe oder \"\" für keine."_s);
    // JSON has one number type, so 3 and 3.0 both pass while 2.5 is refused. A null is refused as
    // well; leaving the field out is the way to give no count.
    if (!anzahl.isUndefined() && (!anzahl.isDouble() || anzahl.toDouble() != std::floor(anzahl.toDouble())))
        return fehler(400, u"„anzahl“ ist eine ganze Zahl."_s);
    if (!m_teile.gruppen)
        return fehler(503, u"Die Gruppen sind nicht verfügbar."_s);
    Gruppenbildung &bildung = *m_teile.gruppen;
    Gruppenergebnis ergebnis;
    // A blank name takes the auction out of its group, and anzahl has no effect then.
    if (name.toString().trimmed().isEmpty()) {
        ergebnis = bildung.lösen({nummer});
    } else {
        // A group that exists keeps its count unless the call names one.
        int k = 1;
        for (const Gruppe &g : bildung.gruppen()) {
            if (g.name == name.toString().trimmed())
                k = g.anzahl;
        }
        // A whole number too large for an int becomes 0 here, so it is not replaced by the count
        // of the existing group.
        if (anzahl.isDouble())
            k = anzahl.toInt(0);
        ergebnis = bildung.bilden(name.toString(), k, {nummer});
    }
    if (ergebnis.ok())
        return std::nullopt;
    return fehler(ergebnis.art == Gruppenergebnis::Art::NichtGespeichert ? 500 : 400, ergebnis.text);
}

Webantwort WebApi::löschen(const QString &nummer)
{
    if (!Artikelnummer(nummer) || m_teile.tabelle.zeileVon(nummer) == 0)
        return fehler(404, u"Auktion „%1“ steht nicht in der Liste."_s.arg(Zitat(nummer)));
    m_teile.speicher.AuktionenEntfernen(nummer + FeldTrenner);
    m_teile.listeNeuLaden();
    // Whether the deletion worked is judged by the reloaded list, so the reload has to stand
    // between the removal and this test.
    if (m_teile.tabelle.zeileVon(nummer) != 0)
        return fehler(500, u"Auktion %1 wurde nicht gelöscht; das Ereignisprotokoll nennt den Grund."_s.arg(nummer));
    return json(200, QJsonObject{});
}

Webantwort WebApi::verlauf() const
{
    // The source may be unset or may return no list; both give 503. A history that is merely empty
    // is answered with 200 and an empty array.
    const std::optional<QList<Verlaufseintrag>> zeilen = m_teile.verlauf ? m_teile.verlauf() : std::nullopt;
    if (!zeilen)
        return fehler(503, u"Der Verlauf ist nicht verfügbar."_s);
    QJsonArray liste;
    for (const Verlaufseintrag &v : *zeilen) {
        liste.append(QJsonObject{
            {u"nummer"_s, v.nummer},
            {u"titel"_s, v.titel},
            {u"ende"_s, zeitpunkt(v.ende)},
            {u"meinGebot"_s, euro(v.meinGebot)},
            {u"endpreis"_s, euro(v.endpreis)},
            {u"gebote"_s, double(v.gebote)},
            {u"hoechstbieter"_s, v.hoechstbieter},
            {u"ausgang"_s, AusgangWort(v.ausgang)},
            {u"bestaetigtUm"_s, zeitpunkt(v.bestätigtUm)},
            {u"vorEndeMs"_s, v.vorEndeMs ? QJsonValue(double(*v.vorEndeMs)) : QJsonValue()},
            {u"antwort"_s, v.antwort},
            {u"grund"_s, v.grund},
            {u"gruppe"_s, v.gruppe},
        });
    }
    return json(200, liste);
}
