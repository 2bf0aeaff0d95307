/*
 * Filters and sorts the history model for display. The setters store a criterion and invalidate
 * the proxy, which then asks filterAcceptsRow and lessThan again. The list and the totals apply
 * the same filterAcceptsRow directly to the model's rows, so they match what is shown but do not
 * depend on the chosen sorting.
 */
#include "verlaufsfilter.h"

#include "verlaufsmodell.h"

Verlaufsfilter::Verlaufsfilter(Verlaufsmodell &modell, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_modell(modell)
{
    setSourceModel(&modell);
}

void Verlaufsfilter::ausgangSetzen(std::optional<Ausgang> ausgang)
{
    if (ausgang == m_ausgang)
        return;
    m_ausgang = ausgang;
    invalidate();
}

void Verlaufsfilter::textSetzen(const QString &text)
{
    const QString neu = text.trimmed();
    if (neu == m_text)
        return;
    m_text = neu;
    invalidate();
}

const Verlaufseintrag &Verlaufsfilter::eintrag(int zeile) const
{
    // The row must be one currently shown: an index out of range maps to source row -1, which the
    // model's list does not accept.
    return m_modell.zeile(mapToSource(index(zeile, 0)).row());
}

QList<Verlaufseintrag> Verlaufsfilter::gefilterte() const
{
    QList<Verlaufseintrag> zeilen;
    zeilen.reserve(rowCount());
    for (int i = 0; i < m_modell.rowCount(); ++i) {
        if (filterAcceptsRow(i, {}))
            zeilen.append(m_modell.zeile(i));
    }
    return zeilen;
}

Verlaufssummen Verlaufsfilter::summen() const
{
    Verlaufssummen summen;
    for (int i = 0; i < m_modell.rowCount(); ++i) {
        if (filterAcceptsRow(i, {}))
            summen.zählen(m_modell.zeile(i));
    }
    return summen;
}

bool Verlaufsfilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const Verlaufseintrag &e = m_modell.zeile(sourceRow);
    if (m_ausgang && e.ausgang != *m_ausgang)
        return false;
    return m_text.isEmpty() || e.titel.contains(m_text, Qt::CaseInsensitive)
        || e.nummer.contains(m_text, Qt::CaseInsensitive);
}

bool Verlaufsfilter::lessThan(const QModelIndex &links, const QModelIndex &rechts) const
{
    // Compares ascending only; for a descending sort the proxy swaps the two sides, which moves
    // unknown values to the end.
    return m_modell.vorher(links.row(), rechts.row(), links.column());
}
