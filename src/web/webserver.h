#pragma once

#include "webapi.h"
#include "webplan.h"

#include <QObject>

#include <memory>

class QHttpServer;

// The web interface on the network: listens as the plan says and hands every request to the API,
// its answer going out with the headers every answer carries.
class Webserver : public QObject
{
    Q_OBJECT
public:
    Webserver(WebApi::Teile teile, DebugLog &log, QObject *parent = nullptr);
    ~Webserver() override;

    // Listens as the plan says; an interface that stays off, or cannot listen, writes why to the
    // event log. Returns whether it listens.
    bool starten(const Webplan &plan, const QString &passwortHash);

    // The port it listens on; 0 while off.
    quint16 port() const { return m_port; }
    WebApi *api() const { return m_api.get(); }

private:
    WebApi::Teile m_teile;
    DebugLog &m_log;
    std::unique_ptr<WebApi> m_api;
    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
};
