#pragma once

#include "verlaufseintrag.h"

#include <QList>
#include <QString>

class QIODevice;

// The history as CSV, as the export and `palvaro --verlauf` write it: UTF-8, ";" between the
// fields, a header line, one line per auction in the order given, CR LF after each line. The end
// in local time ("31.12.2026 23:59:58"), amounts German ("1.030,00"), the seconds the
// confirmation was sent before the end with three decimals ("3,998"). A field holding ";", a
// quote or a line break is quoted, its quotes doubled.
namespace VerlaufCsv {
QString kopf();
QString zeile(const Verlaufseintrag &eintrag);
// False when the device did not take all of it.
bool schreiben(const QList<Verlaufseintrag> &zeilen, QIODevice &ziel);
} // namespace VerlaufCsv
