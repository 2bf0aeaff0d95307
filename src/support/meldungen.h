#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can give the answers.
class Meldungen
{
public:
    virtual ~Meldungen() = default;

    // A message with an OK button.
    virtual void hinweis(QWidget *eltern, const QString &titel, const QString &text);

    // A question with the buttons Yes and No; true when the answer is Yes.
    virtual bool frage(QWidget *eltern, const QString &titel, const QString &text);
};
