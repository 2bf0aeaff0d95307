#pragma once

#include <QStringList>
#include <QtGlobal>

class DebugLog;

// The browser engine's own notes belong in the event log, not on the terminal the program was
// started from: Qt WebEngine's categories ("qt.webengine…"), the console of the pages ("js"),
// and the plain notes the engine writes while it starts ("Sandboxing disabled by user."; the
// program itself writes none of that kind). Every other message goes where it went before.
// Chromium's own log lines are switched off with the engine's switches (BrowserProfil).
class Motormeldungen
{
public:
    Motormeldungen();
    ~Motormeldungen();
    Motormeldungen(const Motormeldungen &) = delete;
    Motormeldungen &operator=(const Motormeldungen &) = delete;

    // From now on the notes go to log; those that came before it are written first.
    void protokollSetzen(DebugLog *log);

    static bool vomMotor(QtMsgType typ, const char *kategorie);

private:
    static void behandeln(QtMsgType typ, const QMessageLogContext &ort, const QString &text);

    QtMessageHandler m_vorher;
    DebugLog *m_log = nullptr;
    QStringList m_frühe; // notes before the event log exists, at most FrüheHöchstzahl
};
