#pragma once

#include <QObject>
#include <QString>

// The system clock as the time window needs it: set it, and ask how the system keeps it.
// Both answer later through signals, so nothing waits on the service.
class Systemuhr : public QObject
{
    Q_OBJECT
public:
    // Why a setting did not happen.
    enum class Ablehnung { Keine, NtpAn, NichtErlaubt, NichtErreichbar, Anderer };
    Q_ENUM(Ablehnung)

    // How the system keeps its clock; bekannt is false when the service did not answer.
    struct NtpStand
    {
        bool bekannt = false;
        bool ntp = false;
        bool synchronisiert = false;
    };

    using QObject::QObject;

    // Sets the clock to the time in microseconds since 1970-01-01 UTC. interaktiv lets the
    // service ask the user for the right to do so.
    virtual void stellen(qint64 mikrosekundenUtc, bool interaktiv) = 0;

    virtual void ntpAbfragen() = 0;

Q_SIGNALS:
    // Answer to stellen(): ablehnung Keine when the clock was set; meldung is the service's text.
    void gestellt(Systemuhr::Ablehnung ablehnung, const QString &meldung);
    void ntpGelesen(const Systemuhr::NtpStand &stand);
};

Q_DECLARE_METATYPE(Systemuhr::NtpStand)
