#include "kvaufbau.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString MeinEbay = u"https://my.test/ws/eBayISAPI.dll?MyeBay"_s;
const QString Gruss = u"\nHello, palvaro_tester! (Sign out.)"_s;
const QString Formular = u"Place Bid\nCurrent bid: EUR 12.00\nYour maximum bid: (Enter EUR 12.50 or more)"_s + Gruss;
const QString Pruefen = u"Review and Confirm Bid\nYour maximum bid: EUR 30.00\nConfirm Bid"_s + Gruss;
const QString Abgemeldet = u"Mein eBay\nHallo! Einloggen oder anmelden."_s;
const QString Anmeldeseite = u"Einloggen\nHallo! Einloggen oder anmelden.\nSie sind bereits eBay-Mitglied?"_s;
const QString Willkommen = u"Hallo Palvaro_Tester! (Ausloggen.)\nWillkommen bei eBay"_s;
const QString LangeSeite = u"Eine Seite ohne besondere Merkmale, die lang genug ist."_s;

int Gezählt(const SkriptMotor *m, const QString &aufruf)
{
    return int(m->aufrufe.count(aufruf));
}
}

// The page's process of the browser ends (it crashed, was killed, ran out of memory): the job
// says so, and starts again in a new browser, a few times a minute at most.
class TstIeKvSeitenprozess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void seitenprozessEndet_auftragLaeuftWeiter_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QStringList>("gemeldet"); // right after the end of the process
        QTest::newRow("beim Laden") << u"Laden"_s << QStringList{u"S10"_s};
        QTest::newRow("beim Lesen der Seite") << u"Lesen"_s << QStringList{u"S10"_s};
        QTest::newRow("Gebot wartet auf der Prüfseite") << u"Prüfseite"_s << QStringList{u"S10"_s};
        QTest::newRow("Bestätigung gesendet") << u"Bestätigung"_s << QStringList{u"S10"_s};
        // Not confirmed yet, but its time has come: too late to enter it anew.
        QTest::newRow("Bietzeit erreicht, nicht bestätigt") << u"Bietzeit"_s << QStringList{u"S20"_s};
        QTest::newRow("ohne Auftrag") << u"ruhend"_s << QStringList();
    }
    void seitenprozessEndet_auftragLaeuftWeiter()
    {
        QFETCH(QString, phase);
        QFETCH(QStringList, gemeldet);
        KvAufbau a;
        const QString gebotsseite = KvAufbau::Bieten + u"5001"_s;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(20);
        const bool gebot = phase == u"Prüfseite"_s || phase == u"Bestätigung"_s || phase == u"Bietzeit"_s;
        if (gebot) {
            a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
            a.seiteAuswerten(Formular);
            a.seiteAuswerten(Pruefen);
            QVERIFY(a.kv.felder().WartetAufBietzeit);
            if (phase == u"Bestätigung"_s) {
                a.uhr.stellen(bietzeit);
                a.kv.bietzeitErreicht();
                QCOMPARE(a.kv.felder().BietSchritt, 3);
            } else if (phase == u"Bietzeit"_s) {
                a.uhr.stellen(bietzeit.addMSecs(300));
            }
        } else {
            a.kv.HtmlSet(MeinEbay, true, false, true);
            if (phase == u"Laden"_s) {
                a.motor().ereignisSenden(u"ProgressChange"_s, {300, 1000});
            } else if (phase == u"Lesen"_s) {
                a.motor().leseStumm = true;
                a.seiteAuswerten(LangeSeite);
                QVERIFY(a.debug.contains(u"Seite wird ausgewertet"_s));
            } else {
                a.seiteAuswerten(LangeSeite);
                QVERIFY(!a.kv.LadeStatus());
            }
        }
        SkriptMotor *alt = &a.motor();
        const int bestätigtVorher = Gezählt(alt, u"absenden PlaceBid"_s);
        a.folge.clear();
        alt->rendererBeenden(3, 9);
        QCOMPARE(a.folge, gemeldet);
        QVERIFY(a.debug.contains(u"Browser-Prozess der Seite beendet (Status 3, Code 9), 1. Mal in 60 s"_s));
        // What the gone page still reports counts for nothing.
        alt->seiteLaden(u"Die Seite kann nicht angezeigt werden."_s);
        a.laufen(1.1);

        if (phase == u"ruhend"_s) {
            QCOMPARE(a.folge, QStringList());
            QCOMPARE(a.motoren.size(), 1);
            a.kv.HtmlSet(MeinEbay);
            QCOMPARE(a.motoren.size(), 2);
            return;
        }
        if (phase == u"Bestätigung"_s || phase == u"Bietzeit"_s) {
            // The confirmation went out, or can no longer go out in time: it is never sent (again);
            // the row ends as the item page or the bid's error tells.
            a.laufen(30);
            QCOMPARE(a.motoren.size(), 1);
            QCOMPARE(Gezählt(alt, u"absenden PlaceBid"_s), bestätigtVorher);
            QCOMPARE(a.folge, gemeldet);
            QVERIFY(!a.kv.LadeStatus());
            QVERIFY(!a.kv.timeOut().isActive());
            QCOMPARE(a.debug.filter(u"nicht noch einmal bestätigt"_s).size(), phase == u"Bestätigung"_s ? 1 : 0);
            return;
        }
        // A new browser, on the page of the job.
        QCOMPARE(a.motoren.size(), 2);
        QCOMPARE(alt->aufrufe.last(), u"loslassen"_s);
        QCOMPARE(a.motor().aufrufe.filter(u"navigieren"_s),
                 QStringList{u"navigieren "_s + (gebot ? gebotsseite : MeinEbay)});
        QVERIFY(a.kv.LadeStatus());
        if (!gebot) {
            // The session signs in again on the way.
            a.seiteAuswerten(Abgemeldet);
            a.seiteAuswerten(Anmeldeseite, KvAufbau::Anmeldung);
            a.seiteAuswerten(Willkommen);
            a.laufen(0.5);
            a.seiteAuswerten(Willkommen);
            QCOMPARE(a.folge, gemeldet + QStringList({u"S1"_s, u"S2"_s, u"S3"_s, u"S3"_s, u"C"_s}));
            return;
        }
        // The bid is entered anew and confirmed once, at its time.
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        QVERIFY(a.kv.felder().WartetAufBietzeit);
        a.uhr.stellen(bietzeit);
        a.kv.bietzeitErreicht();
        QCOMPARE(a.folge, gemeldet + QStringList({u"S5"_s, u"S6"_s, u"S7"_s}));
        QCOMPARE(Gezählt(&a.motor(), u"wert maxbid=30.00"_s), 1);
        QCOMPARE(Gezählt(&a.motor(), u"absenden PlaceBid"_s), 2);
        QCOMPARE(Gezählt(alt, u"absenden PlaceBid"_s), 1);
    }

    // A page that ends its process again and again (it takes more memory than a page may) is
    // loaded anew three times a minute at most; then its job ends with its error.
    void seitenprozessEndetZuOft_beendetDenAuftrag_data()
    {
        QTest::addColumn<bool>("gebot");
        QTest::addColumn<QList<int>>("abstände"); // seconds before each end
        QTest::addColumn<bool>("aufgegeben");
        QTest::newRow("Seite, dreimal in 60 s") << false << QList<int>{0, 5, 5} << false;
        QTest::newRow("Seite, viermal in 60 s") << false << QList<int>{0, 5, 5, 5} << true;
        QTest::newRow("Seite, viermal in 80 s") << false << QList<int>{0, 20, 20, 40} << false;
        QTest::newRow("Gebot, dreimal in 60 s") << true << QList<int>{0, 5, 5} << false;
        QTest::newRow("Gebot, viermal in 60 s") << true << QList<int>{0, 5, 5, 5} << true;
    }
    void seitenprozessEndetZuOft_beendetDenAuftrag()
    {
        QFETCH(bool, gebot);
        QFETCH(QList<int>, abstände);
        QFETCH(bool, aufgegeben);
        KvAufbau a;
        const QString ziel = gebot ? KvAufbau::Bieten + u"5001"_s : MeinEbay;
        if (gebot)
            a.kv.GebotSet(u"5001"_s, u"30"_s, a.uhr.jetzt().addSecs(300), false, 4);
        else
            a.kv.HtmlSet(MeinEbay, true, false, true);
        for (const int abstand : abstände) {
            a.vor(abstand);
            a.folge.clear();
            a.motor().rendererBeenden();
            a.laufen(1.1);
        }
        if (!aufgegeben) {
            QCOMPARE(a.folge, QStringList{u"S10"_s});
            QCOMPARE(a.motoren.size(), abstände.size() + 1);
            QCOMPARE(a.motor().aufrufe.filter(u"navigieren"_s), QStringList{u"navigieren "_s + ziel});
            QVERIFY(a.kv.LadeStatus());
            return;
        }
        QCOMPARE(a.folge, QStringList{gebot ? u"S20"_s : u"S10"_s});
        if (gebot) {
            QCOMPARE(a.stati.last().text, u"Fehler beim Bieten"_s);
            QCOMPARE(a.stati.last().listIndex, 4);
        }
        QVERIFY(a.debug.contains(u"Browser-Prozess zu oft beendet: Auftrag beendet"_s));
        QVERIFY(!a.kv.LadeStatus());
        QVERIFY(!a.kv.timeOut().isActive());
        QCOMPARE(a.motoren.size(), abstände.size());
        a.laufen(5);
        QCOMPARE(a.motoren.size(), abstände.size());
        // The host's repeated request for the same bid does not start it again.
        if (gebot) {
            a.kv.GebotSet(u"5001"_s, u"30"_s, a.uhr.jetzt().addSecs(200), false, 4);
            QCOMPARE(a.motoren.size(), abstände.size());
        }
    }
};

QTEST_GUILESS_MAIN(TstIeKvSeitenprozess)
#include "tst_ie_kv_seitenprozess.moc"
