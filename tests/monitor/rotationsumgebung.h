#pragma once

#include "abrufrotation.h"
#include "anzeigeschalter.h"
#include "einstellungen.h"
#include "kontowerte.h"
#include "listenumgebung.h"
#include "loescher.h"
#include "monitorwerte.h"
#include "sandbox.h"
#include "testeinstellungen.h"
#include "wincoms.h"

#include <QTest>

// The fetch rotation on a fresh data folder and settings, with the item-page host pointed at
// an in-process simulated site, and a clock that stands still until the test moves it.
struct RotationsUmgebung : ListenUmgebung
{
    Sandbox sandbox{uhr};
    Einstellungen einstellungen = [this] {
        EinstellungenIsolieren(dir.filePath(QStringLiteral("config")));
        return Einstellungen();
    }();
    Löscher löscher;
    Monitorwerte monitor;
    Kontowerte konto;
    Anzeigeschalter schalter;
    Abrufrotation abruf{uhr, log, tabelle, speicher, konto, schalter, verbindung, einstellungen, löscher, monitor,
                        ordner.temp()};

    RotationsUmgebung()
    {
        sandbox.starten();
        einstellungen.schreiben(Einstellung::ArtikelHost, sandbox.adresse());
        verbindung.InternetDa = true;
    }

    // Auctions "2001", "2002", … on the site and in the list; cookies as given per row.
    void auktionen(int anzahl, const QStringList &cookies = {})
    {
        QByteArray dat = "<SPR>\r\n";
        QByteArray txc;
        for (int i = 1; i <= anzahl; ++i) {
            AuktionsDaten d;
            d.nummer = QString::number(2000 + i);
            d.titel = QStringLiteral("Auktion %1").arg(i);
            d.ende = uhr.jetzt().addSecs(3600 + i);
            d.startpreis = 100 * i;
            sandbox.marktplatz().anlegen(d);
            dat += d.nummer.toLatin1() + "<S>" + d.titel.toLatin1() + "<S>"
                + d.ende.toString(QStringLiteral("dd.MM.yy HH:mm:ss")).toLatin1() + "<S>50<S>Auto\r\n";
            txc += (cookies.value(i - 1).isEmpty() ? QByteArray("Leer") : cookies.value(i - 1).toLatin1()) + "\r\n";
        }
        laden(dat, txc);
    }

    // Moves the clock on and lets every fetcher tick (twice: a tick does one thing at most).
    void gehen(double sekunden)
    {
        uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000.0)));
        for (int runde = 0; runde < 2; ++runde) {
            for (int a = 1; a <= abruf.anzahlAbrufer(); ++a)
                abruf.abrufer(a).Takt();
        }
    }

    double rest(int a) const { return uhr.jetzt().time().msecsTo(abruf.abrufer(a).TimeOutState()) / 1000.0; }

    // Whether every running request, except those of the rows given, has its answer in:
    // its deadline is down to the last 0.3 s, or it has not reached its connect step.
    bool angekommen(const QList<int> &ausgenommen = {}) const
    {
        for (int a = 1; a <= abruf.anzahlAbrufer(); ++a) {
            const WinComS &w = abruf.abrufer(a);
            if (w.State() == 0 || ausgenommen.contains(w.ListIndexState()))
                continue;
            const bool verbunden = w.TimeState().msecsTo(uhr.jetzt()) > 100;
            if (verbunden && rest(a) > 0.35)
                return false;
        }
        return true;
    }
};
