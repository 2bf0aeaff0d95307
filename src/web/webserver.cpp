/*
 * Connects Qt's HTTP server to the API. Starting builds the API and then the server, sets up TLS
 * if the plan asks for it, installs one handler and listens. The handler copies each request into
 * a Webanfrage and passes a callback that may run at once or later; the callback keeps the
 * responder alive and writes the answer if the connection still stands. If the port cannot be
 * opened, both objects are dropped again.
 */
#include "webserver.h"

#include "debuglog.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray methodenwort(QHttpServerRequest::Method methode)
{
    using M = QHttpServerRequest::Method;
    switch (methode) {
    case M::Get: return "GET";
    case M::Put: return "PUT";
    case M::Delete: return "DELETE";
    case M::Post: return "POST";
    case M::Head: return "HEAD";
    case M::Options: return "OPTIONS";
    case M::Patch: return "PATCH";
    case M::Connect: return "CONNECT";
    case M::Trace: return "TRACE";
    // A method without a word here becomes an empty one; the request still reaches the API.
    default: return "";
    }
}

// Writes the answer once, and only while the client still waits for it: an answer that comes
// after a page was fetched may find the connection gone.
void schreiben(QHttpServerResponder &responder, const QPointer<QTcpSocket> &verbindung, const Webantwort &antwort)
{
    if (!verbindung || verbindung->state() != QAbstractSocket::ConnectedState)
        return;
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(antwort.status));
    responder.writeHeader("Content-Type", antwort.typ);
    responder.writeHeader("Content-Length", QByteArray::number(antwort.rumpf.size()));
    for (const auto &[name, wert] : WebApi::Schutzkopf())
        responder.writeHeader(name, wert);
    for (const auto &[name, wert] : antwort.kopf)
        responder.writeHeader(name, wert);
    responder.writeBody(antwort.rumpf);
}

} // namespace

Webserver::Webserver(WebApi::Teile teile, DebugLog &log, QObject *parent)
    : QObject(parent)
    , m_teile(std::move(teile))
    , m_log(log)
{
}

// Defined here, where QHttpServer is a complete type, as unique_ptr needs it for deleting.
// m_server is declared after m_api and so is destroyed first, before the API its handler uses.
Webserver::~Webserver() = default;

bool Webserver::starten(const Webplan &plan, const QString &passwortHash)
{
    if (plan.art == Webplan::Art::Aus) {
        if (!plan.grund.isEmpty())
            m_log.DebugKv(plan.grund);
        return false;
    }
    m_api = std::make_unique<WebApi>(m_teile, passwortHash);
    m_server = std::make_unique<QHttpServer>();
    const bool tls = plan.art == Webplan::Art::Https;
    if (tls)
        m_server->sslSetup(plan.zertifikat, plan.schlüssel);
    // Every request, whatever its path and method, goes to the API, which knows them all.
    m_server->setMissingHandler([this, tls](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        Webanfrage anfrage;
        anfrage.methode = methodenwort(request.method());
        anfrage.pfad = request.url().path();
        anfrage.kopf = request.headers();
        anfrage.rumpf = request.body();
        anfrage.tls = tls;
        // std::function needs a callable that can be copied, but the responder can only be moved;
        // the shared pointer lets the copies of the callback hold the same one.
        auto halter = std::make_shared<QHttpServerResponder>(std::move(responder));
        // Becomes null once the socket is deleted, which is how a late answer notices.
        const QPointer<QTcpSocket> verbindung = halter->socket();
        m_api->beantworten(anfrage, [halter, verbindung](const Webantwort &antwort) {
            schreiben(*halter, verbindung, antwort);
        });
    });
    // An IPv6 address needs brackets in a URL, or its colons would run into the port's, as in
    // "[::1]:8080".
    const QString ziel = (tls ? u"https://"_s : u"http://"_s)
        + (plan.adresse.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + plan.adresse.toString() + u']'
                                                                     : plan.adresse.toString());
    m_port = m_server->listen(plan.adresse, plan.port);
    if (m_port == 0) {
        m_log.DebugKv(u"Weboberfläche aus: %1:%2 lässt sich nicht öffnen (belegt oder nicht erlaubt)"_s.arg(ziel).arg(
            plan.port));
        // The server goes first, since its handler uses m_api; m_port is already 0 here.
        m_server.reset();
        m_api.reset();
        return false;
    }
    m_log.DebugKv(u"Weboberfläche läuft auf %1:%2"_s.arg(ziel).arg(m_port));
    return true;
}
