/*
 * Asks a time server for the time, narrows the offset to the steady clock by repeated answers and
 * derives from it how far the system time is from the site's time. ZeitAbfrage() first fetches the
 * summer time table if it is not loaded yet, then queries the server; socket events lead through
 * TimeGDaten() and zeitGeschlossen() to the first answer, and further queries follow until the
 * interval is narrow enough or one fails. One socket serves all of this, so AbfrageArt and
 * VerfeinerungAktiv tell its handlers which stage they are in. A 30 ms tick refreshes the texts,
 * checks the deadline and backs up the timers.
 */
#include "internettime.h"

#include "debuglog.h"
#include "einstellungen.h"
#include "seitenzeit.h"
#include "uhr.h"
#include "verbindungszustand.h"

#include <QTcpSocket>
#include <QTimeZone>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

const QString InternetTime::StartText = u"Bitte stellen Sie, mit eimem Zeitserver, eine Verbindung her."_s;
const QString InternetTime::FehlerText = u"Verbindungsaufbau fehlgeschlagen, versuchen Sie es noch mal."_s;
const QString InternetTime::GewandertText =
    u"Die Uhr wurde nicht automatisch gestellt: die automatischen Synchronisationen hätten sie zusammen um mehr als "
    "15 Minuten verstellt. Mit \"Synchronisieren\" können Sie sie selbst stellen."_s;

const QString InternetTime::Anzeigeformat = u"dd.MM.yyyy HH:mm:ss"_s;

namespace {
// The day this program was built: no right answer of a time server lies before it.
QDate Baudatum()
{
    static const char *const monate[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char *datum = __DATE__; // "Mmm dd yyyy"
    int monat = 1;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(datum, monate[i], 3) == 0)
            monat = i + 1;
    }
    const QByteArray rest(datum + 4);
    // The compiler pads a day below 10 with a blank, so the rest may read " 7 yyyy". simplified()
    // removes that blank; without it the first part would be empty and the day would come out as
    // 0.
    const QList<QByteArray> teile = rest.simplified().split(' ');
    return QDate(teile.value(1).toInt(), monat, teile.value(0).toInt());
}

// Writes milliseconds as seconds with three decimals and a decimal comma: 1234 becomes "1,234".
QString Sekundentext(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3).replace(u'.', u',');
}

// The sign is written apart from the amount, so zero reads "+0,000" and -250 reads "-0,250";
// qAbs() prevents a second minus.
QString VorzeichenSekunden(qint64 ms)
{
    return (ms >= 0 ? u"+"_s : u"-"_s) + Sekundentext(qAbs(ms));
}

}

// The clock, settings, log and the other services are held by reference and have to outlive this
// object. The tick starts here, but no connection is opened before ZeitAbfrage(), and the server
// list stays empty until Install() has read it.
InternetTime::InternetTime(const Uhr &uhr, const Einstellungen &einstellungen, DebugLog &log,
                           const Verbindungszustand &verbindung, Systemuhr &systemuhr, Seitenzeit &seitenzeit,
                           QObject *parent)
    : QObject(parent)
    , frühesteZeit(QDateTime(Baudatum(), QTime(0, 0), QTimeZone::utc()))
    , m_uhr(uhr)
    , m_einstellungen(einstellungen)
    , m_log(log)
    , m_verbindung(verbindung)
    , m_systemuhr(systemuhr)
    , m_seitenzeit(seitenzeit)
{
    InternetZeit = StartText;
    VersatzText = u"Zeit der Seite: Systemzeit (noch nicht gemessen)"_s;
    TimI.setInterval(30);
    connect(&TimI, &QTimer::timeout, this, [this] { TimITakt(); });
    TimI.start();
    m_synTimer.setSingleShot(true);
    // Qt's default timers may be off by 5 percent of their interval. These two start work at a
    // chosen moment, for which that would be too coarse.
    m_synTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_synTimer, &QTimer::timeout, this, [this] { synchronWarten(); });
    m_startTimer.setSingleShot(true);
    m_startTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_startTimer, &QTimer::timeout, this, [this] { geplanterStart(); });
    connect(&m_systemuhr, &Systemuhr::gestellt, this, &InternetTime::gestellt);
    connect(&m_systemuhr, &Systemuhr::ntpGelesen, this, &InternetTime::ntpGelesen);
}

InternetTime::~InternetTime() = default;

// Reads the servers and the table's address from the settings and puts the choice back to the
// first server. It has to run before the first query, since aktuellerServer() gives an empty text
// while the list is empty.
void InternetTime::Install()
{
    SynAn = false;
    m_server = {
        m_einstellungen.lesen(Einstellung::Zeitserver1), m_einstellungen.lesen(Einstellung::Zeitserver2),
        m_einstellungen.lesen(Einstellung::Zeitserver3), m_einstellungen.lesen(Einstellung::Zeitserver4),
        m_einstellungen.lesen(Einstellung::Zeitserver5), m_einstellungen.lesen(Einstellung::Zeitserver6),
        m_einstellungen.lesen(Einstellung::Zeitserver7),
    };
    m_wahl = 0;
    m_tabellenAdresse = m_einstellungen.lesen(Einstellung::SommerTabelle);
    InternetZeit = StartText;
    m_systemuhr.ntpAbfragen();
    Q_EMIT geaendert();
}

// An index outside the list leaves the choice as it was. A new choice takes effect with the next
// query; the one under way keeps the name it copied into m_zielServer.
void InternetTime::serverWählen(int wahl)
{
    if (wahl >= 0 && wahl < m_server.size())
        m_wahl = wahl;
}

QString InternetTime::aktuellerServer() const
{
    return m_server.value(m_wahl).trimmed();
}

// Counts from the steady clock, so setting the system clock does not move the internet time. With
// the steady clock at 5000 ms and a middle of 1000000 ms the result is 1005000 ms after
// Epoche1990(). Invalid while no answer counts.
QDateTime InternetTime::internetZeitUtc() const
{
    if (!InternetZeitGültig)
        return {};
    return Epoche1990().addMSecs(m_uhr.monotonMs() + m_versatz.mitteMs());
}

// Uses the offset that Sommer() worked out, not the PC's own time zone.
QDateTime InternetTime::internetZeitAnzeige() const
{
    const QDateTime utc = internetZeitUtc();
    return utc.isValid() ? utc.toOffsetFromUtc(m_zonenSekunden) : utc;
}

// May be called in any state and starts afresh. A setting of the clock that is still waiting for
// its moment is called off, because the time it was to use is about to be discarded; other states
// of m_synchron are left alone.
void InternetTime::ZeitAbfrage(bool automatik, bool schließen)
{
    Automatik = automatik;
    Schließen = schließen;
    if (m_synchron == Synchron::Warten) {
        m_synTimer.stop();
        m_synchron = Synchron::Aus;
    }
    SynAn = false;
    VerbindenAn = false;
    Hinweis.clear();
    socketSchließen();
    // Zero means that no start is planned: a timer shot still to come finds it in geplanterStart()
    // and does nothing.
    m_startUmMs = 0;
    VerfeinerungAktiv = false;
    FristAktiv = false;
    m_neustarts = 0;
    // The table comes first because the first answer is turned into a local time with it. Once a
    // valid one has been loaded, later queries go straight to the time server.
    if (SommerGeladen)
        zeitAbfrageStarten(Automatik);
    else
        tabelleHolen();
    Q_EMIT geaendert();
}

void InternetTime::tabelleHolen()
{
    InternetZeit = u"Verbindungsaufbau mit Server"_s;
    AbfrageArt = 1;
    AntwortPuffer.clear();
    // A connection that fails at once still gets a deadline of 1 s instead of 8. The failure is
    // then reported by the tick, on the same path as a time-out, and not from inside this call.
    fristSetzen(socketÖffnen(TabellenHost(m_tabellenAdresse)) ? 8 : 1);
}

// Prepares a measurement from nothing: the old interval is emptied, since answers of different
// servers must not be mixed. Name and address are copied, so a later choice in the list does not
// touch the running query. 37 is the port of the Time Protocol, handed over for an entry without
// one.
void InternetTime::zeitAbfrageStarten(bool abstandHalten)
{
    AbfrageArt = 0;
    InternetZeitGültig = false;
    m_versatz.leeren();
    VerbindenAn = false;
    SynAn = false;
    ServerAn = false;
    InternetZeit = u"Verbinde mit Zeitserver"_s;
    socketSchließen();
    m_zielServer = aktuellerServer();
    m_ziel = HostUndPortLesen(m_zielServer, 37);
    // Public time servers answer no more than one query every few seconds.
    const auto letzte = m_letzteAbfrageMs.constFind(m_zielServer);
    // The gap counts from the start of the last query to the same server. If that was at 10000 ms
    // and it is now 11000, the wait is AbstandMs less 1000 ms. A query the user starts passes
    // false and does not wait.
    if (abstandHalten && letzte != m_letzteAbfrageMs.cend() && m_uhr.monotonMs() - *letzte < AbstandMs) {
        startPlanen(*letzte + AbstandMs);
        return;
    }
    verbindungStarten();
}

// Goes through geplanterStart() at once, so a moment that has already passed opens the connection
// without waiting for a timer.
void InternetTime::startPlanen(qint64 umMs)
{
    m_startUmMs = umMs;
    geplanterStart();
}

// Called by the timer and by each tick, whichever comes first. The remaining time is computed anew
// on each call, so a timer that fires early is simply set again, and a start that fell due during
// standby is caught up. verbindungStarten() clears the plan, which keeps the other caller from
// starting a second connection.
void InternetTime::geplanterStart()
{
    if (m_startUmMs == 0)
        return;
    const qint64 rest = m_startUmMs - m_uhr.monotonMs();
    if (rest > 0) {
        m_startTimer.start(int(rest));
        return;
    }
    verbindungStarten();
}

void InternetTime::verbindungStarten()
{
    m_startUmMs = 0;
    m_startTimer.stop();
    ZeitPuffer.clear();
    // The start is noted before the name lookup, so that verfeinerungPlanen() can tell how long
    // the way to a connection takes. It counts for the gap even if the attempt fails.
    m_gestartetMs = m_uhr.monotonMs();
    m_letzteAbfrageMs.insert(m_zielServer, m_gestartetMs);
    fristSetzen(socketÖffnen(m_ziel) ? 3 : 1);
}

// Replaces the current socket, if there is one. The signals are connected before connectToHost(),
// so none is missed. No handler listens for socket errors: a connection that never comes about
// ends by its deadline. False means that the attempt had already failed on return.
bool InternetTime::socketÖffnen(const HostUndPort &ziel)
{
    socketSchließen();
    m_timeG = std::make_unique<QTcpSocket>();
    QTcpSocket *s = m_timeG.get();
    connect(s, &QTcpSocket::connected, this, [this] { TimeGVerbunden(); });
    connect(s, &QTcpSocket::readyRead, this, [this, s] { TimeGDaten(s->readAll()); });
    connect(s, &QTcpSocket::disconnected, this, [this] { TimeGGeschlossen(); });
    // Neither answer is ever large: Qt reads no more than this ahead of the window.
    s->setReadBufferSize(TabelleHöchstensBytes);
    s->connectToHost(ziel.host, ziel.port);
    return s->state() != QAbstractSocket::UnconnectedState;
}

void InternetTime::socketSchließen()
{
    if (!m_timeG)
        return;
    // Events of a closed connection must not reach the next query.
    m_timeG->disconnect(this);
    m_timeG->abort();
    // This is also called from the socket's own signals, as when the fourth byte arrives, so the
    // object must live until control is back in the event loop. release() empties m_timeG right
    // away, and the handlers take that to mean that no query is open.
    m_timeG.release()->deleteLater();
}

void InternetTime::fristSetzen(double sekunden)
{
    // The leading :: is needed because the member Frist hides the function. A deadline may pass
    // midnight: at 86398 s with 8 s it becomes 86406, and FristAbgelaufen() reports it once the
    // new day is more than about 6.06 s old.
    Frist = ::Frist(m_uhr, sekunden);
    FristAktiv = true;
}

// The table has to be requested, and the 8 s set at the start go on covering the whole exchange. A
// time server speaks first, so nothing is sent; it gets 4 s from now, and this moment is the start
// of the round trip.
void InternetTime::TimeGVerbunden()
{
    if (!m_timeG)
        return;
    if (AbfrageArt == 1) {
        m_timeG->write(TabellenAnfrage(m_tabellenAdresse));
        return;
    }
    fristSetzen(4);
    ErsteDaten = false;
    m_verbundenMs = m_uhr.monotonMs();
}

void InternetTime::TimeGDaten(const QByteArray &daten)
{
    if (!m_timeG)
        return;
    if (AbfrageArt == 1) {
        // A server that sends without end would otherwise fill memory for the 8 s of the time-out.
        if (AntwortPuffer.size() + daten.size() > TabelleHöchstensBytes) {
            AntwortPuffer.clear();
            fehlgeschlagen(u"Sommerzeittabelle "_s + m_tabellenAdresse + u": Antwort größer als "_s
                           + QString::number(TabelleHöchstensBytes / 1024) + u" KiB, abgebrochen"_s);
            return;
        }
        // The table is just collected here; the server closing the connection marks its end and
        // leads to tabelleGeschlossen().
        AntwortPuffer += daten;
        return;
    }
    if (!ErsteDaten) {
        ErsteDaten = true;
        // The server reads its clock when the last packet of the handshake reaches it and answers at
        // once: between our connection and its first byte, one round trip. Timing from the start of
        // the connect would add the name lookup and the first half of the handshake.
        m_ersteByteMs = m_uhr.monotonMs();
        // Connected at 5000 ms and first byte at 5040 gives a round trip of 40 ms. Later pieces of
        // the same answer do not change it.
        UmlaufMs = std::max<qint64>(0, m_ersteByteMs - m_verbundenMs);
    }
    // Past four bytes the answer is wrong however long it gets; five tell that as well as more.
    ZeitPuffer += daten.left(5 - ZeitPuffer.size());
    // Exactly four bytes end the query without waiting for the server to close. If a piece takes
    // the buffer from fewer than four to five, this is skipped and zeitGeschlossen() rejects the
    // answer when the connection closes.
    if (ZeitPuffer.size() == 4) {
        Zeit(ZeitPuffer);
        zeitGeschlossen();
    }
}

// Expects the complete four bytes. It also stores ServerSekunden, from which ersteAntwort() and
// verfeinerungsAntwort() feed the interval.
QDateTime InternetTime::Zeit(const QByteArray &TstR)
{
    ServerSekunden = ServerSekundenAus(TstR);
    return Epoche1990().addSecs(ServerSekunden);
}

// Reached when the other side ends the connection; socketSchließen() cuts the signals first, so
// our own closing does not come through here.
void InternetTime::TimeGGeschlossen()
{
    if (!m_timeG)
        return;
    if (AbfrageArt == 1)
        tabelleGeschlossen();
    else
        zeitGeschlossen();
}

// A table that fails the check leaves SommerGeladen false, so the next query fetches it again. A
// valid one leads directly to the time query, with the gap kept if the query is automatic.
void InternetTime::tabelleGeschlossen()
{
    socketSchließen();
    SommerTabelle = AntwortKörper(AntwortPuffer);
    AntwortPuffer.clear();
    FristAktiv = false;
    if (TabelleGültig(SommerTabelle)) {
        SommerGeladen = true;
        zeitAbfrageStarten(Automatik);
        Q_EMIT geaendert();
        return;
    }
    fehlgeschlagen(u"Sommerzeittabelle "_s + m_tabellenAdresse + u" ungültig"_s);
}

// Reached with four bytes in hand or after the server closed early; the buffer's length tells
// which. A short or overlong first answer is tried again up to NeustartsHöchstens times, always
// with the gap. The counter survives zeitAbfrageStarten() and goes back to zero in ZeitAbfrage().
void InternetTime::zeitGeschlossen()
{
    socketSchließen();
    FristAktiv = false;
    if (VerfeinerungAktiv) {
        verfeinerungsAntwort();
        return;
    }
    if (ZeitPuffer.size() != 4) {
        if (++m_neustarts > NeustartsHöchstens) {
            fehlgeschlagen(u"Zeitserver "_s + m_zielServer + u" schließt ohne vier Bytes"_s);
            automatischeWiederholung();
            return;
        }
        m_log.DebugKv(u"InternetTime: Zeitserver "_s + m_zielServer + u" schloss nach "_s
                      + QString::number(ZeitPuffer.size()) + u" Bytes, neuer Versuch"_s);
        zeitAbfrageStarten(true);
        Q_EMIT geaendert();
        return;
    }
    ersteAntwort();
}

void InternetTime::ersteAntwort()
{
    m_versatz.antwort(ServerSekunden, m_verbundenMs, m_ersteByteMs);
    // Has to be set before Sommer() and versatzMessen(): the first would look up an invalid date,
    // the second would return without measuring.
    InternetZeitGültig = true;
    SynAn = true;
    ServerAn = true;
    VerbindenAn = true;
    Q_EMIT serverFokus();
    Sommer();
    m_log.DebugKv(u"InternetTime: Zeit von "_s + m_zielServer + u": "_s
                  + internetZeitUtc().toString(Qt::ISODateWithMs) + u", Umlaufzeit "_s + QString::number(UmlaufMs)
                  + u" ms"_s);
    versatzMessen(u"Zeitserver "_s + m_zielServer);
    // Set before planning, because verfeinerungPlanen() may find the interval narrow enough and
    // clear the flag again through verfeinerungEnde(). The buttons are already usable while the
    // refinement goes on.
    VerfeinerungAktiv = true;
    verfeinerungPlanen();
    Q_EMIT geaendert();
}

// Unlike the first query, this one is not repeated after a bad answer: a usable time exists, so
// the refinement ends with the interval reached so far.
void InternetTime::verfeinerungsAntwort()
{
    if (ZeitPuffer.size() != 4) {
        verfeinerungEnde(u"Zeitserver "_s + m_zielServer + u" schloss nach "_s + QString::number(ZeitPuffer.size())
                         + u" Bytes"_s);
        return;
    }
    // A server whose clock was set meanwhile, or another machine behind the same name.
    if (!m_versatz.antwort(ServerSekunden, m_verbundenMs, m_ersteByteMs)) {
        verfeinerungEnde(u"Zeitserver "_s + m_zielServer + u" sandte "_s
                         + Epoche1990().addSecs(ServerSekunden).toString(Qt::ISODate)
                         + u", das passt nicht zu seinen früheren Antworten"_s);
        return;
    }
    m_log.DebugKv(u"InternetTime: Zeit von "_s + m_zielServer + u": "_s
                  + internetZeitUtc().toString(Qt::ISODateWithMs) + u", Umlaufzeit "_s + QString::number(UmlaufMs)
                  + u" ms, auf "_s + QString::number(m_versatz.breiteMs()) + u" ms eingegrenzt"_s);
    versatzMessen(u"Zeitserver "_s + m_zielServer);
    verfeinerungPlanen();
    Q_EMIT geaendert();
}

void InternetTime::verfeinerungPlanen()
{
    if (m_versatz.fertig()) {
        verfeinerungEnde({});
        return;
    }
    // From the start of a query to the server reading its clock: the connection as the last one
    // took, and half its round trip.
    const qint64 vorlauf = m_verbundenMs - m_gestartetMs + UmlaufMs / 2;
    startPlanen(m_versatz.nächsterStartMs(m_letzteAbfrageMs.value(m_zielServer) + AbstandMs, vorlauf));
}

// An empty grund is the normal end. Both ways lead to nachAbfrage(), so an automatic query sets
// the clock even when its refinement broke off.
void InternetTime::verfeinerungEnde(const QString &grund)
{
    socketSchließen();
    FristAktiv = false;
    m_startUmMs = 0;
    VerfeinerungAktiv = false;
    // Whatever went wrong, the answers before it stand.
    if (!grund.isEmpty())
        m_log.DebugKv(u"InternetTime: "_s + grund + u"; es gilt, was die Antworten davor ergaben"_s);
    m_log.DebugKv(u"InternetTime: Internetzeit "_s + internetZeitUtc().toString(Qt::ISODateWithMs) + u" aus "_s
                  + QString::number(m_versatz.antworten()) + u" Antworten, auf "_s
                  + QString::number(m_versatz.breiteMs()) + u" ms eingegrenzt"_s);
    nachAbfrage();
    Q_EMIT geaendert();
}

// Ends a query that has brought no valid time and makes the window usable again. m_seitenzeit
// keeps its last offset, and with InternetZeitGültig false the page's dates may now replace it.
// Trying another server is left to the caller, through automatischeWiederholung().
void InternetTime::fehlgeschlagen(const QString &grund)
{
    socketSchließen();
    FristAktiv = false;
    m_startUmMs = 0;
    InternetZeitGültig = false;
    VerbindenAn = true;
    ServerAn = true;
    InternetZeit = FehlerText;
    Abweichung.clear();
    m_log.DebugKv(u"InternetTime: "_s + grund);
    if (Automatik)
        Q_EMIT automatischNichtGestellt(u"Die Uhr wurde nicht gestellt: "_s + grund + u'.');
    Q_EMIT geaendert();
}

void InternetTime::Sommer()
{
    // The date is looked up in winter time, so the hour has to be set before internetZeitAnzeige()
    // reads it. 23:30 UTC is 00:30 of the next day here, and it is that day the table is asked
    // about; if it lies in summer time, the offset becomes 7200 s.
    m_zonenSekunden = 3600;
    const QDate heute = internetZeitAnzeige().date();
    if (SommerzeitAm(SommerTabelle, heute))
        m_zonenSekunden += 3600;
}

void InternetTime::nachAbfrage()
{
    // Kept for later because the two branches that follow return before the window is hidden.
    m_schließenDanach = Schließen;
    // The user's "Synchronisieren" under way sets the clock from the same time; its end reports.
    if (m_synchron != Synchron::Aus)
        return;
    if (Automatik) {
        synchronisieren(false);
        return;
    }
    if (Schließen) {
        Q_EMIT verbergen();
        Q_EMIT statusMelden(u"Zeit-update um "_s + m_uhr.jetzt().toString(Anzeigeformat));
    }
}

// True from the start of the table's download to the first answer, including a wait for the gap
// between queries; the refinement does not count.
bool InternetTime::ersteAbfrageLäuft() const
{
    return !VerfeinerungAktiv && (m_timeG || m_startUmMs > 0);
}

// Moves on to the next server and wraps round: with seven entries, index 6 is followed by 0. The
// check for an empty list also keeps the remainder from dividing by zero. As the new query is
// automatic, the gap to each server still holds.
void InternetTime::automatischeWiederholung()
{
    if (!Automatik || !m_verbindung.InternetDa || m_server.isEmpty())
        return;
    m_wahl = (m_wahl + 1) % int(m_server.size());
    m_log.DebugKv(u"InternetTime: nächster Zeitserver "_s + aktuellerServer());
    ZeitAbfrage(true, false);
}

void InternetTime::TimITakt()
{
    SystemZeit = m_uhr.jetzt().toString(Anzeigeformat);
    if (InternetZeitGültig) {
        const QDateTime utc = internetZeitUtc();
        InternetZeit = internetZeitAnzeige().toString(Anzeigeformat);
        // Positive when the PC is ahead: internet time 12:00:00.000 against 12:00:01.500 on the PC
        // gives 1500 and "1,500 s vor".
        const qint64 abweichung = utc.msecsTo(m_uhr.jetzt());
        Abweichung = u"Die Systemzeit geht "_s + Sekundentext(qAbs(abweichung))
            + (abweichung >= 0 ? u" s vor"_s : u" s nach"_s);
    }
    versatzPrüfen();
    geplanterStart();
    if (FristAktiv && FristAbgelaufen(Frist, m_uhr)) {
        // Cleared before the failure is handled, because automatischeWiederholung() may arm a
        // deadline for the next server, which clearing afterwards would switch off.
        FristAktiv = false;
        if (VerfeinerungAktiv) {
            verfeinerungEnde(u"Zeitserver "_s + m_zielServer + u" antwortet nicht"_s);
        } else {
            fehlgeschlagen(AbfrageArt == 1 ? QString(u"Sommerzeittabelle: keine Antwort von "_s + m_tabellenAdresse)
                                           : QString(u"Zeitserver "_s + m_zielServer + u" antwortet nicht"_s));
            automatischeWiederholung();
        }
    }
    synchronWarten();
    Q_EMIT geaendert();
}

void InternetTime::versatzMessen(const QString &quelle)
{
    if (!InternetZeitGültig)
        return;
    versatzSetzen(gemessenerVersatzMs(), quelle);
}

// Publishes an offset with its source. The old values are read before they are overwritten, and an
// empty source marks the first offset. Small changes are stored and shown but not logged, which
// keeps the log short while the interval narrows.
void InternetTime::versatzSetzen(qint64 neu, const QString &quelle)
{
    const bool erster = m_seitenzeit.quelle.isEmpty();
    const qint64 alt = m_seitenzeit.versatzMs;
    const bool gleich = !erster && neu == alt && quelle == m_seitenzeit.quelle;
    m_seitenzeit.versatzMs = neu;
    m_seitenzeit.quelle = quelle;
    VersatzText = u"Zeit der Seite: Systemzeit "_s + VorzeichenSekunden(neu) + u" s ("_s + quelle + u')';
    if (erster || qAbs(neu - alt) > VersatzMeldenAbMs)
        m_log.DebugKv(u"InternetTime: Gebote und Countdown nach der Zeit der Seite, Systemzeit "_s
                      + VorzeichenSekunden(neu) + u" s ("_s + quelle
                      + (erster ? QString() : u", vorher "_s + VorzeichenSekunden(alt) + u" s"_s) + u")"_s);
    if (!gleich)
        Q_EMIT geaendert();
}

void InternetTime::seitenDatum(const QDateTime &datum, qint64 gesendetMs, qint64 kopfMs)
{
    const qint64 sekunden = Epoche1990().secsTo(datum);
    // Dates that leave nothing of the earlier ones: the site's clock moved, they start over.
    if (!m_datumsVersatz.antwort(sekunden, gesendetMs, kopfMs)) {
        m_datumsVersatz.leeren();
        // The date that contradicted the others is entered again after emptying, so the new
        // interval begins with it.
        m_datumsVersatz.antwort(sekunden, gesendetMs, kopfMs);
    }
    if (!InternetZeitGültig) {
        versatzSetzen(pcVersatzMs(m_datumsVersatz), DatumQuelle);
        return;
    }
    // The time server's offset is the finer one; the dates, to the second, only check it.
    const auto [von, bis] = pcBereichMs(m_datumsVersatz);
    const qint64 versatz = m_seitenzeit.versatzMs;
    // Measures how far the offset lies outside the dates' range, whose upper end is exclusive. For
    // a range from 200 to 1200, an offset of -300 gives 500, one of 1500 gives -300, and one of
    // 700 gives 0.
    const qint64 abweichung = versatz < von ? von - versatz : versatz >= bis ? bis - versatz : 0;
    const bool abweichend = qAbs(abweichung) > DatumAbweichungMs;
    // A filled DatumText means that a deviation is already reported. If that matches the new
    // finding nothing happens, so the log gets one entry when the deviation begins and one when it
    // ends.
    if (abweichend == !DatumText.isEmpty())
        return;
    if (abweichend) {
        DatumText = u"Datum der Seite: "_s + VorzeichenSekunden(abweichung) + u" s abweichend"_s;
        m_log.DebugKv(u"InternetTime: das Datum der Seite weicht um "_s + VorzeichenSekunden(abweichung)
                      + u" s von der Zeit der Seite ab (Systemzeit "_s + VorzeichenSekunden(versatz) + u" s, "_s
                      + m_seitenzeit.quelle + u')');
    } else {
        DatumText.clear();
        m_log.DebugKv(u"InternetTime: das Datum der Seite stimmt wieder mit der Zeit der Seite überein"_s);
    }
    Q_EMIT geaendert();
}

void InternetTime::versatzPrüfen()
{
    // Between queries the system clock may have been moved (by NTP, by the user): the internet time
    // runs on the steady clock, so the offset is read again.
    if (!InternetZeitGültig || m_seitenzeit.quelle.isEmpty())
        return;
    // The source stays the same, as only the system clock has moved. Putting it forward by 5 s
    // lowers the measured offset by about 5000 ms. The threshold keeps tiny differences between
    // two clock readings from causing an update on every tick.
    if (qAbs(gemessenerVersatzMs() - m_seitenzeit.versatzMs) > VersatzMeldenAbMs)
        versatzMessen(m_seitenzeit.quelle);
}

qint64 InternetTime::gemessenerVersatzMs() const
{
    return pcVersatzMs(m_versatz);
}

std::pair<qint64, qint64> InternetTime::pcBereichMs(const Versatzintervall &v) const
{
    // The PC's time less the steady clock's, in the answers' count since 1990.
    const qint64 pc = Epoche1990().msecsTo(m_uhr.jetzt()) - m_uhr.monotonMs();
    // The ends say what has to be added to the PC's time, so positive values mean that the PC is
    // behind. An interval from 1000 to 2000 with pc at 1300 gives -300 to 700.
    return {v.vonMs() - pc, v.bisMs() - pc};
}

qint64 InternetTime::pcVersatzMs(const Versatzintervall &v) const
{
    // The answers narrow the site's time to an interval, whose middle the clock shows. A PC clock
    // inside that interval is as right as the answers can tell: moving the bids by the middle would
    // only move them by the measurement's own error.
    const auto [von, bis] = pcBereichMs(v);
    // From -300 to 700 the range contains 0 and the offset is 0. From 200 to 1200, with the middle
    // 500 above the lower end, it is 700. The distance to the middle comes from the interval
    // itself, since subtracting pc shifts both ends alike.
    return von <= 0 && 0 <= bis ? 0 : von + (v.mitteMs() - v.vonMs());
}
