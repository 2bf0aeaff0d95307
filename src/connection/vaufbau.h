#pragma once

#include "conect.h"
#include "pingbas.h"
#include "einwahl.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class DebugLog;
class Echo;
class Einstellungen;
class Meldungen;
class Uhr;
struct Verbindungszustand;

// The connection window's logic: how the PC reaches the internet, dialling and hanging up
// dial-up connections, and the online check that sets InternetDa. The window (VAufbauFenster)
// only shows these values and forwards the user's clicks.
class VAufbau : public QObject
{
    Q_OBJECT
public:
    VAufbau(Verbindungszustand &zustand, Einwahl &netz, Echo &echo, Einstellungen &einstellungen,
            Meldungen &meldungen, const Uhr &uhr, DebugLog &log, QObject *parent = nullptr);

    // Loading at start-up: reads the kind of connection and starts the watch timers.
    void Einladen();

    // Automatic dialling wanted or not.
    void VerbindungWahl(bool AutoKv);
    // Hangs up every open dial-up connection; ComarbeiteZurück only tells the event log who asked.
    void TrennAll(bool ComarbeiteZurück);
    // Counts the open dial-up connections.
    void IsOnline();
    // Records a dial request for the entry, due at the deadline.
    void VerbindungStarten(const QString &ModemN, double TimerMO);
    // Dials the entry now.
    void VerbindungStartenA(const QString &VnameA);

    // The timers' ticks.
    void PrüftimerTakt();
    void Timer1Takt();
    void Ping_TimerTakt();

    // The user's actions in the window.
    void VerbindenKlick();
    void AuflegenKlick();
    void ArtGewählt(int art);
    void EintragGeklickt(int position);
    // Whether the window may close; with no kind chosen it stays and the hint follows. Closing
    // over a proposed kind takes it as chosen.
    bool SchließenErlaubt();
    // Proposes LAN while no kind is chosen and the PC is on a network.
    void VorschlagPrüfen();
    // Takes the proposed kind as chosen while none is; true when a kind is chosen then.
    bool VorschlagNehmen();

    // The kind the window proposes while none is chosen: LAN when the PC is on a network,
    // else none. Shown as selected, stored only once the user takes it.
    int Vorschlag = 0;

    const Verbindungszustand &zustand() const { return m_zustand; }

    // The entry selected in the list, empty when none.
    QString gewählterEintrag() const;

    // What the window shows.
    QStringList Listeneinträge;
    int ListenPosition = -1;
    bool ListeAn = true;
    bool VerbindenAn = true;
    bool AuflegenAn = false;
    QString onoff;

    bool WählWunsch = false;
    bool WahlGestartet = false;
    QString WählEintrag;
    double WählFrist = 0;
    bool ManuellGewählt = false;
    bool PingTimerPuffer = false;
    QStringList Einträge;
    bool EinträgeDa = false;
    bool EinträgeGeändert = false;
    QList<Einwahl::OffeneVerbindung> Verbindungen;

    QTimer Prüftimer;
    QTimer Timer1;
    QTimer Ping_Timer;

    Conect conect;
    PingBas ping;

Q_SIGNALS:
    // Something the window shows has changed.
    void geaendert();
    // The number of parallel page fetches for the chosen kind of connection.
    void SockelSp(const QString &wert);
    // A status text for the user.
    void Statusweitergabe(const QString &text);
    // A connection dialled by hand is open: the monitor must not hang it up by itself.
    void Trennen_block();

private:
    void EinträgeLesen();
    void ListeFüllen();
    void PingAuswerten(bool erreicht);
    void aufgelegt(const QString &handle);

    Verbindungszustand &m_zustand;
    Einwahl &m_netz;
    Einstellungen &m_einstellungen;
    Meldungen &m_meldungen;
    const Uhr &m_uhr;
    DebugLog &m_log;
    int m_gezeigterStatus = 0;
    // Connections whose hang-up is under way; a second TrennAll meanwhile returns at once.
    QStringList m_auflegen;
};
