/*
 * Builds the summer-time table by working out the two changeover Sundays of each year.
 */
#include "sommerzeit.h"

#include <QDate>

namespace {
QDate LetzterSonntag(int jahr, int monat)
{
    QDate d(jahr, monat, QDate(jahr, monat, 1).daysInMonth());
    // 31 March 2026 is a Tuesday, day 2, giving 29 March; a Sunday gives 0.
    return d.addDays(-(d.dayOfWeek() % 7));
}
}

QByteArray SommerzeitTabelle(int vonJahr, int bisJahr)
{
    QByteArray tabelle;
    for (int jahr = vonJahr; jahr <= bisJahr; ++jahr) {
        tabelle += LetzterSonntag(jahr, 3).toString(QStringLiteral("dd.MM.yyyy")).toLatin1() + '*';
        tabelle += LetzterSonntag(jahr, 10).toString(QStringLiteral("dd.MM.yyyy")).toLatin1() + '*';
    }
    return tabelle;
}
