#pragma once

#include <QString>

#include <optional>

// The lead of one auction, "Bieten … s vor Ende": its bid is confirmed so many seconds before
// its end, and its bid window opens 180 s before that, instead of by the account's "Zeit".
struct Vorlaufeingabe
{
    static constexpr int Mindestens = 1;
    static constexpr int Höchstens = 170;

    // Whole seconds; none for an empty field: the account's "Zeit".
    std::optional<int> sekunden;
    // "" when the text is a lead, else what the user is told.
    QString fehler;

    // The dialog's field as the user typed it; blanks around it do not count.
    static Vorlaufeingabe lesen(const QString &text);
    // The field's text for a lead: "" for none.
    static QString text(std::optional<qint64> sekunden);
};
