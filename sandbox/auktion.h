#pragma once

#include "gebotsstand.h"
#include "stoerung.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A simulated other bidder: he places his maximum at the given moment.
struct Rivale
{
    QString name;
    Cent maximum = 0;
    QDateTime zeit;
};

// What the control gives for a new auction.
struct AuktionsDaten
{
    QString nummer;
    QString titel;
    QString beschreibung;
    QString verkaeufer = QStringLiteral("haendler_mueller");
    QDateTime ende;
    Cent startpreis = 100;
    Cent sofortKaufPreis = 0; // 0 = no buy-it-now
    bool liste = false;       // a multi-item listing with a list of high bidders
    bool beobachtet = true;   // on the member's watch list
    QList<Rivale> rivalen;
    Stoerung stoerung;        // on the item page
    Seitenstoerungen seitenStoerungen; // on its bid pages; the sign-in belongs to no auction
};

class Auktion
{
public:
    explicit Auktion(AuktionsDaten daten);

    // Places the rival bids that are due by jetzt, in the order of their moments.
    void fortschreiben(const QDateTime &jetzt);

    bool beendet(const QDateTime &jetzt) const;
    // Buy-it-now is offered while nobody has bid.
    bool sofortKaufMoeglich(const QDateTime &jetzt) const;

    Gebotsstand::Ergebnis bieten(const QString &bieter, Cent maximum, const QDateTime &jetzt);
    void sofortKaufen(const QString &kaeufer, const QDateTime &jetzt);

    const AuktionsDaten &daten() const { return m_daten; }
    AuktionsDaten &daten() { return m_daten; }
    const Gebotsstand &stand() const { return m_stand; }
    // The price shown: the buy-it-now price once bought.
    Cent preis() const;
    QString hoechstbieter() const;

private:
    AuktionsDaten m_daten;
    Gebotsstand m_stand;
    QString m_kaeufer;
};
