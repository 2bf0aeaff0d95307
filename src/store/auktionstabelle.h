#pragma once

#include "auctionentry.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the auction list, in display order. Other parts name a row by its index
// counted from 1; a row index is valid until the next reload.
class AuktionsTabelle : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Spalte { Nummer, Titel, Endzeit, Gebote, MeinGebot, Status, SpaltenAnzahl };
    // A row's text colour (AuctionEntry::Farbe); the list's view turns it into a colour of its own.
    enum Rolle { FarbeRolle = Qt::UserRole };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int anzahl() const { return static_cast<int>(m_zeilen.size()); }

    // Row `index`, counted from 1.
    const AuctionEntry &zeile(int index) const { return m_zeilen.at(index - 1); }

    // Replaces all rows at once (a reload).
    void setzen(QList<AuctionEntry> zeilen);

    // Changes row `index` (from 1) and redraws it.
    template <typename Änderung>
    void ändern(int index, Änderung änderung)
    {
        änderung(m_zeilen[index - 1]);
        Q_EMIT dataChanged(this->index(index - 1, 0), this->index(index - 1, SpaltenAnzahl - 1));
    }

private:
    QList<AuctionEntry> m_zeilen;
};
