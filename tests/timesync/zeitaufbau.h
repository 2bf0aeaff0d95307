#pragma once

#include "debuglog.h"
#include "einstellungen.h"
#include "internettime.h"
#include "seitenzeit.h"
#include "systemuhrattrappe.h"
#include "testeinstellungen.h"
#include "testuhr.h"
#include "verbindungszustand.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <memory>

// A time window's logic with its own settings, a clock that stands still and a system clock
// that records what it is asked (or the one given). Every time server and the table point at loopback.
struct ZeitAufbau
{
    explicit ZeitAufbau(const QStringList &server = {}, const QString &tabelle = {},
                        const QDateTime &start = QDateTime(QDate(2030, 1, 15), QTime(12, 0), QTimeZone::utc()),
                        Systemuhr *andereSystemuhr = nullptr)
        : uhr(start)
    {
        EinstellungenIsolieren(ordner.filePath(QStringLiteral("einstellungen")));
        einstellungen = std::make_unique<Einstellungen>();
        ZeithostsSetzen(*einstellungen, server, tabelle);
        log = std::make_unique<DebugLog>(uhr, ordner.filePath(QStringLiteral("fehlerM.txt")));
        zeit = std::make_unique<InternetTime>(uhr, *einstellungen, *log, verbindung,
                                              andereSystemuhr ? *andereSystemuhr : systemuhr, seitenzeit);
        zeit->TimI.stop(); // tests tick by hand
        zeit->Install();
    }

    // The clock moves on; time passes.
    void vor(double sekunden)
    {
        uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000)));
        zeit->TimITakt();
    }

    // An RFC 868 answer for the moment t.
    static QByteArray bytesFür(const QDateTime &t)
    {
        const auto s = quint32(t.toSecsSinceEpoch() + 2208988800LL);
        const char b[4] = {char(s >> 24), char(s >> 16), char(s >> 8), char(s)};
        return QByteArray(b, 4);
    }

    // A server that connects and sends these pieces (and closes when schließen).
    void antwort(const QList<QByteArray> &stücke, bool schließen = false)
    {
        zeit->TimeGVerbunden();
        for (const QByteArray &s : stücke)
            zeit->TimeGDaten(s);
        if (schließen)
            zeit->TimeGGeschlossen();
    }

    // How a played server answers a query.
    enum class Spiel { Richtig, Schweigen, DreiBytes, FuenfBytes };

    // What a played server saw: the steady-clock starts of the queries, and the times it read
    // for the queries it answered.
    struct Gespielt
    {
        QList<qint64> startMs;
        QList<QDateTime> gelesen;
    };

    // Plays the time server, in steps of 1 ms, for the query under way or the next one and those
    // of the refinement after it, until the refinement has ended (or `abfragen` queries have been
    // played, or a minute has passed). A query connects one round trip after it starts; the server
    // reads its true time (wahr) lesenAnteil of a round trip later, and the first byte arrives one
    // round trip after the connection. Query i is answered as spiele[i] says, right when there is none.
    Gespielt serverSpielen(const std::function<QDateTime()> &wahr, qint64 umlaufMs = 0, double lesenAnteil = 0.5,
                           const QList<Spiel> &spiele = {}, int abfragen = 0)
    {
        Gespielt g;
        bool gefragt = false;
        bool verbunden = false;
        QByteArray bytes;
        bool verfeinert = false;
        for (int ms = 0; ms < 60000; ++ms) {
            if (!gefragt && zeit->FristAktiv) {
                gefragt = true;
                verbunden = false;
                bytes.clear();
                g.startMs.append(uhr.monotonMs());
            }
            const Spiel spiel = spiele.value(g.startMs.size() - 1, Spiel::Richtig);
            const qint64 seit = gefragt ? uhr.monotonMs() - g.startMs.last() : -1;
            if (gefragt && spiel != Spiel::Schweigen && !verbunden && seit >= umlaufMs) {
                zeit->TimeGVerbunden();
                verbunden = true;
            }
            if (verbunden && bytes.isEmpty() && seit >= umlaufMs + qRound64(lesenAnteil * double(umlaufMs))) {
                g.gelesen.append(wahr());
                bytes = bytesFür(g.gelesen.last());
            }
            if (verbunden && seit >= 2 * umlaufMs) {
                verbunden = false;
                if (spiel == Spiel::Richtig) {
                    zeit->TimeGDaten(bytes);
                } else {
                    zeit->TimeGDaten(spiel == Spiel::DreiBytes ? bytes.left(3) : bytes + '\0');
                    zeit->TimeGGeschlossen();
                }
            }
            // Answered, or a query without an answer ended in its time-out.
            gefragt = gefragt && zeit->FristAktiv;
            if (!gefragt && abfragen > 0 && g.startMs.size() == abfragen)
                break;
            verfeinert = verfeinert || zeit->VerfeinerungAktiv;
            if (verfeinert && !zeit->VerfeinerungAktiv && !gefragt)
                break;
            vor(0.001);
        }
        return g;
    }

    // Starts a query with the table already accepted; the socket goes to a closed port.
    void abfrageOhneTabelle(bool automatik = false, bool schließen = false,
                            const QByteArray &tabelle = "30.03.2030*26.10.2030*")
    {
        zeit->SommerGeladen = true;
        zeit->SommerTabelle = tabelle;
        zeit->ZeitAbfrage(automatik, schließen);
    }

    QTemporaryDir ordner;
    TestUhr uhr;
    std::unique_ptr<Einstellungen> einstellungen;
    std::unique_ptr<DebugLog> log;
    Verbindungszustand verbindung;
    SystemuhrAttrappe systemuhr;
    Seitenzeit seitenzeit;
    std::unique_ptr<InternetTime> zeit;
};
