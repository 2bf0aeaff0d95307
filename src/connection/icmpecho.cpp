/*
 * Sends one ICMP echo request at a time and reports its round-trip time or a negative status.
 * senden opens a socket, arms notifier and time-out and sends; whichever of the two fires with a
 * result first ends the request through beenden. A failure inside senden is reported through the
 * event loop instead. m_folge and m_daten describe the pending request, and istAntwort measures
 * arriving packets against them.
 */
#include "icmpecho.h"

#include "debuglog.h"

#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QtEndian>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr quint8 EchoAnfrage = 8;
constexpr quint8 EchoAntwort = 0;
constexpr int KopfLänge = 8;

quint16 prüfsumme(const QByteArray &paket)
{
    quint32 summe = 0;
    const auto *b = reinterpret_cast<const quint8 *>(paket.constData());
    // Adds the packet up as big-endian 16-bit words, an odd last byte counting as the high half of
    // a word. The header 08 00 00 00 00 01 00 02 gives 0x0803, and its complement 0xf7fc is the
    // checksum.
    for (qsizetype i = 0; i + 1 < paket.size(); i += 2)
        summe += quint32(b[i]) << 8 | b[i + 1];
    if (paket.size() % 2)
        summe += quint32(b[paket.size() - 1]) << 8;
    // Folding can itself carry, hence the loop: 0x1ffff becomes 0x10000 and then 1.
    while (summe >> 16)
        summe = (summe & 0xffff) + (summe >> 16);
    return static_cast<quint16>(~summe);
}

QString systemFehler(int nummer)
{
    return QString::number(nummer) + u' ' + QString::fromLocal8Bit(std::strerror(nummer));
}
}

IcmpEcho::IcmpEcho(DebugLog &log, QObject *parent)
    : Echo(parent)
    , m_log(log)
    , m_kennung(static_cast<quint16>(QRandomGenerator::global()->generate()))
{
    m_zeitLimit.setSingleShot(true);
    connect(&m_zeitLimit, &QTimer::timeout, this, [this] { beenden(ZeitÜberschritten); });
}

IcmpEcho::~IcmpEcho()
{
    schließen();
}

bool IcmpEcho::socketÖffnen()
{
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    m_roh = false;
    if (m_socket >= 0)
        return true;
    // Kept at once, because the second socket call can overwrite errno.
    const int datagrammFehler = errno;
    m_socket = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_socket < 0) {
        m_log.DebugKv(u"Ping: kein ICMP-Socket (Datagramm: "_s + systemFehler(datagrammFehler) + u", Raw: "_s
                      + systemFehler(errno) + u")"_s);
        return false;
    }
    m_roh = true;
    if (!m_rohGemeldet) {
        m_rohGemeldet = true;
        m_log.DebugKv(u"Ping: ICMP-Datagramm-Socket verweigert ("_s + systemFehler(datagrammFehler)
                      + u"), Raw-Socket"_s);
    }
    return true;
}

void IcmpEcho::senden(const QHostAddress &ziel, const QByteArray &daten, int zeitLimitMs)
{
    // Drops a request still pending; no result is raised for it.
    schließen();
    if (!socketÖffnen()) {
        späterMelden(AllgemeinerFehler);
        return;
    }
    m_ziel = ziel;
    m_daten = daten;
    ++m_folge;

    QByteArray paket(KopfLänge, '\0');
    paket[0] = char(EchoAnfrage);
    qToBigEndian(m_kennung, paket.data() + 4);
    qToBigEndian(m_folge, paket.data() + 6);
    paket += daten;
    // Written last: the sum covers header and data and must be formed while its own two bytes are
    // zero.
    qToBigEndian(prüfsumme(paket), paket.data() + 2);

    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(ziel.toIPv4Address());
    m_melder = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
    connect(m_melder.get(), &QSocketNotifier::activated, this, [this] { lesen(); });
    m_laufzeit.start();
    m_zeitLimit.start(zeitLimitMs);
    if (::sendto(m_socket, paket.constData(), size_t(paket.size()), 0, reinterpret_cast<sockaddr *>(&adresse),
                 sizeof adresse)
        < 0) {
        m_log.DebugKv(u"Ping an "_s + ziel.toString() + u": Senden fehlgeschlagen: "_s + systemFehler(errno));
        schließen();
        späterMelden(AllgemeinerFehler);
    }
}

void IcmpEcho::lesen()
{
    QByteArray puffer(1500, '\0');
    for (;;) {
        sockaddr_in absender{};
        socklen_t länge = sizeof absender;
        const ssize_t n = ::recvfrom(m_socket, puffer.data(), size_t(puffer.size()), 0,
                                     reinterpret_cast<sockaddr *>(&absender), &länge);
        // Ends the loop once the non-blocking socket has nothing more to read; the notifier calls
        // again when something arrives.
        if (n < 0)
            return;
        if (ntohl(absender.sin_addr.s_addr) != m_ziel.toIPv4Address())
            continue;
        // The low half of the first IP byte counts 4-byte words: 0x45 gives 5 * 4 = 20 bytes to
        // remove.
        QByteArray paket = puffer.left(n);
        // A raw socket hands over the IP header as well, and sees every ICMP packet of the host,
        // our own request on the loopback included.
        if (m_roh)
            paket.remove(0, (paket.isEmpty() ? 0 : (quint8(paket.at(0)) & 0x0f) * 4));
        if (istAntwort(paket)) {
            beenden(m_laufzeit.elapsed());
            return;
        }
    }
}

bool IcmpEcho::istAntwort(const QByteArray &paket) const
{
    if (paket.size() < KopfLänge || quint8(paket.at(0)) != EchoAntwort || paket.at(1) != 0)
        return false;
    // The kernel sets the identifier of a datagram socket's requests itself.
    if (m_roh && qFromBigEndian<quint16>(paket.constData() + 4) != m_kennung)
        return false;
    // The sequence number keeps out late replies: an answer to request 7 does not end request 8.
    return qFromBigEndian<quint16>(paket.constData() + 6) == m_folge && paket.mid(KopfLänge) == m_daten;
}

void IcmpEcho::späterMelden(qint64 ergebnis)
{
    // From the event loop like every other result, so the caller never sees it inside senden().
    QMetaObject::invokeMethod(this, [this, ergebnis] { Q_EMIT beantwortet(ergebnis); }, Qt::QueuedConnection);
}

void IcmpEcho::beenden(qint64 ergebnis)
{
    // Closed before the signal, so that a receiver can call senden at once; the other way round,
    // its new request would be closed here.
    schließen();
    Q_EMIT beantwortet(ergebnis);
}

void IcmpEcho::schließen()
{
    m_zeitLimit.stop();
    // The notifier has to go before the descriptor it watches is closed.
    m_melder.reset();
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}
