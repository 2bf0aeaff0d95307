#pragma once

#include "aufnahmewarten.h"
#include "bietplan.h"
#include "gruppenablage.h"
#include "gruppenbildung.h"
#include "rotationsumgebung.h"
#include "seitenzeit.h"
#include "webpasswort.h"
#include "webserver.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSslConfiguration>

#include <optional>

// The password of the interface under test, and its hash, made once per test process.
inline const QString Testpasswort = QStringLiteral("Rübe-Kohl 7");
inline const QString &Testhash()
{
    static const QString hash = Webpasswort::hashen(Testpasswort);
    return hash;
}

// An answer as the client read it.
struct Webergebnis
{
    int status = 0;
    QByteArray rumpf;
    QNetworkReply *antwort = nullptr; // its headers; owned by the client

    QJsonDocument json() const { return QJsonDocument::fromJson(rumpf); }
    QString fehler() const { return json().object().value(QStringLiteral("fehler")).toString(); }
    QByteArray kopf(const QByteArray &name) const { return antwort ? antwort->rawHeader(name) : QByteArray(); }
};

// The web interface on 127.0.0.1 over the auction list of a fresh data folder, with the item
// pages of an in-process simulated site, and a client that keeps the session cookie.
struct Webumgebung : RotationsUmgebung
{
    Seitenzeit seitenzeit;
    Auktionsaufnahme aufnahme{uhr, log, speicher, löscher, abruf, ordner.temp()};
    std::optional<QList<Verlaufseintrag>> verlauf;
    Gruppenablage gruppenablage;
    Gruppenbildung gruppen{gruppenablage, log};
    Bietplan bietplan;
    Webserver server{WebApi::Teile{uhr, seitenzeit, log, tabelle, speicher, aufnahme,
                                   [this] { speicher.AuktionenLaden(); }, [this] { return verlauf; }, &gruppen,
                                   &bietplan},
                     log};
    QNetworkAccessManager netz;
    QString schema = QStringLiteral("http");
    QByteArray token;

    explicit Webumgebung(Webplan::Art art = Webplan::Art::Http)
    {
        laden("<SPR>\r\n");
        // As the program does: the list shows each row's group.
        QObject::connect(&gruppen, &Gruppenbildung::gruppenNeu, &gruppen, [this](const QList<Gruppe> &liste) {
            QHash<QString, QString> zuordnung;
            for (const Gruppe &g : liste) {
                for (const QString &nummer : g.mitglieder)
                    zuordnung.insert(nummer, g.name);
            }
            tabelle.gruppenSetzen(zuordnung);
        });
        Webplan plan;
        plan.art = art;
        plan.adresse = QHostAddress(QHostAddress::LocalHost);
        if (art == Webplan::Art::Https) {
            plan = WebPlanen(QStringLiteral("0.0.0.0:1"), Testhash(), QStringLiteral(":/sandbox/sandbox.crt"),
                             QStringLiteral(":/sandbox/sandbox.key"));
            plan.adresse = QHostAddress(QHostAddress::LocalHost);
            plan.port = 0;
            schema = QStringLiteral("https");
        }
        server.starten(plan, Testhash());
    }

    QUrl url(const QString &pfad) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(schema).arg(server.port()).arg(pfad));
    }

    // Sends the request and waits for its answer, letting the take-in fetch and read its pages.
    Webergebnis senden(const QByteArray &methode, const QString &pfad, const QByteArray &rumpf = {},
                       const QList<std::pair<QByteArray, QByteArray>> &kopf = {})
    {
        QNetworkRequest anfrage(url(pfad));
        if (!rumpf.isEmpty())
            anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        for (const auto &[name, wert] : kopf)
            anfrage.setRawHeader(name, wert);
        if (schema == QStringLiteral("https")) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setCaCertificates(QSslCertificate::fromPath(QStringLiteral(":/sandbox/sandbox.crt")));
            anfrage.setSslConfiguration(tls);
        }
        QNetworkReply *antwort = netz.sendCustomRequest(anfrage, methode, rumpf);
        for (int runde = 0; runde < 2000 && !antwort->isFinished(); ++runde) {
            QTest::qWait(1);
            if (runde % 20 == 19) {
                AufnahmeAbwarten(uhr, aufnahme);
                aufnahme.TimerDateiTakt();
            }
        }
        return {antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), antwort->readAll(), antwort};
    }

    // A change with the session's token.
    Webergebnis ändern(const QByteArray &methode, const QString &pfad, const QByteArray &rumpf = {})
    {
        return senden(methode, pfad, rumpf, {{"X-Palvaro-Token", token}});
    }

    Webergebnis anmelden(const QString &passwort = Testpasswort)
    {
        const Webergebnis e = senden("POST", QStringLiteral("/api/v1/anmelden"),
                                     QJsonDocument(QJsonObject{{QStringLiteral("passwort"), passwort}}).toJson());
        if (e.status == 200)
            token = e.json().object().value(QStringLiteral("token")).toString().toLatin1();
        return e;
    }

    // An auction on the site and in the list, ending in an hour, with a bid of 20,00 on Auto.
    void gelistet(const QString &nummer, const QString &titel = QStringLiteral("Kupferkessel"))
    {
        AuktionsDaten d;
        d.nummer = nummer;
        d.titel = titel;
        d.ende = uhr.jetzt().addSecs(3600);
        d.startpreis = 500;
        sandbox.marktplatz().anlegen(d);
        laden("<SPR>\r\n" + nummer.toLatin1() + "<S>" + titel.toLatin1() + "<S>"
              + d.ende.toString(QStringLiteral("dd.MM.yy HH:mm:ss")).toLatin1() + "<S>20,00<S>Auto\r\n");
    }

    QByteArray datei() const
    {
        QFile d(ordner.datei(QStringLiteral("DataBas.dat")));
        return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
    }
};
