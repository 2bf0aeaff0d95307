#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The dial-up service as the connection window needs it: the phone-book entries, the open
// connections, dialling with progress reports and hanging up.
class Einwahl : public QObject
{
    Q_OBJECT
public:
    // Dial progress as the connection window counts it.
    enum Schritt : int { Fehler = 1, LeitungSteht = 2, Anmeldung = 3, Verbunden = 4 };

    struct OffeneVerbindung
    {
        QString handle;
        QString name;
    };

    using QObject::QObject;

    // Names of the dial-up entries, in the order the service keeps them.
    virtual QStringList einträge() const = 0;

    // Dial-up connections that are open or being opened.
    virtual QList<OffeneVerbindung> verbindungen() const = 0;

    // Starts dialling the entry; false when it could not be started. Progress comes as schritt().
    virtual bool wählen(const QString &eintrag) = 0;

    // Asks for the connection to be hung up; aufgelegt() follows when the service has answered.
    virtual void auflegen(const QString &handle) = 0;

    // A wired or wireless network connection is up: the PC is on a LAN.
    virtual bool netzVerbunden() const { return false; }

Q_SIGNALS:
    void schritt(int wählStatus);
    void aufgelegt(const QString &handle);
};
