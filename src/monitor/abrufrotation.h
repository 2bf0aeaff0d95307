#pragma once

#include "seitenauswertung.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

struct Anzeigeschalter;
class AuktionsSpeicher;
class AuktionsTabelle;
class Bietplan;
class DebugLog;
class Einstellungen;
struct Kontowerte;
class Löscher;
class Uhr;
class WinComS;
struct Monitorwerte;
struct Verbindungszustand;

// Keeps a pool of fetchers busy with the item pages of the list, one row after the other in a
// fixed rotation, and hands every stored page to the parser. Every 70 ms at most one fetch
// starts and at most one stored page is parsed.
class Abrufrotation : public QObject
{
    Q_OBJECT
public:
    // The slot text of a running request.
    static inline const QString Läuft = QStringLiteral("stop");
    // The most a row's cookie holds, what a browser allows one cookie: it goes back with every
    // request for the row.
    static constexpr qsizetype CookieGrenze = 4096;

    // The cookie pieces ("name=value;" each) that fit into CookieGrenze, from the first on; empty
    // when not even the first does.
    static QString CookieBegrenzen(const QString &cookies);

    // konto and schalter: what the parser compares the high bidder with and whether the list shows
    // the countdown.
    Abrufrotation(const Uhr &uhr, DebugLog &log, AuktionsTabelle &tabelle, AuktionsSpeicher &speicher,
                  const Kontowerte &konto, const Anzeigeschalter &schalter, const Verbindungszustand &verbindung, const Einstellungen &einstellungen, Löscher &löscher,
                  Monitorwerte &monitor, const QString &tempOrdner, QObject *parent = nullptr);
    ~Abrufrotation() override;

    // Builds the pool with `index` fetchers (nothing for 0 or less) and starts the timers.
    void Lader(int index);
    // Aborts every fetcher's request without events and frees all slots; called before the
    // list is rebuilt, so that no page lands on a row that has moved.
    void Closer();

    // One tick of each timer; public so that tests drive them after moving the clock.
    void TimerInternetTakt();
    void TimerDateiTakt();
    // The armed bids' moments: inside the quiet time before one of them no page is fetched or
    // handed to the parser, and the next tick comes just after the moment. Without a plan the
    // ticks never wait. The plan must outlive the rotation's timer.
    void setBietplan(const Bietplan *plan) { m_plan = plan; }
    // Milliseconds to the next tick: the tick's interval, or until the quiet time is over.
    int nächsterTaktMs() const;

    // The item page address of an auction number; "" for a number that is not digits (blanks
    // around it aside), which the fetcher ends as a failure without sending anything.
    QString Artikeladresse(const QString &nummer) const;

    // The auction's item page is fetched before any other, as soon as a fetcher is free.
    void vorziehen(const QString &nummer);

    int anzahlAbrufer() const { return static_cast<int>(m_abrufer.size()) - 1; }
    // Fetcher a (from 1); element 0 never fetches.
    WinComS &abrufer(int a) { return *m_abrufer.at(a); }
    const WinComS &abrufer(int a) const { return *m_abrufer.at(a); }
    // "" free, "stop" a request is running, else the path of a page waiting for the parser.
    QString AbrufDatei(int a) const { return m_abrufDatei.value(a); }
    int AbrufZeile(int a) const { return m_abrufZeile.value(a); }

    // Pages received during the last ten seconds, per second.
    double seitenProSekunde() const;
    QString letzteDatenZeit() const;

    int AbrufPosition = 0;
    int LesePosition = 0;
    // Non-zero around a sleep of the PC: no fetching. Set by the power window.
    int WakeStop = 0;

    Seitenauswertung auswertung;

Q_SIGNALS:
    // A text for the main window's status label.
    void status(const QString &text);
    // An item page's head carried the site's Date (see WinComS::seitenDatum).
    void seitenDatum(const QDateTime &datum, qint64 gesendetMs, qint64 kopfMs);

private:
    void empfangen(int a, const QString &datei, int listeIndex, const QString &tempDatei, const QString &cookieSet);
    void slotsLeeren(int anzahl);
    bool imFlug(int zeile) const;
    // How long the ticks wait for the quiet time before a bid moment to pass; 0 when they run.
    qint64 ruheMs() const;
    // Starts fetcher `frei` on the first auction asked for out of turn; false when none waits.
    bool vorrangAbrufen(int frei);
    void abrufen(int frei, int zeile);
    void cookieSetzen(int zeile, const QString &cookies);

    const Uhr &m_uhr;
    DebugLog &m_log;
    AuktionsTabelle &m_tabelle;
    AuktionsSpeicher &m_speicher;
    const Verbindungszustand &m_verbindung;
    const Einstellungen &m_einstellungen;
    const Bietplan *m_plan = nullptr;
    Löscher &m_löscher;
    Monitorwerte &m_monitor;
    QString m_temp;
    std::vector<std::unique_ptr<WinComS>> m_abrufer;
    QStringList m_abrufDatei;
    QList<int> m_abrufZeile;
    QList<qint64> m_empfangsZeiten; // ms since epoch of the pages of the last ten seconds
    QStringList m_vorrang;          // auction numbers to fetch out of turn, first first
    QSet<QString> m_cookieGekürzt;  // auctions whose cookie was cut, each logged once
    // One timer carries both 70 ms ticks, the hand-off first: a slot the parser frees gets its
    // next fetch on the same tick instead of waiting for the other timer's turn.
    QTimer m_takt;
};
