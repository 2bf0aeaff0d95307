#pragma once

#include "systemuhr.h"
#include "versatzintervall.h"
#include "zeitprotokoll.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class DebugLog;
class Einstellungen;
class QTcpSocket;
struct Seitenzeit;
class Uhr;
struct Verbindungszustand;

// The time window's logic: reads the time from an RFC 868 time server (after fetching the
// summer-time table once per run), shows it beside the system time and sets the system clock
// to it. The window InternetTimeFenster shows these fields and forwards the clicks.
//
// A query: the first answer gives the internet time to within a second; then the same server is
// asked again a few times, at least 4 s apart, each time at the moment that halves what is still
// unknown (Versatzintervall), until the time is known to 50 ms or six answers are in. The internet
// time runs from the first answer and sharpens with each further one; an automatic query sets the
// clock at the end. A refinement query that fails ends the refinement with what the answers before
// it gave.
//
// Every answer, and every setting of the clock, measures the offset of the internet time from the
// system clock into the site's time (Seitenzeit), on which the bids are timed: whether the clock
// could be set or not. While NTP keeps the clock, the automatic queries measure and set nothing.
class InternetTime : public QObject
{
    Q_OBJECT
public:
    InternetTime(const Uhr &uhr, const Einstellungen &einstellungen, DebugLog &log,
                 const Verbindungszustand &verbindung, Systemuhr &systemuhr, Seitenzeit &seitenzeit,
                 QObject *parent = nullptr);
    ~InternetTime() override;

    // Fills the server list from the settings, selects the first, shows the start text.
    void Install();

    // Starts a query. automatik: set the clock when the refinement has ended, and retry with the
    // next server when the first answer fails; schließen: hide the window and report in the main
    // window afterwards.
    void ZeitAbfrage(bool automatik, bool schließen);

    // The user's "Synchronisieren": sets the clock at the start of the next internet second.
    void Synchronisieren();

    // Asks how the system keeps its clock; NtpText follows.
    void ntpAbfragen() { m_systemuhr.ntpAbfragen(); }

    // One tick of the 30 ms timer TimI: the two times, the start of a delayed query, the time-out.
    void TimITakt();

    // The socket's events; public so that tests can play a server that speaks in pieces.
    void TimeGVerbunden();
    void TimeGDaten(const QByteArray &daten);
    void TimeGGeschlossen();

    // Four received bytes as the server's time (UTC); keeps them as ServerSekunden.
    QDateTime Zeit(const QByteArray &TstR);

    // The server list as the window shows it, and the selected entry (from 0).
    QStringList zeitServer() const { return m_server; }
    int serverWahl() const { return m_wahl; }
    void serverWählen(int wahl);

    // The internet time now: the steady clock plus the middle of what the answers tell about the
    // server's offset from it, as UTC and as shown (one hour ahead, two in summer time). Invalid
    // while there is none.
    QDateTime internetZeitUtc() const;
    QDateTime internetZeitAnzeige() const;

    // What the answers of the query so far tell about the server's clock.
    const Versatzintervall &versatz() const { return m_versatz; }

    // The Date of an answer of the site (see WinComS::seitenDatum). While no time server has
    // answered, the dates stand in for the offset, narrowed by each one; once one has, they only
    // check it: a disagreement beyond DatumAbweichungMs is logged once and shown.
    void seitenDatum(const QDateTime &datum, qint64 gesendetMs, qint64 kopfMs);
    static constexpr qint64 DatumAbweichungMs = 2000;
    static inline const QString DatumQuelle = QStringLiteral("Datum der Seite");

    // What the window shows.
    QString SystemZeit;
    QString InternetZeit;
    QString Abweichung;
    QString NtpText;
    QString VersatzText;
    // The site's dates disagree with the measured offset; empty while they agree.
    QString DatumText;
    QString Hinweis;
    bool VerbindenAn = true; // Verbinden, Verbinden_M, AutoVerbinden_Kv
    bool SynAn = false;      // Syn, Syn_M
    bool ServerAn = true;    // ZeitServer

    // The state of a query.
    bool Automatik = false;
    bool Schließen = false;
    bool SommerGeladen = false;
    int AbfrageArt = 0; // 0 time query, 1 table fetch
    QByteArray SommerTabelle;
    QByteArray AntwortPuffer;
    QByteArray ZeitPuffer;
    bool ErsteDaten = false;
    qint64 ServerSekunden = 0;
    // From the connection to the first byte of the answer: one round trip.
    qint64 UmlaufMs = 0;
    double Frist = 0;
    bool FristAktiv = false;
    bool InternetZeitGültig = false;
    // The first answer is in; the same server is asked again until its time is known to 50 ms.
    bool VerfeinerungAktiv = false;

    // A server time before this moment cannot be right and never sets the clock.
    QDateTime frühesteZeit;
    // How far an automatic synchronisation may move the clock, and how far all of them together
    // may move it from the time it keeps since the last good synchronisation.
    static constexpr qint64 AutomatikGrenzeMs = 15 * 60 * 1000;
    // The most a summer-time table answer may bring; a real table of twenty years is under 1 KB.
    static constexpr qsizetype TabelleHöchstensBytes = 64 * 1024;
    // How often a query restarts after a server closed without four bytes.
    static constexpr int NeustartsHöchstens = 3;
    // The least time between two automatic queries of the same server, the refinement's among them.
    static constexpr qint64 AbstandMs = 4000;
    // The longest wait for the start of the next internet second.
    static constexpr qint64 SekundenWartenMs = 2000;
    // A change of the site's offset beyond this is written to the event log; the system clock
    // found this far from it between queries was moved, and the offset is measured again.
    static constexpr qint64 VersatzMeldenAbMs = 50;

    static const QString StartText;
    static const QString FehlerText;
    static const QString GewandertText;

    QTimer TimI;

Q_SIGNALS:
    // Something shown has changed.
    void geaendert();
    // A text for the main window's status label.
    void statusMelden(const QString &text);
    // The window is to hide.
    void verbergen();
    // The server list is to take the focus, if it is visible.
    void serverFokus();
    // An automatic query or setting left the clock as it was; grund says why, as a sentence.
    void automatischNichtGestellt(const QString &grund);

private:
    static const QString Anzeigeformat;

    void tabelleHolen();
    void zeitAbfrageStarten(bool abstandHalten);
    void startPlanen(qint64 umMs);
    void geplanterStart();
    void verbindungStarten();
    bool socketÖffnen(const HostUndPort &ziel);
    void socketSchließen();
    void fristSetzen(double sekunden);
    void fehlgeschlagen(const QString &grund);
    void tabelleGeschlossen();
    void zeitGeschlossen();
    void ersteAntwort();
    void verfeinerungsAntwort();
    void verfeinerungPlanen();
    void verfeinerungEnde(const QString &grund);
    void Sommer();
    void nachAbfrage();
    void synchronisieren(bool interaktiv);
    void synchronWarten();
    void gestellt(Systemuhr::Ablehnung ablehnung, const QString &meldung);
    void synchronEnde(const QString &ablehnung, bool benachrichtigen = true);
    void versatzMessen(const QString &quelle);
    void versatzSetzen(qint64 neu, const QString &quelle);
    void versatzPrüfen();
    // The site's clock minus the PC's as the answers measured it, 0 when the PC's lies within them.
    qint64 gemessenerVersatzMs() const;
    // The same for any interval of offsets from the steady clock, and the interval as offsets
    // from the PC's clock.
    qint64 pcVersatzMs(const Versatzintervall &v) const;
    std::pair<qint64, qint64> pcBereichMs(const Versatzintervall &v) const;
    void automatischeWiederholung();
    void ntpGelesen(const Systemuhr::NtpStand &stand);
    bool ersteAbfrageLäuft() const;
    QString aktuellerServer() const;
    QDateTime gehalteneZeitUtc() const;

    const Uhr &m_uhr;
    const Einstellungen &m_einstellungen;
    DebugLog &m_log;
    const Verbindungszustand &m_verbindung;
    Systemuhr &m_systemuhr;
    Seitenzeit &m_seitenzeit;
    Systemuhr::NtpStand m_ntp;

    QStringList m_server;
    int m_wahl = 0;
    QString m_tabellenAdresse;
    std::unique_ptr<QTcpSocket> m_timeG;
    // The server of the query, as the list names it, and where it is; the refinement stays with
    // it whatever the list shows meanwhile.
    QString m_zielServer;
    HostUndPort m_ziel;
    // Steady-clock moments of the connection under way: its start, the connection, the first byte.
    qint64 m_gestartetMs = 0;
    qint64 m_verbundenMs = 0;
    qint64 m_ersteByteMs = 0;
    int m_neustarts = 0;
    Versatzintervall m_versatz;
    // What the Date heads of the site's answers tell about its clock.
    Versatzintervall m_datumsVersatz;
    // A connection held back: to keep its distance from the last one of the same server, or to
    // the moment a refinement query is due. Precise, as the refinement needs it.
    qint64 m_startUmMs = 0;
    QTimer m_startTimer;
    QHash<QString, qint64> m_letzteAbfrageMs;
    // Seconds of the time zone: 3600, or 7200 in summer time.
    int m_zonenSekunden = 3600;

    // A synchronisation under way: waiting for the second, then for the service's answer.
    enum class Synchron { Aus, Warten, Stellen };
    Synchron m_synchron = Synchron::Aus;
    bool m_synInteraktiv = false;
    bool m_verbindenVorher = true;
    bool m_schließenDanach = false;
    qint64 m_synStartMs = 0;
    qint64 m_synZielMs = 0; // the internet second to set at, as ms since 1970 UTC
    QTimer m_synTimer;

    // A moment of a time line: UTC and the steady clock at the same instant.
    struct Zeitpunkt
    {
        qint64 utcMs = 0;
        qint64 monotonMs = 0;
    };
    // The setting under way: the time handed over, and the system clock just before.
    Zeitpunkt m_gestelltAuf;
    qint64 m_vorherUtcMs = 0;
    // The time line automatic settings are held to, carried on by the steady clock: the time the
    // user last set with "Synchronisieren", else the system clock as the first automatic setting
    // of the run found it. Automatic settings never move it, so that a time server cannot walk
    // the clock away a little at each setting. None until the first good setting.
    std::optional<Zeitpunkt> m_gehalteneLinie;
};
