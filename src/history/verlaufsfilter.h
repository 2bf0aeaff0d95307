#pragma once

#include "verlaufseintrag.h"
#include "verlaufssummen.h"

#include <QSortFilterProxyModel>

#include <optional>

class Verlaufsmodell;

// What the history window shows of the history: the rows of one outcome (or all) whose title or
// number holds a text, sorted by any column; newest end first until a column is chosen.
class Verlaufsfilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit Verlaufsfilter(Verlaufsmodell &modell, QObject *parent = nullptr);

    // None: every outcome.
    void ausgangSetzen(std::optional<Ausgang> ausgang);
    // Blanks around the text do not count; letter case neither.
    void textSetzen(const QString &text);

    // The history row shown in row zeile (from 0).
    const Verlaufseintrag &eintrag(int zeile) const;
    // The rows the filter lets through, newest end first, whatever the sorting.
    QList<Verlaufseintrag> gefilterte() const;
    // The totals of the rows the filter lets through.
    Verlaufssummen summen() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &links, const QModelIndex &rechts) const override;

private:
    Verlaufsmodell &m_modell;
    std::optional<Ausgang> m_ausgang;
    QString m_text;
};
