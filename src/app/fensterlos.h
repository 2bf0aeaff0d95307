#pragma once

#include "meldungen.h"

#include <QString>

class DebugLog;
class QIODevice;

// What the windows would show, for a run without them (palvaro --ohne-fenster): each status line,
// message box and desktop notification becomes one line of the event log and one of standard
// error, which the journal of a service keeps. Nobody is there to answer a question, so it takes
// the answer its box offers first.
class Fensterlos : public Meldungen
{
public:
    // fehler: standard error, or what a test reads instead.
    explicit Fensterlos(QIODevice &fehler);

    // The event log exists only once the program is built; lines before go to standard error alone.
    void protokollSetzen(DebugLog *log) { m_log = log; }

    void hinweis(QWidget *eltern, Symbol symbol, const QString &titel, const QString &text) override;
    bool frage(QWidget *eltern, const QString &titel, const QString &text, Antwort vorgabe) override;

    // The main window's status line shows text; the same text twice in a row is told once.
    void status(const QString &text);
    // A desktop notification with its summary and body.
    void mitteilung(const QString &überschrift, const QString &text);
    // What a window of the start would ask for and why the run goes on without it.
    void fehlt(const QString &text);

private:
    void zeile(const QString &text);

    QIODevice &m_fehler;
    DebugLog *m_log = nullptr;
    QString m_status;
};
