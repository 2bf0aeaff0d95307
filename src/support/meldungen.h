#pragma once

#include <QMessageBox>
#include <QSet>
#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can give the answers.
// A box that is showing already is not opened a second time: a check that repeats while the
// user has not answered yet would otherwise pile copies over everything else.
class Meldungen
{
public:
    virtual ~Meldungen() = default;

    // A message with an OK button.
    virtual void hinweis(QWidget *eltern, const QString &titel, const QString &text);

    // The same with a warning icon.
    virtual void warnung(QWidget *eltern, const QString &titel, const QString &text);

    // A question with the buttons Yes and No; true when the answer is Yes. A copy of a question
    // that is open already answers No at once.
    virtual bool frage(QWidget *eltern, const QString &titel, const QString &text);

private:
    QSet<QString> m_offen;
};

// Loads Qt's own German texts (the buttons "Ja", "Nein", "Abbrechen" of message boxes and
// dialogs) whatever the system language is; false when they are not installed.
bool QtDeutschLaden();
