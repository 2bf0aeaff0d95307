/*
 * Ties the parts of the simulated site together: each HTTP request comes in through the handler
 * given to HttpServer and goes either to the control API or to the site's pages. Pages, schedule
 * and control API all work on the one m_markt. Moments planned for later wait in m_zeitplan, which
 * catches up at the start of each request and after the clock is moved, so that what fell due can
 * take effect before the answer is built.
 */
#include "sandbox.h"

#include "httpserver.h"
#include "zeitdienst.h"

#include <QFile>
#include <QLocale>
#include <QSslKey>

namespace {
QByteArray Ressource(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QSslConfiguration TlsKonfiguration()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(Sandbox::zertifikat());
    tls.setPrivateKey(QSslKey(Ressource(QStringLiteral(":/sandbox/sandbox.key")), QSsl::Rsa));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    return tls;
}
}

// The members are built in the order the header declares them: m_markt comes first because the
// schedule and the pages take a reference to it.
Sandbox::Sandbox(const Uhr &uhr, QObject *parent)
    : QObject(parent)
    , m_markt(uhr)
    , m_zeitplan(m_markt)
    , m_webseite(m_markt)
    , m_steuerung(*this)
    , m_http(new HttpServer([this](const HttpAnfrage &a) { return beantworten(a); }, TlsKonfiguration(), this))
    , m_zeitdienst(new Zeitdienst(uhr, this))
{
}

Sandbox::~Sandbox() = default;

bool Sandbox::starten(quint16 httpPort, quint16 zeitPort)
{
    return m_http->starten(httpPort) && m_zeitdienst->starten(zeitPort);
}

quint16 Sandbox::httpPort() const
{
    return m_http->port();
}

quint16 Sandbox::zeitPort() const
{
    return m_zeitdienst->serverPort();
}

QString Sandbox::adresse() const
{
    return QStringLiteral("127.0.0.1:%1").arg(httpPort());
}

void Sandbox::verweigern(bool an)
{
    m_http->verweigern(an);
}

void Sandbox::verweigernUm(const QDateTime &wann, qint64 ms)
{
    // With wann at 12:00:00 and ms at 5000 the port closes at 12:00:00 and opens again at
    // 12:00:05.
    m_zeitplan.planen(wann, [this] { verweigern(true); });
    m_zeitplan.planen(wann.addMSecs(ms), [this] { verweigern(false); });
}

void Sandbox::sitzungenBeendenUm(const QDateTime &wann)
{
    m_zeitplan.planen(wann, [this] { m_markt.alleSitzungenBeenden(); });
}

void Sandbox::uhrVersetzen(qint64 ms)
{
    // Both clocks move before the schedule catches up, so that it judges by the new time.
    m_markt.setVersatzMs(ms);
    m_zeitdienst->setVersatzMs(ms);
    m_zeitplan.nachholen();
}

QSslCertificate Sandbox::zertifikat()
{
    return QSslCertificate(Ressource(QStringLiteral(":/sandbox/sandbox.crt")));
}

HttpAntwort Sandbox::beantworten(const HttpAnfrage &anfrage)
{
    m_zeitplan.nachholen();
    if (anfrage.pfad().startsWith(Steuerung::Pfad))
        return m_steuerung.beantworten(anfrage);
    HttpAntwort antwort = m_webseite.beantworten(anfrage);
    // As a web server dates its answers: by its own clock, to the second.
    antwort.kopf.append({"Date", QLocale::c()
                                     .toString(m_markt.jetzt().toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                                     .toLatin1()});
    return antwort;
}
