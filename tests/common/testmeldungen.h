#pragma once

#include "meldungen.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

// Records every message box instead of showing it; questions take the next queued answer
// (No when none is queued).
class TestMeldungen : public Meldungen
{
public:
    struct Box
    {
        enum Art { Hinweis, Frage } art;
        QString titel;
        QString text;
    };

    void hinweis(QWidget *, const QString &titel, const QString &text) override
    {
        boxen.append({Box::Hinweis, titel, text});
        if (beimZeigen)
            beimZeigen();
    }

    bool frage(QWidget *, const QString &titel, const QString &text) override
    {
        boxen.append({Box::Frage, titel, text});
        if (beimZeigen)
            beimZeigen();
        return antworten.isEmpty() ? false : antworten.dequeue();
    }

    QList<Box> boxen;
    QQueue<bool> antworten;
    // Runs while a box is shown, to look at the state the program is in then.
    std::function<void()> beimZeigen;
};
