#pragma once

#include <QString>

#include <memory>

class Datenordner;
class QLockFile;

// The lock of a data folder, the file "palvaro.lock" in it: held for the whole run of the copy
// that works there, so that no second copy, from whatever session or runtime folder, reads or
// writes the folder meanwhile. The file names the holder's process; a lock whose process is gone
// (a crash, kill -9) or runs another program now counts as free.
class Datenordnersperre
{
public:
    Datenordnersperre();
    ~Datenordnersperre();

    // Takes the lock of the folder (made by Datenordner::anlegen). False when a running copy holds
    // it or it cannot be made; fehler() then says so in German. A stand-in folder of this run
    // alone and a folder that could not be made (the run then keeps nothing) need no lock.
    bool nehmen(const Datenordner &ordner);

    QString fehler() const { return m_fehler; }

private:
    std::unique_ptr<QLockFile> m_datei;
    QString m_fehler;
};
