#pragma once

#include "gebotsstand.h"

#include <QDateTime>
#include <QString>

#include <optional>

// "1.234,56", as the German site writes amounts.
QString BetragDeutsch(Cent betrag);
// "1,234.56", as the US site writes them.
QString BetragEnglisch(Cent betrag);
// An amount as a member types it: "12,50", "12.50", "12", "1.234,56", "1,234.56".
std::optional<Cent> BetragLesen(QString text);

// An end time as the German site writes it, "13.12.06 19:45:30 MEZ" (MESZ in summer time).
QString EndzeitDeutsch(const QDateTime &zeit);
