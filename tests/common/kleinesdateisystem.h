#pragma once

#include <QString>

class QTemporaryDir;

// A disk that fills up: a small tmpfs in a mount namespace of the test's own.

// Gives the process a mount namespace of its own with private mounts, so that a tmpfs mounted
// later goes with the process whatever happens; else why not.
bool EigenerMountRaum(QString &warum);
// Mounts a tmpfs of größe bytes on the folder; empty when that fails (errno says why).
QString KleinesDateisystem(QTemporaryDir &dir, qint64 größe);
// Fills the file system of ordner with the file "füller" and then frees frei bytes (in whole
// pages) again.
bool Auffüllen(const QString &ordner, qint64 frei);
// What frei bytes take on the small file system: whole pages.
inline qint64 Seiten(qint64 bytes)
{
    return (bytes + 4095) / 4096 * 4096;
}
