/*
 * Runs a private dbus-daemon with a python-dbusmock process on it and talks to them over a named
 * Qt connection. The start goes in steps: the daemon prints its address, the connection is made to
 * it, the mock gets it through its environment, and the wait ends when the service is registered.
 * After that, calls go out through rufen, which aufrufe also uses to fetch the mock's own record
 * of calls. Failures to start come back as text for the test to show.
 */
#include "dbusmockbus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

DbusmockBus::DbusmockBus(const QString &verbindungsname)
    : m_name(verbindungsname)
{
}

DbusmockBus::~DbusmockBus()
{
    // Qt keeps connections by name beyond this object, so without this a later one of the same
    // name could get the old connection. The mock stops before the bus it is connected to.
    QDBusConnection::disconnectFromBus(m_name);
    m_mock.terminate();
    m_mock.waitForFinished();
    m_bus.terminate();
    m_bus.waitForFinished();
}

QString DbusmockBus::busStarten()
{
    // The session bus's configuration without its service folders: nothing is activated.
    QFile konfiguration(m_ordner.filePath(u"bus.conf"_s));
    if (!konfiguration.open(QIODevice::WriteOnly)
        || konfiguration.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                               "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                               "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                               "</busconfig>\n")
               < 0)
        return u"keine Buskonfiguration in "_s + m_ordner.path();
    // Closing writes out the buffer; the daemon must find the whole configuration when it starts.
    konfiguration.close();
    m_bus.setProgram(u"dbus-daemon"_s);
    // Without a fork the daemon stays the child process that the destructor can end. The 1 is the
    // descriptor for standard output, from which the address is read below.
    m_bus.setArguments({u"--config-file="_s + konfiguration.fileName(), u"--nofork"_s, u"--print-address=1"_s});
    m_bus.start();
    if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000))
        return u"dbus-daemon (Paket dbus) startet nicht: kein privater Bus"_s;
    m_adresse = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
    if (!QDBusConnection::connectToBus(m_adresse, m_name).isConnected())
        return u"keine Verbindung zum privaten Bus "_s + m_adresse;
    return {};
}

QString DbusmockBus::starten(const QString &vorlage, const QString &dienst)
{
    if (const QString fehler = busStarten(); !fehler.isEmpty())
        return fehler + u" für "_s + vorlage;

    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // Both variables get the same address, so the template reaches this bus whether it asks for
    // the system bus or the session bus.
    umgebung.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, m_adresse);
    umgebung.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_adresse);
    m_mock.setProcessEnvironment(umgebung);
    m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The Debian package installs the module for the system's own interpreter.
    m_mock.start(u"/usr/bin/python3"_s, {u"-m"_s, u"dbusmock"_s, u"--template"_s, vorlage});
    if (!m_mock.waitForStarted())
        return u"/usr/bin/python3 fehlt"_s;
    const QDBusConnection bus = verbindung();
    // The wait also ends when the mock exits, so a missing module is reported at once and not
    // after 20 seconds.
    const bool bereit = QTest::qWaitFor(
        [&] { return bus.interface()->isServiceRegistered(dienst) || m_mock.state() != QProcess::Running; }, 20000);
    // Checked before bereit, because an early exit makes bereit true as well.
    if (m_mock.state() != QProcess::Running)
        return u"python3-dbusmock fehlt (Paket python3-dbusmock)"_s;
    if (!bereit)
        return u"Attrappe "_s + vorlage + u" meldet sich nicht"_s;
    return {};
}

QDBusMessage DbusmockBus::rufen(const QString &dienst, const QString &pfad, const QString &schnittstelle,
                                const QString &methode, const QVariantList &argumente) const
{
    QDBusMessage anfrage = QDBusMessage::createMethodCall(dienst, pfad, schnittstelle, methode);
    anfrage.setArguments(argumente);
    const QDBusMessage antwort = verbindung().call(anfrage);
    if (antwort.type() == QDBusMessage::ErrorMessage)
        qWarning() << methode << antwort.errorMessage();
    return antwort;
}

QList<QVariantList> DbusmockBus::aufrufe(const QString &dienst, const QString &pfad, const QString &methode) const
{
    const QDBusMessage antwort
        = rufen(dienst, pfad, u"org.freedesktop.DBus.Mock"_s, u"GetMethodCalls"_s, {methode});
    QList<QVariantList> liste;
    // A failed call gives an empty list, just like a method that was never called; the warning
    // from rufen tells them apart.
    if (antwort.type() != QDBusMessage::ReplyMessage)
        return liste;
    // The reply is an array of structures, each a time and a list of arguments, and must be read
    // in that order. The time is read only to get past it. Two calls with (1) and ("a", true) give
    // {{1}, {"a", true}}.
    const QDBusArgument feld = antwort.arguments().value(0).value<QDBusArgument>();
    feld.beginArray();
    while (!feld.atEnd()) {
        quint64 zeit = 0;
        QVariantList argumente;
        feld.beginStructure();
        feld >> zeit >> argumente;
        feld.endStructure();
        liste.append(argumente);
    }
    feld.endArray();
    return liste;
}
