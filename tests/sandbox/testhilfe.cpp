/*
 * Builds raw HTTP requests and reads the answers over a plain socket, so tests see the bytes as
 * sent. Get or Post makes the request, RohAbrufen sends it and splits the answer, and the
 * RohAntwort methods pick values from the head.
 */
#include "testhilfe.h"

#include <QTcpSocket>
#include <QTest>

int RohAntwort::status() const
{
    return kopf.split(' ').value(1).toInt();
}

// Names match in any case and the first matching line wins. Trimming also removes the "\r" that
// splitting at "\n" leaves. A missing line gives an empty value.
QByteArray RohAntwort::wert(const QByteArray &name) const
{
    for (const QByteArray &zeile : kopf.split('\n')) {
        if (zeile.toLower().startsWith(QByteArray(name.toLower() + ':')))
            return zeile.mid(name.size() + 1).trimmed();
    }
    return {};
}

RohAntwort RohAbrufen(QTcpSocket &socket, const QByteArray &anfrage, int wartenMs)
{
    // The sandbox answers on this thread's event loop, so the client waits through it.
    RohAntwort a;
    QByteArray roh;
    const QMetaObject::Connection lesen = QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] {
        roh += socket.readAll();
        ++a.stuecke;
    });
    socket.write(anfrage);
    // Polled until true, splitting everything received so far anew each time. Without a
    // Content-Length the answer ends when the server closes.
    const auto fertig = [&] {
        const qsizetype ende = roh.indexOf("\r\n\r\n");
        if (ende >= 0) {
            a.kopf = roh.left(ende);
            a.koerper = roh.mid(ende + 4);
            const QByteArray laenge = a.wert("Content-Length");
            if (!laenge.isEmpty() && a.koerper.size() >= laenge.toLongLong())
                return true;
        }
        a.geschlossen = socket.state() == QAbstractSocket::UnconnectedState;
        return a.geschlossen;
    };
    // An answer that stays incomplete is returned as far as it came.
    (void)QTest::qWaitFor(fertig, wartenMs);
    // The lambda refers to local variables, and the caller's socket may live on for another
    // request.
    QObject::disconnect(lesen);
    return a;
}

RohAntwort RohAbrufen(quint16 port, const QByteArray &anfrage, int wartenMs)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    const bool verbunden = QTest::qWaitFor(
        [&] {
            return socket.state() == QAbstractSocket::ConnectedState
                || socket.state() == QAbstractSocket::UnconnectedState;
        },
        wartenMs);
    // A refused connection gives an empty answer, whose status() is 0.
    if (!verbunden || socket.state() != QAbstractSocket::ConnectedState)
        return {};
    return RohAbrufen(socket, anfrage, wartenMs);
}

QByteArray Get(const QByteArray &ziel, quint16 port, const QByteArray &cookie)
{
    return "GET " + ziel + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n"
        + (cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n") + "\r\n";
}

QByteArray Post(const QByteArray &ziel, quint16 port, const QByteArray &formular, const QByteArray &cookie)
{
    // The form must already be URL-encoded; its length counts bytes.
    return "POST " + ziel + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
        + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + QByteArray::number(formular.size()) + "\r\n"
        + (cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n") + "\r\n" + formular;
}

QByteArray GesetztesCookie(const RohAntwort &a)
{
    return a.wert("Set-Cookie").split(';').constFirst();
}
