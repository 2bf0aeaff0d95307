#include "auktionstabelle.h"
#include "browserprofil.h"
#include "einstellungen.h"
#include "frmanzeige.h"
#include "login.h"
#include "palvarofixture.h"
#include "sandbox.h"
#include "sitzung.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Distinctive enough that searching the log for it cannot hit ordinary text.
const QString Passwort = u"Pw-7rT!sandkasten"_s;
const QString Gelistet = u"3002"_s;
}

// "Mein eBay" of the program on the real browser engine against the simulated site: the
// watch list needs a sign-in (every run has a fresh browser profile), the add dialog fetches
// each new auction's page once and stores it.
class TstMeinEbayImport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BrowserProfil> profil;
    std::unique_ptr<PalvaroFixture> f;
    std::unique_ptr<Sandbox> site;

    void auktion(const QString &nummer, const QString &titel, int sekunden, bool beobachtet = true)
    {
        AuktionsDaten d;
        d.nummer = nummer;
        d.titel = titel;
        // Relative to the program's clock, which the site uses too; both sides agree on how long
        // an auction has left.
        d.ende = f->uhr.jetzt().addSecs(sekunden);
        d.beobachtet = beobachtet;
        site->marktplatz().anlegen(d);
    }

    // Waits with the program's clock following the real one, so that the browser control's and
    // the fetchers' deadlines pass as they would.
    bool warten(const std::function<bool()> &bedingung, int ms)
    {
        // Sets the clock to the starting time plus the real time elapsed, so a slow round does not
        // make it lag: after 500 ms it stands at start + 500 ms. Returns false once ms have passed
        // with the condition still unmet.
        QElapsedTimer t;
        t.start();
        const QDateTime anfang = f->uhr.jetzt();
        while (!bedingung()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(20);
            f->uhr.stellen(anfang.addMSecs(t.elapsed()));
        }
        return true;
    }

    const AuctionEntry *zeile(const QString &nummer) const
    {
        const AuktionsTabelle &t = f->palvaro->tabelle();
        for (int r = 1; r <= t.anzahl(); ++r)
            if (t.zeile(r).AuktionsNr == nummer)
                return &t.zeile(r);
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        site = std::make_unique<Sandbox>(f->uhr);
        QVERIFY(site->starten());
        site->marktplatz().konto().passwort = Passwort;
        const QString pem = f->ordner.filePath(u"sandbox.pem"_s);
        QFile datei(pem);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(Sandbox::zertifikat().toPem());
        datei.close();
        Einstellungen e;
        e.schreiben(Einstellung::ArtikelHost, site->adresse());
        e.schreiben(Einstellung::MeinEbayHostDE, site->adresse());
        e.schreiben(Einstellung::AnmeldeHostDE, site->adresse());
        e.schreiben(Einstellung::SeiteDE, u"127.0.0.1"_s);
        profil = std::make_unique<BrowserProfil>(f->ordner.filePath(u"browser"_s), pem);
        Palvaro &p = *f->palvaro;
        p.importBrowserSetzen(profil->fabrik());
        // The stored account, and the session as it stands once signed in with it.
        p.kontodaten().speichern({u"palvaro_tester"_s, Passwort, {}, {}});
        p.sitzung()->EingeLogt = true;
        p.sitzung()->eBay = u"127.0.0.1"_s;
        QVERIFY(p.ordner().anlegen());
        f->auktionsdatei({Gelistet + u"<S>Zange<S>15.12.26 16:00:00<S>7<S>Auto"_s});
        p.speicher().AuktionenLaden();
        QCOMPARE(p.tabelle().anzahl(), 1);
    }

    void cleanup()
    {
        f.reset();
        profil.reset();
        site.reset();
    }

    // Three watched, one of them listed already; a fourth auction that is not watched.
    void import_addsEveryNewWatchedAuction()
    {
        auktion(u"3001"_s, u"Lötkolben mit Ständer"_s, 7200);
        auktion(Gelistet, u"Zange"_s, 9000);
        auktion(u"3003"_s, u"Schraubstock mit Backen"_s, 5400);
        auktion(u"3004"_s, u"Nicht beobachtet"_s, 5400, false);
        const QDateTime start = f->uhr.jetzt();
        // The main window's "&Mein eBay".
        Q_EMIT f->palvaro->anzeige()->meinEbayAngefordert();
        QVERIFY(f->palvaro->meinEbay().MeinEbayAnfrage);
        QCOMPARE(f->palvaro->anzeige()->Status()->text(), u"Mein eBay wird abgefragt."_s);
        QVERIFY(warten([this] { return !f->palvaro->meinEbay().MeinEbayAnfrage; }, 90000));

        QCOMPARE(f->palvaro->anzeige()->Status()->text(), u"Auktionen wurden gespeichert"_s);
        // The account window's status line no longer says the import is at work.
        QCOMPARE(f->palvaro->login()->lblStatus->text(), u"Auktionen wurden gespeichert"_s);
        QCOMPARE(f->palvaro->tabelle().anzahl(), 3);
        const QList<std::tuple<QString, QString, int>> neu{{u"3001"_s, u"Lötkolben mit Ständer"_s, 7200},
                                                            {u"3003"_s, u"Schraubstock mit Backen"_s, 5400}};
        for (const auto &[nummer, titel, sekunden] : neu) {
            const AuctionEntry *e = zeile(nummer);
            QVERIFY2(e, qPrintable(nummer));
            QCOMPARE(e->Titel, titel);
            QCOMPARE(e->Status, u"Manuell"_s);
            QCOMPARE(e->zustand, Zustand::Manuell);
            QVERIFY(!e->MeinGebot);
            const QDateTime ende = start.addSecs(sekunden);
            QCOMPARE(e->EndzeitDatum, ende.addMSecs(-ende.time().msec()));
        }
        // The listed auction keeps its bid and is not fetched again by the dialog.
        QCOMPARE(zeile(Gelistet)->Status, u"Auto"_s);
        QVERIFY(!zeile(u"3004"_s));
        int artikelseiten = 0;
        for (const Anfrage &a : site->marktplatz().anfragen())
            if (a.ziel.contains(u"ViewItem"_s) && a.ziel.contains(u"item=3001"_s))
                ++artikelseiten;
        QCOMPARE(artikelseiten, 1);
        QVERIFY(!f->palvaro->log().text().contains(Passwort));
    }

    void falschesPasswort_endetMitDerMeldungDesBrowsers()
    {
        auktion(u"3001"_s, u"Lötkolben"_s, 7200);
        f->palvaro->kontodaten().speichern(Einstellung::Pass, u"falsch"_s);
        f->palvaro->MeinEbaySenden();
        QVERIFY(f->palvaro->meinEbay().MeinEbayAnfrage);
        QVERIFY(warten([this] { return !f->palvaro->meinEbay().MeinEbayAnfrage; }, 90000));
        QCOMPARE(f->palvaro->anzeige()->Status()->text(), u"Ihre Zugangsdaten. sind ungültig"_s);
        QCOMPARE(f->palvaro->tabelle().anzahl(), 1);
    }

    void nichtEingeloggt_zeigtDieWarnung()
    {
        f->palvaro->sitzung()->EingeLogt = false;
        Q_EMIT f->palvaro->anzeige()->meinEbayAngefordert();
        QCOMPARE(f->meldungen.boxen.size(), 1);
        QCOMPARE(f->meldungen.boxen.at(0).text, u"Nicht bei eBay eingeloggt."_s);
        QCOMPARE(f->meldungen.boxen.at(0).titel, u"Palvaro: Fehler"_s);
        QVERIFY(!f->palvaro->meinEbay().MeinEbayAnfrage);
        QVERIFY(site->marktplatz().anfragen().empty());
    }
};

QTEST_MAIN(TstMeinEbayImport)
#include "tst_meinebayimport.moc"
