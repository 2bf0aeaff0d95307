/*
 * Opens the native per-user settings store under the names from Anwendungsname.
 */
#include "einstellungen.h"

#include "anwendungsname.h"

Einstellungen::Einstellungen()
    : m_store(QSettings::NativeFormat, QSettings::UserScope, Anwendungsname::Hersteller, Anwendungsname::Titel)
{
}
