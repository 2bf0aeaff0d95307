#include "kvaufbau.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString Gruss = u"\nHello, palvaro_tester! (Sign out.)"_s;
const QString Formular = u"Place Bid\nCurrent bid: EUR 12.00\nYour maximum bid: (Enter EUR 12.50 or more)"_s + Gruss;
const QString Pruefen = u"Review and Confirm Bid\nYour maximum bid: EUR 30.00\nConfirm Bid"_s + Gruss;
const QString Gewonnen = u"Bid Confirmation\nYou are the current high bidder\nYour maximum bid: EUR 30.00"_s + Gruss;
const QString PruefAdresse = u"http://offer.test/ws/eBayISAPI.dll"_s;

// A bid on the review page, waiting for its bid time.
void ZurPrüfseite(KvAufbau &a, const QDateTime &bietzeit, const QString &nummer = u"5001"_s)
{
    a.kv.GebotSet(nummer, u"30"_s, bietzeit, false, 1);
    a.seiteAuswerten(Formular);
    a.seiteAuswerten(Pruefen, PruefAdresse);
}
}

// Where the confirmation lands: fired early by the way it takes, the other work of the bids kept
// out of the last moments before every bid time, and a report of every landing.
class TstIeKvAnkunft : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The own way (form sent to request out) and the round trip of the checks set the lead: the
    // least of each, never more than the bound.
    void vorlauf_ausDemKleinstenGemessenenWeg_data()
    {
        QTest::addColumn<QList<qint64>>("eigen");
        QTest::addColumn<QList<qint64>>("rund");
        QTest::addColumn<qint64>("vorlauf");
        QTest::newRow("nichts gemessen") << QList<qint64>{} << QList<qint64>{} << qint64(0);
        QTest::newRow("eigener Weg") << QList<qint64>{5} << QList<qint64>{} << qint64(5);
        QTest::newRow("mit halber Rundreise") << QList<qint64>{5} << QList<qint64>{7} << qint64(8);
        QTest::newRow("die kleinste Probe zählt") << QList<qint64>{9, 4, 12} << QList<qint64>{30, 6} << qint64(7);
        QTest::newRow("alte Proben fallen heraus")
            << (QList<qint64>{1} + QList<qint64>(Wegmessung::Proben, 6)) << QList<qint64>{} << qint64(6);
        QTest::newRow("Obergrenze") << QList<qint64>{60} << QList<qint64>{40} << Wegmessung::HöchstensMs;
        // Samples of a busy machine (19 ms) while the prepared confirmation itself takes 3 ms: a
        // lead of 24 ms landed it 15 ms early. No lead goes past the 10 ms the window allows.
        QTest::newRow("nie früher als das Fenster erlaubt") << QList<qint64>{19} << QList<qint64>{10} << qint64(10);
    }
    void vorlauf_ausDemKleinstenGemessenenWeg()
    {
        QFETCH(QList<qint64>, eigen);
        QFETCH(QList<qint64>, rund);
        QFETCH(qint64, vorlauf);
        KvAufbau a;
        Wegmessung messung;
        for (const qint64 ms : eigen)
            messung.eigenerWeg(ms);
        for (const qint64 ms : rund)
            messung.rundreise(ms);
        a.kv.setWegmessung(&messung);
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(30);
        ZurPrüfseite(a, bietzeit);
        QCOMPARE(messung.vorlaufMs(), vorlauf);
        // The precise timer is armed for the moment less the lead.
        const qint64 rest = a.uhr.jetzt().msecsTo(bietzeit) - vorlauf;
        QVERIFY(a.kv.bietzeitTimer().interval() >= rest && a.kv.bietzeitTimer().interval() < rest + 90);
        a.uhr.stellen(bietzeit.addMSecs(-vorlauf - 1));
        a.kv.bietzeitErreicht();
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 1);
        QCOMPARE(a.kv.bietzeitTimer().interval(), 1);
        a.uhr.stellen(bietzeit.addMSecs(-vorlauf));
        a.kv.bietzeitErreicht();
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 2);
    }

    // The control measures its own way: from the form it sends to the engine's word that the
    // request goes out.
    void eigenerWeg_vomAbsendenBisZurAnfrage()
    {
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(60);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        // Tick by tick, so that the clock stands at the moment the form is sent.
        a.motor().seiteLaden(Formular);
        for (int i = 0; i < 20 && !a.motor().aufrufe.contains(u"absenden PlaceBid"_s); ++i) {
            a.vor(0.09);
            a.kv.TimeOutTick();
        }
        a.vor(0.006);
        Q_EMIT a.motor().anfrageGesendet();
        // A request nobody triggered (a redirect on the way) measures nothing.
        a.vor(0.001);
        Q_EMIT a.motor().anfrageGesendet();
        QCOMPARE(a.kv.wegmessung().vorlaufMs(), 6);
        a.seiteAuswerten(Pruefen, PruefAdresse);
        // The round trip of the session check adds half of it.
        a.motor().abfrageAntwort = Formular;
        a.uhr.stellen(bietzeit.addSecs(-30));
        a.kv.sitzungPrüfen();
        Q_EMIT a.motor().rundreiseGemessen(4);
        QCOMPARE(a.kv.wegmessung().vorlaufMs(), 8);
    }

    // A timer that wakes late has that much less time left: the lateness counts as part of the way.
    void eigenerWeg_zaehltDieVerspaetungDesZeitgebers()
    {
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(30);
        ZurPrüfseite(a, bietzeit);
        QCOMPARE(a.kv.wegmessung().vorlaufMs(), 0);
        a.uhr.stellen(bietzeit.addMSecs(3));
        a.kv.bietzeitErreicht();
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 2);
        a.vor(0.002);
        Q_EMIT a.motor().anfrageGesendet();
        QCOMPARE(a.kv.wegmessung().vorlaufMs(), 5);
    }

    // Every confirmation reports where it landed, once: the planned moment, when it fired, when its
    // request went out and the estimated arrival, and when and what the answer was.
    void landebericht_fuerJedeBestaetigung_data()
    {
        QTest::addColumn<QString>("antwort"); // null: none comes
        QTest::addColumn<QString>("art");
        QTest::newRow("Höchstbieter") << Gewonnen << u"Höchstbieter"_s;
        QTest::newRow("überboten") << u"You have been outbid by another bidder.\n"_s + Formular << u"überboten"_s;
        QTest::newRow("keine Antwort") << QString() << u"keine Antwort (Ladezeit abgelaufen)"_s;
    }
    void landebericht_fuerJedeBestaetigung()
    {
        QFETCH(QString, antwort);
        QFETCH(QString, art);
        KvAufbau a;
        Wegmessung messung;
        messung.eigenerWeg(3);
        messung.rundreise(4);
        a.kv.setWegmessung(&messung);
        QList<Landebericht> berichte;
        QObject::connect(&a.kv, &IE_Kv::gelandet, &a.halter, [&](const Landebericht &b) { berichte.append(b); });
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(20);
        ZurPrüfseite(a, bietzeit, u"7007"_s);
        QCOMPARE(berichte.size(), 0);
        const QDateTime ausgelöst = bietzeit.addMSecs(-5);
        a.uhr.stellen(ausgelöst);
        a.kv.bietzeitErreicht();
        a.vor(0.004);
        const QDateTime gesendet = a.uhr.jetzt();
        Q_EMIT a.motor().anfrageGesendet();
        a.vor(0.010);
        const QDateTime beantwortet = a.uhr.jetzt();
        if (antwort.isNull())
            a.laufen(9);
        else
            a.seiteAuswerten(antwort);
        a.laufen(2);
        QCOMPARE(berichte.size(), 1);
        const Landebericht &b = berichte.first();
        QCOMPARE(b.AuktionsNr, u"7007"_s);
        QCOMPARE(b.geplant, bietzeit);
        QCOMPARE(b.ausgelöst, ausgelöst);
        QCOMPARE(b.vorlaufMs, 5);
        QCOMPARE(b.gesendet, gesendet);
        QCOMPARE(b.ankunft, gesendet.addMSecs(2));
        QCOMPARE(b.antwort, antwort.isNull() ? QDateTime() : beantwortet);
        QCOMPARE(b.antwortArt, art);
        const QStringList zeilen = a.debug.filter(u"Landebericht 7007"_s);
        QCOMPARE(zeilen.size(), 1);
        QVERIFY2(zeilen.first().contains(u"gesendet "_s + gesendet.toString(u"HH:mm:ss.zzz"_s) + u" (-1 ms)"_s),
                 qPrintable(zeilen.first()));
        QVERIFY(zeilen.first().endsWith(art));
    }

    // The quiet time before a bid moment: work of some length starts only where all of it keeps out.
    void bietplan_ruhigAb_data()
    {
        QTest::addColumn<QList<qint64>>("momente");
        QTest::addColumn<qint64>("ab");
        QTest::addColumn<qint64>("dauer");
        QTest::addColumn<qint64>("ruhig");
        QTest::newRow("kein Gebot") << QList<qint64>{} << qint64(5000) << qint64(500) << qint64(5000);
        QTest::newRow("genau auf dem Moment") << QList<qint64>{5000} << qint64(5000) << qint64(0) << qint64(5001);
        QTest::newRow("in den letzten 100 ms") << QList<qint64>{5000} << qint64(4950) << qint64(0) << qint64(5001);
        QTest::newRow("reicht hinein") << QList<qint64>{5000} << qint64(4500) << qint64(500) << qint64(5001);
        QTest::newRow("endet davor") << QList<qint64>{5000} << qint64(4399) << qint64(500) << qint64(4399);
        QTest::newRow("danach") << QList<qint64>{5000} << qint64(5001) << qint64(500) << qint64(5001);
        QTest::newRow("zwei in Folge") << QList<qint64>{5000, 5300} << qint64(5000) << qint64(500) << qint64(5301);
    }
    void bietplan_ruhigAb()
    {
        QFETCH(QList<qint64>, momente);
        QFETCH(qint64, ab);
        QFETCH(qint64, dauer);
        QFETCH(qint64, ruhig);
        Bietplan plan;
        for (qsizetype i = 0; i < momente.size(); ++i)
            plan.eintragen(&momente[i], momente[i]);
        QCOMPARE(plan.ruhigAb(ab, dauer), ruhig);
        for (qsizetype i = 0; i < momente.size(); ++i)
            plan.austragen(&momente[i]);
        QCOMPARE(plan.ruhigAb(ab, dauer), ab);
    }

    // A session check that falls on another bid's last moments waits until that bid has fired,
    // whether the other bid was armed before the check or after.
    void sitzungspruefung_meidetFremdeBietzeiten_data()
    {
        QTest::addColumn<bool>("andereZuerst");
        QTest::newRow("anderes Gebot zuerst gestellt") << true;
        QTest::newRow("anderes Gebot danach gestellt") << false;
    }
    void sitzungspruefung_meidetFremdeBietzeiten()
    {
        QFETCH(bool, andereZuerst);
        Bietplan plan;
        KvAufbau a;
        KvAufbau b;
        a.kv.setBietplan(&plan);
        b.kv.setBietplan(&plan);
        const QDateTime bZeit = b.uhr.jetzt().addSecs(40);
        const QDateTime aZeit = bZeit.addSecs(30);
        if (andereZuerst)
            ZurPrüfseite(b, bZeit, u"2"_s);
        ZurPrüfseite(a, aZeit, u"1"_s);
        // Armed anew now: for just after b's bid time, not 30 s before its own, while b is armed.
        a.kv.bietzeitErreicht();
        const qint64 rest = a.uhr.jetzt().msecsTo(bZeit);
        QCOMPARE(a.kv.sitzungsPrüfungTimer().interval(), andereZuerst ? rest + 1 : rest);
        if (!andereZuerst) {
            b.uhr.stellen(a.uhr.jetzt());
            ZurPrüfseite(b, bZeit, u"2"_s);
        }
        // Woken at b's bid time: no check now, but one right after it.
        a.uhr.stellen(bZeit.addMSecs(-Bietplan::RuheMs / 2));
        const qsizetype ab = a.motor().aufrufe.size();
        a.kv.sitzungPrüfen();
        QCOMPARE(a.aufrufeAb(ab).filter(u"abfragen"_s), QStringList());
        QCOMPARE(a.kv.sitzungsPrüfungTimer().interval(), Bietplan::RuheMs / 2 + 1);
        // b fires and leaves the plan: the check goes out.
        b.uhr.stellen(bZeit);
        b.kv.bietzeitErreicht();
        QCOMPARE(b.motor().aufrufe.count(u"absenden PlaceBid"_s), 2);
        a.uhr.stellen(bZeit.addMSecs(1));
        a.kv.sitzungPrüfen();
        QCOMPARE(a.aufrufeAb(ab).filter(u"abfragen"_s).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstIeKvAnkunft)
#include "tst_ie_kv_ankunft.moc"
