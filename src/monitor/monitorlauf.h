#pragma once

#include "betrag.h"
#include "gebotsschritte.h"
#include "zeilentext.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class AuktionsSpeicher;
class AuktionsTabelle;
struct Anzeigeschalter;
class DebugLog;
class Gebotsannahme;
class Uhr;
struct Energiewerte;
struct Kontowerte;
struct Monitorwerte;
struct Seitenzeit;
struct Verbindungszustand;

// How long the PC may sleep before the nearest armed auction, whose end is `nächste` seconds
// away (0 = none armed).
int WakeupKvFür(qint64 nächste);

// The monitor loop: every 140 ms one pass over all rows of the list computes the time left,
// the countdown and the row colour, finds bids that the price has passed, keeps the total to
// pay, and hands every armed row inside its bid window to the bid dispatch. After the rows it
// tells power management and the connection what the nearest armed auction asks of them.
class Monitorlauf : public QObject
{
    Q_OBJECT
public:
    // Orange from four hours before the end.
    static constexpr qint64 OrangeAb = 14400;

    // schalter: the list's countdown switch and the ending-soon hint; konto: the bid lead "Zeit";
    // seitenzeit: the site's clock, on which the ends, the countdown and the bid times are counted.
    Monitorlauf(const Uhr &uhr, DebugLog &log, AuktionsTabelle &tabelle, AuktionsSpeicher &speicher,
                const Verbindungszustand &verbindung, Energiewerte &energie, Monitorwerte &werte,
                Gebotsannahme &gebote, const Anzeigeschalter &schalter, const Kontowerte &konto,
                const Seitenzeit &seitenzeit, QObject *parent = nullptr);

    // Starts TimerLesen (140 ms) and Anzeige_Timer (60 ms).
    void starten();

    // One tick of each timer; public so that tests drive them after moving the clock.
    void TimerLesenTakt();
    void Anzeige_TimerTakt();

    // One pass over all rows.
    void Durchlauf();

    // The end time of row `zeile` as a change stores it, with a four-digit year; "" when unknown.
    QString TimeAbE(int zeile) const;

    // A dial-up connection that the user opened by hand must not be hung up by the monitor.
    void Trennen_block() { TrennSperre = true; }

    // Auction numbers handed to the bid dispatch since the start; never cleared while running.
    QSet<QString> Abgegeben;
    bool ZeitSyncAngefordert = false;
    bool TrennSperre = false;
    bool WahlAngestoßen = false;
    // Until this deadline no new sleep countdown starts; 0 = none.
    double SchläferI = 0;
    // The site's increments, against which each bid is checked.
    Gebotsschritte Schritte = Gebotsschritte::standard();

    QTimer TimerLesen;
    QTimer Anzeige_Timer;

Q_SIGNALS:
    // After every pass: what the user would have to pay.
    void gesamtPreis(Betrag GesamtPreis);
    // A bid phase began: the clock is to be synchronised at `senTim` (seconds since midnight).
    void zeitabgleichAnfordern(double senTim);
    // What the pass asks of the connection and of the countdown window.
    void verbindungWahlAnfordern(bool autoKv);
    void schlafCountdownAnfordern(int sekunden);
    void trennCountdownAnfordern(int sekunden);
    // Ten minutes before its bid window an armed bid is below the lowest bid the site takes;
    // once per auction and bid.
    void gebotZuNiedrig(const QString &nummer, const QString &titel, Betrag gebot, Betrag mindestgebot);

private:
    struct Pass;       // what one pass reads once and gathers over the rows
    struct Zeilenbild; // what a pass makes of one row
    Zeilenbild zeileSehen(const AuctionEntry &e, Pass &pass) const;
    static QString zeilenMeldung(const AuctionEntry &e, const Zeilenbild &bild, bool infoEndetBald);
    void zeileZeigen(int zeile, const Zeilenbild &bild, bool countdownAn);
    void gebotWeitergeben(int zeile, const Zeilenbild &bild, Pass &pass);
    struct Hindernis;
    static std::optional<Hindernis> hindernis(const AuctionEntry &e);
    void hindernisZeigen(const AuctionEntry &e, const Zeilenbild &bild);
    void mindestgebotMelden(const AuctionEntry &e, const Zeilenbild &bild);
    void nachDenZeilen(const Pass &pass);
    void zeitabgleich(bool abgegeben);
    void schlafen(qint64 nächste);
    void trennen(qint64 nächste);
    void einwählen(qint64 nächste);

    const Uhr &m_uhr;
    DebugLog &m_log;
    AuktionsTabelle &m_tabelle;
    AuktionsSpeicher &m_speicher;
    const Verbindungszustand &m_verbindung;
    Energiewerte &m_energie;
    Monitorwerte &m_werte;
    Gebotsannahme &m_gebote;
    const Anzeigeschalter &m_schalter;
    const Kontowerte &m_konto;
    const Seitenzeit &m_seitenzeit;
    bool m_zeilenGesehen = false;
    // Auction number and reason of every row told that it gets no bid.
    QSet<QString> m_hindernisGemeldet;
    // Auction number and bid of every armed row told that the site would not take its bid.
    QSet<QString> m_mindestGemeldet;
};
