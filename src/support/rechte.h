#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// What the program keeps for the user alone (data folder, settings, autostart entry) is made so
// whatever the umask, and narrowed at start where an older run or another program left it wider.

// Makes the folder and every missing folder above it 0700 whatever the umask; folders that are
// there already stay as they are. False when the folder is not there afterwards.
bool PrivatAnlegen(const QString &ordner);

// Takes the rights in wegnehmen from the entry; a link is left as it is. For each change one
// line for the event log in zeilen: "Rechte verschärft: PFAD ALT -> NEU", or why it failed.
void RechteVerschärfen(const QString &pfad, QStringList &zeilen, mode_t wegnehmen = 077);

// The same for everything below the folder (links are neither changed nor followed).
void BaumVerschärfen(const QString &ordner, QStringList &zeilen);
