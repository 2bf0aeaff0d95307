#pragma once

#include "einstellungen.h"

#include <QString>
#include <QStringList>

class Kontoschutz;

// The four account values in the clear, as the account window and the bidding read them.
struct Kontodaten
{
    QString name;
    QString pass;
    QString zeit;
    QString sockel;
};

// What became of a save.
enum class Speicherergebnis {
    Gespeichert,
    KeinSchluessel, // no encoder at hand: nothing is written, least of all in the clear
    Unlesbar,       // a stored value opens with no key at hand: nothing is written
};

// Reads and writes "Name", "Pass", "Zeit" and "Sockel", each through the one encoder.
//
// A stored value that no key at hand opens is never overwritten: its key may only be late (a keyring
// still locked at the desktop's start, a run without the desktop) and open it again next time.
class Kontospeicher
{
public:
    Kontospeicher(Einstellungen &einstellungen, const Kontoschutz *schutz);

    // The four values as stored, sealed; the encoder's set-up looks at which key opens them.
    static QStringList versiegelt(const Einstellungen &einstellungen);
    // What the user is told when stored values open with no key at hand.
    static QString unlesbarHinweis();

    // A value that cannot be decoded reads as empty (not set).
    Kontodaten laden() const;
    // The keys of the stored values that no key at hand opens.
    QStringList unlesbar() const;
    // Writes the values that differ from the stored ones and leaves the others as they are; all or none.
    Speicherergebnis speichern(const Kontodaten &daten);
    // The same for one of the four values alone.
    Speicherergebnis speichern(const Einstellungswert<QString> &wert, const QString &klartext);

private:
    // Empty ("not set") or opened by a key at hand.
    bool lesbar(const Einstellungswert<QString> &wert) const;

    Einstellungen &m_einstellungen;
    const Kontoschutz *m_schutz;
};
