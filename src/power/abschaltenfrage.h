#pragma once

#include "loescher.h"

#include <QObject>
#include <QString>
#include <QTimer>

class DebugLog;
class Uhr;

// The countdown before the program sends the PC to sleep or hangs up the dial-up line on its
// own, with the user's last chance to stop it; its tick also works off the deferred deletion.
// The window AbschaltenFrageFenster shows it.
class AbschaltenFrage : public QObject
{
    Q_OBJECT
public:
    AbschaltenFrage(const Uhr &uhr, DebugLog &log, QObject *parent = nullptr);

    // Starts Timer1 (400 ms).
    void starten();

    void SleepTimerStart(double Secunden);
    void VerbindungTrennen(double Secunden);
    void LöscherAdd(const QString &DateiL) { löscher.LöscherAdd(DateiL); }

    void Timer1Takt();
    // "&Stoppen".
    void StopenKlick();
    // The user closes the window with its close box: the countdowns end, nothing happens.
    void Schließen();

    // Seconds left until the deadline, rounded; carried over midnight.
    int restSekunden(double frist) const;

    double SchlafFrist = 0;
    double TrennFrist = 0;
    QString Caption = QStringLiteral(" Energiesparmodus wirklich starten ?");
    QString TextAus = QStringLiteral("Der Energiesparmodus wird in 20 Secunden aktiviert");
    QTimer Timer1;
    Löscher löscher;

Q_SIGNALS:
    // What the countdown asks for when it runs out or is stopped.
    void einschlaefernAnfordern(int weckzeit);
    void schlafAbbrechen(); // WakeStop = 0, SchläferAktiv = false
    void verbindungWahlAnfordern(bool autoKv);
    void trennAllAnfordern(bool zurueck);
    // Show the window (placed by the window itself).
    void zeigen();
    void verbergen();
    // Caption or text changed.
    void geaendert();

private:
    void auflegen();
    void texte();

    const Uhr &m_uhr;
    DebugLog &m_log;
};
