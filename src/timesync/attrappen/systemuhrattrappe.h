#pragma once

#include "systemuhr.h"

#include <QList>

// A system clock that records what it is asked and answers when the test says so.
class SystemuhrAttrappe : public Systemuhr
{
public:
    struct Stellen
    {
        qint64 mikrosekundenUtc;
        bool interaktiv;
    };

    using Systemuhr::Systemuhr;

    void stellen(qint64 mikrosekundenUtc, bool interaktiv) override
    {
        aufrufe.append({mikrosekundenUtc, interaktiv});
        if (sofortAntworten)
            antworten(ablehnung);
    }
    void ntpAbfragen() override { Q_EMIT ntpGelesen(ntp); }

    void antworten(Ablehnung a, const QString &meldung = {}) { Q_EMIT gestellt(a, meldung); }

    QList<Stellen> aufrufe;
    bool sofortAntworten = true;
    Ablehnung ablehnung = Ablehnung::Keine;
    NtpStand ntp{true, true, false};
};
