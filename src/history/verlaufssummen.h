#pragma once

#include "verlaufseintrag.h"

#include <QDate>
#include <QList>
#include <QPointF>

// The totals of a set of history rows and the values of the history's chart.

// The totals of a set of history rows: how many were won and what they cost (their final
// prices), how many were lost to another bidder, how many failed.
struct Verlaufssummen
{
    int gewonnen = 0;
    Betrag ausgegeben{0};
    // Won rows whose final price the item page never named: not in ausgegeben.
    int ohneEndpreis = 0;
    int überboten = 0;
    int fehler = 0;

    static Verlaufssummen aus(const QList<Verlaufseintrag> &zeilen);
    void zählen(const Verlaufseintrag &e);

    // "Gewonnen: 2 für 1030,00 €   Überboten: 1   Fehler: 0"
    QString text() const;
};

// What was spent in one month: the final prices of the auctions won that ended in it.
struct Monatsausgabe
{
    QDate monat; // the first day of the month, local time
    Betrag summe{0};
};

// The months in which auctions were won, oldest first.
QList<Monatsausgabe> AusgabenJeMonat(const QList<Verlaufseintrag> &zeilen);

// Each auction with both a maximum of the user's and a final price, in euros: x the maximum,
// y the final price; the first höchstens of them in the order of the rows.
QList<QPointF> GebotGegenEndpreis(const QList<Verlaufseintrag> &zeilen, qsizetype höchstens);
