#pragma once

#include <QObject>
#include <QString>

class AuktionsTabelle;
class Uhr;

// What the capture asks the desktop: the middle mouse button, the front window's title, a beep.
class Fangquelle
{
public:
    virtual ~Fangquelle() = default;
    // Whether the capture can work here at all.
    virtual bool verfügbar() const = 0;
    // The middle button is down now or was pressed since the last call.
    virtual bool Mittelknopf() = 0;
    // The title of the window in front; empty when there is none.
    virtual QString Vordertitel() = 0;
    virtual void Piepen() = 0;
};

// Capture of auctions from the browser: two presses of the middle button within about a second
// read the front window's title and hand the auction number of an item page on to be taken in.
class Auktionsfang : public QObject
{
    Q_OBJECT
public:
    Auktionsfang(const Uhr &uhr, Fangquelle &quelle, const AuktionsTabelle &tabelle, QObject *parent = nullptr);

    // One step of the gesture, every 60 ms.
    void Fangen();

    // Takes the auction out of an item page's title and hands it on.
    void AuktionAusTitel(const QString &titel);

    // 0 idle, 1 first press held, 2 first press released, 3 second press held.
    int Fangzustand = 0;
    double Fangfrist = 0;

Q_SIGNALS:
    // The number of an auction not yet listed, to be fetched and stored watched only.
    void gefunden(const QString &AuktionsNr);
    // A text for the main window's status label.
    void status(const QString &text);

private:
    const Uhr &m_uhr;
    Fangquelle &m_quelle;
    const AuktionsTabelle &m_tabelle;
};
