/*
 * Answers each TCP connection on loopback with a 32-bit time value made from the site's clock, or
 * with a deliberately wrong reply. A planned fault and its remaining count are shared state:
 * stoeren sets them and beantworten uses them up, one connection at a time. The name table
 * translates the fault kinds to and from text.
 */
#include "zeitdienst.h"

#include "namenstabelle.h"

#include "uhr.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <array>
#include <utility>

namespace {
// Seconds from 1900-01-01 to 1970-01-01.
constexpr qint64 Seit1900 = 2208988800LL;

const Namenstabelle<Zeitdienst::Antwort, 5> Namen{{
    {Zeitdienst::Antwort::Richtig, u"richtig"},
    {Zeitdienst::Antwort::DreiBytes, u"drei-bytes"},
    {Zeitdienst::Antwort::FuenfBytes, u"fuenf-bytes"},
    {Zeitdienst::Antwort::Schweigen, u"schweigen"},
    {Zeitdienst::Antwort::Schliessen, u"schliessen"},
}};
}

Zeitdienst::Zeitdienst(const Uhr &uhr, QObject *parent)
    : QTcpServer(parent)
    , m_uhr(uhr)
{
    connect(this, &QTcpServer::newConnection, this, &Zeitdienst::beantworten);
}

bool Zeitdienst::starten(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

void Zeitdienst::stoeren(Antwort antwort, int anzahl)
{
    m_stoerung = antwort;
    m_anzahl = anzahl;
}

QByteArray Zeitdienst::zeitBytes(const QDateTime &zeit)
{
    // The epoch itself gives 0 + 2208988800 = 0x83AA7E80, sent as 83 AA 7E 80. The shifts put the
    // high byte first whatever the host's byte order.
    const auto s = static_cast<quint32>(zeit.toSecsSinceEpoch() + Seit1900);
    const char bytes[4] = {char(s >> 24), char(s >> 16), char(s >> 8), char(s)};
    return QByteArray(bytes, 4);
}

QString Zeitdienst::name(Antwort antwort)
{
    return NameVon(Namen, antwort);
}

std::optional<Zeitdienst::Antwort> Zeitdienst::ausName(const QString &name)
{
    return WertVon(Namen, name);
}

void Zeitdienst::beantworten()
{
    while (QTcpSocket *socket = nextPendingConnection()) {
        const Antwort antwort = m_stoerung;
        // With a count of 2, the first connection leaves 1 and the second restores Richtig and
        // leaves 0. A count of 0 skips both steps, so that fault stays until stoeren is called
        // again.
        if (m_anzahl == 1)
            m_stoerung = Antwort::Richtig;
        if (m_anzahl > 0)
            --m_anzahl;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        m_letzteAntwort = m_uhr.jetzt().addMSecs(m_versatzMs);
        const QByteArray zeit = zeitBytes(m_letzteAntwort);
        switch (antwort) {
        case Antwort::Richtig:
            socket->write(zeit);
            break;
        case Antwort::DreiBytes:
            socket->write(zeit.left(3));
            break;
        case Antwort::FuenfBytes:
            socket->write(zeit + '\0');
            break;
        case Antwort::Schweigen:
            continue; // open until the client gives up
        case Antwort::Schliessen:
            break;
        }
        // Closes only after the bytes written above have gone out.
        socket->disconnectFromHost();
    }
}
