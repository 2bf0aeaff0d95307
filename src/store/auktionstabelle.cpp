/*
 * Holds the auction rows in memory and serves them to Qt views as a table model. A reload goes
 * through neuGeladen, which carries known values from the old rows into the new ones, and then
 * setzen, which swaps the rows and rebuilds the lookup by number. Changes to a single auction run
 * through ändern, which finds the row with zeileVon and signals the redraw. Held-back reasons and
 * bid groups live in hashes beside the rows, keyed by number, so they outlast a reload and are
 * merged into the status cell only when data is asked for it.
 */
#include "auktionstabelle.h"

#include "zeilentext.h"

using namespace Qt::StringLiterals;

namespace {
// The row's own text for a cell, before data shortens it or brings in a held-back reason or a
// group. A column outside the enum gives an empty string.
QString spaltenText(const AuctionEntry &e, int spalte)
{
    switch (spalte) {
    case AuktionsTabelle::Nummer: return e.AuktionsNr;
    case AuktionsTabelle::Titel: return e.Titel;
    case AuktionsTabelle::Endzeit: return EndzeitSpalte(e);
    case AuktionsTabelle::Gebote: return GeboteSpalte(e);
    case AuktionsTabelle::MeinGebot: return Betrag::anzeige(e.MeinGebot);
    case AuktionsTabelle::Status:
        // The reason for not bidding goes first, then the bid that is too low; the stored status
        // shows only when neither applies.
        if (!e.KeinGebot.isEmpty())
            return e.KeinGebot;
        return e.UnterMindestgebot ? u"Gebot zu niedrig"_s : e.Status;
    default: return {};
    }
}

// A reload builds its rows from the file, which knows nothing of the site: what the pages and
// the monitor told about an auction stays on screen until they tell it anew.
void bekanntesÜbernehmen(const AuctionEntry &alt, AuctionEntry &neu)
{
    // Price, kind of offer and bid count move together, so a row never pairs the price of one
    // reading with the bid count of another.
    if (!neu.Preis) {
        neu.Preis = alt.Preis;
        neu.Angebot = alt.Angebot;
        neu.GeboteAnzahl = alt.GeboteAnzahl;
    }
    neu.Sofortkauf = neu.Sofortkauf || alt.Sofortkauf;
    if (neu.HBPreis == Betrag(0))
        neu.HBPreis = alt.HBPreis;
    neu.Farbe = alt.Farbe;
    // The state the bids and pages gave the row, as long as it was stored with the same choice
    // and bid; a record taken in anew starts from what it was stored with.
    if (alt.zustand != Zustand::Keiner && IstScharf(alt.zustand) == IstScharf(neu.zustand)
        && neu.zustand != Zustand::Keiner && alt.MeinGebot == neu.MeinGebot) {
        neu.zustand = alt.zustand;
        neu.Status = alt.Status;
        neu.KeinGebot = alt.KeinGebot;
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
    // A row past the end gets an empty value here, because at() below must not be reached with it.
    if (!index.isValid() || index.row() >= anzahl())
        return {};
    if (role == Qt::DisplayRole) {
        const AuctionEntry &e = m_zeilen.at(index.row());
        if (index.column() != Status)
            return spaltenText(e, index.column()).left(SichtbareZeichen);
        const QString nummer = e.AuktionsNr.trimmed();
        // A held-back reason replaces whatever the row itself says and is not shortened; only the
        // row's own text is cut. The group is added last, so it shows with either text.
        const QString text = m_zurückgehalten.value(nummer, spaltenText(e, Status).left(SichtbareZeichen));
        const QString gruppe = m_gruppen.value(nummer);
        return gruppe.isEmpty() ? text : GruppenStatus(text, gruppe);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(spaltenAusrichtung(index.column()));
    if (role == FarbeRolle)
        return QVariant::fromValue(m_zeilen.at(index.row()).Farbe);
    if (role == GewonnenRolle) {
        const AuctionEntry &e = m_zeilen.at(index.row());
        return e.Farbe == Zeilenfarbe::Grau && e.zustand == Zustand::Höchstbieter;
    }
    return {};
}

QVariant AuktionsTabelle::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The order must match the enum Spalte, since the section number picks the text. A section
    // beyond the list gives an empty string.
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
    // The values are assigned by position, so their order must stay that of the members in
    // Seitenstand.
    return {e.Endzeit, e.EndzeitDatum, e.Restzeit, e.Preis, e.Angebot, e.GeboteAnzahl, e.Status, e.zustand, e.HBPreis};
}

int AuktionsTabelle::zeileVon(const QString &nummer) const
{
    // A pass over the list names its rows in order: while every number is listed once, the row
    // after the last one found is tried first, which spares the monitor a hash per row.
    if (m_stellen.size() == m_zeilen.size() && m_folgende < anzahl() && m_zeilen.at(m_folgende).AuktionsNr == nummer)
        return ++m_folgende;
    // The hash counts from 0 and the result from 1: a hit at index 4 returns 5, which is also the
    // index of the row after it, so m_folgende takes the same number. A missing number gives -1 +
    // 1 = 0, and the next search tries the first row.
    const int zeile = m_stellen.value(nummer.trimmed(), -1) + 1;
    m_folgende = zeile;
    return zeile;
}

void AuktionsTabelle::neuGeladen(QList<AuctionEntry> zeilen)
{
    // This has to run before setzen, because zeileVon and zeile still look into the old rows here.
    for (AuctionEntry &neu : zeilen)
        if (const int alt = zeileVon(neu.AuktionsNr); alt > 0)
            bekanntesÜbernehmen(zeile(alt), neu);
    setzen(std::move(zeilen));
}

void AuktionsTabelle::gruppenSetzen(QHash<QString, QString> gruppen)
{
    if (gruppen == m_gruppen)
        return;
    m_gruppen = std::move(gruppen);
    // An empty table has no last row to name, so nothing is signalled for it.
    if (anzahl() > 0)
        Q_EMIT dataChanged(index(0, Status), index(anzahl() - 1, Status), {Qt::DisplayRole});
}

void AuktionsTabelle::zurückgehalten(const QString &nummer, const QString &grund)
{
    // The reason is kept even when no row lists the number, and shows as soon as one does. The key
    // is trimmed because data looks it up that way.
    m_zurückgehalten.insert(nummer.trimmed(), grund);
    if (const int zeile = zeileVon(nummer); zeile != 0)
        Q_EMIT dataChanged(index(zeile - 1, Status), index(zeile - 1, Status), {Qt::DisplayRole});
}

void AuktionsTabelle::setzen(QList<AuctionEntry> zeilen)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    m_stellen.clear();
    // The remembered position belongs to the old rows and would point at an unrelated one now.
    m_folgende = 0;
    m_stellen.reserve(m_zeilen.size());
    // Backwards, so that a number listed twice names its first row.
    for (int i = anzahl() - 1; i >= 0; --i)
        m_stellen.insert(m_zeilen.at(i).AuktionsNr.trimmed(), i);
    endResetModel();
}

// Applies the change to the first row with this number and signals all its columns without naming
// roles, so colour is refreshed along with text. The change must leave the trimmed number as it
// is, since m_stellen is not updated here.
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

// Every value is overwritten, empty ones included. A stand built with Seitenstand::von from the
// current row keeps whatever the caller does not set.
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
        // No value means the seconds are unchanged, unlike in endeGelesen, where it clears them.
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

void AuktionsTabelle::ohneGebot(const QString &nummer, const QString &grund)
{
    ändern(nummer, [&](AuctionEntry &e) { e.KeinGebot = grund; });
}

// Goes over the rows themselves instead of using ändern, so a row whose number is absent from the
// hash loses its earlier lead, and a number listed twice gets it in both rows.
void AuktionsTabelle::vorläufeSetzen(const QHash<QString, qint64> &vorläufe)
{
    for (int i = 0; i < anzahl(); ++i) {
        AuctionEntry &e = m_zeilen[i];
        const auto gefunden = vorläufe.constFind(e.AuktionsNr.trimmed());
        const std::optional<qint64> vorlauf = gefunden == vorläufe.cend() ? std::nullopt : std::optional(*gefunden);
        // Rows whose lead stays the same are not signalled, which spares the views a redraw.
        if (e.Vorlauf == vorlauf)
            continue;
        e.Vorlauf = vorlauf;
        Q_EMIT dataChanged(index(i, 0), index(i, SpaltenAnzahl - 1));
    }
}

void AuktionsTabelle::mindestgebotGesehen(const QString &nummer, bool unterMindestgebot)
{
    ändern(nummer, [&](AuctionEntry &e) { e.UnterMindestgebot = unterMindestgebot; });
}

void AuktionsTabelle::gebotGescheitert(const QString &nummer)
{
    gebotsstand(nummer, Zustand::Fehler, ZustandText(Zustand::Fehler));
}

void AuktionsTabelle::gebotGeändert(const QString &nummer, std::optional<Betrag> gebot, bool autoBieten)
{
    const Zustand zustand = autoBieten ? Zustand::Auto : Zustand::Manuell;
    // Removed before ändern signals the change, so that the redraw already shows the new status
    // instead of the old reason.
    m_zurückgehalten.remove(nummer.trimmed());
    ändern(nummer, [&](AuctionEntry &e) {
        // May differ from the stored text only in the blanks around it, because the row was found
        // by this number; the lookup therefore stays valid.
        e.AuktionsNr = nummer;
        e.MeinGebot = gebot;
        e.Status = ZustandText(zustand);
        e.zustand = zustand;
    });
}
