#pragma once

#include <QString>
#include <QStringList>

// Start with the desktop session and the system's name: what the program needs from the system
// beyond its own settings.

// The name of the program's autostart entry.
inline const QString AutostartName = QStringLiteral("Ombrix_Palvaro");

// The desktop entry that starts the program with the session: $XDG_CONFIG_HOME/autostart/NAME.desktop.
QString AutostartDatei(const QString &name);

// Writes that entry so that the session starts programm (an absolute path) with "/auto".
// False when it cannot be written; fehler then says why and nothing has changed. The entry is
// 0600 whatever the umask; the folder, which other programs' entries share, is made 0700 when
// missing and is never left writable for group or others.
bool AutostartEin(const QString &name, const QString &programm, QString *fehler);

// At start: an entry that is there is narrowed to 0600, its folder made unwritable for group and
// others; one event-log line each ("Rechte verschärft: …").
QStringList AutostartVerschärfen(const QString &name);

// Removes that entry; true when it is gone (or was never there).
bool AutostartAus(const QString &name, QString *fehler);

// The system's product name: PRETTY_NAME of the first of the os-release files that has one;
// empty when none does.
QString WindowsNameLesen(const QStringList &dateien = {QStringLiteral("/etc/os-release"),
                                                       QStringLiteral("/usr/lib/os-release")});
