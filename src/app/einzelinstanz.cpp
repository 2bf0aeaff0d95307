#include "einzelinstanz.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QByteArray NachVorneBitte = "nachvorne\n";
constexpr int WarteMs = 2000;
}

EinzelInstanz::EinzelInstanz(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *anruf = m_server.nextPendingConnection()) {
            connect(anruf, &QLocalSocket::readyRead, this, [this, anruf] {
                if (anruf->readAll().contains(NachVorneBitte))
                    Q_EMIT nachVorne();
                anruf->disconnectFromServer();
            });
            connect(anruf, &QLocalSocket::disconnected, anruf, &QObject::deleteLater);
        }
    });
}

QString EinzelInstanz::nameFür(const QString &titel)
{
    // The per-user runtime folder keeps other users from taking the name first.
    QString name = titel;
    name.replace(u' ', u'_');
    name += u'-' + QString::number(::getuid());
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return ordner.isEmpty() ? name : QDir(ordner).filePath(name);
}

bool EinzelInstanz::übernehmen()
{
    QLocalSocket laufende;
    laufende.connectToServer(m_name);
    if (laufende.waitForConnected(WarteMs)) {
        laufende.write(NachVorneBitte);
        laufende.waitForBytesWritten(WarteMs);
        laufende.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket file left by a crashed copy must not block this start.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(m_name);
}
