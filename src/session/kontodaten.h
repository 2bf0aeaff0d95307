#pragma once

#include <QString>

class Einstellungen;
class Kontoschutz;

// The four account values in the clear, as the account window and the bidding read them.
struct Kontodaten
{
    QString name;
    QString pass;
    QString zeit;
    QString sockel;
};

// Reads and writes "Name", "Pass", "Zeit" and "Sockel", each through the one encoder.
class Kontospeicher
{
public:
    Kontospeicher(Einstellungen &einstellungen, const Kontoschutz *schutz);

    // A value that cannot be decoded reads as empty (not set).
    Kontodaten laden() const;
    // False when no encoder is at hand: then nothing is written, least of all in the clear.
    bool speichern(const Kontodaten &daten);

private:
    Einstellungen &m_einstellungen;
    const Kontoschutz *m_schutz;
};
