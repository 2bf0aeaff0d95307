#pragma once

#include <QString>

// The program's identity: the anchor of the single instance, the settings section and the
// title of message boxes that have none of their own.
namespace Anwendungsname {
inline const QString Titel = QStringLiteral("Ombrix Palvaro 2.2");
inline const QString Hersteller = QStringLiteral("Ombrix Software");
}
