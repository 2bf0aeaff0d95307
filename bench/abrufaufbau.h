#pragma once

// The fetch rotation as the program wires it, against the simulated site in a process of its own
// (as a real site), for the benchmarks of page fetching: 200 auctions ending in two hours.

#include "abrufrotation.h"
#include "abschaltenfrage.h"
#include "anzeigeschalter.h"
#include "auktionsbestand.h"
#include "einstellungen.h"
#include "kontowerte.h"
#include "meldungen.h"
#include "monitorwerte.h"
#include "verbindungszustand.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <functional>

class Uhr;

// A memory figure of this process in KiB from /proc/self/status ("VmRSS" resident now, "VmHWM"
// the most resident so far); -1 when unreadable.
long statusKiB(QByteArrayView feld);

// Starts a child process and reads the first line it prints.
QByteArray kindStarten(QProcess &kind, const QString &programm, const QStringList &argumente);

// palvaro-sandbox serving the 200 auctions; the same auctions as the program's auction file.
class Messseite
{
public:
    // Writes the site's auction list into the folder `ordner`.
    Messseite(const Uhr &uhr, const QString &ordner);
    ~Messseite();

    // Starts the site; its address "127.0.0.1:P", empty when it does not answer.
    QString starten();
    const QByteArray &auktionsdatei() const { return m_auktionsdatei; }

private:
    QString m_liste;
    QByteArray m_auktionsdatei;
    QProcess m_prozess;
};

// The program's side: the list loaded from the auction file, the rotation with `abrufer` fetchers
// asking `artikelHost`, its parser, and the deletion of parsed pages by the program's 400 ms
// countdown (without it the temp folder fills and every free-name search grows with it).
class Abrufseite : public Auktionsbestand
{
public:
    Abrufseite(const Uhr &uhr, const QString &ordnerPfad, const QByteArray &auktionsdatei, const QString &artikelHost,
               int abrufer);

    // Calls `seite` for every page a fetcher delivers: with true when it has a body.
    void jedeSeite(QObject *kontext, const std::function<void(bool)> &seite);

    Einstellungen einstellungen;
    Verbindungszustand verbindung;
    AbschaltenFrage abschaltenFrage;
    Löscher &löscher = abschaltenFrage.löscher;
    Monitorwerte monitor;
    Kontowerte konto;
    Anzeigeschalter schalter;
    Abrufrotation abruf;
};
