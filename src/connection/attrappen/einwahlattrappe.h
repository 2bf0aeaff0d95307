#pragma once

#include "einwahl.h"

// A dial-up service for tests: entries and open connections as the test sets them; dials
// and hang-ups are recorded and completed when the test says so.
class EinwahlAttrappe : public Einwahl
{
public:
    using Einwahl::Einwahl;

    QStringList einträge() const override { return Einträge; }
    QList<OffeneVerbindung> verbindungen() const override { return Offen; }

    bool wählen(const QString &eintrag) override
    {
        gewählt.append(eintrag);
        return wahlStartet;
    }

    void auflegen(const QString &handle) override { auflegenAngefragt.append(handle); }
    bool netzVerbunden() const override { return imNetz; }

    // The service answers a hang-up: the connection is gone.
    void auflegenBeenden(const QString &handle)
    {
        Offen.removeIf([&handle](const OffeneVerbindung &v) { return v.handle == handle; });
        Q_EMIT aufgelegt(handle);
    }

    QStringList Einträge;
    QList<OffeneVerbindung> Offen;
    bool wahlStartet = true;
    bool imNetz = false;
    QStringList gewählt;
    QStringList auflegenAngefragt;
};
