#pragma once

#include <QString>

class Schnellhilfe;
class Uhr;

// The instant message: the monitor's messages in the quick-help popup beside the pointer,
// four lines at a time, scrolling one line a second when there are more.
class Sofortnachricht
{
public:
    Sofortnachricht(const Uhr &uhr, Schnellhilfe &hilfe);

    // One step, every 120 ms. an: the instant message is switched on; text: the monitor's
    // lines joined by "<S>". While quick help has chosen an entry, the popup is its own.
    void Nachricht(bool an, const QString &text);

    QString Nachrichtzeilen[4];
    QString Nachrichtrest;
    double Nachrichtfrist = 0;
    bool NachrichtAktiv = false;

private:
    const Uhr &m_uhr;
    Schnellhilfe &m_hilfe;
};
