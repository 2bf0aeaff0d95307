#pragma once

#include "anmeldetakt.h"
#include "ie_kv.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>

class DebugLog;
class Einstellungen;
class Kontospeicher;
class Uhr;

// The site session of the account window: signs out and in through two hidden controls (the
// chosen site and the US site), refreshes the session every five minutes outside a bid phase and
// drops it when the connection goes away. Only the first control's statuses steer it.
class Sitzung : public QObject
{
    Q_OBJECT
public:
    // What the session reads of the connection, the monitor and power management.
    class Lage
    {
    public:
        virtual ~Lage() = default;
        virtual bool internetDa() const = 0;
        virtual bool bietphaseAktiv() const = 0;
        virtual bool wakeStopFrei() const = 0;
    };

    // Signs in with the account as stored, never with unsaved text of the account window.
    Sitzung(const Uhr &uhr, IE_Kv::MotorFabrik fabrik, const Einstellungen &einstellungen,
            const Kontospeicher &konto, DebugLog &log, const Lage &lage, QObject *parent = nullptr);

    // Starts the 800 ms keeper.
    void starten() { m_timer1.start(); }

    bool LogInGo();
    void AuslogenSenden(bool DEUS);
    void EinloggenSenden(bool deutsch);
    void Stoppen();
    void Timer1Tick();

    bool EingeLogt = false;
    bool GeradeGespeichert = false;
    QString eBay;

    IE_Kv &IE_Kv1(int i) { return i == 0 ? m_kv0 : m_kv1; }
    // The pace of the account's sign-ins, for every control that signs in with it.
    Anmeldetakt &anmeldetakt() { return m_takt; }
    const QTimer &timer1() const { return m_timer1; }

    // The sign-in page and the "Mein eBay" page of the German or the US site.
    QString anmeldeSeite(bool deutsch, const QString &schema) const;
    QString meinEbaySeite(bool deutsch) const;
    // Whether the session runs on the German site (also before the first sign-in).
    bool deutscheSeite() const;

Q_SIGNALS:
    // The first sign-in after saving the account data succeeded.
    void gespeichertEingeloggt();
    // The site refused the sign-in (wrong member name or password, or a verification code);
    // once, until a sign-in succeeds or the site asks for something else.
    void anmeldungAbgewiesen(Statuscode code);
    // The connection must be seen again before a new session.
    void internetVergessen();
    // A text for the account window's status line and the main window's status label.
    void statusweitergabe(const QString &text);
    // "Bitte Zugangsdaten Überprüfen!"
    void zugangsdatenFalsch();
    // Sign-ins pause for so many minutes: so many in a row found no signed-in page; at the first
    // pause of a row.
    void anmeldungenAusgesetzt(int minuten, int anmeldungen);

private:
    void statusGeb(const QString &Text, qint16 Code);
    bool abgelaufen(const QDateTime &frist) const;

    const Uhr &m_uhr;
    const Einstellungen &m_einstellungen;
    const Kontospeicher &m_konto;
    DebugLog &m_log;
    const Lage &m_lage;
    Anmeldetakt m_takt;
    IE_Kv m_kv0;
    IE_Kv m_kv1;
    QTimer m_timer1;
    bool m_sitzungAktiv = false;
    // Deadlines as moments rather than seconds since midnight, so none is lost at midnight.
    QDateTime m_auffrischFrist;
    QDateTime m_anmeldeFrist;
    bool m_anmeldenNachAbmelden = false;
    bool m_auffrischung = false;
    // The refusal last reported; none since the last sign-in.
    std::optional<Statuscode> m_abgewiesen;
};
