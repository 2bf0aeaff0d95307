#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

// A private D-Bus of the test that stands in for the system bus or the session bus (as the
// template asks), with one of python-dbusmock's templates on it, so the machine's own services
// are never reached: the bus starts no service of the machine on demand either.
class DbusmockBus
{
public:
    explicit DbusmockBus(const QString &verbindungsname);
    ~DbusmockBus();

    // Starts the bus and the template that registers dienst; empty when both run, else why not.
    QString starten(const QString &vorlage, const QString &dienst);
    // Starts the bus alone, for a service the test runs itself; empty when it runs, else why not.
    QString busStarten();

    // The test's connection to the bus, under the name given.
    QDBusConnection verbindung() const { return QDBusConnection(m_name); }

    // The bus's address, for a program that is to take it as its system bus.
    QString adresse() const { return m_adresse; }

    // Calls a method on the bus; a failure comes back as the error reply, and is warned about.
    QDBusMessage rufen(const QString &dienst, const QString &pfad, const QString &schnittstelle,
                       const QString &methode, const QVariantList &argumente = {}) const;
    // The arguments of every call of methode the template's object at pfad received, in order.
    QList<QVariantList> aufrufe(const QString &dienst, const QString &pfad, const QString &methode) const;

private:
    QString m_name;
    QString m_adresse;
    QProcess m_bus;
    QProcess m_mock;
    QTemporaryDir m_ordner;
};
