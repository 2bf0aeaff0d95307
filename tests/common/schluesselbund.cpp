/*
 * Starts gnome-keyring on a private bus and reports success only when its default collection can
 * be found. The bus comes first, because the daemon needs its address in the environment. The
 * daemon's folders are then moved into a temporary one, the password goes to its input, and the
 * bus is polled until the default alias resolves.
 */
#include "schluesselbund.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString Dienst = u"org.freedesktop.secrets"_s;
}

Schluesselbund::Schluesselbund()
    : m_bus(u"schluesselbund"_s)
{
}

Schluesselbund::~Schluesselbund()
{
    // The destructor's body runs before the members are destroyed, so the daemon ends while its
    // bus is still up.
    m_dienst.terminate();
    m_dienst.waitForFinished();
}

QString Schluesselbund::starten()
{
    if (const QString fehler = m_bus.busStarten(); !fehler.isEmpty())
        return fehler + u" für den Schlüsselbund"_s;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus.adresse());
    // Each folder is named after its variable, so HOME points to a subfolder called HOME in the
    // temporary folder.
    for (const QString &name : {u"HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CONFIG_HOME"_s, u"XDG_RUNTIME_DIR"_s}) {
        const QString pfad = m_ordner.filePath(name);
        QDir().mkpath(pfad);
        // Access for the owner alone, as the XDG rules demand of the runtime folder.
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        umgebung.insert(name, pfad);
    }
    // No display: nothing may ask a person.
    umgebung.remove(u"DISPLAY"_s);
    umgebung.remove(u"WAYLAND_DISPLAY"_s);
    m_dienst.setProcessEnvironment(umgebung);
    m_dienst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With a password on its input it makes and unlocks the login keyring, the default collection.
    m_dienst.start(u"gnome-keyring-daemon"_s, {u"--foreground"_s, u"--components=secrets"_s, u"--unlock"_s});
    if (!m_dienst.waitForStarted())
        return u"gnome-keyring-daemon fehlt (Paket gnome-keyring)"_s;
    m_dienst.write("palvaro-test");
    // The end of input completes the password; with the channel open the daemon would go on
    // waiting.
    m_dienst.closeWriteChannel();
    const QDBusConnection bus = m_bus.verbindung();
    const auto standardDa = [&] {
        // The name can be registered before the keyring is ready, so the alias is asked for as
        // well.
        if (!bus.interface()->isServiceRegistered(Dienst))
            return false;
        const QDBusMessage antwort = bus.call(QDBusMessage::createMethodCall(
            Dienst, u"/org/freedesktop/secrets"_s, u"org.freedesktop.Secret.Service"_s, u"ReadAlias"_s)
                                                  << u"default"_s);
        // The Secret Service answers with the path "/" when no collection has the alias.
        return antwort.type() == QDBusMessage::ReplyMessage
               && antwort.arguments().value(0).value<QDBusObjectPath>().path() != u"/"_s;
    };
    const bool bereit =
        QTest::qWaitFor([&] { return m_dienst.state() != QProcess::Running || standardDa(); }, 20000);
    // Tested before bereit, since the daemon's exit also ends the wait with true.
    if (m_dienst.state() != QProcess::Running)
        return u"gnome-keyring-daemon endet gleich"_s;
    if (!bereit)
        return u"gnome-keyring-daemon meldet keinen entsperrten Schlüsselbund"_s;
    return {};
}
