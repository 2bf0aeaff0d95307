#pragma once

#include "betrag.h"

#include <QDateTime>
#include <QString>

#include <optional>

// How an auction left the list for the history.
enum class Ausgang : quint8 { Gewonnen, Überboten, Fehler, NichtGeboten, Gelöscht };

// The word the history, its window and its export use for an outcome: "gewonnen", "überboten",
// "Fehler", "nicht geboten", "gelöscht".
QString AusgangWort(Ausgang ausgang);
std::optional<Ausgang> AusgangLesen(const QString &wort);

// One ended or removed auction as the history keeps it.
struct Verlaufseintrag
{
    QString nummer;
    QString titel;
    QDateTime ende; // UTC; invalid when the end was never known
    std::optional<Betrag> meinGebot;
    std::optional<Betrag> endpreis; // from the item page
    qint64 gebote = 0;              // the bid count the item page named
    QString hoechstbieter;          // as the page names the high bidder
    Ausgang ausgang = Ausgang::NichtGeboten;
    QDateTime bestätigtUm;              // UTC; invalid when no confirmation was sent
    std::optional<qint64> vorEndeMs;     // how long before the end it was sent, by the bid's clock
    QString antwort;                     // the site's answer to the confirmation
    QString grund;                       // for Fehler: the event-log line that said why
    QString gruppe;                      // the bid group, "" for none
    QString gruppenGrund;                // why a group member was or was not bid on

    bool operator==(const Verlaufseintrag &) const = default;
};
