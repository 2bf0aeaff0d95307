#include "einzelinstanz.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QByteArray NachVorneBitte = "nachvorne\n";
// A command: this word, a blank, its words as a JSON array and a line end; the answer is one line
// of JSON {"code": …, "text": …}.
const QByteArray BefehlWort = "befehl ";
constexpr int WarteMs = 2000;
// What a command may take in the running copy, the database write included.
constexpr int BefehlWarteMs = 10000;
// A line longer than this is no request of ours.
constexpr qsizetype ZeileHöchstens = 64 * 1024;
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
            connect(anruf, &QLocalSocket::readyRead, this, [this, anruf] { anrufLesen(anruf); });
            connect(anruf, &QLocalSocket::disconnected, anruf, &QObject::deleteLater);
        }
    });
}

void EinzelInstanz::anrufLesen(QLocalSocket *anruf)
{
    if (!anruf->canReadLine()) {
        if (anruf->bytesAvailable() > ZeileHöchstens)
            anruf->disconnectFromServer();
        return;
    }
    const QByteArray zeile = anruf->readLine(ZeileHöchstens);
    if (zeile == NachVorneBitte) {
        Q_EMIT nachVorne();
    } else if (zeile.startsWith(BefehlWort)) {
        QStringList befehl;
        for (const QJsonValue &wort : QJsonDocument::fromJson(zeile.mid(BefehlWort.size())).array())
            befehl << wort.toString();
        const Antwort a = m_annahme ? m_annahme(befehl) : Antwort{1, u"Der laufende Palvaro nimmt keine Befehle an.\n"_s};
        anruf->write(QJsonDocument(QJsonObject{{u"code"_s, a.code}, {u"text"_s, a.text}}).toJson(QJsonDocument::Compact)
                     + '\n');
    }
    anruf->disconnectFromServer();
}

std::optional<EinzelInstanz::Antwort> EinzelInstanz::befehlSenden(const QString &name, const QStringList &befehl)
{
    if (name.isEmpty())
        return std::nullopt;
    QLocalSocket laufende;
    laufende.connectToServer(name);
    if (!laufende.waitForConnected(WarteMs))
        return std::nullopt;
    laufende.write(BefehlWort + QJsonDocument(QJsonArray::fromStringList(befehl)).toJson(QJsonDocument::Compact) + '\n');
    QByteArray antwort;
    while (!antwort.endsWith('\n') && laufende.waitForReadyRead(BefehlWarteMs))
        antwort += laufende.readAll();
    antwort += laufende.readAll();
    const QJsonObject o = QJsonDocument::fromJson(antwort).object();
    if (!o.contains(u"code"_s))
        return Antwort{1, u"Der laufende Palvaro hat den Befehl nicht beantwortet.\n"_s};
    return Antwort{o.value(u"code"_s).toInt(), o.value(u"text"_s).toString()};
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
