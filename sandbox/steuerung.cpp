/*
 * Answers the JSON control API: beantworten() parses the body once, then picks the handler by the
 * rest of the path and by whether the method is POST. The free functions before the class's
 * methods turn JSON into values; on failure they return an empty optional and leave a German text
 * in fehler, which the handlers send back with status 400. Changes go straight into the Marktplatz
 * or, where a planned moment, the clock or the port is involved, through the Sandbox. Faults,
 * rivals, session ends and refusals all read their moments with Moment(), so they accept the same
 * ways of giving one.
 */
#include "steuerung.h"

#include <algorithm>

#include "betrag.h"
#include "sandbox.h"
#include "zeitdienst.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace {
using namespace Qt::StringLiterals;

HttpAntwort Json(const QJsonDocument &d, int status = 200, const QByteArray &grund = "OK")
{
    return HttpAntwort::text(d.toJson(QJsonDocument::Indented), "application/json", status, grund);
}

HttpAntwort Json(const QJsonObject &o, int status = 200, const QByteArray &grund = "OK")
{
    return Json(QJsonDocument(o), status, grund);
}

HttpAntwort Fehler(const QString &text)
{
    return Json(QJsonObject{{u"fehler"_s, text}}, 400, "Bad Request");
}

// An amount given as a number of euros or as a text such as "12,50".
std::optional<Cent> Betrag(const QJsonValue &v)
{
    // Rounding matters because most cent amounts have no exact double: 19.99 * 100 comes out just
    // below 1999, and cutting it off would lose a cent. Negative numbers are refused, zero is
    // allowed.
    if (v.isDouble())
        return v.toDouble() >= 0 ? std::optional<Cent>(qRound64(v.toDouble() * 100)) : std::nullopt;
    return BetragLesen(v.toString());
}

// Converting to a fixed offset makes the text carry it, as in "2005-07-05T16:03:09.250+02:00". A
// local time would be written without any offset, and a reader in another zone would misread it.
QString Zeit(const QDateTime &t)
{
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// What a moment in the JSON counts from: now, and the end of the auction it belongs to
// (invalid when it belongs to none).
struct Bezug
{
    QDateTime jetzt;
    QDateTime ende;
};

// A moment as "ab" (ISO 8601), "inSekunden" from now or "sekundenVorEnde" of an auction; for the
// end of a span "bis", "inSekundenBis" or "sekundenVorEndeBis". Invalid when none is given.
std::optional<QDateTime> Moment(const QJsonObject &o, bool bis, const Bezug &bezug, QString &fehler)
{
    // There are three outcomes, and callers have to tell them apart: an empty optional is an error
    // with fehler set, an invalid QDateTime means that no moment was given, and a valid one is the
    // moment itself.
    const QString iso = bis ? u"bis"_s : u"ab"_s;
    const QString inSekunden = bis ? u"inSekundenBis"_s : u"inSekunden"_s;
    const QString vorEnde = bis ? u"sekundenVorEndeBis"_s : u"sekundenVorEnde"_s;
    // Two ways at once could contradict each other, so they are refused instead of one silently
    // winning.
    if (int(o.contains(iso)) + int(o.contains(inSekunden)) + int(o.contains(vorEnde)) > 1) {
        fehler = u"nur eins von %1, %2, %3"_s.arg(iso, inSekunden, vorEnde);
        return std::nullopt;
    }
    if (o.contains(iso)) {
        const QDateTime t = QDateTime::fromString(o.value(iso).toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            fehler = iso + u" ist keine Zeit: "_s + o.value(iso).toString();
        return t.isValid() ? std::optional(t) : std::nullopt;
    }
    // When neither key is there, name ends up as vorEnde, the next test fails, and the result is
    // "none given".
    const QString name = o.contains(inSekunden) ? inSekunden : vorEnde;
    if (!o.contains(name))
        return QDateTime();
    // Without this check a number sent as text would count as 0 and turn into a moment the caller
    // never asked for.
    if (!o.value(name).isDouble()) {
        fehler = name + u" ist keine Zahl"_s;
        return std::nullopt;
    }
    if (name == vorEnde && !bezug.ende.isValid()) {
        fehler = name + u" ohne Auktion"_s;
        return std::nullopt;
    }
    // Fractions count to the millisecond. For an end at 20:00:00, sekundenVorEnde 2.5 gives
    // 19:59:57.500; a negative value such as -3 lies after the end, at 20:00:03.
    const qint64 ms = qRound64(o.value(name).toDouble() * 1000);
    return name == inSekunden ? bezug.jetzt.addMSecs(ms) : bezug.ende.addMSecs(-ms);
}

// Reads a fault with its span. A missing "art" counts as "keine", while an unknown name is an
// error. The span may stay open on either side.
std::optional<Stoerung> StoerungLesen(const QJsonObject &o, const Bezug &bezug, QString &fehler)
{
    Stoerung s;
    const std::optional<Stoerung::Art> art = Stoerung::ausName(o.value(u"art"_s).toString(u"keine"_s));
    if (!art) {
        fehler = u"unbekannte Störung: "_s + o.value(u"art"_s).toString();
        return std::nullopt;
    }
    const std::optional<QDateTime> ab = Moment(o, false, bezug, fehler);
    // The end of the span is read only once its start is readable, so fehler keeps the first
    // message.
    const std::optional<QDateTime> bis = ab ? Moment(o, true, bezug, fehler) : std::nullopt;
    if (!bis)
        return std::nullopt;
    // Compared only when both bounds are given. Equal bounds are refused too, since such a span
    // would be empty.
    if (ab->isValid() && bis->isValid() && *bis <= *ab) {
        fehler = u"bis liegt nicht nach ab"_s;
        return std::nullopt;
    }
    // Numbers that are missing or not whole keep the defaults of Stoerung, except anzahl, which
    // falls back to 0. aufblaehenMiB is forced into 1 to 1024, so 0 becomes 1 and 5000 becomes
    // 1024, without an error.
    s.art = *art;
    s.anzahl = o.value(u"anzahl"_s).toInt(0);
    s.umleitungen = o.value(u"umleitungen"_s).toInt(s.umleitungen);
    s.tropfenBytes = o.value(u"tropfenBytes"_s).toInt(s.tropfenBytes);
    s.tropfenMs = o.value(u"tropfenMs"_s).toInt(s.tropfenMs);
    s.aufblaehenMiB = std::clamp(o.value(u"aufblaehenMiB"_s).toInt(s.aufblaehenMiB), 1, 1024);
    s.ab = *ab;
    s.bis = *bis;
    return s;
}

// The kind of bid page a fault for one auction names.
std::optional<Seitenart> BietseiteLesen(const QJsonObject &o, QString &fehler)
{
    const std::optional<Seitenart> seite = SeitenartAusName(o.value(u"seite"_s).toString());
    // The sign-in is a known page but no bid page, so it is refused here; stoerungSetzen() accepts
    // it when no auction is named.
    if (!seite || *seite == Seitenart::Anmeldung) {
        fehler = u"keine Bietseite: "_s + o.value(u"seite"_s).toString();
        return std::nullopt;
    }
    return seite;
}

// Writes the kind and the bounds that are set. Counts and sizes are not repeated in the answer.
QJsonObject StoerungSchreiben(const Stoerung &s)
{
    QJsonObject o{{u"stoerung"_s, Stoerung::name(s.art)}};
    if (s.ab.isValid())
        o.insert(u"ab"_s, Zeit(s.ab));
    if (s.bis.isValid())
        o.insert(u"bis"_s, Zeit(s.bis));
    return o;
}

// Refusing connections, as the control API and an auction's JSON give it.
struct Verweigerung
{
    qint64 ms = 0;
    QDateTime ab; // invalid: at once
};

std::optional<Verweigerung> VerweigerungLesen(const QJsonObject &o, const Bezug &bezug, QString &fehler)
{
    const std::optional<QDateTime> ab = Moment(o, false, bezug, fehler);
    if (!ab)
        return std::nullopt;
    // Without "sekunden", or when it is no number, the refusal lasts one second. 0.25 gives 250
    // ms.
    return Verweigerung{qRound64(o.value(u"sekunden"_s).toDouble(1) * 1000), *ab};
}

// An auction from its JSON form, with what it has the site do around its end.
struct Auktionseingabe
{
    AuktionsDaten daten;
    QDateTime sitzungsEnde; // every session ends then; invalid: none
    std::optional<Verweigerung> verweigern;
};

// Reads one auction without touching the market, so a failure halfway leaves nothing behind. jetzt
// is passed in so that all auctions of one call count from the same moment.
std::optional<Auktionseingabe> AuktionLesen(const QJsonObject &o, const QDateTime &jetzt, QString &fehler)
{
    Auktionseingabe e;
    AuktionsDaten &d = e.daten;
    const QJsonValue nummer = o.value(u"nummer"_s);
    // The item number may come as a number or as text. The detour over qint64 writes a large
    // number as plain digits, where a double could come out with an exponent.
    d.nummer = nummer.isDouble() ? QString::number(qint64(nummer.toDouble())) : nummer.toString();
    if (d.nummer.isEmpty()) {
        fehler = u"nummer fehlt"_s;
        return std::nullopt;
    }
    d.titel = o.value(u"titel"_s).toString(u"Artikel "_s + d.nummer);
    d.beschreibung = o.value(u"beschreibung"_s).toString(u"Gebraucht, voll funktionsfähig. Versand als Paket."_s);
    d.verkaeufer = o.value(u"verkaeufer"_s).toString(d.verkaeufer);
    // "ende" wins over "endeInSekunden". An unreadable "ende" does not fall back to the other key
    // but ends in the error below, which covers a missing end as well.
    if (o.contains(u"ende"_s))
        d.ende = QDateTime::fromString(o.value(u"ende"_s).toString(), Qt::ISODateWithMs);
    else if (o.contains(u"endeInSekunden"_s))
        d.ende = jetzt.addMSecs(qRound64(o.value(u"endeInSekunden"_s).toDouble() * 1000));
    if (!d.ende.isValid()) {
        fehler = u"ende oder endeInSekunden fehlt"_s;
        return std::nullopt;
    }
    // Item pages show the end in whole seconds; a test that measures against it wants the same.
    if (const qint64 rest = d.ende.toMSecsSinceEpoch() % 1000; o.value(u"ganzeSekunde"_s).toBool() && rest != 0)
        d.ende = d.ende.addMSecs(1000 - rest);
    // toVariant().isNull() is true for a missing key and for a JSON null, and only then does the
    // default apply: 1.00 euro to start, 0 for buying at once. Anything else that is no amount is
    // an error.
    const std::optional<Cent> start = Betrag(o.value(u"startpreis"_s).toVariant().isNull() ? QJsonValue(1.0)
                                                                                          : o.value(u"startpreis"_s));
    const std::optional<Cent> sofort = Betrag(o.value(u"sofortKaufPreis"_s).toVariant().isNull()
                                                  ? QJsonValue(0.0)
                                                  : o.value(u"sofortKaufPreis"_s));
    if (!start || !sofort) {
        fehler = u"startpreis oder sofortKaufPreis ist kein Betrag"_s;
        return std::nullopt;
    }
    d.startpreis = *start;
    d.sofortKaufPreis = *sofort;
    d.liste = o.value(u"liste"_s).toBool(false);
    d.beobachtet = o.value(u"beobachtet"_s).toBool(true);
    // Built after the end may have been rounded up to a whole second, so offsets count from the
    // final end. An end at 20:00:00.250 with ganzeSekunde becomes 20:00:01, and sekundenVorEnde 2
    // then means 19:59:59.
    const Bezug bezug{jetzt, d.ende};
    // Each rival needs a maximum. One without a name is called after his place in the list, so the
    // third becomes "bieter_3".
    for (const QJsonValue &v : o.value(u"rivalen"_s).toArray()) {
        const QJsonObject r = v.toObject();
        const std::optional<Cent> maximum = Betrag(r.value(u"maximum"_s));
        if (!maximum) {
            fehler = u"maximum eines Rivalen ist kein Betrag"_s;
            return std::nullopt;
        }
        const std::optional<QDateTime> zeit = Moment(r, false, bezug, fehler);
        if (!zeit)
            return std::nullopt;
        // Without a moment the rival bids at once.
        d.rivalen.append({r.value(u"name"_s).toString(u"bieter_"_s + QString::number(d.rivalen.size() + 1)),
                          *maximum, zeit->isValid() ? *zeit : jetzt});
    }
    if (o.contains(u"stoerung"_s)) {
        const std::optional<Stoerung> s = StoerungLesen(o.value(u"stoerung"_s).toObject(), bezug, fehler);
        if (!s)
            return std::nullopt;
        d.stoerung = *s;
    }
    // toArray() makes an empty list of anything that is no array, so without this check the faults
    // would be dropped without a word.
    if (o.contains(u"stoerungen"_s) && !o.value(u"stoerungen"_s).isArray()) {
        fehler = u"stoerungen ist keine Liste"_s;
        return std::nullopt;
    }
    for (const QJsonValue &v : o.value(u"stoerungen"_s).toArray()) {
        const std::optional<Seitenart> seite = BietseiteLesen(v.toObject(), fehler);
        const std::optional<Stoerung> s = seite ? StoerungLesen(v.toObject(), bezug, fehler) : std::nullopt;
        if (!s)
            return std::nullopt;
        // When two entries name the same page, the later one replaces the earlier.
        d.seitenStoerungen[*seite] = *s;
    }
    // Without a moment these happen when the auction is created.
    if (o.contains(u"sitzungsEnde"_s)) {
        const std::optional<QDateTime> t = Moment(o.value(u"sitzungsEnde"_s).toObject(), false, bezug, fehler);
        if (!t)
            return std::nullopt;
        e.sitzungsEnde = t->isValid() ? *t : jetzt;
    }
    if (o.contains(u"verweigern"_s)) {
        // The moment is filled in below when it is missing, so auktionenAnlegen() can rely on a
        // valid ab and plan every refusal the same way.
        e.verweigern = VerweigerungLesen(o.value(u"verweigern"_s).toObject(), bezug, fehler);
        if (!e.verweigern)
            return std::nullopt;
        if (!e.verweigern->ab.isValid())
            e.verweigern->ab = jetzt;
    }
    return e;
}
}

// Only keeps the reference. Sandbox calls this from its own constructor, before its HTTP server
// and time service exist, so nothing may be asked of it yet.
Steuerung::Steuerung(Sandbox &sandbox)
    : m_sandbox(sandbox)
{
}

// Amounts are kept in cents and written in euros, 1250 as 12.5. endeInSekunden turns negative once
// the auction is over. A caller listing several auctions passes the same jetzt for all, which
// keeps their times comparable.
QJsonObject Steuerung::auktionSchreiben(const Auktion &a, const QDateTime &jetzt)
{
    const AuktionsDaten &d = a.daten();
    return QJsonObject{
        {u"nummer"_s, d.nummer},
        {u"titel"_s, d.titel},
        {u"ende"_s, Zeit(d.ende)},
        {u"endeInSekunden"_s, jetzt.msecsTo(d.ende) / 1000.0},
        {u"beendet"_s, a.beendet(jetzt)},
        {u"startpreis"_s, d.startpreis / 100.0},
        {u"preis"_s, a.preis() / 100.0},
        {u"gebote"_s, a.stand().anzahlGebote()},
        {u"hoechstbieter"_s, a.hoechstbieter()},
        {u"hoechstgebot"_s, a.stand().hoechstgebot() / 100.0},
        {u"sofortKaufPreis"_s, d.sofortKaufPreis / 100.0},
        {u"liste"_s, d.liste},
        {u"beobachtet"_s, d.beobachtet},
        {u"stoerung"_s, Stoerung::name(d.stoerung.art)},
    };
}

HttpAntwort Steuerung::beantworten(const HttpAnfrage &anfrage)
{
    // The caller has already made sure that the path starts with Pfad; what follows it names the
    // call. Any method other than POST is treated as reading.
    const QString weg = anfrage.pfad().mid(Pfad.size());
    const bool post = anfrage.methode == "POST";
    QJsonParseError lesefehler{};
    // A call without parameters may come without a body.
    const bool mitKoerper = post && !anfrage.koerper.trimmed().isEmpty();
    // Without a body eingabe stays empty and eingabe.object() gives an empty object, so the
    // handlers see every field as missing. A broken body is refused before the path is looked at.
    const QJsonDocument eingabe = mitKoerper ? QJsonDocument::fromJson(anfrage.koerper, &lesefehler) : QJsonDocument();
    if (mitKoerper && lesefehler.error != QJsonParseError::NoError)
        return Fehler(u"kein JSON: "_s + lesefehler.errorString());
    Marktplatz &markt = m_sandbox.marktplatz();
    const QDateTime jetzt = markt.jetzt();

    if (weg.isEmpty() && !post) {
        return Json(QJsonObject{{u"http"_s, m_sandbox.httpPort()},
                                {u"zeit"_s, m_sandbox.zeitPort()},
                                {u"jetzt"_s, Zeit(jetzt)},
                                {u"sitzungen"_s, markt.sitzungen()}});
    }
    if (weg == u"auktionen"_s && post) {
        QString fehler;
        const std::optional<QJsonArray> angelegt = auktionenAnlegen(eingabe, fehler);
        return angelegt ? Json(QJsonDocument(*angelegt), 201, "Created") : Fehler(fehler);
    }
    // A POST has already been answered above, so this is the reading side.
    if (weg == u"auktionen"_s) {
        QJsonArray liste;
        for (const Auktion *a : markt.auktionen())
            liste.append(auktionSchreiben(*a, jetzt));
        return Json(QJsonDocument(liste));
    }
    if (weg == u"gebote"_s && !post) {
        QJsonArray liste;
        for (const Gebotseingang &e : markt.gebotseingaenge()) {
            QJsonObject eintrag{{u"zeit"_s, Zeit(e.zeit)},
                                {u"art"_s, Gebotseingang::artName(e.art)},
                                {u"nummer"_s, e.nummer},
                                {u"betrag"_s, e.betrag},
                                {u"mitglied"_s, e.mitglied},
                                {u"ergebnis"_s, e.ergebnis}};
            // Seconds from the arrival to the end, to the millisecond; negative after the end.
            if (e.ende.isValid()) {
                eintrag.insert(u"ende"_s, Zeit(e.ende));
                // An arrival at 19:59:57.250 for an end at 20:00:00 gives 2.75.
                eintrag.insert(u"vorEnde"_s, e.zeit.msecsTo(e.ende) / 1000.0);
            }
            liste.append(eintrag);
        }
        return Json(QJsonDocument(liste));
    }
    if (weg == u"anfragen"_s && !post) {
        QJsonArray liste;
        for (const Anfrage &a : markt.anfragen()) {
            liste.append(QJsonObject{{u"zeit"_s, Zeit(a.zeit)},
                                     {u"methode"_s, a.methode},
                                     {u"ziel"_s, a.ziel},
                                     {u"cookie"_s, a.cookie},
                                     {u"basis"_s, a.basis}});
        }
        return Json(QJsonDocument(liste));
    }
    if (weg == u"konto"_s) {
        if (post)
            return kontoSetzen(eingabe.object());
        const Konto &k = markt.konto();
        return Json(QJsonObject{{u"name"_s, k.name},
                                {u"passwort"_s, k.passwort},
                                {u"verifizierungscode"_s, k.verifizierungscode},
                                {u"cookiesGesperrt"_s, k.cookiesGesperrt},
                                {u"fremdesMitglied"_s, k.fremdesMitglied},
                                {u"deutscheBietseiten"_s, k.deutscheBietseiten}});
    }
    if (weg == u"stoerung"_s && post)
        return stoerungSetzen(eingabe.object());
    if (weg == u"sitzungen-beenden"_s && post)
        return sitzungenBeenden(eingabe.object());
    if (weg == u"zeitdienst"_s && post)
        return zeitdienstStoeren(eingabe.object());
    if (weg == u"uhr"_s)
        return uhr(post, eingabe.object());
    if (weg == u"verweigern"_s && post)
        return verweigern(eingabe.object());
    if (weg == u"zertifikat"_s && !post)
        return HttpAntwort::text(Sandbox::zertifikat().toPem(), "application/x-pem-file");
    // Known names called with the wrong method end up here too, such as a POST to "gebote" or a
    // GET of "stoerung".
    return Json(QJsonObject{{u"fehler"_s, QString(u"unbekannter Aufruf: "_s + anfrage.pfad())}}, 404, "Not Found");
}

std::optional<QJsonArray> Steuerung::auktionenAnlegen(const QJsonDocument &eingabe, QString &fehler)
{
    // A single object is treated as a list of one. A call without a body therefore becomes one
    // empty auction and fails with "nummer fehlt".
    const QJsonArray liste = eingabe.isArray() ? eingabe.array() : QJsonArray{eingabe.object()};
    Marktplatz &markt = m_sandbox.marktplatz();
    const QDateTime jetzt = markt.jetzt();
    // All or nothing: every auction is read before the first is created.
    QList<Auktionseingabe> neu;
    for (const QJsonValue &v : liste) {
        std::optional<Auktionseingabe> e = AuktionLesen(v.toObject(), jetzt, fehler);
        if (!e)
            return std::nullopt;
        neu.append(*e);
    }
    QJsonArray angelegt;
    // From here on nothing is refused any more. The session end and the refusal are planned
    // through the Sandbox, since they hit the whole site and not just this auction.
    for (Auktionseingabe &e : neu) {
        if (e.sitzungsEnde.isValid())
            m_sandbox.sitzungenBeendenUm(e.sitzungsEnde);
        if (e.verweigern)
            m_sandbox.verweigernUm(e.verweigern->ab, e.verweigern->ms);
        angelegt.append(auktionSchreiben(markt.anlegen(std::move(e.daten)), jetzt));
    }
    return angelegt;
}

// The keys decide what the fault applies to: "nummer" alone means the auction, "nummer" with
// "seite" one bid page of that auction, "seite" alone that kind of page without regard to an
// auction, and neither the next requests.
HttpAntwort Steuerung::stoerungSetzen(const QJsonObject &o)
{
    Marktplatz &markt = m_sandbox.marktplatz();
    Auktion *a = o.contains(u"nummer"_s) ? markt.auktion(o.value(u"nummer"_s).toVariant().toString()) : nullptr;
    // Without this check a mistyped number would leave a null and the fault would hit the site
    // instead of one auction.
    if (o.contains(u"nummer"_s) && !a)
        return Fehler(u"unbekannte Auktion"_s);
    QString fehler;
    std::optional<Seitenart> seite;
    if (o.contains(u"seite"_s)) {
        // The sign-in belongs to no auction.
        seite = a ? BietseiteLesen(o, fehler) : SeitenartAusName(o.value(u"seite"_s).toString());
        if (!seite)
            return Fehler(a ? fehler : u"unbekannte Seite: "_s + o.value(u"seite"_s).toString());
    }
    // Without an auction there is no end to count from, so "sekundenVorEnde" is then refused by
    // Moment().
    const std::optional<Stoerung> s = StoerungLesen(o, {markt.jetzt(), a ? a->daten().ende : QDateTime()}, fehler);
    if (!s)
        return Fehler(fehler);
    // A fault for the whole auction is answered with the auction's JSON; the other three cases
    // answer with the fault itself.
    if (a && !seite) {
        a->daten().stoerung = *s;
        return Json(auktionSchreiben(*a, markt.jetzt()));
    }
    QJsonObject antwort = StoerungSchreiben(*s);
    if (a) {
        a->daten().seitenStoerungen[*seite] = *s;
        antwort.insert(u"nummer"_s, a->daten().nummer);
    } else {
        (seite ? markt.seitenStoerung(*seite) : markt.naechsteAnfragen()) = *s;
    }
    if (seite)
        antwort.insert(u"seite"_s, SeitenartName(*seite));
    return Json(antwort);
}

// Changes only the fields that are sent with the right type; the others keep their value. An empty
// text counts as sent, so "fremdesMitglied": "" clears that name.
HttpAntwort Steuerung::kontoSetzen(const QJsonObject &o)
{
    Konto &k = m_sandbox.marktplatz().konto();
    k.name = o.value(u"name"_s).toString(k.name);
    k.passwort = o.value(u"passwort"_s).toString(k.passwort);
    k.verifizierungscode = o.value(u"verifizierungscode"_s).toString(k.verifizierungscode);
    k.cookiesGesperrt = o.value(u"cookiesGesperrt"_s).toBool(k.cookiesGesperrt);
    k.fremdesMitglied = o.value(u"fremdesMitglied"_s).toString(k.fremdesMitglied);
    k.deutscheBietseiten = o.value(u"deutscheBietseiten"_s).toBool(k.deutscheBietseiten);
    return Json(QJsonObject{{u"name"_s, k.name}});
}

HttpAntwort Steuerung::zeitdienstStoeren(const QJsonObject &o)
{
    const std::optional<Zeitdienst::Antwort> antwort = Zeitdienst::ausName(o.value(u"antwort"_s).toString());
    if (!antwort)
        return Fehler(u"unbekannte Antwort: "_s + o.value(u"antwort"_s).toString());
    m_sandbox.zeitdienst().stoeren(*antwort, o.value(u"anzahl"_s).toInt(0));
    return Json(QJsonObject{{u"antwort"_s, Zeitdienst::name(*antwort)}});
}

HttpAntwort Steuerung::uhr(bool setzen, const QJsonObject &o)
{
    Marktplatz &markt = m_sandbox.marktplatz();
    if (setzen) {
        const QJsonValue versatz = o.value(u"versatzMs"_s);
        if (!versatz.isDouble())
            return Fehler(u"versatzMs fehlt oder ist keine Zahl"_s);
        // Goes through the Sandbox and not straight to the market, because the time service has to
        // move along and the schedule has to catch up. Fractions of a millisecond are cut off, and
        // a negative value puts the site behind the PC.
        m_sandbox.uhrVersetzen(qint64(versatz.toDouble()));
    }
    // Read after the change, so the answer already shows the new offset and the time that results
    // from it.
    return Json(QJsonObject{{u"versatzMs"_s, double(markt.versatzMs())}, {u"jetzt"_s, Zeit(markt.jetzt())}});
}

HttpAntwort Steuerung::verweigern(const QJsonObject &o)
{
    QString fehler;
    const std::optional<Verweigerung> v = VerweigerungLesen(o, {m_sandbox.marktplatz().jetzt(), {}}, fehler);
    if (!v)
        return Fehler(fehler);
    QJsonObject antwort{{u"sekunden"_s, v->ms / 1000.0}};
    // A refusal with a moment follows the site's clock, which uhrVersetzen() can move. One without
    // a moment runs on timers and takes real time.
    if (v->ab.isValid()) {
        m_sandbox.verweigernUm(v->ab, v->ms);
        antwort.insert(u"geplant"_s, Zeit(v->ab));
        return Json(antwort);
    }
    // The port closes after this answer has gone out and opens again after the given time.
    Sandbox *sandbox = &m_sandbox;
    // A timer of 0 ms fires only when control is back in the event loop, after this method has
    // returned its answer. Both timers are bound to the sandbox, so neither runs once it has been
    // destroyed.
    QTimer::singleShot(0, sandbox, [sandbox, ms = int(v->ms)] {
        sandbox->verweigern(true);
        QTimer::singleShot(ms, sandbox, [sandbox] { sandbox->verweigern(false); });
    });
    return Json(antwort);
}

HttpAntwort Steuerung::sitzungenBeenden(const QJsonObject &o)
{
    QString fehler;
    const std::optional<QDateTime> ab = Moment(o, false, {m_sandbox.marktplatz().jetzt(), {}}, fehler);
    if (!ab)
        return Fehler(fehler);
    // Without a moment the sessions end right now, and "beendet" passes on what
    // alleSitzungenBeenden() returns. With one, nothing has ended yet and the answer names the
    // planned time instead.
    if (!ab->isValid())
        return Json(QJsonObject{{u"beendet"_s, m_sandbox.marktplatz().alleSitzungenBeenden()}});
    m_sandbox.sitzungenBeendenUm(*ab);
    return Json(QJsonObject{{u"geplant"_s, Zeit(*ab)}});
}
