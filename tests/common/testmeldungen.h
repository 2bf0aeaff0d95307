#pragma once

#include "meldungsboxen.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

// Records every message box instead of showing it, with a message's icon and the button a
// question offers first; questions take the next queued answer (No when none is queued). With echt
// set, the real box is shown as well and gives the answer.
class TestMeldungen : public Meldungsboxen
{
public:
    struct Box
    {
        enum Art { Hinweis, Frage } art;
        QString titel;
        QString text;
        Meldungen::Antwort vorgabe = Meldungen::Antwort::Nein; // of a question
        Meldungen::Symbol symbol = Meldungen::Symbol::Keins;  // of a message
    };

    void hinweis(QWidget *eltern, Symbol symbol, const QString &titel, const QString &text) override
    {
        boxen.append({Box::Hinweis, titel, text, Antwort::Nein, symbol});
        if (beimZeigen)
            beimZeigen();
        if (echt)
            Meldungsboxen::hinweis(eltern, symbol, titel, text);
    }

    bool frage(QWidget *eltern, const QString &titel, const QString &text, Antwort vorgabe) override
    {
        boxen.append({Box::Frage, titel, text, vorgabe});
        if (beimZeigen)
            beimZeigen();
        if (echt)
            return Meldungsboxen::frage(eltern, titel, text, vorgabe);
        return antworten.isEmpty() ? false : antworten.dequeue();
    }

    QList<Box> boxen;
    QQueue<bool> antworten;
    bool echt = false;
    // Runs while a box is shown, to look at the state the program is in then.
    std::function<void()> beimZeigen;
};
