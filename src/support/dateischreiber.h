#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The file a path names: a symbolic link is followed to its target (which need not exist yet),
// so that a rewrite changes the target and leaves the link a link.
QString DateiZiel(const QString &pfad);

// Writes inhalt into the new file zwischen and flushes it to disk. The file gets the mode (and,
// where allowed, the owner) of vorbild when vorbild exists, else neuModus whatever the umask.
// On failure zwischen is removed and fehler gives the system's reason.
bool ZwischenDateiSchreiben(const QString &zwischen, const QByteArray &inhalt, const QString &vorbild,
                            mode_t neuModus, QString *fehler);

// Renames von to nach in one step; fehler gives the system's reason.
bool DateiUmbenennen(const QString &von, const QString &nach, QString *fehler);

// Flushes the folder that holds pfad, so that names created, renamed or removed in it reach the disk.
void OrdnerSynchronisieren(const QString &pfad);

// Replaces the file ziel by inhalt so that a crash at any moment leaves either the old or the
// new file: the content goes to a file named like zwischen in the folder of the file ziel names
// (through a symbolic link), is flushed to disk and renamed over it, and the folder is synced.
// The file keeps its mode; a new one gets neuModus. On failure ziel is untouched and fehler says why.
bool DateiErsetzen(const QString &ziel, const QString &zwischen, const QByteArray &inhalt, QString *fehler,
                   mode_t neuModus = 0600);
