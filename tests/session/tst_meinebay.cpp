#include "artikelnummern.h"
#include "auktionstabelle.h"
#include "marktplatz.h"
#include "meinebay.h"
#include "seiten.h"
#include "sitzungsaufbau.h"
#include "testmeldungen.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Mitglied = u"palvaro_tester"_s;
const QString Basis = u"http://127.0.0.1:3"_s;

// What the session and the stored account tell the import.
struct Konto : MeinEbayImport::Anbindung
{
    bool eingeLogt = true;
    QString seite = u"ebay.de"_s;

    bool eingeloggt() const override { return eingeLogt; }
    QString eBay() const override { return seite; }
    QString name() const override { return u"  "_s + Mitglied + u" "_s; }
    QString pass() const override { return u"Ge#heim-7q"_s; }
    QWidget *eltern() const override { return nullptr; }
};

// The import on a scripted browser and a standing clock; every host on loopback. The watch
// lists are the simulated site's own pages.
struct Aufbau : SitzungsAufbau
{
    AuktionsTabelle tabelle;
    TestMeldungen meldungen;
    Marktplatz markt{uhr};
    Konto konto;
    QStringList statuszeile;
    QStringList gesendet;
    QList<bool> endeRückgabe;
    MeinEbayImport imp{uhr, fabrik(), einstellungen, tabelle, meldungen, log, konto};

    Aufbau()
    {
        einstellungen.schreiben(Einstellung::SeiteDE, u"ebay.de"_s);
        einstellungen.schreiben(Einstellung::SeiteUS, u"ebay.com"_s);
        QObject::connect(&imp, &MeinEbayImport::statusweitergabe, &imp,
                         [this](const QString &t) { statuszeile.append(t); });
        QObject::connect(&imp, &MeinEbayImport::auktionSenden, &imp, [this](const QString &nr, bool ende) {
            gesendet.append(nr);
            endeRückgabe.append(ende);
        });
    }

    // The newest browser, so after a restart it is the one of the new import. An import must have
    // started before, because last() requires a list that is not empty.
    SkriptMotor &motor() { return *motoren.last(); }

    void gelistet(const QStringList &nummern)
    {
        QList<AuctionEntry> zeilen;
        for (const QString &n : nummern) {
            AuctionEntry e;
            e.AuktionsNr = n;
            e.Titel = u"Titel "_s + n;
            zeilen.append(e);
        }
        tabelle.setzen(zeilen);
    }

    // The site's watch list of the signed-in member with these auctions.
    QString beobachtungsliste(const QStringList &nummern)
    {
        // The end lies an hour ahead of the test clock, well beyond the few minutes the longest
        // test lets pass, so the auctions are still running when the page is built.
        for (const QString &n : nummern) {
            AuktionsDaten d;
            d.nummer = n;
            d.titel = u"Artikel "_s + n;
            d.ende = uhr.jetzt().addSecs(3600);
            markt.anlegen(d);
        }
        // Only now: a new auction may move the others.
        QList<const Auktion *> liste;
        // The page lists the auctions in the order of nummern, which is also the order in which
        // the numbers are expected to be sent.
        for (const QString &n : nummern)
            liste.append(markt.auktion(n));
        return Seiten::beobachtungsliste(Besucher{Mitglied, {}}, Basis, liste);
    }

    // Lets time pass in steps of the control's tick and of the watchdog's second.
    void laufen(double sekunden)
    {
        // Steps of 90 ms up to the target, then a jump over the rest. With 0.7 s that is seven
        // ticks up to 630 ms, and the last 70 ms pass without a tick.
        const QDateTime ende = uhr.jetzt().addMSecs(qRound64(sekunden * 1000));
        qint64 seitWächter = 0;
        while (uhr.jetzt().addMSecs(90) <= ende) {
            uhr.stellen(uhr.jetzt().addMSecs(90));
            // Asked anew in each step, because a tick may stop or start the timer, and a stopped
            // timer must not go on working here.
            if (imp.IeMeinEbay().timeOut().isActive())
                imp.IeMeinEbay().TimeOutTick();
            seitWächter += 90;
            // Twelve steps make the first sum of at least 1000, so the watchdog is ticked every
            // 1080 ms and not every second. The sum starts at zero in each call, so a call shorter
            // than that, such as the 0.7 s after a page, does not tick it at all.
            if (seitWächter >= 1000) {
                seitWächter = 0;
                if (imp.wächter().isActive())
                    imp.WächterTakt();
            }
        }
        // Without this the remainder would be lost, and several short calls would add up to less
        // time than asked for.
        uhr.stellen(ende);
    }

    // The browser shows the page in full; the control evaluates it after its settle time.
    void seiteLiefern(const QString &html)
    {
        // The visible text is the HTML with its tags cut out. Entities stay as they are, so &amp;
        // is not turned into &.
        QString text = html;
        text.remove(QRegularExpression(u"<[^>]*>"_s));
        // The page has to be in place before the event is sent, since the event carries no content
        // and merely tells the control that the document is complete.
        motor().seiteZeigen(text, html);
        motor().ereignisSenden(u"DocumentComplete"_s);
        laufen(0.7);
    }

    int navigationen() const { return int(navigiert().size()); }
};

} // namespace

class TstMeinEbay : public QObject
{
    Q_OBJECT

    // The greeting makes the page one of the signed-in member; the control reads only pages of
    // some size.
    static QString angemeldeteSeite(const QString &html)
    {
        return u"<html><head><title>Mein eBay: Beobachten</title></head><body>"
               "<div class=\"kopf\">Hallo palvaro_tester! (Ausloggen.)</div> "_s
            + html + u"</body></html>"_s;
    }

private Q_SLOTS:
    void start_laedtDieBeobachtungsliste_data()
    {
        QTest::addColumn<QString>("eBay");
        QTest::addColumn<QString>("anmeldung");
        QTest::newRow("deutsche Seite") << u"ebay.de"_s << u"https://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s;
        QTest::newRow("US-Seite") << u"ebay.com"_s << u"https://127.0.0.1:2/ws2/eBayISAPI.dll?SignIn"_s;
    }
    void start_laedtDieBeobachtungsliste()
    {
        QFETCH(QString, eBay);
        QFETCH(QString, anmeldung);
        Aufbau a;
        a.konto.seite = eBay;
        a.imp.MeinEbaySenden();
        QVERIFY(a.imp.MeinEbayAnfrage);
        QCOMPARE(a.statuszeile, QStringList{u"Mein eBay wird abgefragt."_s});
        const IE_Kv::Felder &f = a.imp.IeMeinEbay().felder();
        QCOMPARE(f.eBayH, eBay);
        QCOMPARE(f.eBaySing, anmeldung);
        QCOMPARE(f.Name, u"  palvaro_tester "_s);
        QCOMPARE(f.Pass, u"Ge#heim-7q"_s);
        QVERIFY(f.AutoEinloggen);
        QVERIFY(!f.RefreshM);
        // Always the German site's watch list, for the trimmed member name.
        const QString liste =
            u"https://127.0.0.1:3/ws/eBayISAPI.dll?MyeBay&LogUID=palvaro_tester&CurrentPage=MyeBayWatching"
            "&SessionId=0&BuyingReminders.Page=1&SellingReminders.Page=1&Watching.Page=1&Watching.Filter=Active"
            "&Selling.Page=1&Announcements.Page=1&AllBuyingTotals.Page=1&AllBuyingTotals.Period=Last62Days"
            "&Won.Page=1&Won.Period=Last62Days&AllSellingTotals.Page=1&AllSellingTotals.Period=Last62Days"
            "&Sold.Page=1&Sold.Period=Last62Days&CommunitySpaceOverride.Page=1&Survey.Page=1"
            "&MiniSubscriptions.Page=1"_s;
        QCOMPARE(a.motor().aufrufe.filter(u"navigieren"_s), QStringList{u"navigieren "_s + liste});
        QVERIFY(a.imp.wächter().isActive());
        QVERIFY(!a.log.text().contains(u"Ge#heim-7q"_s));
    }

    void ohneAnmeldung_warntUndStartetNichts()
    {
        Aufbau a;
        a.konto.eingeLogt = false;
        a.imp.MeinEbaySenden();
        QCOMPARE(a.meldungen.boxen.size(), 1);
        QCOMPARE(a.meldungen.boxen.at(0).symbol, Meldungen::Symbol::Warnung);
        QCOMPARE(a.meldungen.boxen.at(0).titel, u"Palvaro: Fehler"_s);
        QCOMPARE(a.meldungen.boxen.at(0).text, u"Nicht bei eBay eingeloggt."_s);
        QVERIFY(!a.imp.MeinEbayAnfrage);
        QVERIFY(a.motoren.isEmpty());
        QVERIFY(a.statuszeile.isEmpty());
    }

    void zweiterKlick_waehrendEinImportLaeuft_tutNichts()
    {
        Aufbau a;
        a.imp.MeinEbaySenden();
        a.laufen(3);
        a.imp.MeinEbaySenden();
        QCOMPARE(a.navigationen(), 1);
        QCOMPARE(a.statuszeile, QStringList{u"Mein eBay wird abgefragt."_s});
        QVERIFY(a.meldungen.boxen.isEmpty());
        // The ignored click must not have disturbed the first import either, so its page is still
        // delivered and its number still has to arrive.
        a.seiteLiefern(a.beobachtungsliste({u"4001"_s}));
        QCOMPARE(a.gesendet, QStringList{u"4001"_s});
    }

    // The site's watch list links every item twice (title and "Bieten").
    void beobachtungsliste_data()
    {
        QTest::addColumn<QStringList>("gelistet");
        QTest::addColumn<QStringList>("beobachtet");
        QTest::addColumn<QStringList>("entfernt"); // the user deleted them from the list
        QTest::addColumn<QStringList>("gesendet");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("laeuftWeiter");
        const QString verarbeiten = u"Mein eBay Daten Verarbeiten"_s;
        const QString keine = u"Keine neuen Auktionen vorhanden."_s;
        QTest::newRow("drei, eine gelistet")
            << QStringList{u"110000000002"_s} << QStringList{u"110000000001"_s, u"110000000002"_s, u"110000000003"_s} << QStringList{}
            << QStringList{u"110000000001"_s, u"110000000003"_s} << verarbeiten << true;
        QTest::newRow("die erste gelistet")
            << QStringList{u"110000000001"_s} << QStringList{u"110000000001"_s, u"110000000002"_s} << QStringList{}
            << QStringList{u"110000000002"_s} << verarbeiten << true;
        QTest::newRow("leere Liste: alle neu")
            << QStringList{} << QStringList{u"501"_s, u"502"_s, u"503"_s} << QStringList{}
            << QStringList{u"501"_s, u"502"_s, u"503"_s} << verarbeiten << true;
        QTest::newRow("alle gelistet")
            << QStringList{u"501"_s, u"502"_s, u"777"_s} << QStringList{u"502"_s, u"501"_s} << QStringList{} << QStringList{} << keine
            << false;
        QTest::newRow("Teil einer längeren gelisteten Nummer")
            << QStringList{u"9123456"_s} << QStringList{u"12345"_s, u"600"_s} << QStringList{} << QStringList{u"600"_s} << verarbeiten
            << true;
        QTest::newRow("leere Beobachtungsliste")
            << QStringList{u"501"_s} << QStringList{} << QStringList{} << QStringList{} << u"Fehler, keine Daten von Mein eBay"_s
            << false;
        QTest::newRow("eine vom Benutzer gelöscht")
            << QStringList{} << QStringList{u"501"_s, u"502"_s, u"503"_s} << QStringList{u"502"_s}
            << QStringList{u"501"_s, u"503"_s} << verarbeiten << true;
        QTest::newRow("die einzige neue gelöscht")
            << QStringList{u"501"_s} << QStringList{u"501"_s, u"502"_s} << QStringList{u"502"_s} << QStringList{}
            << keine << false;
    }
    void beobachtungsliste()
    {
        QFETCH(QStringList, gelistet);
        QFETCH(QStringList, beobachtet);
        QFETCH(QStringList, entfernt);
        QFETCH(QStringList, gesendet);
        QFETCH(QString, status);
        QFETCH(bool, laeuftWeiter);
        Aufbau a;
        a.gelistet(gelistet);
        a.imp.setEntfernt([&entfernt](const QString &nummer) { return entfernt.contains(nummer); });
        a.imp.MeinEbaySenden();
        a.seiteLiefern(a.beobachtungsliste(beobachtet));
        QCOMPARE(a.gesendet, gesendet);
        QCOMPARE(a.endeRückgabe, QList<bool>(gesendet.size(), false));
        QCOMPARE(a.statuszeile.last(), status);
        QCOMPARE(a.imp.MeinEbayAnfrage, laeuftWeiter);
        // The control lets go of its browser; the next import starts with a new one.
        QVERIFY(!a.imp.IeMeinEbay().hatBrowser());
        QVERIFY(a.motoren.first()->aufrufe.contains(u"loslassen"_s));
        if (!laeuftWeiter) {
            a.imp.MeinEbaySenden();
            QCOMPARE(a.motoren.size(), 2);
            QVERIFY(a.imp.MeinEbayAnfrage);
        }
    }

    // Hand-made pages: the markers, letter case, and numbers outside the watch-list section.
    void abschnitt_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("gesendet");
        QTest::addColumn<QString>("status");
        const QString fehler = u"Fehler, keine Daten von Mein eBay"_s;
        const QString verarbeiten = u"Mein eBay Daten Verarbeiten"_s;
        QTest::newRow("doppelt verlinkt")
            << u"Nächster Schritt <a href=\"x?item=7&a\">7</a> <a href=\"x?item=8&b\"> <a href=\"x?item=7&c\"> Löschen"_s
            << QStringList{u"7"_s, u"8"_s} << verarbeiten;
        QTest::newRow("vor und nach dem Abschnitt zählt nicht")
            << u"item=1& Nächster Schritt item=2& Löschen item=3&"_s << QStringList{u"2"_s} << verarbeiten;
        QTest::newRow("Groß- und Kleinschreibung")
            << u"NÄCHSTER SCHRITT ITEM=41&amp; Item=42&amp; löschen"_s << QStringList{u"41"_s, u"42"_s} << verarbeiten;
        QTest::newRow("Teil einer neuen Nummer") << u"Nächster Schritt item=12345& item=234& Löschen"_s
                                                 << QStringList{u"12345"_s} << verarbeiten;
        QTest::newRow("ohne Abschnitt") << u"item=1& item=2&"_s << QStringList{} << fehler;
        QTest::newRow("ohne Ende des Abschnitts") << u"Nächster Schritt item=1&"_s << QStringList{} << fehler;
        QTest::newRow("Abschnitt ohne Artikel") << u"Nächster Schritt nichts beobachtet Löschen"_s << QStringList{}
                                                << fehler;
        QTest::newRow("Nummer ohne &") << u"Nächster Schritt item=5 Löschen"_s << QStringList{} << fehler;
        QTest::newRow("keine Nummer aus Ziffern") << u"Nächster Schritt item=12a& item=7 8& Löschen"_s
                                                  << QStringList{} << fehler;
    }
    void abschnitt()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, gesendet);
        QFETCH(QString, status);
        Aufbau a;
        a.imp.MeinEbaySenden();
        a.seiteLiefern(angemeldeteSeite(html));
        QCOMPARE(a.gesendet, gesendet);
        QCOMPARE(a.statuszeile.last(), status);
        QCOMPARE(a.imp.MeinEbayAnfrage, !gesendet.isEmpty());
    }

    // A number on the page that is not digits is passed over with a log line; the others go on.
    void artikelnummern_data() { ArtikelnummernTabelle(); }
    void artikelnummern()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, ziffern);
        Aufbau a;
        a.imp.MeinEbaySenden();
        a.seiteLiefern(angemeldeteSeite(u"Nächster Schritt <a href=\"x?item=5005&a\">a</a> <a href=\"x?item="_s + nummer
                                        + u"&b\">b</a> Löschen"_s));
        QCOMPARE(a.gesendet, QStringList{u"5005"_s} + (ziffern.isEmpty() ? QStringList() : QStringList{ziffern}));
        QCOMPARE(a.log.text().contains(u"ist keine Zahl, übergangen"_s), ziffern.isEmpty() && !nummer.isEmpty());
        QCOMPARE(a.statuszeile.last(), u"Mein eBay Daten Verarbeiten"_s);
    }

    // Only a status of 10 or above ends the import; its text goes to the status line.
    void status_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("laeuftWeiter");
        QTest::newRow("0 ausgeloggt") << 0 << u"Sie haben sich erfolgreich ausgeloggt."_s << true;
        QTest::newRow("1 Login") << 1 << u"eBay Login ...."_s << true;
        QTest::newRow("2 Login senden") << 2 << u"eBay Login senden...."_s << true;
        QTest::newRow("3 eingeloggt") << 3 << u"eBay Login war erfolgreich."_s << true;
        // 9 and 10 pin the limit from both sides: 9 leaves the import and its status line
        // untouched, 10 ends it and shows the text.
        QTest::newRow("9") << 9 << u"x"_s << true;
        QTest::newRow("10 keine Verbindung")
            << 10 << u"Keine Internetverbindung bitte stellen sie eine Verbindung her"_s << false;
        QTest::newRow("11 Zugangsdaten") << 11 << u"Ihre Zugangsdaten. sind ungültig"_s << false;
        QTest::newRow("12 Verifizierung") << 12 << u"Verifizierungscode eingeben, Einlogdaten prüfen "_s << false;
        QTest::newRow("13 Cookies") << 13 << u"Fehler Cookies beim Browser gespert."_s << false;
        QTest::newRow("14 anderes Mitglied") << 14 << u"Neu einloggen"_s << false;
    }
    void status()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, laeuftWeiter);
        Aufbau a;
        a.imp.MeinEbaySenden();
        Q_EMIT a.imp.IeMeinEbay().StatusGeb(text, qint16(code), 0);
        QCOMPARE(a.imp.MeinEbayAnfrage, laeuftWeiter);
        QCOMPARE(a.statuszeile.last(), laeuftWeiter ? u"Mein eBay wird abgefragt."_s : text);
        QCOMPARE(a.imp.wächter().isActive(), laeuftWeiter);
        // Ended, a new click starts a new import at once.
        a.imp.MeinEbaySenden();
        // The second start tells the two outcomes apart: a running import ignores it and the count
        // stays at 1, an ended one navigates again and makes it 2.
        QCOMPARE(a.navigationen(), laeuftWeiter ? 1 : 2);
    }

    // The control reports a wrong password while it signs in on its own.
    void falschesPasswort_beendetDenImport()
    {
        Aufbau a;
        a.imp.MeinEbaySenden();
        a.seiteLiefern(Seiten::meinEbay(Besucher{}, Basis));
        QVERIFY(a.motor().aufrufe.last().startsWith(u"navigieren https://127.0.0.1:1/"_s));
        QVERIFY(a.imp.MeinEbayAnfrage);
        a.seiteLiefern(Seiten::anmeldung(Besucher{}, Basis));
        QVERIFY(!a.motor().aufrufe.filter(u"senden https://127.0.0.1:1/"_s).isEmpty());
        QVERIFY(a.imp.MeinEbayAnfrage);
        a.seiteLiefern(Seiten::anmeldung(Besucher{}, Basis, u"Ihr Mitgliedsname oder Ihr Passwort zum Einloggen sind ungültig."_s));
        QVERIFY(!a.imp.MeinEbayAnfrage);
        QCOMPARE(a.statuszeile.last(), u"Ihre Zugangsdaten. sind ungültig"_s);
        QVERIFY(a.gesendet.isEmpty());
    }

    // The page's process ends while the list loads: the import ends with the error, and the
    // control does not load the list again behind its back.
    void seitenprozessEndet_beendetDenImport()
    {
        Aufbau a;
        a.imp.MeinEbaySenden();
        a.motor().rendererBeenden();
        QVERIFY(!a.imp.MeinEbayAnfrage);
        QCOMPARE(a.statuszeile.last(), u"Keine Internetverbindung bitte stellen sie eine Verbindung her"_s);
        a.laufen(5);
        QCOMPARE(a.navigationen(), 1);
        QVERIFY(!a.imp.IeMeinEbay().LadeStatus());
        QVERIFY(a.gesendet.isEmpty());
        // A new click starts a new import in a new browser.
        a.imp.MeinEbaySenden();
        QCOMPARE(a.navigationen(), 2);
        QCOMPARE(a.motoren.size(), 2);
    }

    // The control signs in first and then comes back to the watch list.
    void anmeldungZuerst_dannDieListe()
    {
        Aufbau a;
        a.imp.MeinEbaySenden();
        a.seiteLiefern(Seiten::meinEbay(Besucher{}, Basis));
        a.seiteLiefern(Seiten::anmeldung(Besucher{}, Basis));
        a.seiteLiefern(Seiten::willkommen(Besucher{Mitglied, {}}, Basis));
        // After the welcome page the control needs a little longer than the 0.7 s of seiteLiefern
        // before it asks for the watch list again.
        a.laufen(0.6);
        QVERIFY(a.motor().aufrufe.last().contains(u"CurrentPage=MyeBayWatching"_s));
        QVERIFY(a.gesendet.isEmpty());
        a.seiteLiefern(a.beobachtungsliste({u"3001"_s, u"3002"_s}));
        QCOMPARE(a.gesendet, (QStringList{u"3001"_s, u"3002"_s}));
        QCOMPARE(a.statuszeile.last(), u"Mein eBay Daten Verarbeiten"_s);
    }

    // A page that never completes: the control keeps reloading it; after two minutes the
    // import gives up, so that the user can start again.
    void seiteKommtNie_nachZweiMinutenBeendet_data()
    {
        QTest::addColumn<double>("sekunden");
        QTest::addColumn<bool>("beendet");
        // Both sides of the 120 s limit. With a tick every 1080 ms the last one falls at 118.8 s
        // in the first row, still too early, and at 120.96 s in the second, just past it.
        QTest::newRow("119 s") << 119.0 << false;
        QTest::newRow("121 s") << 121.0 << true;
    }
    void seiteKommtNie_nachZweiMinutenBeendet()
    {
        QFETCH(double, sekunden);
        QFETCH(bool, beendet);
        Aufbau a;
        a.imp.MeinEbaySenden();
        a.laufen(sekunden);
        // The control tried again and again meanwhile.
        QVERIFY(a.navigationen() > 3);
        QCOMPARE(a.imp.MeinEbayAnfrage, !beendet);
        QCOMPARE(a.statuszeile.last(),
                 beendet ? u"Fehler, keine Daten von Mein eBay"_s : u"Mein eBay wird abgefragt."_s);
        // The import has to stop the control as well. If its timer ran on, it would keep reloading
        // the page after the user was told that the import had failed.
        QCOMPARE(a.imp.IeMeinEbay().LadeStatus(), !beendet);
        QCOMPARE(a.imp.IeMeinEbay().timeOut().isActive(), !beendet);
        if (!beendet)
            return;
        // Stopped: nothing more is loaded, and a new import starts at once.
        const int bisher = a.navigationen();
        a.laufen(60);
        QCOMPARE(a.navigationen(), bisher);
        a.imp.MeinEbaySenden();
        QVERIFY(a.imp.MeinEbayAnfrage);
        QCOMPARE(a.navigationen(), bisher + 1);
    }

    // After the hand-over the add dialog clears the flag; a dialog that never finishes (all
    // its fetches failed, or it was closed) must not block the next import for ever.
    void dialogFertig_oderNicht_data()
    {
        QTest::addColumn<bool>("dialogFertig");
        QTest::newRow("Dialog speichert") << true;
        QTest::newRow("Dialog speichert nie") << false;
    }
    void dialogFertig_oderNicht()
    {
        QFETCH(bool, dialogFertig);
        Aufbau a;
        a.imp.MeinEbaySenden();
        a.laufen(100);
        a.seiteLiefern(a.beobachtungsliste({u"3001"_s}));
        QVERIFY(a.imp.MeinEbayAnfrage);
        // Plays the part of the add dialog, which clears the flag when it is done.
        if (dialogFertig)
            a.imp.MeinEbayAnfrage = false;
        // Two minutes counted from the hand-over, not from the start.
        a.laufen(110);
        QCOMPARE(a.imp.MeinEbayAnfrage, !dialogFertig);
        a.laufen(11);
        QVERIFY(!a.imp.MeinEbayAnfrage);
        QVERIFY(!a.imp.wächter().isActive());
        // Running out after a hand-over is silent: the numbers were delivered, so the error text
        // for a failed fetch must not appear.
        QCOMPARE(a.statuszeile.last(), u"Mein eBay Daten Verarbeiten"_s);
        QCOMPARE(a.gesendet, QStringList{u"3001"_s});
    }
};

// A core application is enough here, since the import is tested without a window and the browser
// is scripted.
QTEST_GUILESS_MAIN(TstMeinEbay)
#include "tst_meinebay.moc"
