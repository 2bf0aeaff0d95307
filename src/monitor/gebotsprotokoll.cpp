/*
 * Keeps two records of the bids it is handed: a list of calls that only grows, and a map with the
 * latest order for each auction number. GebotSet feeds both. GebotRE follows a rebuild of the list
 * and puts the new row numbers into the map, leaving the recorded calls as they were.
 */
#include "gebotsprotokoll.h"

#include "auktionstabelle.h"
#include "debuglog.h"

using namespace Qt::StringLiterals;

Gebotsprotokoll::Gebotsprotokoll(const AuktionsTabelle &tabelle, DebugLog &log)
    : m_tabelle(tabelle)
    , m_log(log)
{
}

void Gebotsprotokoll::GebotSet(const QString &GebotEuro, const QString &NummerSet, const QDateTime &Timerset,
                               int ListIndex, bool Sofortkauf)
{
    const Auftrag auftrag{GebotEuro, NummerSet, Timerset, ListIndex, Sofortkauf};
    aufrufe.append(auftrag);
    const auto alt = aufträge.constFind(NummerSet);
    if (GebotEuro == u"0"_s) {
        if (alt != aufträge.cend()) {
            m_log.DebugKv(u"GebotSet zurückgezogen "_s + NummerSet);
            aufträge.remove(NummerSet);
        }
        return;
    }
    // The same order comes again on every pass, so only a new or changed one is logged.
    if (alt == aufträge.cend() || alt->GebotEuro != GebotEuro || alt->Timerset != Timerset
        || alt->ListIndex != ListIndex)
        m_log.DebugKv(u"GebotSet "_s + NummerSet + u" "_s + GebotEuro + u" um "_s
                      + Timerset.toString(u"dd.MM.yy HH:mm:ss"_s) + u" Zeile "_s + QString::number(ListIndex));
    aufträge.insert(NummerSet, auftrag);
}

void Gebotsprotokoll::GebotRE()
{
    ++GebotREAnzahl;
    QHash<QString, int> zeilen;
    for (int r = 1; r <= m_tabelle.anzahl(); ++r)
        zeilen.insert(m_tabelle.zeile(r).AuktionsNr.trimmed(), r);
    for (auto it = aufträge.begin(); it != aufträge.end();) {
        // Rows count from 1, so the 0 that value() gives for a missing key can only mean that the
        // auction is gone.
        const int zeile = zeilen.value(it.key().trimmed());
        if (zeile == 0) {
            m_log.DebugKv(u"GebotRE: Auktion nicht mehr in der Liste "_s + it.key());
            it = aufträge.erase(it);
            continue;
        }
        it->ListIndex = zeile;
        ++it;
    }
}
