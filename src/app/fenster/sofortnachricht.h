#pragma once

#include <QString>

class Helptext;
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
    // Opens the popup if need be and shows the next four lines of the message.
    void zeigen(Helptext &popup, const QString &text);
    // The four lines: filled at once from the start of the message, then one more a second while
    // the message has more.
    void zeilenNachrücken();

    const Uhr &m_uhr;
    Schnellhilfe &m_hilfe;
};
