#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class DebugLog;
class Einstellungen;
class Logind;
class Meldungen;
class QWidget;
class Uhr;
class WeckTimer;
struct Energiewerte;

// What the power settings read of the connection and of the monitor.
class Energielage
{
public:
    virtual ~Energielage() = default;
    virtual bool RasVerbunden() const = 0;
    virtual int VerbindungsArt() const = 0;
    virtual bool BietphaseAktiv() const = 0;
    virtual QString BietAuktionen() const = 0; // the auction numbers of the bid phase
};

// The power settings and the sleeping itself: the user's choices (power saving on, standby or
// hibernation, back to sleep after an auction), sending the PC to sleep with a wake timer, the
// wake handling, the power notification icon's state, and the lock that keeps the PC awake
// while bids are due. The window EnergiesparmodusFRM shows it and forwards the clicks.
class Energiesparmodus : public QObject
{
    Q_OBJECT
public:
    // Results of EnterPowerSaving; 10 and above are failures.
    enum Ergebnis : int {
        StandbyBetreten = 1,
        RuhezustandBetreten = 2,
        Vorbereitungsfehler = 10,
        AbfrageFehlgeschlagen = 11,
        NichtErlaubt = 12,
    };

    Energiesparmodus(const Uhr &uhr, Einstellungen &einstellungen, Meldungen &meldungen, DebugLog &log,
                     Energiewerte &energie, WeckTimer &weckTimer, Logind &logind, const Energielage &lage,
                     QObject *parent = nullptr);

    // Starts WaitTimer (300 ms), which runs the wake handling, the icon refresh and the lock.
    void starten();

    // Loads the settings; false (after the event-log line "Energie einlade fehler") when a stored
    // value cannot be read; such a value counts as its default.
    bool Einladen();

    // A click on either check box or either option button: takes over the window's state and
    // stores it, once the settings are loaded.
    void Speichern(bool aktivieren, bool ruhemodus, bool auktion);

    // Goes to sleep now as the settings say; WakeUpMsg > 0 replaces the wake delay.
    void Einschläfern(int WakeUpMsg);
    int EnterPowerSaving(bool standby, bool hibernate, int wakeDelay);
    bool ArmWakeTimer(int sekunden, QString &fehler);
    void CloseWakeTimer();
    // True when the PC woke by something other than the held timer (which is kept then).
    bool WaitForWakeTimer();

    // The wake watch: after the sleep it tells by the timer whether the timer woke the PC.
    void WaitTTakt();
    void WaitTimerTakt();
    // logind reports the PC awake again.
    void Aufgewacht();

    // A released left button on the power notification icon.
    void IconKlick();
    // "&Modus Testen ".
    void Testen();
    // "&Problem beheben".
    void ProblemBeheben();
    // The countdown was stopped: no sleep now, and none after the next wake.
    void SchlafAbbrechen();

    QString symbolTip() const;

    bool EnergieAn = false;
    bool RuheModusAn = false;
    bool NachAuktionSparen = false;
    bool Geladen = false;
    // Next refresh of the power notification icon; 0 = none.
    double IconFrist = 0;
    // The wake watch is on.
    bool WaitT = false;
    QTimer WaitTimer;

    // The power notification icon: shown, and its tip.
    bool SymbolDa = false;
    QString SymbolTip;

    // The parent of message boxes.
    QWidget *fenster = nullptr;

Q_SIGNALS:
    // What the power settings ask of the rest of the program.
    void sitzungStoppen(); // the account session: sign out, close the browser, offline
    void verbindungWahlAnfordern(bool autoKv);
    void trennAllAnfordern(bool zurueck);
    void internetWeg(); // InternetDa = false
    void pingNeustarten(); // an online check 0.4 s from now
    void hilfeVerbergen();
    void schlafCountdownAnfordern(double sekunden);
    void zweimalPiepen();
    void wakeStopGeaendert(double wakeStop);
    // The check boxes or option buttons changed without a click (loading, switched off).
    void geaendert();
    // The power notification icon is to be shown with this tip, or removed (tip empty).
    void symbol(bool da, const QString &tip);

private:
    void wakeStop(double wert);
    void symbolSetzen(bool da, const QString &tip);
    void nichtVerfügbar(bool ruhezustand);
    void sperreFolgen();

    const Uhr &m_uhr;
    Einstellungen &m_einstellungen;
    Meldungen &m_meldungen;
    DebugLog &m_log;
    Energiewerte &m_energie;
    WeckTimer &m_weckTimer;
    Logind &m_logind;
    const Energielage &m_lage;
};
