#pragma once

#include "auctionentry.h"
#include "auktionstabelle.h"
#include "betrag.h"

#include <QString>

// Tests write a row's values as the list shows them; these turn such texts into the values
// of the row and read a column back as the list shows it.

// A bid as text, "20,00"; "" or blanks for none.
inline std::optional<Betrag> GebotAusText(const QString &text)
{
    return text.trimmed().isEmpty() ? std::nullopt : Betrag::lesen(text);
}

// The "Gebote" column as text: "12,50  G. 003", "3,00  Liste  ", "5,00  Sofort", "12,50" or "".
inline void GeboteSetzen(AuctionEntry &e, const QString &text)
{
    const QString preis = text.section(u' ', 0, 0);
    const QString zusatz = text.mid(preis.size()).trimmed();
    e.Preis = preis.isEmpty() ? std::nullopt : Betrag::lesen(preis);
    e.GeboteAnzahl = 0;
    e.Angebot = Angebotsart::Keine;
    if (zusatz.startsWith(QStringLiteral("G. "))) {
        e.Angebot = Angebotsart::Gebote;
        e.GeboteAnzahl = zusatz.mid(3).toLongLong();
    } else if (zusatz == QStringLiteral("Liste")) {
        e.Angebot = Angebotsart::Liste;
    } else if (zusatz == QStringLiteral("Sofort")) {
        e.Angebot = Angebotsart::Sofort;
    }
}

// What column `spalte` of row `zeile` (from 1) shows.
inline QString Spaltentext(const AuktionsTabelle &tabelle, int zeile, int spalte)
{
    return tabelle.data(tabelle.index(zeile - 1, spalte)).toString();
}

// Gives row `zeile` (from 1) other values, as a reload of the list with them would.
template <typename Änderung>
void ZeileUmschreiben(AuktionsTabelle &tabelle, int zeile, Änderung änderung)
{
    QList<AuctionEntry> zeilen;
    for (int r = 1; r <= tabelle.anzahl(); ++r)
        zeilen.append(tabelle.zeile(r));
    änderung(zeilen[zeile - 1]);
    tabelle.setzen(std::move(zeilen));
}
