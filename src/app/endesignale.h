#pragma once

#include <QObject>

#include <csignal>
#include <utility>
#include <vector>

class DebugLog;
class QSocketNotifier;

// SIGTERM (logout, shutdown of the system), SIGINT (Ctrl-C) and SIGHUP (the terminal closed) end
// the program as "Beenden" does, so the cookies of the run are saved. The handler only writes the
// signal's number into a pipe; the pipe's notifier raises beenden() on the UI thread. A second
// signal of the same kind ends the process at once, should the first shutdown hang. A signal
// that was ignored when the program started (nohup) stays ignored. One instance per process.
class Endesignale : public QObject
{
    Q_OBJECT
public:
    explicit Endesignale(DebugLog &log, QObject *parent = nullptr);
    ~Endesignale() override;

Q_SIGNALS:
    void beenden();

private:
    void lesen();

    DebugLog &m_log;
    int m_lesen = -1;
    int m_schreiben = -1;
    QSocketNotifier *m_melder = nullptr;
    // The signals taken over, with what they did before; given back at the end.
    std::vector<std::pair<int, struct sigaction>> m_bisher;
};
