/*
 * Builds history entries by hand for tests. One helper fills the common fields of an entry,
 * another makes an end at a full hour, and the last puts together a fixed list, adding bid counts,
 * lead times or a failure reason to single entries. The list is ordered neither by number nor by
 * end, so sorting it by either moves rows.
 */
#pragma once

#include "verlaufseintrag.h"

#include <QDateTime>
#include <QList>

// Six ended or removed auctions of every outcome; amounts in cents, ends in UTC.
inline Verlaufseintrag Verlaufszeile(const QString &nummer, const QString &titel, const QDateTime &ende,
                                     Ausgang ausgang, std::optional<qint64> gebot, std::optional<qint64> endpreis)
{
    Verlaufseintrag e;
    e.nummer = nummer;
    e.titel = titel;
    e.ende = ende;
    e.ausgang = ausgang;
    // A missing amount leaves the field at the entry's own default instead of storing a zero.
    if (gebot)
        e.meinGebot = Betrag(*gebot);
    if (endpreis)
        e.endpreis = Betrag(*endpreis);
    return e;
}

inline QDateTime VerlaufUtc(int jahr, int monat, int tag, int stunde = 12)
{
    return QDateTime(QDate(jahr, monat, tag), QTime(stunde, 0), Qt::UTC);
}

inline QList<Verlaufseintrag> Verlaufsbeispiele()
{
    Verlaufseintrag gewonnen = Verlaufszeile(QStringLiteral("3001"), QStringLiteral("Lötkolben mit Ständer"), VerlaufUtc(2027, 1, 5),
                                             Ausgang::Gewonnen, 2500, 2050);
    gewonnen.gebote = 7;
    gewonnen.vorEndeMs = 3998;
    Verlaufseintrag teuer = Verlaufszeile(QStringLiteral("3003"), QStringLiteral("Kamera Canon"), VerlaufUtc(2026, 12, 20),
                                          Ausgang::Gewonnen, 110000, 103000);
    teuer.gebote = 31;
    teuer.vorEndeMs = 4012;
    Verlaufseintrag überboten = Verlaufszeile(QStringLiteral("3002"), QStringLiteral("kamera Nikon"), VerlaufUtc(2027, 2, 10),
                                              Ausgang::Überboten, 10000, 13000);
    überboten.gebote = 12;
    Verlaufseintrag fehler =
        Verlaufszeile(QStringLiteral("3005"), QStringLiteral("Stativ"), VerlaufUtc(2027, 1, 20), Ausgang::Fehler, 3000, std::nullopt);
    fehler.grund = QStringLiteral("Anmeldung abgewiesen");
    // As text 30010 sorts right after 3001, as a number it comes last. It also has an invalid end,
    // so sorting by end meets an entry without one.
    return {
        gewonnen,
        Verlaufszeile(QStringLiteral("30010"), QStringLiteral("Objektiv"), QDateTime(), Ausgang::Gelöscht, std::nullopt, std::nullopt),
        überboten,
        fehler,
        teuer,
        Verlaufszeile(QStringLiteral("3006"), QStringLiteral("Kameratasche"), VerlaufUtc(2027, 2, 1), Ausgang::NichtGeboten, std::nullopt,
                      500),
    };
}
