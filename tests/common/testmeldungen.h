#pragma once

#include "meldungen.h"

#include <QList>
#include <QQueue>
#include <QString>

// Records every message box instead of showing it; questions take the next queued answer
// (No when none is queued). With echt set, the real box is shown as well and gives the answer.
class TestMeldungen : public Meldungen
{
public:
    struct Box
    {
        enum Art { Hinweis, Frage } art;
        QString titel;
        QString text;
    };

    void hinweis(QWidget *eltern, const QString &titel, const QString &text) override
    {
        boxen.append({Box::Hinweis, titel, text});
        if (echt)
            Meldungen::hinweis(eltern, titel, text);
    }

    bool frage(QWidget *eltern, const QString &titel, const QString &text) override
    {
        boxen.append({Box::Frage, titel, text});
        if (echt)
            return Meldungen::frage(eltern, titel, text);
        return antworten.isEmpty() ? false : antworten.dequeue();
    }

    QList<Box> boxen;
    QQueue<bool> antworten;
    bool echt = false;
};
