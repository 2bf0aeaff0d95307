#pragma once

#include "http.h"

#include <QSslConfiguration>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// An HTTP server on one loopback port that speaks plain HTTP and HTTPS on the same port: the
// first byte of a connection tells a TLS handshake from a request line, so a host setting
// "127.0.0.1:port" serves "http://" and "https://" addresses alike.
class HttpServer : public QTcpServer
{
    Q_OBJECT
public:
    using Bearbeiter = std::function<HttpAntwort(const HttpAnfrage &)>;

    HttpServer(Bearbeiter bearbeiter, QSslConfiguration tls, QObject *parent = nullptr);

    bool starten(quint16 port);
    // While refusing, the port is closed, so connections are refused; afterwards the same port
    // listens again.
    void verweigern(bool an);
    quint16 port() const { return m_port; }

protected:
    void incomingConnection(qintptr deskriptor) override;

private:
    void verbindungAnnehmen(qintptr deskriptor, bool tls);

    Bearbeiter m_bearbeiter;
    QSslConfiguration m_tls;
    quint16 m_port = 0;
};

// One client connection: reads requests one after the other and delivers each answer,
// faults included.
class HttpVerbindung : public QObject
{
    Q_OBJECT
public:
    HttpVerbindung(QTcpSocket *socket, bool tls, HttpServer::Bearbeiter &bearbeiter);

private:
    void lesen();
    void ausliefern(const HttpAntwort &antwort, bool halten);
    void tropfen(QByteArray rest, int bytes, int ms, bool halten);
    void fertig(bool halten);

    QTcpSocket *m_socket;
    bool m_tls;
    HttpServer::Bearbeiter &m_bearbeiter;
    QByteArray m_puffer;
    bool m_beschaeftigt = false;
};
