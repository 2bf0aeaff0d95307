/*
 * Wires a monitor loop to the auction list of its base and records what the loop asks for. Signals
 * end up in plain members that a test reads afterwards: lists for the requests that may come
 * repeatedly, single values for the total price and the time sync. Rows are built relative to the
 * standing clock, so their remaining time changes only when the test moves it.
 */
#pragma once

#include "anzeigeschalter.h"
#include "energiewerte.h"
#include "kontowerte.h"
#include "gebotsprotokoll.h"
#include "listenumgebung.h"
#include "monitorlauf.h"
#include "monitorwerte.h"
#include "seitenzeit.h"
#include "zeilenwerte.h"

// The monitor loop over a list that the test fills, with a clock that stands still and the
// bids going to the recorder.
struct MonitorUmgebung : ListenUmgebung
{
    Energiewerte energie;
    Monitorwerte werte;
    Gebotsprotokoll gebote{tabelle, log};
    // Stays at -1 until the loop reports a total, so a reported zero can be told from no report.
    double GesamtPreis = -1; // in euros
    double senTim = 0;
    Anzeigeschalter schalter;
    Kontowerte konto;
    Seitenzeit seitenzeit;
    // Members are initialised in the order of declaration, so the loop has to stand below the
    // objects passed to it.
    Monitorlauf lauf{uhr, log, tabelle, speicher, verbindung, energie, werte, gebote, schalter, konto, seitenzeit};
    QList<bool> wahlen;
    QList<int> schlafCountdowns;
    QList<int> trennCountdowns;

    MonitorUmgebung()
    {
        QObject::connect(&lauf, &Monitorlauf::verbindungWahlAnfordern, [this](bool autoKv) { wahlen.append(autoKv); });
        QObject::connect(&lauf, &Monitorlauf::schlafCountdownAnfordern, [this](int s) { schlafCountdowns.append(s); });
        QObject::connect(&lauf, &Monitorlauf::trennCountdownAnfordern, [this](int s) { trennCountdowns.append(s); });
        QObject::connect(&lauf, &Monitorlauf::gesamtPreis, [this](Betrag preis) { GesamtPreis = double(preis.cent()) / 100.0; });
        QObject::connect(&lauf, &Monitorlauf::zeitabgleichAnfordern, [this](double um) { senTim = um; });
    }

    // A row of auction `nr` ending `sekunden` from now.
    AuctionEntry zeile(const QString &nr, qint64 sekunden, Zustand zustand = Zustand::Auto,
                       const QString &gebot = QStringLiteral("20,00"), const QString &gebote = QString()) const
    {
        AuctionEntry e;
        e.AuktionsNr = nr;
        e.Titel = QStringLiteral("Titel ") + nr;
        e.EndzeitDatum = uhr.jetzt().addSecs(sekunden).toUTC();
        e.Endzeit = e.EndzeitDatum.toLocalTime().toString(QStringLiteral("dd.MM.yy HH:mm:ss"));
        e.MeinGebot = GebotAusText(gebot);
        GeboteSetzen(e, gebote);
        e.zustand = zustand;
        e.Status = ZustandText(zustand);
        return e;
    }

    // Moves the clock only; the loop is not ticked here.
    void gehen(double sekunden) { uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000.0))); }
};
