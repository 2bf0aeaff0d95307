/*
 * Presents the watched auctions to a view as a flat, read-only table. Rows hold plain values, and
 * their text is made anew each time the view asks for a cell. The whole list is exchanged at once
 * after a load, and headings share the alignment of their columns.
 */
#include "auktionstabelle.h"

#include "zeilentext.h"

using namespace Qt::StringLiterals;

namespace {
QString spaltenText(const AuctionEntry &e, int spalte)
{
    switch (spalte) {
    case AuktionsTabelle::Nummer: return e.AuktionsNr;
    case AuktionsTabelle::Titel: return e.Titel;
    case AuktionsTabelle::Endzeit: return EndzeitSpalte(e);
    case AuktionsTabelle::Gebote: return GeboteSpalte(e);
    case AuktionsTabelle::MeinGebot: return GebotText(e.MeinGebot);
    case AuktionsTabelle::Status: return e.Status;
    default: return {};
    }
}

Qt::Alignment spaltenAusrichtung(int spalte)
{
    switch (spalte) {
    case AuktionsTabelle::Nummer:
    case AuktionsTabelle::Titel: return Qt::AlignLeft | Qt::AlignVCenter;
    case AuktionsTabelle::Status: return Qt::AlignCenter;
    default: return Qt::AlignRight | Qt::AlignVCenter;
    }
}
}

int AuktionsTabelle::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : anzahl();
}

int AuktionsTabelle::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SpaltenAnzahl;
}

QVariant AuktionsTabelle::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= anzahl())
        return {};
    // The cut matters for the auction number, which the loader decodes in full, unlike title and
    // status.
    if (role == Qt::DisplayRole)
        return spaltenText(m_zeilen.at(index.row()), index.column()).left(SichtbareZeichen);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(spaltenAusrichtung(index.column()));
    // Hands out the colour's enum value, not a brush; the drawing code has to translate it.
    if (role == FarbeRolle)
        return QVariant::fromValue(m_zeilen.at(index.row()).Farbe);
    return {};
}

QVariant AuktionsTabelle::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The order must match the column numbers; a section beyond the list gets an empty heading.
    static const QStringList überschriften = {
        u"Auktions Nr."_s, u"Titel"_s, u"Endzeit"_s, u"Gebote"_s, u"Mein Gebot"_s, u"Status"_s,
    };
    if (role == Qt::DisplayRole)
        return überschriften.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(spaltenAusrichtung(section));
    return {};
}

void AuktionsTabelle::setzen(QList<AuctionEntry> zeilen)
{
    // The rows may change only between these two calls; the reset makes views drop their selection
    // and old indexes.
    beginResetModel();
    m_zeilen = std::move(zeilen);
    endResetModel();
}
