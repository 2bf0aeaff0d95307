#include "steuerung.h"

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
    if (v.isDouble())
        return v.toDouble() >= 0 ? std::optional<Cent>(qRound64(v.toDouble() * 100)) : std::nullopt;
    return BetragLesen(v.toString());
}

QString Zeit(const QDateTime &t)
{
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

std::optional<Stoerung> StoerungLesen(const QJsonObject &o, QString &fehler)
{
    Stoerung s;
    const std::optional<Stoerung::Art> art = Stoerung::ausName(o.value(u"art"_s).toString(u"keine"_s));
    if (!art) {
        fehler = u"unbekannte Störung: "_s + o.value(u"art"_s).toString();
        return std::nullopt;
    }
    s.art = *art;
    s.anzahl = o.value(u"anzahl"_s).toInt(0);
    s.umleitungen = o.value(u"umleitungen"_s).toInt(s.umleitungen);
    s.tropfenBytes = o.value(u"tropfenBytes"_s).toInt(s.tropfenBytes);
    s.tropfenMs = o.value(u"tropfenMs"_s).toInt(s.tropfenMs);
    return s;
}
}

Steuerung::Steuerung(Sandbox &sandbox)
    : m_sandbox(sandbox)
{
}

std::optional<AuktionsDaten> Steuerung::auktionLesen(const QJsonObject &o, const QDateTime &jetzt, QString &fehler)
{
    AuktionsDaten d;
    const QJsonValue nummer = o.value(u"nummer"_s);
    d.nummer = nummer.isDouble() ? QString::number(qint64(nummer.toDouble())) : nummer.toString();
    if (d.nummer.isEmpty()) {
        fehler = u"nummer fehlt"_s;
        return std::nullopt;
    }
    d.titel = o.value(u"titel"_s).toString(u"Artikel "_s + d.nummer);
    d.beschreibung = o.value(u"beschreibung"_s).toString(u"Gebraucht, voll funktionsfähig. Versand als Paket."_s);
    d.verkaeufer = o.value(u"verkaeufer"_s).toString(d.verkaeufer);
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
    for (const QJsonValue &v : o.value(u"rivalen"_s).toArray()) {
        const QJsonObject r = v.toObject();
        const std::optional<Cent> maximum = Betrag(r.value(u"maximum"_s));
        if (!maximum) {
            fehler = u"maximum eines Rivalen ist kein Betrag"_s;
            return std::nullopt;
        }
        // Without a moment the rival bids at once.
        const QDateTime zeit = r.contains(u"sekundenVorEnde"_s)
            ? d.ende.addMSecs(-qRound64(r.value(u"sekundenVorEnde"_s).toDouble() * 1000))
            : jetzt;
        d.rivalen.append({r.value(u"name"_s).toString(u"bieter_"_s + QString::number(d.rivalen.size() + 1)),
                          *maximum, zeit});
    }
    if (o.contains(u"stoerung"_s)) {
        const std::optional<Stoerung> s = StoerungLesen(o.value(u"stoerung"_s).toObject(), fehler);
        if (!s)
            return std::nullopt;
        d.stoerung = *s;
    }
    return d;
}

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
    const QString weg = anfrage.pfad().mid(Pfad.size());
    const bool post = anfrage.methode == "POST";
    QJsonParseError lesefehler{};
    // A call without parameters may come without a body.
    const bool mitKoerper = post && !anfrage.koerper.trimmed().isEmpty();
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
    if (weg == u"auktionen"_s) {
        if (post)
            return auktionenAnlegen(eingabe);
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
                                     {u"cookie"_s, a.cookie}});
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
        return Json(QJsonObject{{u"beendet"_s, markt.alleSitzungenBeenden()}});
    if (weg == u"zeitdienst"_s && post)
        return zeitdienstStoeren(eingabe.object());
    if (weg == u"uhr"_s)
        return uhr(post, eingabe.object());
    if (weg == u"verweigern"_s && post)
        return verweigern(eingabe.object());
    if (weg == u"zertifikat"_s && !post)
        return HttpAntwort::text(Sandbox::zertifikat().toPem(), "application/x-pem-file");
    return Json(QJsonObject{{u"fehler"_s, QString(u"unbekannter Aufruf: "_s + anfrage.pfad())}}, 404, "Not Found");
}

HttpAntwort Steuerung::auktionenAnlegen(const QJsonDocument &eingabe)
{
    const QJsonArray liste = eingabe.isArray() ? eingabe.array() : QJsonArray{eingabe.object()};
    Marktplatz &markt = m_sandbox.marktplatz();
    const QDateTime jetzt = markt.jetzt();
    // All or nothing: every auction is read before the first is created.
    QList<AuktionsDaten> neu;
    for (const QJsonValue &v : liste) {
        QString fehler;
        std::optional<AuktionsDaten> d = auktionLesen(v.toObject(), jetzt, fehler);
        if (!d)
            return Fehler(fehler);
        neu.append(*d);
    }
    QJsonArray angelegt;
    for (AuktionsDaten &d : neu)
        angelegt.append(auktionSchreiben(markt.anlegen(std::move(d)), jetzt));
    return Json(QJsonDocument(angelegt), 201, "Created");
}

HttpAntwort Steuerung::stoerungSetzen(const QJsonObject &o)
{
    QString fehler;
    const std::optional<Stoerung> s = StoerungLesen(o, fehler);
    if (!s)
        return Fehler(fehler);
    Marktplatz &markt = m_sandbox.marktplatz();
    if (o.contains(u"seite"_s)) {
        const std::optional<Seitenart> seite = SeitenartAusName(o.value(u"seite"_s).toString());
        if (!seite || o.contains(u"nummer"_s))
            return Fehler(u"unbekannte Seite oder Seite mit Auktion: "_s + o.value(u"seite"_s).toString());
        markt.seitenStoerung(*seite) = *s;
        return Json(QJsonObject{{u"stoerung"_s, Stoerung::name(s->art)}, {u"seite"_s, SeitenartName(*seite)}});
    }
    if (!o.contains(u"nummer"_s)) {
        markt.naechsteAnfragen() = *s;
        return Json(QJsonObject{{u"stoerung"_s, Stoerung::name(s->art)}});
    }
    Auktion *a = markt.auktion(o.value(u"nummer"_s).toVariant().toString());
    if (!a)
        return Fehler(u"unbekannte Auktion"_s);
    a->daten().stoerung = *s;
    return Json(auktionSchreiben(*a, markt.jetzt()));
}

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
        m_sandbox.uhrVersetzen(qint64(versatz.toDouble()));
    }
    return Json(QJsonObject{{u"versatzMs"_s, double(markt.versatzMs())}, {u"jetzt"_s, Zeit(markt.jetzt())}});
}

HttpAntwort Steuerung::verweigern(const QJsonObject &o)
{
    // The port closes after this answer has gone out and opens again after the given time.
    const int ms = qRound(o.value(u"sekunden"_s).toDouble(1) * 1000);
    Sandbox *sandbox = &m_sandbox;
    QTimer::singleShot(0, sandbox, [sandbox, ms] {
        sandbox->verweigern(true);
        QTimer::singleShot(ms, sandbox, [sandbox] { sandbox->verweigern(false); });
    });
    return Json(QJsonObject{{u"sekunden"_s, ms / 1000.0}});
}
