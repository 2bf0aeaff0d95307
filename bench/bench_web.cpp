// The web interface over 1,000 rows: 1,000 calls of GET /api/v1/auktionen over HTTP on
// loopback (median and worst, as the client waits for them; target: worst under 20 ms), and the
// monitor pass over the same rows without the interface, with it listening, and with it
// answering a list call between every two passes (CPU median and worst); and how long the
// password check of one sign-in holds the UI thread. Not a test: run it by hand.
#include "abrufrotation.h"
#include "einstellungen.h"
#include "loescher.h"
#include "monitoraufbau.h"
#include "testeinstellungen.h"
#include "webpasswort.h"
#include "webserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
constexpr int Zeilen = 1000;
constexpr int Aufrufe = 1000;
constexpr int Durchläufe = 300;
constexpr qint64 Takt = 140;

struct Aufbau
{
    Monitoraufbau m{Zeilen};
    Benchuhr &uhr = m.uhr;
    AuktionsTabelle &tabelle = m.tabelle;
    Monitorlauf &lauf = m.lauf;
    QTemporaryDir einstellungsordner;
    Einstellungen einstellungen = [this] {
        EinstellungenIsolieren(einstellungsordner.path());
        return Einstellungen();
    }();
    Löscher löscher;
    Abrufrotation abruf{m.uhr, m.log, m.tabelle, m.speicher, m.konto, m.schalter, m.verbindung, einstellungen,
                        löscher, m.werte, m.ordner.temp()};
    Auktionsaufnahme aufnahme{m.uhr, m.log, m.speicher, löscher, abruf, m.ordner.temp()};
    Webserver server{WebApi::Teile{m.uhr, m.seitenzeit, m.log, m.tabelle, m.speicher, aufnahme, [] {}, {}}, m.log};
    QNetworkAccessManager netz;
    QByteArray port;

    Aufbau()
    {
        m.ordner.anlegen();
        lauf.Durchlauf(); // the first pass writes every row
    }

    QNetworkReply *warten(QNetworkReply *antwort)
    {
        if (!antwort->isFinished()) {
            QEventLoop schleife;
            QObject::connect(antwort, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
            schleife.exec();
        }
        return antwort;
    }

    bool starten()
    {
        const QString passwort = u"Bank 2027"_s;
        const QString hash = Webpasswort::hashen(passwort);
        Webplan plan;
        plan.art = Webplan::Art::Http;
        plan.adresse = QHostAddress(QHostAddress::LocalHost);
        if (!server.starten(plan, hash))
            return false;
        QNetworkRequest anmeldung(url(u"/api/v1/anmelden"_s));
        anmeldung.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *a = warten(
            netz.post(anmeldung, QJsonDocument(QJsonObject{{u"passwort"_s, passwort}}).toJson(QJsonDocument::Compact)));
        a->deleteLater();
        return a->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    }

    QUrl url(const QString &pfad) const { return QUrl(u"http://127.0.0.1:%1%2"_s.arg(server.port()).arg(pfad)); }

    // One list call; its wall time in ms, or -1 when it failed.
    double liste()
    {
        QElapsedTimer t;
        t.start();
        QNetworkReply *a = warten(netz.get(QNetworkRequest(url(u"/api/v1/auktionen"_s))));
        const double ms = t.nsecsElapsed() / 1e6;
        const bool gut = a->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200
            && QJsonDocument::fromJson(a->readAll()).array().size() == Zeilen;
        a->deleteLater();
        return gut ? ms : -1;
    }

    // The CPU time of each of the passes, the clock moving on by one tick before each; mitListe:
    // a list call is answered between every two passes.
    std::vector<double> durchläufe(bool mitListe)
    {
        std::vector<double> cpu;
        for (int i = 0; i < Durchläufe; ++i) {
            uhr.m_jetzt = uhr.m_jetzt.addMSecs(Takt);
            m.gebote.aufrufe.clear();
            const double anfang = cpuMs();
            lauf.Durchlauf();
            cpu.push_back(cpuMs() - anfang);
            if (mitListe)
                liste();
        }
        return cpu;
    }
};

void drucken(const char *was, const std::vector<double> &werte)
{
    std::printf("%-52s median %.3f ms, worst %.3f ms (%zu)\n", was, median(werte),
                *std::max_element(werte.begin(), werte.end()), werte.size());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Aufbau a;
    const std::vector<double> ohne = a.durchläufe(false);
    if (!a.starten()) {
        std::fprintf(stderr, "the web interface did not start or sign in\n");
        return 1;
    }
    const std::vector<double> still = a.durchläufe(false);
    std::vector<double> aufrufe;
    for (int i = 0; i < Aufrufe; ++i) {
        const double ms = a.liste();
        if (ms < 0) {
            std::fprintf(stderr, "list call %d failed\n", i);
            return 1;
        }
        aufrufe.push_back(ms);
    }
    const std::vector<double> mit = a.durchläufe(true);
    // A sign-in checks the hash on the UI thread, once per attempt that the pacing lets through.
    const QString hash = Webpasswort::hashen(u"Bank 2027"_s);
    std::vector<double> prüfungen;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        Webpasswort::passt(hash, u"Bank 2026"_s);
        prüfungen.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("%d rows\n", Zeilen);
    drucken("GET /api/v1/auktionen, wall time as the client sees it:", aufrufe);
    drucken("password check (Argon2id, interactive limits), wall:", prüfungen);
    drucken("monitor pass without the interface, CPU:", ohne);
    drucken("monitor pass with the interface listening, CPU:", still);
    drucken("monitor pass with a list call between passes, CPU:", mit);
    return 0;
}
