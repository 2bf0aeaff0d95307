#pragma once

#include "uhr.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QTcpSocket;

// A clock the test sets by hand.
class StellUhr : public Uhr
{
public:
    QDateTime zeit = QDateTime(QDate(2006, 12, 13), QTime(19, 40, 0));
    QDateTime jetzt() const override { return zeit; }
};

// One answer as a plain TCP client saw it.
struct RohAntwort
{
    QByteArray kopf;    // status line and head lines, without the blank line
    QByteArray koerper; // everything after the blank line
    bool geschlossen = false; // the server closed the connection
    int stuecke = 0;          // number of reads the bytes came in

    int status() const;
    QByteArray wert(const QByteArray &name) const;
    QString text() const { return QString::fromLatin1(koerper); }
};

// Sends the raw request on the socket and reads until the announced length has arrived, the
// server closes, or wartenMs pass without the answer being complete.
RohAntwort RohAbrufen(QTcpSocket &socket, const QByteArray &anfrage, int wartenMs = 3000);
// The same on a new connection to 127.0.0.1:port.
RohAntwort RohAbrufen(quint16 port, const QByteArray &anfrage, int wartenMs = 3000);
// "GET ziel HTTP/1.1" with a Host line and, when given, a Cookie line.
QByteArray Get(const QByteArray &ziel, quint16 port, const QByteArray &cookie = {});
QByteArray Post(const QByteArray &ziel, quint16 port, const QByteArray &formular, const QByteArray &cookie = {});
// "name=value" of the first Set-Cookie line.
QByteArray GesetztesCookie(const RohAntwort &a);
