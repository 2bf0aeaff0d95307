#pragma once

#include "dbusmockbus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QStringList>
#include <QTest>

// python-dbusmock's logind on a private bus of the test: what it answers, what it was asked,
// the locks it holds, and its signal that the PC has woken.
class LogindMock
{
public:
    struct Sperre
    {
        QString was, wer, warum, modus;
    };

    explicit LogindMock(const QString &verbindungsname)
        : m_bus(verbindungsname)
    {
    }

    // Empty when the bus and logind run, else why not.
    QString starten() { return m_bus.starten(QStringLiteral("logind"), Dienst); }

    QDBusConnection bus() const { return m_bus.verbindung(); }
    QString adresse() const { return m_bus.adresse(); }

    QDBusMessage rufen(const QString &schnittstelle, const QString &methode, const QVariantList &argumente = {})
    {
        return m_bus.rufen(Dienst, Pfad, schnittstelle, methode, argumente);
    }

    // What logind answers to CanSuspend or CanHibernate: a word, or a failure when empty.
    void kannAntwort(const QString &methode, const QString &antwort)
    {
        const QString code = antwort.isEmpty()
            ? QStringLiteral("raise dbus.exceptions.DBusException('kaputt', name='org.freedesktop.DBus.Error.Failed')")
            : QStringLiteral("ret = '%1'").arg(antwort);
        rufen(Mock, QStringLiteral("AddMethod"), {Manager, methode, QString(), QStringLiteral("s"), code});
    }

    void vergessen() { rufen(Mock, QStringLiteral("ClearCalls")); }

    // The sleep requests logind received, as "Suspend(false)".
    QStringList aufrufe()
    {
        QStringList liste;
        for (const QString &methode : {QStringLiteral("Suspend"), QStringLiteral("Hibernate")}) {
            for (const QVariantList &argumente : m_bus.aufrufe(Dienst, Pfad, methode)) {
                QStringList texte;
                for (const QVariant &v : argumente)
                    texte << (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
                liste << methode + u'(' + texte.join(u',') + u')';
            }
        }
        return liste;
    }

    // Waits until the program's asynchronous requests have reached logind.
    QStringList aufrufeAbwarten(int anzahl)
    {
        QStringList liste;
        if (!QTest::qWaitFor([&] { return (liste = aufrufe()).size() >= anzahl; }, 5000))
            qWarning() << "logind bekam nur" << liste;
        return liste;
    }

    QList<Sperre> sperren()
    {
        const QDBusMessage a = rufen(Manager, QStringLiteral("ListInhibitors"));
        const QDBusArgument feld = a.arguments().value(0).value<QDBusArgument>();
        QList<Sperre> liste;
        feld.beginArray();
        while (!feld.atEnd()) {
            Sperre s;
            uint pid = 0, uid = 0;
            feld.beginStructure();
            feld >> s.was >> s.wer >> s.warum >> s.modus >> uid >> pid;
            feld.endStructure();
            liste << s;
        }
        feld.endArray();
        return liste;
    }

    // PrepareForSleep(false): the PC has woken.
    void aufwachenSenden()
    {
        rufen(Mock, QStringLiteral("EmitSignal"),
              {Manager, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), QVariantList{false}});
    }

    inline static const QString Dienst = QStringLiteral("org.freedesktop.login1");
    inline static const QString Pfad = QStringLiteral("/org/freedesktop/login1");
    inline static const QString Manager = QStringLiteral("org.freedesktop.login1.Manager");
    inline static const QString Mock = QStringLiteral("org.freedesktop.DBus.Mock");

private:
    DbusmockBus m_bus;
};
