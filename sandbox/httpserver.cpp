/*
 * Accepts loopback connections, picks a plain or an encrypting socket by the first byte, and
 * answers requests through the handler given to the server. Each connection object belongs to its
 * socket, which deletes itself on disconnect. Data runs from lesen through the handler to
 * ausliefern and, for most deliveries, on to fertig, which closes or reads on. m_beschaeftigt
 * admits one request at a time, so answers leave in the order of the requests.
 */
#include "httpserver.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// The first byte of a TLS handshake record.
constexpr char TlsHandshake = 0x16;
}

HttpServer::HttpServer(Bearbeiter bearbeiter, QSslConfiguration tls, QObject *parent)
    : QTcpServer(parent)
    , m_bearbeiter(std::move(bearbeiter))
    , m_tls(std::move(tls))
{
}

bool HttpServer::starten(quint16 port)
{
    if (!listen(QHostAddress::LocalHost, port))
        return false;
    // The port really bound, which differs from the argument when that is 0; verweigern needs it
    // to reopen the same one.
    m_port = serverPort();
    return true;
}

void HttpServer::verweigern(bool an)
{
    if (an)
        close();
    else if (!isListening())
        listen(QHostAddress::LocalHost, m_port);
}

void HttpServer::incomingConnection(qintptr deskriptor)
{
    // Wait for the client's first byte without taking it, then hand the descriptor to a plain
    // or an encrypting socket.
    auto *melder = new QSocketNotifier(deskriptor, QSocketNotifier::Read, this);
    connect(melder, &QSocketNotifier::activated, this, [this, melder, deskriptor] {
        char erstes = 0;
        const ssize_t n = ::recv(static_cast<int>(deskriptor), &erstes, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The notifier must stop watching before the descriptor is closed or passed to a socket
        // with a notifier of its own. It is deleted later because its own signal is still running.
        melder->setEnabled(false);
        melder->deleteLater();
        // 0 means the client left without sending a byte. No socket owns the descriptor yet, so it
        // is closed by hand.
        if (n <= 0) {
            ::close(static_cast<int>(deskriptor));
            return;
        }
        verbindungAnnehmen(deskriptor, erstes == TlsHandshake);
    });
}

void HttpServer::verbindungAnnehmen(qintptr deskriptor, bool tls)
{
    QTcpSocket *socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(deskriptor)) {
        ::close(static_cast<int>(deskriptor));
        delete socket;
        return;
    }
    if (tls) {
        auto *ssl = static_cast<QSslSocket *>(socket);
        ssl->setSslConfiguration(m_tls);
        ssl->startServerEncryption();
    }
    new HttpVerbindung(socket, tls, m_bearbeiter);
}

HttpVerbindung::HttpVerbindung(QTcpSocket *socket, bool tls, HttpServer::Bearbeiter &bearbeiter)
    : QObject(socket)
    , m_socket(socket)
    , m_tls(tls)
    , m_bearbeiter(bearbeiter)
{
    connect(socket, &QTcpSocket::readyRead, this, &HttpVerbindung::lesen);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void HttpVerbindung::lesen()
{
    m_puffer += m_socket->readAll();
    if (m_beschaeftigt)
        return;
    bool fehlerhaft = false;
    std::optional<HttpAnfrage> anfrage = AnfrageLesen(m_puffer, fehlerhaft);
    if (fehlerhaft) {
        // Where the next request would begin is unknown after a malformed head, so the connection
        // closes behind this answer.
        HttpAntwort a = HttpAntwort::html(QStringLiteral("<html><body>Bad Request</body></html>"), 400,
                                          "Bad Request");
        ausliefern(a, false);
        return;
    }
    if (!anfrage)
        return;
    anfrage->verschluesselt = m_tls;
    ausliefern(m_bearbeiter(*anfrage), anfrage->verbindungHalten());
}

void HttpVerbindung::ausliefern(const HttpAntwort &antwort, bool halten)
{
    m_beschaeftigt = true;
    const Stoerung &s = antwort.lieferung;
    switch (s.art) {
    case Stoerung::Art::Schweigen:
        // The request was read; the client waits for an answer that never comes.
        return;
    case Stoerung::Art::Abbruch:
        m_socket->abort();
        return;
    case Stoerung::Art::OhneLaenge:
        m_socket->write(antwort.kopfBytes(false, true) + antwort.koerper);
        fertig(false);
        return;
    case Stoerung::Art::ZuKurz:
        // The head announces the full length: for a body of 1001 bytes it says 1001, and 500
        // follow before the close.
        m_socket->write(antwort.kopfBytes(true, true) + antwort.koerper.left(antwort.koerper.size() / 2));
        fertig(false);
        return;
    case Stoerung::Art::Tropfen:
        // At least one byte per piece, or the rest would never shrink and the timer would run on
        // forever.
        tropfen(antwort.kopfBytes(true, !halten) + antwort.koerper, qMax(1, s.tropfenBytes),
                qMax(0, s.tropfenMs), halten);
        return;
    case Stoerung::Art::Aufblaehen: {
        const HttpAntwort gepackt = antwort.aufgeblaeht(s.aufblaehenMiB);
        m_socket->write(gepackt.kopfBytes(true, !halten) + gepackt.koerper);
        fertig(halten);
        return;
    }
    default:
        m_socket->write(antwort.kopfBytes(true, !halten) + antwort.koerper);
        fertig(halten);
        return;
    }
}

void HttpVerbindung::tropfen(QByteArray rest, int bytes, int ms, bool halten)
{
    m_socket->write(rest.left(bytes));
    rest.remove(0, bytes);
    if (rest.isEmpty()) {
        fertig(halten);
        return;
    }
    // With the connection as context the timer dies with it, so no piece is written to a deleted
    // socket.
    QTimer::singleShot(ms, this, [this, rest, bytes, ms, halten] { tropfen(rest, bytes, ms, halten); });
}

void HttpVerbindung::fertig(bool halten)
{
    if (!halten) {
        m_socket->disconnectFromHost();
        return;
    }
    m_beschaeftigt = false;
    // Bytes already read into the buffer raise no new readyRead, so a request waiting there is
    // picked up here. The zero timer goes through the event loop, which keeps a row of waiting
    // requests from nesting calls.
    if (!m_puffer.isEmpty())
        QTimer::singleShot(0, this, &HttpVerbindung::lesen);
}
