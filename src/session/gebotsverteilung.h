#pragma once

#include "bestaetigungsfreigabe.h"
#include "gebotsannahme.h"
#include "ie_kv.h"
#include "zustand.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>
#include <vector>

class AuktionsTabelle;
class DebugLog;
class Uhr;

// Turns the monitor's requests into the work of bid controls WebBieten(i), one per auction being
// bid on, and writes their statuses into the list. Slots count from 1 and live for the whole run.
class Gebotsverteilung : public QObject, public Gebotsannahme
{
    Q_OBJECT
public:
    // What every new bid control is set up with: the US site's sign-in and offer pages and the account.
    struct Zugang
    {
        QString eBayH, eBaySing, EbayBiten, EbaySofort, Name, Pass;
    };
    // What the dispatch needs of the account window and the session.
    class Anbindung
    {
    public:
        virtual ~Anbindung() = default;
        virtual bool eingeloggt() const = 0;
        virtual Zugang zugang() const = 0;
        virtual void statusweitergabe(const QString &text) = 0;
    };

    Gebotsverteilung(const Uhr &uhr, IE_Kv::MotorFabrik fabrik, AuktionsTabelle &tabelle, DebugLog &log,
                     Anbindung &anbindung, QObject *parent = nullptr);
    ~Gebotsverteilung() override;

    void GebotSet(const Gebotsauftrag &auftrag, int ListIndex) override;
    // Re-publishes the statuses; a running bid whose auction left the list is stopped.
    void GebotRE() override;

    // A bid without a result from the site this long after its bid time has failed, unless the
    // item page shows the outcome by then.
    static constexpr int NachlaufSekunden = 30;
    // Ends every bid whose bid time passed NachlaufSekunden ago without a result, visibly.
    void fristenPrüfen();

    int platzAnzahl() const { return int(m_plätze.size()); }
    // Slot i (from 1): its auction number ("" = free) and its control.
    QString PlatzAuktionsNr(int i) const { return m_plätze.at(size_t(i - 1)).AuktionsNr; }
    IE_Kv &WebBieten(int i) const { return *m_plätze.at(size_t(i - 1)).kv; }
    // Asked right before every confirmation; a bid it holds back is stopped there, its row shows
    // why, and the same amount is not bid again. Without one every confirmation goes.
    void setFreigabe(Bestätigungsfreigabe *freigabe) { m_freigabe = freigabe; }
    // The pace of the account's sign-ins, for the bid controls made from now on.
    void setAnmeldetakt(Anmeldetakt *takt) { m_takt = takt; }
    // The moments of the bids armed now, for the work that keeps out of the time before them.
    const Bietplan &bietplan() const { return m_plan; }

Q_SIGNALS:
    // A row now shows how its bid ended: Höchstbieter, Überboten, or Fehler with the reason.
    void ausgang(const QString &nummer, const QString &titel, Zustand zustand, const QString &grund);
    // How a confirmation landed: planned moment, sent, estimated arrival and the answer.
    void gelandet(const Landebericht &bericht);

private:
    struct Platz
    {
        QString AuktionsNr;
        std::optional<Betrag> MaxGebot;
        QDateTime Gebotszeit;
        qint32 ListIndex = 0;
        // The site answered this bid: high bidder or outbid.
        bool ergebnis = false;
        std::unique_ptr<IE_Kv> kv;
    };

    int platzNeu();
    // The control of the auction is about to confirm: whether it may.
    bool freigeben(const QString &nummer);
    // A status report of a slot's control, taken apart for the row it concerns.
    struct Meldung
    {
        QString nummer;
        QString text;
        Statuscode code;
        int zeile = 0;
        Zustand vorher = Zustand::Keiner;
        bool ohneErgebnis = false;
        bool gebotAngenommen = false;
    };

    // A bid requested while not signed in: a failure once its bid time has come.
    void ohneSitzung(const Gebotsauftrag &auftrag, int listIndex);
    // Whether the amount was bid on already with a result; a new amount forgets the old outcome.
    bool schonErledigt(const QString &nummer, const std::optional<Betrag> &betrag);
    // The slot that holds the auction, else the first free one, else a new one.
    int platzFür(const QString &nummer);
    void statusGeb(int platz, const Statusbericht &bericht);
    // Shows the report in the live row it concerns.
    void zeileMelden(const Platz &p, const Meldung &m);
    void ergebnisProtokollieren(const Meldung &m);
    // The row that shows this auction now: the given one if it still does, else found by number; 0 if gone.
    int zeileDerAuktion(const QString &nummer, qint32 listIndex) const;
    // Shows and logs that the bid of an auction did not go out; zeile 0 leaves the list alone.
    void fehlschlagZeigen(int zeile, const QString &nummer, const std::optional<Betrag> &betrag, const QString &grund);
    // Stops the bid of slot i; the control frees the slot through its status.
    void stoppen(int i);

    const Uhr &m_uhr;
    IE_Kv::MotorFabrik m_fabrik;
    Anmeldetakt *m_takt = nullptr;
    Bestätigungsfreigabe *m_freigabe = nullptr;
    // Shared by every bid control, so that each knows the others' moments and the measured way.
    Bietplan m_plan;
    Wegmessung m_messung;
    AuktionsTabelle &m_tabelle;
    DebugLog &m_log;
    Anbindung &m_anbindung;
    std::vector<Platz> m_plätze;
    QTimer m_fristen;
    // Auctions whose bid time passed while signed out, reported once each.
    QSet<QString> m_ohneSitzungGemeldet;
    // Auctions whose bid the site has answered and that then ended, with the amount bid: the
    // monitor repeats its request until after the end, and no free slot may bid them again.
    QHash<QString, std::optional<Betrag>> m_erledigt;
    // Auctions whose confirmation was held back, with the amount and why.
    struct Zurückgehalten
    {
        std::optional<Betrag> betrag;
        QString grund;
    };
    QHash<QString, Zurückgehalten> m_zurückgehalten;
    // Auctions whose bid failed, with the amount, so that a reload of the list shows it again.
    QHash<QString, std::optional<Betrag>> m_fehlgeschlagen;
};
