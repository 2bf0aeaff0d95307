#pragma once

#include <QString>
#include <QStringList>

// Start with the desktop session and the system's name: what the program needs from the system
// beyond its own settings.

// The desktop entry that starts the program with the session: $XDG_CONFIG_HOME/autostart/NAME.desktop.
QString AutostartDatei(const QString &name);

// Writes that entry so that the session starts programm (an absolute path) with "/auto".
// False when it cannot be written; fehler then says why and nothing has changed.
bool AutostartEin(const QString &name, const QString &programm, QString *fehler);

// Removes that entry; true when it is gone (or was never there).
bool AutostartAus(const QString &name, QString *fehler);

// The system's product name: PRETTY_NAME of the first of the os-release files that has one;
// empty when none does.
QString WindowsNameLesen(const QStringList &dateien = {QStringLiteral("/etc/os-release"),
                                                       QStringLiteral("/usr/lib/os-release")});
