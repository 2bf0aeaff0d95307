#pragma once

#include "meldungen.h"

#include <QObject>
#include <QSet>
#include <QString>

// The program's message boxes. A box that is showing already is not opened a second time: a check
// that repeats while the user has not answered yet would otherwise pile copies over everything else.
//
// A box shows its text as plain text: what it quotes from a page or a file may look like markup.
//
// The program runs unattended, so a box that only informs never waits: it is shown and the
// caller goes on at once (over its window, which it keeps from input until OK, when it has one).
class Meldungsboxen : public Meldungen
{
public:
    Meldungsboxen();
    ~Meldungsboxen() override;

    void hinweis(QWidget *eltern, Symbol symbol, const QString &titel, const QString &text) override;

    // A copy of a question that is open already answers No at once.
    bool frage(QWidget *eltern, const QString &titel, const QString &text, Antwort vorgabe) override;

private:
    QSet<QString> m_offen;
    // Ends the boxes' links back to this object when it goes first.
    QObject m_kontext;
};

// Loads Qt's own German texts (the buttons "Ja", "Nein", "Abbrechen" of message boxes and
// dialogs) whatever the system language is; false when they are not installed.
bool QtDeutschLaden();
