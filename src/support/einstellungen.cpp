/*
 * Opens the per-user settings store and narrows the rights of its folder and file, both found from
 * the path the store itself reports.
 */
#include "einstellungen.h"

#include "anwendungsname.h"
#include "rechte.h"

#include <QFileInfo>

Einstellungen::Einstellungen()
    : m_store(QSettings::NativeFormat, QSettings::UserScope, Anwendungsname::Hersteller, Anwendungsname::Titel)
{
}

QStringList Einstellungen::rechteVerschärfen() const
{
    QStringList zeilen;
    RechteVerschärfen(QFileInfo(m_store.fileName()).absolutePath(), zeilen);
    RechteVerschärfen(m_store.fileName(), zeilen);
    return zeilen;
}

void Einstellungen::ordnerAnlegen() const
{
    PrivatAnlegen(QFileInfo(m_store.fileName()).absolutePath());
}

// The lines collected here are dropped, so narrowing after a write adds nothing to the event log.
void Einstellungen::dateiVerschärfen() const
{
    QStringList zeilen;
    RechteVerschärfen(m_store.fileName(), zeilen);
}
