/*
 * Adds up history rows for the totals line and prepares the data for monthly spending and for
 * comparing bids with final prices. Rows lacking a needed value are left out of the sums and
 * points; only the totals say how many won auctions had no final price.
 */
#include "verlaufssummen.h"

#include <QMap>

using namespace Qt::StringLiterals;

Verlaufssummen Verlaufssummen::aus(const QList<Verlaufseintrag> &zeilen)
{
    Verlaufssummen summen;
    for (const Verlaufseintrag &e : zeilen)
        summen.zählen(e);
    return summen;
}

void Verlaufssummen::zählen(const Verlaufseintrag &e)
{
    switch (e.ausgang) {
    case Ausgang::Gewonnen:
        ++gewonnen;
        if (e.endpreis)
            ausgegeben += *e.endpreis;
        else
            ++ohneEndpreis;
        break;
    case Ausgang::Überboten: ++überboten; break;
    case Ausgang::Fehler: ++fehler; break;
    case Ausgang::NichtGeboten:
    case Ausgang::Gelöscht: break;
    }
}

QString Verlaufssummen::text() const
{
    QString gewonnenText = u"Gewonnen: %1 für %2 €"_s.arg(gewonnen).arg(ausgegeben.mitTausenderpunkten());
    if (ohneEndpreis > 0)
        gewonnenText += u" (%1 ohne Endpreis)"_s.arg(ohneEndpreis);
    return gewonnenText + u"   Überboten: %1   Fehler: %2"_s.arg(überboten).arg(fehler);
}

QList<Monatsausgabe> AusgabenJeMonat(const QList<Verlaufseintrag> &zeilen)
{
    // The key is the first day of the month, and the map keeps its keys sorted, so the list runs
    // from oldest to newest. Months without a counted purchase do not appear.
    QMap<QDate, qint64> monate; // cents
    for (const Verlaufseintrag &e : zeilen) {
        if (e.ausgang != Ausgang::Gewonnen || !e.endpreis || !e.ende.isValid())
            continue;
        // The month is taken in local time: with a UTC+1 zone, an end on 31 January at 23:30 UTC
        // counts for February.
        const QDate tag = e.ende.toLocalTime().date();
        monate[QDate(tag.year(), tag.month(), 1)] += e.endpreis->cent();
    }
    QList<Monatsausgabe> liste;
    for (auto it = monate.cbegin(); it != monate.cend(); ++it)
        liste.append({it.key(), Betrag(it.value())});
    return liste;
}

QList<QPointF> GebotGegenEndpreis(const QList<Verlaufseintrag> &zeilen, qsizetype höchstens)
{
    QList<QPointF> punkte;
    for (const Verlaufseintrag &e : zeilen) {
        // Checked before adding, so the first höchstens usable rows in the given order are taken,
        // and none for a limit of 0.
        if (punkte.size() >= höchstens)
            break;
        if (e.meinGebot && e.endpreis)
            punkte.append({e.meinGebot->cent() / 100.0, e.endpreis->cent() / 100.0});
    }
    return punkte;
}
