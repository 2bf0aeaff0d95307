#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// The pieces of the two network jobs of the time window that need no socket: the RFC 868
// answer, the summer-time table and its HTTP/1.0 request, and the host settings with ports.

// Seconds from 1900-01-01 to 1990-01-01.
inline constexpr qint64 Sekunden1900Bis1990 = 2840140800LL;

// The reference point of ServerSekunden, 1990-01-01 00:00:00 UTC.
QDateTime Epoche1990();

// Four bytes, first received first, as seconds since 1990-01-01 (b1·2^24 + … + b4 − 2840140800);
// negative for answers before 1990.
qint64 ServerSekundenAus(const QByteArray &vierBytes);

// A host setting that may carry a port ("127.0.0.1:3737", "[::1]:37"); without one, standardPort.
struct HostUndPort
{
    QString host;
    quint16 port = 0;
};
HostUndPort HostUndPortLesen(const QString &wert, quint16 standardPort);

// The host part of the table address: without its first seven characters ("http://"), up to
// the first "/".
HostUndPort TabellenHost(const QString &adresse);

// The request of the table fetch, byte for byte: the whole address in the request line, no Host
// header.
QByteArray TabellenAnfrage(const QString &adresse);

// The body of an HTTP answer: everything after the first CR LF CR LF (empty when there is none).
QByteArray AntwortKörper(const QByteArray &antwort);

// A table is accepted when its first "*" is its 11th character.
bool TabelleGültig(const QByteArray &körper);

// Whether a pair of the table covers the day: start ≤ day < end, the first pair that does.
// Dates are dd.MM.yyyy; the walk ends at the first pair that is not complete or not a date.
bool SommerzeitAm(const QByteArray &tabelle, const QDate &tag);
