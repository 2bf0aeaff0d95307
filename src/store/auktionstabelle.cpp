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
    if (role == Qt::DisplayRole)
        return spaltenText(m_zeilen.at(index.row()), index.column()).left(SichtbareZeichen);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(spaltenAusrichtung(index.column()));
    if (role == FarbeRolle)
        return QVariant::fromValue(m_zeilen.at(index.row()).Farbe);
    return {};
}

QVariant AuktionsTabelle::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    static const QStringList überschriften = {
        u"Auktions Nr."_s, u"Titel"_s, u"Endzeit"_s, u"Gebote"_s, u"Mein Gebot"_s, u"Status"_s,
    };
    if (role == Qt::DisplayRole)
        return überschriften.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(spaltenAusrichtung(section));
    return {};
}

Seitenstand Seitenstand::von(const AuctionEntry &e)
{
    return {e.Endzeit, e.EndzeitDatum, e.Restzeit, e.Preis, e.Angebot, e.GeboteAnzahl, e.Status, e.zustand, e.HBPreis};
}

int AuktionsTabelle::zeileVon(const QString &nummer) const
{
    // A pass over the list names its rows in order: while every number is listed once, the row
    // after the last one found is tried first, which spares the monitor a hash per row.
    if (m_stellen.size() == m_zeilen.size() && m_folgende < anzahl() && m_zeilen.at(m_folgende).AuktionsNr == nummer)
        return ++m_folgende;
    const int zeile = m_stellen.value(nummer.trimmed(), -1) + 1;
    m_folgende = zeile;
    return zeile;
}

void AuktionsTabelle::setzen(QList<AuctionEntry> zeilen)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    m_stellen.clear();
    m_folgende = 0;
    m_stellen.reserve(m_zeilen.size());
    // Backwards, so that a number listed twice names its first row.
    for (int i = anzahl() - 1; i >= 0; --i)
        m_stellen.insert(m_zeilen.at(i).AuktionsNr.trimmed(), i);
    endResetModel();
}

template <typename Änderung>
void AuktionsTabelle::ändern(const QString &nummer, Änderung änderung)
{
    const int zeile = zeileVon(nummer) - 1;
    if (zeile < 0)
        return;
    änderung(m_zeilen[zeile]);
    Q_EMIT dataChanged(index(zeile, 0), index(zeile, SpaltenAnzahl - 1));
}

void AuktionsTabelle::sofortkaufGelesen(const QString &nummer, bool sofortkauf)
{
    ändern(nummer, [&](AuctionEntry &e) { e.Sofortkauf = sofortkauf; });
}

void AuktionsTabelle::endeGelesen(const QString &nummer, const QString &endzeit, const QDateTime &ende,
                                  std::optional<qint64> restzeit)
{
    ändern(nummer, [&](AuctionEntry &e) {
        e.Endzeit = endzeit;
        e.EndzeitDatum = ende;
        e.Restzeit = restzeit;
    });
}

void AuktionsTabelle::seiteGelesen(const QString &nummer, const Seitenstand &stand)
{
    ändern(nummer, [&](AuctionEntry &e) {
        e.Endzeit = stand.Endzeit;
        e.EndzeitDatum = stand.EndzeitDatum;
        e.Restzeit = stand.Restzeit;
        e.Preis = stand.Preis;
        e.Angebot = stand.Angebot;
        e.GeboteAnzahl = stand.GeboteAnzahl;
        e.Status = stand.Status;
        e.zustand = stand.zustand;
        e.HBPreis = stand.HBPreis;
    });
}

void AuktionsTabelle::durchlaufGesehen(const QString &nummer, Zeilenfarbe farbe, std::optional<qint64> restzeit,
                                       bool zuNiedrig)
{
    ändern(nummer, [&](AuctionEntry &e) {
        e.Farbe = farbe;
        if (restzeit)
            e.Restzeit = restzeit;
        if (zuNiedrig) {
            e.Status = ZustandText(Zustand::Überboten);
            e.zustand = Zustand::Überboten;
        }
    });
}

void AuktionsTabelle::gebotsstand(const QString &nummer, Zustand zustand, const QString &status)
{
    ändern(nummer, [&](AuctionEntry &e) {
        e.zustand = zustand;
        if (!status.isEmpty())
            e.Status = status;
    });
}

void AuktionsTabelle::gebotGescheitert(const QString &nummer)
{
    gebotsstand(nummer, Zustand::Fehler, ZustandText(Zustand::Fehler));
}

void AuktionsTabelle::gebotGeändert(const QString &nummer, std::optional<qint64> gebot, bool autoBieten)
{
    const Zustand zustand = autoBieten ? Zustand::Auto : Zustand::Manuell;
    ändern(nummer, [&](AuctionEntry &e) {
        e.AuktionsNr = nummer;
        e.MeinGebot = gebot;
        e.Status = ZustandText(zustand);
        e.zustand = zustand;
    });
}
