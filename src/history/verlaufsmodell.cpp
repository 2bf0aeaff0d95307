/*
 * Holds the history rows in memory, newest end first, and serves them to views as text. setzen
 * sorts a whole list, while zeileSetzen moves a single row to its place with the same comparison,
 * so both ways lead to the same kind of order. Sorting by column goes through vorher, which
 * compares the typed values and not the displayed texts, since "1.030,00" would sort before "9,00"
 * as text.
 */
#include "verlaufsmodell.h"

#include <algorithm>
#include <compare>

using namespace Qt::StringLiterals;

namespace {
// Unknown values sort before every known one.
template <typename T>
std::weak_ordering vergleich(const std::optional<T> &a, const std::optional<T> &b)
{
    if (a.has_value() != b.has_value())
        return a.has_value() ? std::weak_ordering::greater : std::weak_ordering::less;
    // Both sides are known or both are unknown here, so checking a is enough before dereferencing
    // the two.
    return a ? std::compare_weak_order_fallback(*a, *b) : std::weak_ordering::equivalent;
}

std::optional<qint64> zeitpunkt(const QDateTime &t)
{
    return t.isValid() ? std::optional(t.toMSecsSinceEpoch()) : std::nullopt;
}

std::weak_ordering textVergleich(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

// Auction numbers are digits: the longer one is the larger.
std::weak_ordering nummernVergleich(const QString &a, const QString &b)
{
    // With the length compared first, "99" comes before "100", which a plain text comparison would
    // reverse. This holds for numbers without leading zeros.
    if (a.size() != b.size())
        return a.size() < b.size() ? std::weak_ordering::less : std::weak_ordering::greater;
    return textVergleich(a, b);
}

bool neuereZuerst(const Verlaufseintrag &a, const Verlaufseintrag &b)
{
    // An unknown end counts as less than any known one, so with newest first it lands last. Two
    // rows with the same end, or both without one, are equivalent; the comparison has to stay
    // strict for the sort and the binary search.
    return vergleich(zeitpunkt(a.ende), zeitpunkt(b.ende)) > 0;
}
} // namespace

void Verlaufsmodell::setzen(QList<Verlaufseintrag> zeilen)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    // The stable sort leaves rows with the same end in the order they were passed in.
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(), neuereZuerst);
    endResetModel();
}

void Verlaufsmodell::zeileSetzen(const QString &nummer, const std::optional<Verlaufseintrag> &zeile)
{
    const auto alt = std::find_if(m_zeilen.cbegin(), m_zeilen.cend(),
                                  [&nummer](const Verlaufseintrag &e) { return e.nummer == nummer; });
    // The old row goes out before the new place is searched, because its end may have changed and
    // the insert position must count without it.
    if (alt != m_zeilen.cend()) {
        const int i = static_cast<int>(alt - m_zeilen.cbegin());
        // The view has to be told before the list changes and again after it, with the exact row;
        // otherwise proxies and selections would point at wrong rows.
        beginRemoveRows({}, i, i);
        m_zeilen.removeAt(i);
        endRemoveRows();
    }
    if (!zeile)
        return;
    // The binary search needs m_zeilen sorted by neuereZuerst. It finds the place behind all rows
    // with an equal end: with ends at 20:00, 19:00 and 18:00, a new row ending at 19:00 goes in at
    // index 2. A row without an end goes to the very bottom.
    const int i = static_cast<int>(std::upper_bound(m_zeilen.cbegin(), m_zeilen.cend(), *zeile, neuereZuerst)
                                   - m_zeilen.cbegin());
    beginInsertRows({}, i, i);
    m_zeilen.insert(i, *zeile);
    endInsertRows();
}

bool Verlaufsmodell::vorher(int a, int b, int spalte) const
{
    const Verlaufseintrag &x = m_zeilen.at(a);
    const Verlaufseintrag &y = m_zeilen.at(b);
    switch (spalte) {
    case Nummer: return nummernVergleich(x.nummer, y.nummer) < 0;
    case Titel: return textVergleich(x.titel, y.titel) < 0;
    case Ende: return vergleich(zeitpunkt(x.ende), zeitpunkt(y.ende)) < 0;
    case MeinGebot: return vergleich(x.meinGebot, y.meinGebot) < 0;
    case Endpreis: return vergleich(x.endpreis, y.endpreis) < 0;
    case Gebote: return x.gebote < y.gebote;
    case Hoechstbieter: return textVergleich(x.hoechstbieter, y.hoechstbieter) < 0;
    // Outcomes sort alphabetically by their word, not by their order in the enum.
    case AusgangSpalte: return textVergleich(AusgangWort(x.ausgang), AusgangWort(y.ausgang)) < 0;
    case VorEnde: return vergleich(x.vorEndeMs, y.vorEndeMs) < 0;
    case Grund: return textVergleich(x.grund, y.grund) < 0;
    default: return false;
    }
}

int Verlaufsmodell::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0; the same goes for the columns.
    return parent.isValid() ? 0 : static_cast<int>(m_zeilen.size());
}

int Verlaufsmodell::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Spaltenzahl;
}

QVariant Verlaufsmodell::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_zeilen.size())
        return {};
    if (role == Qt::TextAlignmentRole) {
        // Numeric columns are right-aligned so that their digits line up.
        const bool zahl = index.column() == MeinGebot || index.column() == Endpreis || index.column() == Gebote
            || index.column() == VorEnde;
        return QVariant::fromValue(zahl ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The tooltip repeats the cell text, which keeps it readable when the column is too narrow.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const Verlaufseintrag &e = m_zeilen.at(index.row());
    switch (index.column()) {
    case Nummer: return e.nummer;
    case Titel: return e.titel;
    case Ende: return VerlaufEndeText(e.ende);
    case MeinGebot: return BetragText(e.meinGebot);
    case Endpreis: return BetragText(e.endpreis);
    case Gebote: return QString::number(e.gebote);
    case Hoechstbieter: return e.hoechstbieter;
    case AusgangSpalte: return AusgangWort(e.ausgang);
    case VorEnde: return VorEndeText(e.vorEndeMs);
    case Grund: return e.grund;
    default: return {};
    }
}

QVariant Verlaufsmodell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Nummer: return u"Auktions Nr."_s;
    case Titel: return u"Titel"_s;
    case Ende: return u"Ende"_s;
    case MeinGebot: return u"Mein Gebot"_s;
    case Endpreis: return u"Endpreis"_s;
    case Gebote: return u"Gebote"_s;
    case Hoechstbieter: return u"Höchstbieter"_s;
    case AusgangSpalte: return u"Ausgang"_s;
    case VorEnde: return u"Bestätigt vor Ende"_s;
    case Grund: return u"Grund"_s;
    default: return {};
    }
}
