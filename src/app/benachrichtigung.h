#pragma once

#include "statuscode.h"
#include "zustand.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

class DebugLog;
class Einstellungen;

// Tells the user through the desktop's notification service (org.freedesktop.Notifications on the
// session bus) how a bid ended and what keeps the program from bidding, each with what the user
// can do. The program runs unattended, so nothing here waits: the calls go out asynchronously,
// and without a service only one line reaches the event log. The setting "Benachrichtigungen"
// switches them off.
class Benachrichtigung : public QObject
{
    Q_OBJECT
public:
    Benachrichtigung(const Einstellungen &einstellungen, DebugLog &log, const QDBusConnection &bus,
                     QObject *parent = nullptr);

    // The bid on an auction ended "H. B.", "Ü. B." or "Fehler" (grund: why it failed); once per
    // auction and outcome.
    void gebotsausgang(const QString &nummer, const QString &titel, Zustand ausgang, const QString &grund = {});
    // After the end the item page decided: "H. B." won, "Ü. B." another member won; once per
    // auction and outcome.
    void auktionsende(const QString &nummer, const QString &titel, Zustand ausgang);
    // The site refused the sign-in: code 11 wrong member name or password, 12 a verification code.
    void anmeldungAbgewiesen(Statuscode code);
    // Sign-ins pause for so many minutes after so many in a row without a signed-in page.
    void anmeldungenAusgesetzt(int minuten, int anmeldungen);
    // The clock could not be set before the bids on these auctions (grund: the time window's text);
    // once per set of auctions.
    void uhrNichtGestellt(const QString &auktionen, const QString &grund);

Q_SIGNALS:
    // The user clicked one of the program's notifications.
    void angeklickt();
    // A notification is due (switched on, not told before), whether a service shows it or not.
    void mitgeteilt(const QString &titel, const QString &text);

private:
    void senden(const QString &schlüssel, const QString &überschrift, const QString &text);
    void zustellen(const QString &überschrift, const QString &text);
    void dienstFehlt(const QString &grund);

    const Einstellungen &m_einstellungen;
    DebugLog &m_log;
    QDBusConnection m_bus;
    // What was told already in this run, so a repeated status tells nothing new.
    QSet<QString> m_gesendet;
    // The service's numbers of the program's notifications, to know their clicks.
    QSet<uint> m_nummern;
    bool m_fehltGemeldet = false;
};
