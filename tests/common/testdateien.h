#pragma once

#include <QByteArray>
#include <QString>

// Whole-file helpers for byte-exact checks.
QByteArray dateiBytes(const QString &pfad);
bool dateiSchreiben(const QString &pfad, const QByteArray &inhalt);
