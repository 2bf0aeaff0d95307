#pragma once

#include "einwahl.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QVariantMap>

#include <functional>

class DebugLog;

// The dial-up service on NetworkManager: connection profiles of dial-up kinds are the
// phone-book entries, their active connections the open connections, activation is the dial.
// Everything is kept current from NetworkManager's signals, so reading never waits on the bus.
class NetworkManagerEinwahl : public Einwahl
{
    Q_OBJECT
public:
    NetworkManagerEinwahl(DebugLog &log, const QDBusConnection &bus, QObject *parent = nullptr);

    QStringList einträge() const override;
    QList<OffeneVerbindung> verbindungen() const override;
    bool wählen(const QString &eintrag) override;
    void auflegen(const QString &handle) override;
    bool netzVerbunden() const override;

private:
    struct Profil
    {
        QString pfad;
        QString name;
        bool wählbar = false;
        bool netz = false; // wired or wireless
    };
    struct Aktiv
    {
        QString profil;
        uint zustand = 0;
        bool geladen = false;
    };

    using Antwort = std::function<void(const QDBusMessage &)>;
    void rufen(const QString &pfad, const QString &schnittstelle, const QString &methode,
               const QVariantList &argumente, const Antwort &antwort);

    void allesLaden();
    void allesVergessen();
    void profilAnlegen(const QString &pfad);
    void profilLaden(const QString &pfad);
    void profilEntfernen(const QString &pfad);
    const Profil *profil(const QString &pfad) const;
    void aktiveSetzen(const QStringList &pfade);
    void aktivLaden(const QString &pfad);
    void aktivZustand(const QString &pfad, uint zustand);
    void wahlGeräteBeobachten(const QStringList &geräte);
    void wahlSchritt(int schritt);
    void fehler(const QString &schritt, const QDBusMessage &antwort);

    DebugLog &m_log;
    QDBusConnection m_bus;
    QList<Profil> m_profile;
    QHash<QString, QObject *> m_profilSignale;
    QStringList m_aktivReihe;
    QHash<QString, Aktiv> m_aktive;
    QHash<QString, QObject *> m_aktivSignale;
    // The dial under way: its active connection, its devices and the step last reported.
    QString m_wahlPfad;
    QList<QObject *> m_wahlGeräte;
    int m_wahlSchritt = 0;
    bool m_wahlLäuft = false;
};
