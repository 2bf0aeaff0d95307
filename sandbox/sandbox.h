#pragma once

#include "marktplatz.h"
#include "steuerung.h"
#include "webseite.h"
#include "zeitplan.h"

#include <QObject>
#include <QSslCertificate>

class HttpServer;
class Uhr;
class Zeitdienst;

// The simulated auction site on 127.0.0.1: one HTTP port for every page of the site (plain and
// TLS on the same port) and the control API under "/_sandbox/", and one port for the RFC 868
// time service. Tests drive it in-process through marktplatz(), tools through the JSON API.
class Sandbox : public QObject
{
    Q_OBJECT
public:
    explicit Sandbox(const Uhr &uhr, QObject *parent = nullptr);
    ~Sandbox() override;

    // Port 0 lets the system choose; the ports taken are reported by httpPort() and zeitPort().
    bool starten(quint16 httpPort = 0, quint16 zeitPort = 0);
    quint16 httpPort() const;
    quint16 zeitPort() const;
    // "127.0.0.1:port", the value every host setting of the program takes.
    QString adresse() const;

    Marktplatz &marktplatz() { return m_markt; }
    Zeitdienst &zeitdienst() { return *m_zeitdienst; }
    Steuerung &steuerung() { return m_steuerung; }
    // Closes the HTTP port (connections are refused) or opens it again on the same port.
    void verweigern(bool an);
    // From the site's moment wann on, connections are refused for ms.
    void verweigernUm(const QDateTime &wann, qint64 ms);
    // At the site's moment wann every session ends, as when they expire.
    void sitzungenBeendenUm(const QDateTime &wann);
    // Puts the site's clock, its pages and its time service, ms ahead of the PC's clock.
    void uhrVersetzen(qint64 ms);

    // The self-signed certificate of the TLS side, for 127.0.0.1 and localhost.
    static QSslCertificate zertifikat();

private:
    HttpAntwort beantworten(const HttpAnfrage &anfrage);

    Marktplatz m_markt;
    Zeitplan m_zeitplan;
    Webseite m_webseite;
    Steuerung m_steuerung;
    HttpServer *m_http;
    Zeitdienst *m_zeitdienst;
};
