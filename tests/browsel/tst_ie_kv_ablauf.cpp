/*
 * Runs the control against a simulated browser and a clock the tests set by hand, so deadlines of
 * many seconds are checked without waiting. A test starts a job with HtmlSet, lets the browser
 * double show a page or send an event, then moves the time on and reads the control's fields and
 * the calls recorded in aufrufe. Two deadlines carry most cases: LadeFrist, when loading counts as
 * failed, and AuswertFrist, when the page is evaluated; in both fields a time is a number of
 * seconds since midnight. The tick acts on them, so an effect can come up to one 90 ms interval
 * after its deadline.
 */
#include "kvaufbau.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Holds no <S> marker, so HtmlSet passes it on unchanged and the recorded navigation can be
// compared with it directly.
const QString Seite = u"http://my.test/ws/eBayISAPI.dll?MyeBay"_s;
// Longer than the 15 characters below which a page is asked for again, and with capitals, so the
// lower-casing of the page text shows.
const QString LangeSeite = u"Eine Seite ohne besondere Merkmale, die lang genug ist."_s;
}

// The control's job: starting it, the browser's events, the tick with its deadlines, stopping.
class TstIeKvAblauf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void vorlage_wirdZurAdresse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("adresse");
        QTest::newRow("eine Marke") << u"https://signin.<S>/ws2/eBayISAPI.dll?SignIn"_s
                                    << u"https://signin.ebay.test/ws2/eBayISAPI.dll?SignIn"_s;
        QTest::newRow("ohne Marke") << u"http://127.0.0.1:8080/ws2/eBayISAPI.dll?SignIn"_s
                                    << u"http://127.0.0.1:8080/ws2/eBayISAPI.dll?SignIn"_s;
        QTest::newRow("zwei Marken") << u"http://my.<S>/ws/x<S>/weg"_s << u"http://my.ebay.test/ws/x"_s;
        QTest::newRow("Marke am Ende") << u"http://www.<S>"_s << u"http://www.ebay.test"_s;
    }
    void vorlage_wirdZurAdresse()
    {
        QFETCH(QString, text);
        QFETCH(QString, adresse);
        KvAufbau a;
        a.kv.HtmlSet(text);
        QCOMPARE(a.motor().aufrufe.first(), u"navigieren "_s + adresse);
        QCOMPARE(a.kv.felder().ZielUrl, adresse);
        QCOMPARE(a.kv.felder().AktuelleUrl, adresse);
        // HtmlSet alone brings the control into the loading state: the tick runs every 90 ms and
        // the browser is hidden. Without the tick no deadline would be noticed.
        QVERIFY(a.kv.LadeStatus());
        QVERIFY(a.kv.timeOut().isActive());
        QCOMPARE(a.kv.timeOut().interval(), 90);
        QVERIFY(a.motor().aufrufe.contains(u"sichtbar 0"_s));
    }

    // Progress with a rest to load sets a late evaluation after 7 s, in case the page never
    // reports its end. A finished page is evaluated after 0.6 s, but only if its HTML is longer
    // than 100 characters: 101 gives 0.6, 100 gives no evaluation although LadePhase still becomes
    // 1. Progress of (1, 1) and calls with a wrong number of arguments change neither value.
    void ladeereignisse_setzenDieAuswertung_data()
    {
        QTest::addColumn<QString>("ereignis");
        QTest::addColumn<QVariantList>("argumente");
        QTest::addColumn<int>("htmlLaenge");
        QTest::addColumn<double>("auswertungNach"); // 0: none scheduled
        QTest::addColumn<int>("ladePhase");
        QTest::newRow("lädt noch (100, 1000)") << u"ProgressChange"_s << QVariantList{100, 1000} << 500 << 7.0 << 0;
        QTest::newRow("lädt noch (2, 0)") << u"ProgressChange"_s << QVariantList{2, 0} << 500 << 7.0 << 0;
        QTest::newRow("fertig (0, 0)") << u"ProgressChange"_s << QVariantList{0, 0} << 500 << 0.6 << 1;
        QTest::newRow("fertig (-1, 0)") << u"ProgressChange"_s << QVariantList{-1, 0} << 101 << 0.6 << 1;
        QTest::newRow("fertig, 100 Zeichen") << u"ProgressChange"_s << QVariantList{-1, 0} << 100 << 0.0 << 1;
        QTest::newRow("(1, 1) sagt nichts") << u"ProgressChange"_s << QVariantList{1, 1} << 500 << 0.0 << 0;
        QTest::newRow("drei Argumente") << u"ProgressChange"_s << QVariantList{100, 1000, 1} << 500 << 0.0 << 0;
        QTest::newRow("DocumentComplete") << u"DocumentComplete"_s << QVariantList{} << 500 << 0.6 << 1;
        QTest::newRow("DocumentComplete, 100 Zeichen") << u"DocumentComplete"_s << QVariantList{} << 100 << 0.0 << 1;
    }
    void ladeereignisse_setzenDieAuswertung()
    {
        QFETCH(QString, ereignis);
        QFETCH(QVariantList, argumente);
        QFETCH(int, htmlLaenge);
        QFETCH(double, auswertungNach);
        QFETCH(int, ladePhase);
        KvAufbau a;
        a.kv.HtmlSet(Seite, false, false, true);
        a.motor().seiteZeigen(LangeSeite, QString(htmlLaenge, u'x'));
        const double jetzt = a.uhr.sekundenSeitMitternacht();
        a.motor().ereignisSenden(ereignis, argumente);
        QCOMPARE(a.kv.felder().LadePhase, ladePhase);
        // Zero means that no evaluation is scheduled, so it is compared as it is and not as an
        // offset from the present time.
        if (auswertungNach == 0)
            QCOMPARE(a.kv.felder().AuswertFrist, 0.0);
        else
            QCOMPARE(a.kv.felder().AuswertFrist, jetzt + auswertungNach);
        QCOMPARE(a.kv.felder().LadeFrist, jetzt + 12);
    }

    // A page that still sends events after its completion is not at rest. Due 0.6 s after loading,
    // an evaluation hit by an event at 0.5 s moves to 0.3 s after that event, so to 0.8 s.
    void nachDemLaden_schiebtJedesAndereEreignisDieAuswertung()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite, false, false, true);
        a.motor().seiteLaden(LangeSeite);
        a.vor(0.5);
        a.motor().ereignisSenden(u"TitleChange"_s);
        QCOMPARE(a.kv.felder().AuswertFrist, a.uhr.sekundenSeitMitternacht() + 0.3);
        // Only while TimeOutMM is set: a pure load takes the 0.6 s of the complete page.
        KvAufbau b;
        b.kv.HtmlSet(Seite);
        b.motor().seiteLaden(LangeSeite);
        const double gesetzt = b.kv.felder().AuswertFrist;
        b.vor(0.5);
        b.motor().ereignisSenden(u"TitleChange"_s);
        QCOMPARE(b.kv.felder().AuswertFrist, gesetzt);
    }

    // The rest period is 0.6 s: nothing has happened at 0.5 s, and by 0.7 s the page is evaluated
    // even if the tick comes late. A finished job reports completion once, stops the tick and
    // leaves the page text in lower case.
    void seite_wirdNachDerRuhezeitAusgewertet()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite);
        a.motor().seiteLaden(LangeSeite);
        a.laufen(0.5);
        QCOMPARE(a.complett, 0);
        a.laufen(0.2);
        QCOMPARE(a.complett, 1);
        QVERIFY(!a.kv.LadeStatus());
        QVERIFY(!a.kv.timeOut().isActive());
        QCOMPARE(a.kv.felder().SeitenText, LangeSeite.toLower());
        QCOMPARE(a.kv.UrlText(), LangeSeite.toLower());
        QVERIFY(a.motor().aufrufe.contains(u"ruhen"_s));
    }

    // With the third argument set, the first complete page is not evaluated but loaded again,
    // which is why AuswertFrist stays 0. Clearing RefreshM at the reload keeps the second page
    // from being reloaded too; TimeOutMM is set so that this page is watched like a normal load.
    void neuLadenAufWunsch_wertetDieNeuGeladeneSeiteAus()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite, true, true, false);
        a.motor().seiteLaden(LangeSeite);
        QCOMPARE(a.kv.felder().AuswertFrist, 0.0);
        a.laufen(0.7);
        QCOMPARE(a.motor().aufrufe.last(), u"neuLaden"_s);
        QVERIFY(!a.kv.felder().RefreshM);
        QVERIFY(a.kv.felder().TimeOutMM);
        QCOMPARE(a.complett, 0);
        a.seiteAuswerten(LangeSeite);
        QCOMPARE(a.complett, 1);
        QCOMPARE(a.motor().aufrufe.count(u"neuLaden"_s), 1);
    }

    // The time-out takes two steps: the load is stopped after 12 s, and the same address is asked
    // for one second later. The runs end just before and just after each step, 12.0 and 12.1 s,
    // then 0.95 and 1.05 s more, which leaves room for one tick.
    void ladezeit_stopptUndRuftNachEinerSekundeNeuAuf()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite, false, false, true);
        a.laufen(12.0);
        QVERIFY(!a.motor().aufrufe.contains(u"stoppen"_s));
        a.laufen(0.1);
        QCOMPARE(a.motor().aufrufe.last(), u"stoppen"_s);
        QCOMPARE(a.kv.felder().TimeOutZähler, 1);
        a.laufen(0.95);
        QCOMPARE(a.motor().aufrufe.count(u"navigieren "_s + Seite), 1);
        a.laufen(0.1);
        QCOMPARE(a.motor().aufrufe.count(u"navigieren "_s + Seite), 2);
        QVERIFY(a.kv.felder().TimeOutMM);
    }

    void fuenfZeitueberschreitungen_startenDenAuftragNeu()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite, true, false, true);
        // A round lasts about 13 s, 12 s of loading and 1 s of pause, so each run of 13.1 s adds
        // exactly one time-out.
        for (int i = 1; i <= 4; ++i) {
            a.laufen(13.1);
            QCOMPARE(a.kv.felder().TimeOutZähler, i);
        }
        // Every sign of life pushes the time-out back.
        a.laufen(10);
        // Without this event the fifth time-out would fall into the 20 s run here. The event
        // starts the 12 s again, so 10 s later the count is still 4 and 3.1 s more bring it to 5.
        a.motor().ereignisSenden(u"TitleChange"_s);
        a.laufen(10);
        QCOMPARE(a.kv.felder().TimeOutZähler, 4);
        a.laufen(3.1);
        QCOMPARE(a.kv.felder().TimeOutZähler, 5);
        // Remembered so that the restart message is looked for only among the lines written after
        // the fifth time-out.
        const int debugVorher = a.debug.size();
        a.laufen(1.0);
        QCOMPARE(a.kv.felder().TimeOutZähler, 0);
        QVERIFY(a.debug.mid(debugVorher).contains(u"Auftrag neu gestartet "_s + Seite));
        // One navigation by HtmlSet, four after the first four time-outs and one by the restart
        // make six. The restart keeps the automatic sign-in but goes on as a pure load, with
        // NurLaden set and TimeOutMM cleared, in the same browser.
        QCOMPARE(a.motor().aufrufe.count(u"navigieren "_s + Seite), 6);
        QVERIFY(a.kv.felder().AutoEinloggen);
        QVERIFY(!a.kv.felder().TimeOutMM);
        QVERIFY(a.kv.felder().NurLaden);
        QCOMPARE(a.motoren.size(), 1);
    }

    // At 23:59:55 the deadline is 86395 + 12 = 86407, more than the 86400 seconds of a day. The
    // clock's own value starts again at 0 and would never reach it, so the comparison has to allow
    // for the change of day; the deadline then falls at 00:00:07.
    void fristUeberMitternacht_laeuftNachMitternachtAb()
    {
        KvAufbau a;
        a.uhr.stellen(QDateTime(QDate(2024, 5, 10), QTime(23, 59, 55)));
        a.kv.HtmlSet(Seite, false, false, true);
        QCOMPARE(a.kv.felder().LadeFrist, 86395.0 + 12);
        a.laufen(4.9);
        QVERIFY(!a.motor().aufrufe.contains(u"stoppen"_s));
        a.laufen(6.9); // 00:00:06.8
        QVERIFY(!a.motor().aufrufe.contains(u"stoppen"_s));
        a.laufen(0.3);
        QVERIFY(a.motor().aufrufe.contains(u"stoppen"_s));
    }

    void kurzeSeite_wirdNachZweiSekundenNeuAngefordert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("15 Zeichen") << u"fünfzehn Zeiche"_s;
        QTest::newRow("about:blank") << u"about:blank"_s;
        QTest::newRow("leer") << QString();
    }
    // A text of up to 15 characters, an empty one or about:blank is no page: nothing is reported,
    // the job goes on, and the address is asked for again 2 s after the evaluation. The 200
    // characters of HTML are needed because at 100 or fewer the evaluation would not be scheduled
    // at all.
    void kurzeSeite_wirdNachZweiSekundenNeuAngefordert()
    {
        QFETCH(QString, text);
        KvAufbau a;
        a.kv.HtmlSet(Seite);
        a.motor().seiteZeigen(text, QString(200, u'x'));
        a.motor().ereignisSenden(u"DocumentComplete"_s);
        a.laufen(0.7);
        QVERIFY(a.stati.isEmpty());
        QCOMPARE(a.complett, 0);
        QVERIFY(a.kv.LadeStatus());
        QCOMPARE(a.motor().aufrufe.count(u"navigieren "_s + Seite), 1);
        a.laufen(1.9);
        QCOMPARE(a.motor().aufrufe.count(u"navigieren "_s + Seite), 1);
        a.laufen(0.2);
        QCOMPARE(a.motor().aufrufe.count(u"navigieren "_s + Seite), 2);
        // One character more is a page.
        a.seiteAuswerten(u"sechzehn Zeichen"_s);
        QCOMPARE(a.complett, 1);
    }

    // The first failed reading is answered by loading the page again, the second by giving up the
    // browser. The job itself survives both, and a new browser takes it over about a second later.
    void auswertfehler_wiederholtUndErsetztBeimZweitenDenBrowser()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite);
        a.motor().lesefehler = 2;
        a.seiteAuswerten(LangeSeite);
        QVERIFY(a.kv.felder().FehlerWiederholung);
        QCOMPARE(a.complett, 0);
        // The load time-out of 3 s, then the re-navigation, then a second failure.
        a.laufen(4.1);
        QCOMPARE(a.motor().aufrufe.count(u"navigieren "_s + Seite), 2);
        a.seiteAuswerten(LangeSeite);
        QCOMPARE(a.motoren.size(), 1);
        QVERIFY(!a.kv.hatBrowser());
        QVERIFY(a.motor().aufrufe.contains(u"loslassen"_s));
        a.laufen(1.1);
        QCOMPARE(a.motoren.size(), 2);
        // The new browser double has its own list of calls. It holds the navigation alone, without
        // the hiding that a start through HtmlSet records.
        QCOMPARE(a.motor().aufrufe, QStringList{u"navigieren "_s + Seite});
        a.seiteAuswerten(LangeSeite);
        QCOMPARE(a.complett, 1);
    }

    // A missing browser is handled like a failed load: the message is logged, the deadline is 3 s
    // and the tick keeps running. After the pause of 1 s the job is tried again, so 4.3 s are
    // enough for the factory to be asked once more.
    void ohneBrowser_meldetHtmlSetFehlerUndVersuchtEsWieder()
    {
        KvAufbau a;
        a.fabrikLiefert = false;
        a.kv.HtmlSet(Seite);
        QVERIFY(a.debug.contains(u"Fehler bei HTMLset91 Kein Browser vorhanden"_s));
        QCOMPARE(a.kv.felder().LadeFrist, a.uhr.sekundenSeitMitternacht() + 3);
        QVERIFY(a.kv.timeOut().isActive());
        a.fabrikLiefert = true;
        a.laufen(4.3);
        QCOMPARE(a.motoren.size(), 1);
        QCOMPARE(a.motor().aufrufe.first(), u"navigieren "_s + Seite);
    }

    // Both calls end the job and stop the tick. After IEclose the next job reuses the browser;
    // after IEtrennen the control holds none and the next job creates a second one.
    void ieclose_behaeltDenBrowser_ietrennen_laesstIhnLos()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite);
        a.kv.IEclose();
        QVERIFY(!a.kv.timeOut().isActive());
        QVERIFY(!a.kv.LadeStatus());
        QVERIFY(a.motor().aufrufe.contains(u"stoppen"_s));
        a.kv.HtmlSet(Seite);
        QCOMPARE(a.motoren.size(), 1);
        a.kv.IEtrennen();
        QVERIFY(!a.kv.hatBrowser());
        QVERIFY(!a.kv.timeOut().isActive());
        QCOMPARE(a.motor().aufrufe.last(), u"loslassen"_s);
        a.kv.HtmlSet(Seite);
        QCOMPARE(a.motoren.size(), 2);
    }

    // The control finds out at the next HtmlSet that its browser is gone; it lets the old one go
    // before it works with the new one.
    void geschlossenerBrowser_wirdBeimNaechstenAuftragErsetzt()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite);
        a.motor().m_lebt = false;
        a.kv.HtmlSet(Seite);
        QCOMPARE(a.motoren.size(), 2);
        QCOMPARE(a.motoren.first()->aufrufe.last(), u"loslassen"_s);
        a.seiteAuswerten(LangeSeite);
        QCOMPARE(a.complett, 1);
    }

    // Refresh sets a deadline of 8 s and TimeOutMM, but after a finished job the tick stays off,
    // so the call alone does not bring the control back to watching deadlines.
    void refresh_laedtNeuOhneDenTimerZuStarten()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite);
        a.seiteAuswerten(LangeSeite);
        QVERIFY(!a.kv.timeOut().isActive());
        a.kv.Refresh();
        QCOMPARE(a.motor().aufrufe.last(), u"neuLaden"_s);
        QCOMPARE(a.kv.felder().LadeFrist, a.uhr.sekundenSeitMitternacht() + 8);
        QVERIFY(a.kv.felder().TimeOutMM);
        QVERIFY(!a.kv.timeOut().isActive());
    }

    // Only the first comma is replaced and points are kept. "1.234,50" therefore becomes
    // "1.234.50", which is not a valid number, so amounts must come without a thousands separator.
    void zahlP_machtAusDemErstenKommaEinenPunkt_data()
    {
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("leer") << QVariant() << QString();
        QTest::newRow("ohne Komma") << QVariant(u"12.50"_s) << u"12.50"_s;
        QTest::newRow("12,5") << QVariant(u"12,5"_s) << u"12.5"_s;
        QTest::newRow("Tausender") << QVariant(u"1.234,50"_s) << u"1.234.50"_s;
        QTest::newRow("zwei Kommas") << QVariant(u"1,2,3"_s) << u"1.2,3"_s;
        QTest::newRow("Zahl") << QVariant(7) << u"7"_s;
    }
    void zahlP_machtAusDemErstenKommaEinenPunkt()
    {
        QFETCH(QVariant, wert);
        QFETCH(QString, text);
        QCOMPARE(IE_Kv::ZahlP(wert), text);
    }

    // Before any report the repeated status is empty with code 0. An amount of 0 stops the bid and
    // resets auction number and row, so the query returns "0" and 0 rather than the 77 and 4 just
    // passed in.
    void statusP_wiederholtDenLetztenStatus()
    {
        KvAufbau a;
        a.kv.StatusP();
        QCOMPARE(a.stati.size(), 1);
        QCOMPARE(a.stati[0].text, QString());
        QCOMPARE(a.stati[0].code, 0);
        a.kv.GebotSet(u"77"_s, u"0"_s, QDateTime(), false, 4);
        a.kv.StatusP();
        QCOMPARE(a.stati.last().text, u"Gebot gestoppt"_s);
        QCOMPARE(a.stati.last().code, 20);
        QString nummer;
        // Starts at -1 so that the 0 read afterwards must have been written by the query.
        qint32 zeile = -1;
        a.kv.StatuspAbfrage(nummer, zeile);
        QCOMPARE(nummer, u"0"_s);
        QCOMPARE(zeile, 0);
    }

    // Without a browser the call only logs a message; it neither creates one nor keeps the wish
    // for the next job.
    void sichtbar_zeigtDenBrowser()
    {
        KvAufbau a;
        a.kv.Sichtbar(true);
        QVERIFY(a.debug.last().startsWith(u"Sichtbar 91"_s));
        a.kv.HtmlSet(Seite);
        a.kv.Sichtbar(true);
        QVERIFY(a.motor().sichtbar());
        a.kv.Sichtbar(false);
        QVERIFY(!a.motor().sichtbar());
    }
};

// Runs the tests under QCoreApplication, which is enough because the browser is simulated and no
// window is opened.
QTEST_GUILESS_MAIN(TstIeKvAblauf)
#include "tst_ie_kv_ablauf.moc"
