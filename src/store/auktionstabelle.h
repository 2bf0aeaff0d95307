#pragma once

#include "auctionentry.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

// What an item page tells about an auction: the values of its row that the parser keeps.
struct Seitenstand
{
    QString Endzeit;
    QDateTime EndzeitDatum;
    std::optional<qint64> Restzeit;
    std::optional<Betrag> Preis;
    Angebotsart Angebot = Angebotsart::Keine;
    qint64 GeboteAnzahl = 0;
    QString Status;
    Zustand zustand = Zustand::Keiner;
    Betrag HBPreis{0};

    static Seitenstand von(const AuctionEntry &e);
    bool operator==(const Seitenstand &) const = default;
};

// The rows of the auction list, in display order, and the only place that changes them. Readers
// name a row by its index counted from 1, valid until the next reload; every change names the
// auction by its number and redraws its row. A number no longer listed changes nothing.
class AuktionsTabelle : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Spalte { Nummer, Titel, Endzeit, Gebote, MeinGebot, Status, SpaltenAnzahl };
    // A row's text colour (AuctionEntry::Farbe); the list's view turns it into a colour of its own.
    // GewonnenRolle: the auction has ended with the account as high bidder.
    enum Rolle { FarbeRolle = Qt::UserRole, GewonnenRolle };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int anzahl() const { return static_cast<int>(m_zeilen.size()); }

    // Row `index`, counted from 1.
    const AuctionEntry &zeile(int index) const { return m_zeilen.at(index - 1); }

    // The row (from 1) that shows auction `nummer`, blanks around it not counting; 0 when none.
    int zeileVon(const QString &nummer) const;

    // Replaces all rows at once.
    void setzen(QList<AuctionEntry> zeilen);
    // The rows read anew from the file (a reload): a row of an auction listed before keeps what
    // the pages and the monitor told of it (price, bids, buy-it-now, colour, the bid state unless
    // its choice or bid changed) until they tell it anew.
    void neuGeladen(QList<AuctionEntry> zeilen);

    // The item page: buy-it-now or not.
    void sofortkaufGelesen(const QString &nummer, bool sofortkauf);
    // The item page gave an end time but no price that can be read.
    void endeGelesen(const QString &nummer, const QString &endzeit, const QDateTime &ende,
                     std::optional<qint64> restzeit);
    // What the item page tells: end, price, bids, who leads.
    void seiteGelesen(const QString &nummer, const Seitenstand &stand);
    // A monitor pass: the row's colour, the seconds left when they changed, and "Ü. B." when the
    // price has reached the bid.
    void durchlaufGesehen(const QString &nummer, Zeilenfarbe farbe, std::optional<qint64> restzeit, bool zuNiedrig);
    // The bid control reported a step; an empty status text leaves the column as it is.
    void gebotsstand(const QString &nummer, Zustand zustand, const QString &status);
    // The bid did not go out.
    void gebotGescheitert(const QString &nummer);
    // Why the armed row gets no bid in its bid window; "" when it is bid on.
    void ohneGebot(const QString &nummer, const QString &grund);
    // The leads auctions have of their own, by auction number; every other row goes by the
    // account's "Zeit".
    void vorläufeSetzen(const QHash<QString, qint64> &vorläufe);
    // A monitor pass: whether the bid is below the lowest bid the site takes.
    void mindestgebotGesehen(const QString &nummer, bool unterMindestgebot);
    // The bid group of each auction (number -> name), shown in its status cell; kept across reloads.
    void gruppenSetzen(QHash<QString, QString> gruppen);
    // The bid group of the auction; "" for none.
    QString gruppeVon(const QString &nummer) const { return m_gruppen.value(nummer.trimmed()); }
    // The bid was held back before its confirmation: the status cell says why from now on, whatever
    // the pages tell, until the user changes the bid.
    void zurückgehalten(const QString &nummer, const QString &grund);
    // The user changed the bid in the dialog.
    void gebotGeändert(const QString &nummer, std::optional<Betrag> gebot, bool autoBieten);

private:
    template <typename Änderung>
    void ändern(const QString &nummer, Änderung änderung);

    QList<AuctionEntry> m_zeilen;
    QHash<QString, QString> m_gruppen;
    QHash<QString, QString> m_zurückgehalten; // auction number -> why its bid was held back
    QHash<QString, int> m_stellen; // trimmed auction number -> first row showing it, from 0
    mutable int m_folgende = 0;    // the row after the one zeileVon found last, from 0
};
