#pragma once

#include "gebotsstand.h"
#include "seiten.h"

#include <QString>

// The bid and buy-it-now pages, in English as on the US site through which the program bids,
// or in German. The forms carry the names the program fills in: "maxbid" and "PlaceBid".
class Bietseiten
{
public:
    Bietseiten(bool deutsch, Besucher besucher, QString basis);

    QString nichtAngemeldet() const;
    QString formular(const QString &nummer, const QString &titel, Cent preis, Cent mindestens) const;
    QString pruefen(const QString &nummer, const QString &titel, const QString &maxgebot, Cent maximum,
                    Cent preis) const;
    QString hoechstbieter(const QString &titel, Cent maximum, Cent preis) const;
    // Outbid by a higher maximum: the page offers the bid form again.
    QString ueberboten(const QString &nummer, const QString &titel, Cent preis, Cent mindestens) const;
    QString zuNiedrig(const QString &nummer, const QString &titel, Cent preis, Cent mindestens) const;
    QString beendet(const QString &titel) const;
    QString sofortKaufPruefen(const QString &nummer, const QString &titel, Cent preis) const;
    QString sofortKaufNichtMoeglich(const QString &titel) const;
    QString gekauft(const QString &titel, Cent preis) const;

private:
    QString seite(const QString &titel, const QString &inhalt) const;
    QString betrag(Cent betrag) const;
    QString tr(const char *englisch, const char *deutsch) const;

    bool m_deutsch;
    Besucher m_besucher;
    QString m_basis;
};
