#pragma once

#include <QObject>
#include <QString>

class DebugLog;
class Uhr;
class Einwahl;
struct Verbindungszustand;

// Dialling a phone-book entry and following its progress.
class Conect : public QObject
{
public:
    Conect(Einwahl &netz, Verbindungszustand &zustand, const Uhr &uhr, DebugLog &log, QObject *parent = nullptr);

    // True when the dial was started.
    bool EintragWählen(const QString &name);

    // A progress report of the dial (Einwahl::Schritt).
    void WählRückruf(int schritt);

    // Dial progress: 1 error, 2 all devices connected, 3 authenticating, 4 connected.
    int WählStatus = 0;
    // When it passes, all dial-up connections are hung up; 0 = not armed.
    double AuflegeFrist = 0;

private:
    Einwahl &m_netz;
    Verbindungszustand &m_zustand;
    const Uhr &m_uhr;
    DebugLog &m_log;
};
