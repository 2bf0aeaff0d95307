#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file ziel by inhalt so that a crash at any moment leaves either the old or the
// new file: the content goes to zwischen (a file in the same folder), is flushed to disk and
// renamed over ziel, and the folder is synced. On failure ziel is untouched and fehler says why.
bool DateiErsetzen(const QString &ziel, const QString &zwischen, const QByteArray &inhalt, QString *fehler);
