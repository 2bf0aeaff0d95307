#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can give the answers. The logic
// names the box it needs; the windows show it (Meldungsboxen), a test answers it.
class Meldungen
{
public:
    virtual ~Meldungen() = default;

    // The icon beside a message's text.
    enum class Symbol { Keins, Information, Warnung };

    // A message with an OK button.
    virtual void hinweis(QWidget *eltern, Symbol symbol, const QString &titel, const QString &text) = 0;

    // The button of a question that has the focus, so that Return gives it.
    enum class Antwort { Ja, Nein };

    // A question with the buttons Yes and No; true when the answer is Yes.
    virtual bool frage(QWidget *eltern, const QString &titel, const QString &text, Antwort vorgabe) = 0;
};

// Boxes that nobody sees, for runs without a person (benchmarks, fuzzing, helper processes):
// a message goes nowhere, a question is answered No.
class StilleMeldungen : public Meldungen
{
public:
    void hinweis(QWidget *, Symbol, const QString &, const QString &) override {}
    bool frage(QWidget *, const QString &, const QString &, Antwort) override { return false; }
};
