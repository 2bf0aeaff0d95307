#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class DebugLog;

// Standby and hibernation through systemd-logind on the system bus (org.freedesktop.login1):
// whether they are allowed, the request itself, the lock that keeps the PC awake, and the
// signal that the PC has woken.
class Logind : public QObject
{
    Q_OBJECT
public:
    Logind(DebugLog &log, const QDBusConnection &bus, QObject *parent = nullptr);

    // CanHibernate (ruhezustand) or CanSuspend: "yes", "no", "challenge", "na"; empty when the
    // query itself failed, with the reason in fehler.
    QString kann(bool ruhezustand, QString &fehler);

    // Hibernate(false) or Suspend(false). logind answers before the PC sleeps; a refusal only
    // reaches the event log.
    void schlafen(bool ruhezustand);

    // Takes the lock "sleep:idle" in mode "block" with the reason given; released by freigeben().
    void sperren(const QString &grund);
    void freigeben();
    // The lock is wanted (it may still be on its way from logind).
    bool gesperrt() const { return m_sperreGewünscht; }
    // The lock's descriptor has arrived and is held.
    bool sperreGehalten() const { return m_sperre.isValid(); }

Q_SIGNALS:
    // PrepareForSleep(false): the PC has just woken.
    void aufgewacht();

private:
    DebugLog &m_log;
    QDBusConnection m_bus;
    bool m_sperreGewünscht = false;
    // Counts requests, so that an answer arriving after freigeben() is dropped.
    int m_sperrAnfrage = 0;
    QDBusUnixFileDescriptor m_sperre;
};
