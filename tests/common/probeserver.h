#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A server on 127.0.0.1 that a test scripts byte for byte: it records every request and
// answers with what the test hands it, when the test hands it.
class Probeserver
{
public:
    Probeserver()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_verbindungen.append(s);
                anfragen.append(QByteArray());
                const qsizetype nr = anfragen.size() - 1;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, nr] {
                    anfragen[nr] += s->readAll();
                    if (!automatisch.isEmpty() && anfragen[nr].endsWith("\r\n\r\n")) {
                        s->write(automatisch);
                        if (automatischSchließen)
                            s->disconnectFromHost();
                    }
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server.serverPort(); }
    QByteArray adresse() const { return "127.0.0.1:" + QByteArray::number(port()); }

    // To the newest connection.
    void schicken(const QByteArray &bytes)
    {
        m_verbindungen.last()->write(bytes);
        m_verbindungen.last()->flush();
    }
    void schließen() { m_verbindungen.last()->disconnectFromHost(); }
    bool verbunden() const
    {
        return !m_verbindungen.isEmpty() && m_verbindungen.last()->state() == QAbstractSocket::ConnectedState;
    }
    // Whether the newest request is complete.
    bool angefragt() const { return !anfragen.isEmpty() && anfragen.last().endsWith("\r\n\r\n"); }

    QList<QByteArray> anfragen;
    // When set, every complete request is answered with these bytes at once.
    QByteArray automatisch;
    bool automatischSchließen = false;

private:
    QTcpServer m_server;
    QList<QTcpSocket *> m_verbindungen;
};
