#include "einzelinstanz.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QByteArray NachVorneBitte = "nachvorne\n";
constexpr int WarteMs = 2000;
// A start holds its turn for two waits on the running copy at most; one that takes longer than
// this is given up on and the start goes on without its turn.
constexpr int ReiheMs = 10000;

// A folder that is the user's alone: a folder (no link), owned by the user, for nobody else.
bool privat(const QString &ordner)
{
    struct stat info {};
    return !ordner.isEmpty() && QDir::isAbsolutePath(ordner)
        && ::lstat(QFile::encodeName(ordner).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The folder "palvaro" in the user's cache folder, made for the user alone; one of the user's
// own with wider rights is narrowed. Empty when it cannot be had.
QString eigenerOrdner()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString ordner = QDir(cache).filePath(u"palvaro"_s);
    const QByteArray name = QFile::encodeName(ordner);
    QDir().mkpath(cache);
    if (::mkdir(name.constData(), 0700) == 0)
        ::chmod(name.constData(), 0700);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
        ::chmod(name.constData(), info.st_mode & 07700);
    return privat(ordner) ? ordner : QString();
}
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
    QString name = titel;
    name.replace(u' ', u'_');
    name += u'-' + QString::number(::getuid());
    // Only in a folder nobody else can write to: in a shared one another user could take the
    // name first and so keep every start of the program from running.
    const QString laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString ordner = privat(laufzeit) ? laufzeit : eigenerOrdner();
    return ordner.isEmpty() ? QString() : QDir(ordner).filePath(name);
}

EinzelInstanz::Ausgang EinzelInstanz::übernehmen(const std::function<bool()> &vorDemHören)
{
    const auto zugestimmt = [&vorDemHören] { return !vorDemHören || vorDemHören(); };
    if (m_name.isEmpty()) {
        qWarning("Kein privater Ordner für den Sockel der Einzelinstanz: Palvaro läuft ohne Schutz vor zweiten Starts");
        return zugestimmt() ? Ausgang::Erste : Ausgang::Abgelehnt;
    }
    // Between the question and the listening no other start of the session may ask: both would
    // find nobody, and the later listener would take the socket from the earlier.
    QLockFile reihe(m_name + u".lock"_s);
    reihe.tryLock(ReiheMs);
    QLocalSocket laufende;
    laufende.connectToServer(m_name);
    if (laufende.waitForConnected(WarteMs)) {
        laufende.write(NachVorneBitte);
        laufende.waitForBytesWritten(WarteMs);
        laufende.disconnectFromServer();
        return Ausgang::Weitergereicht;
    }
    if (!zugestimmt())
        return Ausgang::Abgelehnt;
    // Nobody answers: a socket file left by a crashed copy must not block this start.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name))
        qWarning("Sockel der Einzelinstanz %s nicht geöffnet: %s", qPrintable(m_name), qPrintable(m_server.errorString()));
    return Ausgang::Erste;
}
