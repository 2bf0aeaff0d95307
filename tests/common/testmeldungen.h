#pragma once

#include "meldungen.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

// Records every message box instead of showing it, with the button a question offers first;
// questions take the next queued answer (No when none is queued). With echt set, the real box is
// shown as well and gives the answer.
class TestMeldungen : public Meldungen
{
public:
    struct Box
    {
        enum Art { Hinweis, Frage, Warnung } art;
        QString titel;
        QString text;
        Meldungen::Antwort vorgabe = Meldungen::Antwort::Nein; // of a question
    };

    void hinweis(QWidget *eltern, const QString &titel, const QString &text) override
    {
        boxen.append({Box::Hinweis, titel, text});
        if (beimZeigen)
            beimZeigen();
        if (echt)
            Meldungen::hinweis(eltern, titel, text);
    }

    void warnung(QWidget *eltern, const QString &titel, const QString &text) override
    {
        boxen.append({Box::Warnung, titel, text});
        if (beimZeigen)
            beimZeigen();
        if (echt)
            Meldungen::warnung(eltern, titel, text);
    }

    bool frage(QWidget *eltern, const QString &titel, const QString &text, Antwort vorgabe) override
    {
        boxen.append({Box::Frage, titel, text, vorgabe});
        if (beimZeigen)
            beimZeigen();
        if (echt)
            return Meldungen::frage(eltern, titel, text, vorgabe);
        return antworten.isEmpty() ? false : antworten.dequeue();
    }

    QList<Box> boxen;
    QQueue<bool> antworten;
    bool echt = false;
    // Runs while a box is shown, to look at the state the program is in then.
    std::function<void()> beimZeigen;
};
