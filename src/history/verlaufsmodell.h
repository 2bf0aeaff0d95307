#pragma once

#include "verlaufseintrag.h"

#include <QAbstractTableModel>
#include <QList>

// The history as a table: one row per auction, newest end first, its values as typed fields and
// their texts made here for the window. The rows are replaced as a whole when the history is read.
class Verlaufsmodell : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Spalte : int {
        Nummer,
        Titel,
        Ende,
        MeinGebot,
        Endpreis,
        Gebote,
        Hoechstbieter,
        AusgangSpalte,
        VorEnde,
        Grund,
        Spaltenzahl
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Takes the rows; they are shown newest end first, those without a known end last.
    void setzen(QList<Verlaufseintrag> zeilen);
    // One auction's row changed: it goes in at its place by end, replacing the row of its number;
    // none: the number's row goes out.
    void zeileSetzen(const QString &nummer, const std::optional<Verlaufseintrag> &zeile);
    const QList<Verlaufseintrag> &zeilen() const { return m_zeilen; }
    const Verlaufseintrag &zeile(int index) const { return m_zeilen.at(index); }

    // Whether row a comes before row b in column spalte, ascending; unknown values come first.
    bool vorher(int a, int b, int spalte) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Verlaufseintrag> m_zeilen;
};
