#pragma once

#include "gruppe.h"

#include <QDateTime>

class AuktionsTabelle;

// So close to another member's end an auction's outcome is not known yet when the other's bid
// must be decided: the fetch of its page after the end takes about this long.
constexpr qint64 AusgangDauerSekunden = 10;

// The other members of group `name` (listed with a known end) that end within
// AusgangDauerSekunden of `ende`; nothing when the end is unknown.
QStringList NaheEnden(const QList<Gruppe> &gruppen, const QString &name, const QString &nummer, const QDateTime &ende,
                      const AuktionsTabelle &tabelle);
// The warning for the dialog; "" when no member ends that close.
QString Nähewarnung(const QStringList &nahe);
