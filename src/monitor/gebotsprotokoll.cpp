/*
 * Keeps one armed bid per auction number, together with the row that shows it. GebotSet stores,
 * replaces or removes a bid, and GebotRE renews the rows from the table after a rebuild, so the
 * number and not the row identifies a bid.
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

void Gebotsprotokoll::GebotSet(const Gebotsauftrag &auftrag, int ListIndex)
{
    const QString &nummer = auftrag.AuktionsNr;
    aufrufe.append({auftrag, ListIndex});
    const auto alt = aufträge.constFind(nummer);
    if (!auftrag.MaxGebot) {
        if (alt != aufträge.cend()) {
            m_log.DebugKv(u"GebotSet zurückgezogen "_s + nummer);
            aufträge.remove(nummer);
        }
        return;
    }
    // The same bid arrives on every pass; only a new or changed one, or a moved row, is logged.
    if (alt == aufträge.cend() || alt->gebot != auftrag || alt->ListIndex != ListIndex)
        m_log.DebugKv(u"GebotSet "_s + nummer + u" "_s + auftrag.MaxGebot->anzeige() + u" um "_s
                      + auftrag.Gebottime.toLocalTime().toString(u"dd.MM.yy HH:mm:ss"_s) + u" Zeile "_s
                      + QString::number(ListIndex));
    aufträge.insert(nummer, {auftrag, ListIndex});
}

void Gebotsprotokoll::GebotRE()
{
    ++GebotREAnzahl;
    QHash<QString, int> zeilen;
    // Rows start at 1, so the 0 that value() returns for a missing number cannot be a real row.
    for (int r = 1; r <= m_tabelle.anzahl(); ++r)
        zeilen.insert(m_tabelle.zeile(r).AuktionsNr.trimmed(), r);
    for (auto it = aufträge.begin(); it != aufträge.end();) {
        const int zeile = zeilen.value(it.key().trimmed());
        if (zeile == 0) {
            m_log.DebugKv(u"GebotRE: Auktion nicht mehr in der Liste "_s + it.key());
            // erase() already yields the next entry, hence no increment here.
            it = aufträge.erase(it);
            continue;
        }
        it->ListIndex = zeile;
        ++it;
    }
}
