#pragma once

#include "verlaufseintrag.h"
#include "zustand.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

class AuktionsTabelle;
struct Seitenzeit;
class Uhr;
class Verlaufsdatenbank;

// Puts every auction's outcome into the history: when the item page after the end tells it or
// the bid failed, and when the auction leaves the list. A later change of the outcome (a rival's
// last-second bid) rewrites its row; a row already as it would be written is not written again.
class Verlaufsschreiber : public QObject
{
    Q_OBJECT
public:
    Verlaufsschreiber(const AuktionsTabelle &tabelle, Verlaufsdatenbank &verlauf, const Uhr &uhr,
                      const Seitenzeit &seitenzeit, QObject *parent = nullptr);

    // A page read after the end is in the row; höchstbieter as the page names the high bidder.
    void seiteNachEnde(const QString &nummer, const QString &höchstbieter);
    // The bid flow tells how a bid ended; a failure goes in at once, with its reason.
    void gebotsausgang(const QString &nummer, Zustand zustand, const QString &grund);
    // A confirmation was sent at gesendet (the PC's clock; invalid: not seen) and answered so.
    void bestätigt(const QString &nummer, const QDateTime &gesendet, const QString &antwort);
    // The auctions have left the auction file; the list still shows them. An ended one keeps
    // its outcome, any other goes in as deleted.
    void entfernt(const QStringList &nummern);

    // The user took the auction into the list again: one deleted from it is no longer.
    void aufgenommen(const QString &nummer);

    // What the bid groups say of an auction: its group ("" none), why it was or was not bid on,
    // and whether its group held the bid back before the confirmation.
    struct Gruppenstand
    {
        QString gruppe;
        QString grund;
        bool zurückgehalten = false;
    };
    using Gruppenauskunft = std::function<Gruppenstand(const QString &nummer)>;
    void setGruppenauskunft(Gruppenauskunft auskunft) { m_gruppen = std::move(auskunft); }

    // The outcome a row shows once its auction has ended.
    static Ausgang ausgangVon(Zustand zustand, const QString &keinGebot);

Q_SIGNALS:
    // A message for the status line.
    void status(const QString &text);

private:
    struct Landung
    {
        QDateTime bestätigtUm; // the site's clock, UTC
        QString antwort;
    };
    // Writes the row of the listed auction with the outcome (its row's own when none is given);
    // false when it could not be written.
    bool eintragen(const QString &nummer, std::optional<Ausgang> ausgang, const QString *höchstbieter = nullptr);
    bool beendet(const QString &nummer) const;

    const AuktionsTabelle &m_tabelle;
    Verlaufsdatenbank &m_verlauf;
    const Uhr &m_uhr;
    const Seitenzeit &m_seitenzeit;
    QHash<QString, Landung> m_landungen;
    QHash<QString, QString> m_gründe;
    Gruppenauskunft m_gruppen;
};
