#pragma once

#include <QMessageBox>
#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can give the answers.
// A box that is showing already is not opened a second time: a check that repeats while the
// user has not answered yet would otherwise pile copies over everything else.
//
// The program runs unattended, so a box that only informs never waits: it is shown and the
// caller goes on at once (over its window, which it keeps from input until OK, when it has one).
class Meldungen
{
public:
    Meldungen();
    virtual ~Meldungen();

    // The icon beside a message's text.
    enum class Symbol { Keins, Information, Warnung };

    // A message with an OK button.
    virtual void hinweis(QWidget *eltern, Symbol symbol, const QString &titel, const QString &text);

    // The button of a question that has the focus, so that Return gives it.
    enum class Antwort { Ja, Nein };

    // A question with the buttons Yes and No; true when the answer is Yes. A copy of a question
    // that is open already answers No at once.
    virtual bool frage(QWidget *eltern, const QString &titel, const QString &text, Antwort vorgabe);

private:
    QSet<QString> m_offen;
    // Ends the boxes' links back to this object when it goes first.
    QObject m_kontext;
};

// Loads Qt's own German texts (the buttons "Ja", "Nein", "Abbrechen" of message boxes and
// dialogs) whatever the system language is; false when they are not installed.
bool QtDeutschLaden();
