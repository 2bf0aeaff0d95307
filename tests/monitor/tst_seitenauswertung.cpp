#include "anzeigeschalter.h"
#include "auktion.h"
#include "auktionstabelle.h"
#include "belegung.h"
#include "debuglog.h"
#include "kontowerte.h"
#include "loescher.h"
#include "seitenauswertung.h"
#include "seiten.h"
#include "testuhr.h"
#include "zeilenwerte.h"

#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {
// Time of both the test clock and the page rendering. It lies 45 minutes 30 seconds before
// Winterende, so the auction is still running unless a test moves the clock.
const QDateTime Jetzt(QDate(2026, 12, 13), QTime(19, 0, 0));
const QDateTime Winterende(QDate(2026, 12, 13), QTime(19, 45, 30));

// An item page of the simulated site, as it serves it.
QString Seite(AuktionsDaten d, const QString &bieter = {})
{
    // The defaults apply only to fields left unset, and d is a copy, so the caller's data stays as
    // it was. Number and title match those that Zeile gives the row.
    if (d.nummer.isEmpty())
        d.nummer = u"110012345601"_s;
    if (d.titel.isEmpty())
        d.titel = u"Röhrenradio"_s;
    if (!d.ende.isValid())
        d.ende = Winterende;
    Auktion auktion(d);
    // The bid is a maximum well above the start price. With a start of 500 cents it is 2000, yet
    // the rows below expect "5,00  G. 001": a single bidder does not drive up the price.
    if (!bieter.isEmpty())
        auktion.bieten(bieter, d.startpreis * 4, Jetzt);
    return Seiten::artikel(auktion, Jetzt, u"http://127.0.0.1:8080"_s);
}

// Prices are in cents: 1250 stands for "12,50". The other fields stay unset for Seite to fill in.
AuktionsDaten Daten(Cent start = 500)
{
    AuktionsDaten d;
    d.startpreis = start;
    return d;
}

// The page with its bid line turned into a link "n Gebote".
QString MitGeboten(QString seite, int n)
{
    // Works only on a page without bids. If the text is not found, replace changes nothing and the
    // page comes back with its own bid line.
    seite.replace(u"<td>0 Gebote</td>"_s, u"<td><a href=\"x\">%1 Gebote</a></td>"_s.arg(n));
    return seite;
}

// What the columns of a row show before a page: a price and a countdown no page gives.
const QString AltGebote = u"99,99  G. 077"_s;
// This is how the 4711 seconds set in Zeile are shown: 1 h (3600) + 18 min (1080) + 31 s.
const QString AltEndzeit = u"01:18:31"_s;

QString gebote(const AuktionsTabelle &tabelle)
{
    return Spaltentext(tabelle, 1, AuktionsTabelle::Gebote);
}

QString endzeit(const AuktionsTabelle &tabelle)
{
    return Spaltentext(tabelle, 1, AuktionsTabelle::Endzeit);
}

// Leaves EndzeitDatum unset, so a valid date there afterwards proves that a page was read into the
// row.
AuctionEntry Zeile(Zustand zustand, const QString &status = {})
{
    AuctionEntry e;
    e.AuktionsNr = u"110012345601"_s;
    e.Titel = u"Röhrenradio"_s;
    e.Restzeit = 4711;
    GeboteSetzen(e, AltGebote);
    e.Status = status;
    e.zustand = zustand;
    return e;
}
}

// The item page parser on pages of the simulated site.
class TstSeitenauswertung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // End times are local; read them as a German user's PC does.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take over the changed TZ; without it, conversions could go on using
        // the zone of the machine running the tests.
        tzset();
    }

    void page_updatesTheRow_data()
    {
        // States travel as plain int and are cast to Zustand in the test. "zustandVorher" and
        // "statusVorher" describe the row before the page, the columns after "user" what is
        // expected afterwards.
        QTest::addColumn<QString>("seite");
        QTest::addColumn<int>("zustandVorher");
        QTest::addColumn<QString>("statusVorher");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("gebote");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<bool>("sofortkauf");
        QTest::addColumn<double>("hbPreis");
        QTest::addColumn<bool>("endeGelesen");

        const QString ohneGebote = Seite(Daten(1250));
        QTest::newRow("price and five bids") << MitGeboten(ohneGebote, 5) << 2 << u"Auto"_s << QString()
                                             << u"12,50  G. 005"_s << u"Auto"_s << 2 << false << 0.0 << true;
        // The old status text is empty but "Manuell" is expected: the text is written anew from
        // the state, here 1, even when the state does not change.
        QTest::newRow("no bids: the price alone") << ohneGebote << 1 << QString() << QString() << u"12,50"_s
                                                  << u"Manuell"_s << 1 << false << 0.0 << true;
        QTest::newRow("price above 1.000 EUR") << MitGeboten(Seite(Daten(123456)), 12) << 0 << QString() << QString()
                                               << u"1234,56  G. 012"_s << QString() << 0 << false << 0.0 << true;
        // The bid count is padded to three digits but not cut to them: 5 gives "005", 1234 stays
        // "1234". The amount is shown without thousands separators.
        QTest::newRow("1.000.000 EUR") << MitGeboten(Seite(Daten(100000000)), 1234) << 0 << QString() << QString()
                                       << u"1000000,00  G. 1234"_s << QString() << 0 << false << 0.0 << true;

        AuktionsDaten sofort = Daten(500);
        sofort.sofortKaufPreis = 9900;
        QTest::newRow("buy-it-now before the description") << Seite(sofort) << 0 << QString() << QString()
                                                           << u"5,00  Sofort"_s << QString() << 0 << true << 0.0 << true;
        // The description contains the very words that mark a buy-it-now offer, a multi-item
        // listing and a high bidder. None of them may count here, so Gebote holds the price alone
        // and sofortkauf stays false.
        AuktionsDaten beschreibung = Daten(500);
        beschreibung.beschreibung = u"Kein Sofort-Kauf, keine Liste der Höchstbietenden."_s;
        QTest::newRow("phrases only in the description") << Seite(beschreibung) << 0 << QString() << QString()
                                                         << u"5,00"_s << QString() << 0 << false << 0.0 << true;
        AuktionsDaten liste = Daten(300);
        liste.liste = true;
        QTest::newRow("multi-item listing") << Seite(liste) << 0 << QString() << QString() << u"3,00  Liste  "_s
                                            << QString() << 0 << false << 0.0 << true;

        // One page for three rows, which differ only in the row's earlier state and the account
        // name. Only an exact match of the name turns 2 into 9 and stores 5.00 as hbPreis; state 4
        // is kept even on a match.
        const QString eigenesGebot = Seite(Daten(500), u"palvaro_tester"_s);
        QTest::newRow("account is the high bidder") << eigenesGebot << 2 << u"Auto"_s << u"palvaro_tester"_s
                                                    << u"5,00  G. 001"_s << u"H. B."_s << 9 << false << 5.0 << true;
        QTest::newRow("high bidder while waiting to bid") << eigenesGebot << 4 << u"Warten"_s << u"palvaro_tester"_s
                                                          << u"5,00  G. 001"_s << u"Warten"_s << 4 << false << 0.0
                                                          << true;
        QTest::newRow("letter case of the name counts") << eigenesGebot << 2 << u"Auto"_s << u"Palvaro_Tester"_s
                                                        << u"5,00  G. 001"_s << u"Auto"_s << 2 << false << 0.0 << true;
        QTest::newRow("no account name") << ohneGebote << 2 << u"Auto"_s << QString() << u"12,50"_s << u"Auto"_s << 2
                                         << false << 0.0 << true;
        // The clock is still before the end, so a rival in the lead does not take state 9 from the
        // row. The same change after the end is covered by afterTheEnd_theItemPageDecides.
        QTest::newRow("high bidder before, another now") << Seite(Daten(500), u"sammler77"_s) << 9 << u"H. B."_s
                                                         << u"palvaro_tester"_s << u"5,00  G. 001"_s << u"H. B."_s << 9
                                                         << false << 0.0 << true;
        QTest::newRow("outbid") << Seite(Daten(500), u"sammler77"_s) << 8 << u"alt"_s << u"palvaro_tester"_s
                                << u"5,00  G. 001"_s << u"Ü. B."_s << 8 << false << 0.0 << true;

        // "1,234,56" cannot be read as an amount, so the old Gebote text stays. The end time is
        // still taken over, so a bad price does not discard the rest of the page.
        QString unlesbar = ohneGebote;
        unlesbar.replace(u"<b>EUR 12,50</b>"_s, u"<b>EUR 1,234,56</b>"_s);
        QTest::newRow("price that is no amount") << unlesbar << 2 << u"Auto"_s << QString() << AltGebote << u"Auto"_s
                                                 << 2 << false << 0.0 << true;
        QString ohnePreis = ohneGebote;
        // The figure 12,50 stays on the page but loses its "<b>EUR" marker, so it must not be
        // picked up as the price.
        ohnePreis.replace(u"<b>EUR 12,50</b>"_s, u"12,50"_s);
        QTest::newRow("no price marker") << ohnePreis << 1 << QString() << QString() << AltGebote << u"Manuell"_s << 1
                                         << false << 0.0 << true;
        QTest::newRow("no end time") << Seiten::wartung() << 2 << u"Auto"_s << QString() << AltGebote << u"Auto"_s << 2
                                     << false << 0.0 << false;
        // Built from the buy-it-now page to show how far a page without a usable end time gets:
        // the sofortkauf flag is set, but price and end time are not taken over.
        QString ungültig = Seite(sofort);
        ungültig.replace(u"endet 13.12.26 19:45:30"_s, u"endet 32.13.26 19:45:30"_s);
        QTest::newRow("end time that is no date") << ungültig << 2 << u"Auto"_s << QString() << AltGebote << u"Auto"_s
                                                  << 2 << true << 0.0 << false;
        QString punktVorne = ohneGebote;
        punktVorne.replace(u"endet 13.12.26"_s, u"endet .13.12.26"_s);
        QTest::newRow("point at the start of the end text") << punktVorne << 2 << u"Auto"_s << QString() << AltGebote
                                                            << u"Auto"_s << 2 << false << 0.0 << false;
    }

    void page_updatesTheRow()
    {
        QFETCH(QString, seite);
        QFETCH(int, zustandVorher);
        QFETCH(QString, statusVorher);
        QFETCH(QString, user);
        QFETCH(bool, endeGelesen);

        Umgebung u;
        u.tabelle.setzen({Zeile(Zustand(zustandVorher), statusVorher)});
        u.konto.AuktionsUser = user;
        QVERIFY(u.auswerten(seite, 1));

        const AuctionEntry &e = u.tabelle.zeile(1);
        QTEST(gebote(u.tabelle), "gebote");
        QTEST(e.Status.isEmpty() ? QString() : e.Status, "status");
        QTEST(int(e.zustand), "zustand");
        QTEST(e.Sofortkauf, "sofortkauf");
        QTEST(double(e.HBPreis.cent()) / 100.0, "hbPreis");
        QCOMPARE(e.EndzeitDatum.isValid(), endeGelesen);
        if (endeGelesen)
            QCOMPARE(e.EndzeitDatum, Winterende);
        QCOMPARE(endzeit(u.tabelle), AltEndzeit); // the countdown shows
        QCOMPARE(e.Titel, u"Röhrenradio"_s);
    }

    // After the end the item page tells the outcome: a rival's bid in the last seconds wins the
    // auction although the row said "H. B.", and the row no longer counts it as the user's to pay.
    // The outcome is told once, when it turns round or when the first page after an end seen in
    // this run decides it.
    void afterTheEnd_theItemPageDecides_data()
    {
        QTest::addColumn<bool>("nachDemEnde");
        QTest::addColumn<QString>("bieter");
        QTest::addColumn<int>("zustandVorher");
        QTest::addColumn<bool>("laufend"); // the page was read while the auction ran
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<double>("hbPreis");
        QTest::addColumn<bool>("gemeldet"); // the outcome is told, for the notification
        QTest::newRow("rival after the end") << true << u"sammler77"_s << 9 << false << u"Ü. B."_s << 8 << 0.0 << true;
        QTest::newRow("rival while it runs")
            << false << u"sammler77"_s << 9 << false << u"H. B."_s << 9 << 7.0 << false;
        QTest::newRow("the account after an end before this run")
            << true << u"palvaro_tester"_s << 2 << false << u"H. B."_s << 9 << 5.0 << false;
        QTest::newRow("the account after an end seen in this run")
            << true << u"palvaro_tester"_s << 2 << true << u"H. B."_s << 9 << 5.0 << true;
        QTest::newRow("outbid after an end seen in this run")
            << true << u"sammler77"_s << 8 << true << u"Ü. B."_s << 8 << 7.0 << true;
        QTest::newRow("never bid, after an end seen in this run")
            << true << u"sammler77"_s << 2 << true << u"Auto"_s << 2 << 7.0 << false;
        QTest::newRow("failed bid stays failed")
            << true << u"sammler77"_s << 7 << false << u"Fehler"_s << 7 << 7.0 << false;
        QTest::newRow("failed bid, yet the high bidder")
            << true << u"palvaro_tester"_s << 7 << false << u"H. B."_s << 9 << 5.0 << true;
    }
    void afterTheEnd_theItemPageDecides()
    {
        QFETCH(bool, nachDemEnde);
        QFETCH(QString, bieter);
        QFETCH(int, zustandVorher);
        QFETCH(bool, laufend);
        Umgebung u;
        AuctionEntry zeile = Zeile(Zustand(zustandVorher), ZustandText(Zustand(zustandVorher)));
        zeile.HBPreis = Betrag(700);
        u.tabelle.setzen({zeile});
        u.konto.AuktionsUser = u"palvaro_tester"_s;
        QStringList erhalten;
        connect(&u.auswertung, &Seitenauswertung::ausgangNachEnde, this,
                [&erhalten](const QString &nummer, const QString &titel, Zustand ausgang) {
                    erhalten << nummer + u' ' + titel + u' ' + ZustandText(ausgang);
                });
        QSignalSpy nachEnde(&u.auswertung, &Seitenauswertung::nachEndeGelesen);
        if (laufend) {
            u.uhr.stellen(Winterende.addSecs(-30));
            QVERIFY(u.auswerten(Seite(Daten(500), bieter), 1));
        }
        u.uhr.stellen(Winterende.addSecs(nachDemEnde ? 3 : -3));
        QVERIFY(u.auswerten(Seite(Daten(500), bieter), 1));
        const AuctionEntry &e = u.tabelle.zeile(1);
        QTEST(e.Status, "status");
        QTEST(int(e.zustand), "zustand");
        QTEST(double(e.HBPreis.cent()) / 100.0, "hbPreis");
        QFETCH(bool, gemeldet);
        const QStringList erwartet = gemeldet ? QStringList{u"110012345601 Röhrenradio "_s + e.Status} : QStringList{};
        QCOMPARE(erhalten, erwartet);
        // The next page with the same outcome tells nothing new.
        u.uhr.stellen(u.uhr.jetzt().addSecs(2));
        QVERIFY(u.auswerten(Seite(Daten(500), bieter), 1));
        QCOMPARE(erhalten, erwartet);
        // The history hears every page after the end, with the high bidder the page names.
        QCOMPARE(nachEnde.count(), nachDemEnde ? 2 : 0);
        for (const QList<QVariant> &signal : std::as_const(nachEnde))
            QCOMPARE(signal, (QList<QVariant>{u"110012345601"_s, bieter}));
    }

    void endTime_isLocalTime_data()
    {
        QTest::addColumn<QDateTime>("ende");
        QTest::addColumn<int>("utcStunde");
        // Berlin is one hour ahead of UTC in winter and two in summer, so 19:45:30 on the page is
        // hour 18 or 17 in UTC. A fixed offset would pass only one of the two rows.
        QTest::newRow("winter time") << QDateTime(QDate(2026, 12, 13), QTime(19, 45, 30)) << 18;
        QTest::newRow("summer time") << QDateTime(QDate(2026, 7, 13), QTime(19, 45, 30)) << 17;
    }

    void endTime_isLocalTime()
    {
        QFETCH(QDateTime, ende);
        AuktionsDaten d = Daten();
        d.ende = ende;
        Umgebung u;
        u.tabelle.setzen({Zeile(Zustand::Auto)});
        QVERIFY(u.auswerten(Seite(d), 1));
        // The summer end lies before the test clock. That does not matter here, as only the date
        // that was read is compared.
        QCOMPARE(u.tabelle.zeile(1).EndzeitDatum, ende);
        QTEST(u.tabelle.zeile(1).EndzeitDatum.toUTC().time().hour(), "utcStunde");
    }

    void countdownOff_showsTheEndTime_data()
    {
        QTest::addColumn<bool>("countdown");
        QTest::addColumn<QString>("endzeit");
        QTest::newRow("countdown on") << true << AltEndzeit;
        QTest::newRow("countdown off") << false << u"13.12.26 19:45:30"_s;
    }

    void countdownOff_showsTheEndTime()
    {
        QFETCH(bool, countdown);
        Umgebung u;
        u.tabelle.setzen({Zeile(Zustand::Auto)});
        u.schalter.CountdownAn = countdown;
        QVERIFY(u.auswerten(Seite(Daten()), 1));
        QTEST(endzeit(u.tabelle), "endzeit");
    }

    void rowOutsideTheList_changesNothing_data()
    {
        QTest::addColumn<int>("zeile");
        // Index 0 belongs to no row, because rows start at 1; with one row in the table, 2 is the
        // first index past the end.
        QTest::newRow("index 0 (redirect)") << 0;
        QTest::newRow("beyond the list") << 2;
    }

    void rowOutsideTheList_changesNothing()
    {
        QFETCH(int, zeile);
        Umgebung u;
        u.tabelle.setzen({Zeile(Zustand::Auto, u"Auto"_s)});
        QVERIFY(u.auswerten(Seite(Daten()), zeile));
        QCOMPARE(gebote(u.tabelle), AltGebote);
        QVERIFY(!u.tabelle.zeile(1).EndzeitDatum.isValid());
        // The call succeeds and the file is queued for deletion although no row took its values.
        // Otherwise a page without a row would be left lying around.
        QCOMPARE(u.löscher.wartende().size(), 1);
    }

    void busyStoreOrMissingFile_keepsTheSlot()
    {
        Umgebung u;
        u.tabelle.setzen({Zeile(Zustand::Auto)});
        const QString datei = u.dir.filePath(u"Aus0.txt"_s);
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Seite(Daten()).toLatin1());
        f.close();
        u.belegt.an = true;
        QVERIFY(!u.auswertung.SeiteAuswerten(datei, 1));
        QCOMPARE(gebote(u.tabelle), AltGebote);
        QVERIFY(u.löscher.wartende().isEmpty());
        u.belegt.an = false;
        QVERIFY(!u.auswertung.SeiteAuswerten(u.dir.filePath(u"Aus9.txt"_s), 1));
        QVERIFY(u.auswertung.SeiteAuswerten(datei, 1));
        QCOMPARE(gebote(u.tabelle), u"5,00"_s);
        QCOMPARE(u.löscher.wartende(), QStringList{datei});
    }

    void zeroCharactersAndBlanks_areRemoved()
    {
        Umgebung u;
        u.tabelle.setzen({Zeile(Zustand::Auto)});
        QString seite = Seite(Daten(1250));
        // The escape takes exactly four hex digits, so this is "12,", a zero character and "50".
        // The _s literal keeps the zero character instead of ending there, and the price must
        // still read as 12,50.
        seite.replace(u"<b>EUR 12,50</b>"_s, u"<b>EUR 12,\u000050</b>"_s);
        QVERIFY(u.auswerten(u"   "_s + seite + u"\u0000  "_s, 1));
        QCOMPARE(gebote(u.tabelle), u"12,50"_s);
    }

private:
    struct Umgebung
    {
        QTemporaryDir dir;
        TestUhr uhr{Jetzt};
        DebugLog log{uhr, dir.filePath(u"fehlerM.txt"_s)};
        AuktionsTabelle tabelle;
        struct : Belegung
        {
            bool an = false;
            bool belegt() const override { return an; }
        } belegt;
        Kontowerte konto;
        Anzeigeschalter schalter;
        Löscher löscher;
        Seitenauswertung auswertung{uhr, tabelle, belegt, konto, schalter, löscher, log};

        // Passes on the parser's result, but also returns false if the page could not be written.
        // Each call overwrites the same file.
        bool auswerten(const QString &seite, int zeile)
        {
            const QString datei = dir.filePath(u"Aus0.txt"_s);
            QFile f(datei);
            // Pages are stored as Latin-1, one byte per character, so the umlauts in the titles
            // survive but characters outside that set would not.
            if (!f.open(QIODevice::WriteOnly) || f.write(seite.toLatin1()) < 0)
                return false;
            // Flushes the buffered text to disk; the parser opens the file by its name and could
            // otherwise find it incomplete.
            f.close();
            return auswertung.SeiteAuswerten(datei, zeile);
        }
    };
};

// Runs the slots with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstSeitenauswertung)
#include "tst_seitenauswertung.moc"
