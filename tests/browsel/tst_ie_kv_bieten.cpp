/*
 * Plays a bid on one auction from order to result against a KvAufbau that each test builds for
 * itself. The usual path is GebotSet, the form page, the review page, then the clock set to the
 * bid time and either TimeOutTick or bietzeitErreicht called by hand. Page texts go in through
 * seiteAuswerten. What comes out is read from the recorded engine calls, the status sequence in
 * folge ("S" plus the code, "C" for a finished job) and the control's fields. The form and its
 * confirmation are both recorded as "absenden PlaceBid", so the tests count that entry to tell
 * whether a confirmation went out.
 */
#include "kvaufbau.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Must stay the first of these constants: objects in one source file are initialised in the order
// they are written, and the three bid pages below append this greeting while they are being built.
const QString Gruss = u"\nHello, palvaro_tester! (Sign out.)"_s;
const QString Formular = u"Place Bid\nCurrent bid: EUR 12.00\nYour maximum bid: (Enter EUR 12.50 or more)"_s + Gruss;
const QString Pruefen = u"Review and Confirm Bid\nYour maximum bid: EUR 30.00\nConfirm Bid"_s + Gruss;
const QString Gewonnen = u"Bid Confirmation\nYou are the current high bidder\nYour maximum bid: EUR 30.00"_s + Gruss;
// Carries no member name, and its greeting offers signing in. The control answers this page with
// status 1 and goes to the sign-in page, where the bid pages with the greeting above let the bid
// carry on.
const QString Abgemeldet = u"Hello! Sign in or register. Sign in/out.\nTo bid on this item you need to sign in first."_s;
const QString Anmeldeseite = u"Einloggen\nHallo! Einloggen oder anmelden.\nSie sind bereits eBay-Mitglied?"_s;
const QString Willkommen = u"Hallo Palvaro_Tester! (Ausloggen.)\nWillkommen bei eBay"_s;
const QString PruefAdresse = u"http://offer.test/ws/eBayISAPI.dll"_s;
}

// The bid on one auction: GebotSet, the bid form, the review page, the confirmation at the bid
// time, and the sign-in on the way.
class TstIeKvBieten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The whole course of a won bid in one test, with the intermediate fields. The other tests
    // take these steps for granted and look at one deviation each.
    void gebot_vonFormularBisErgebnis()
    {
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(60);
        a.kv.GebotSet(u"5001"_s, u"30,00"_s, bietzeit, false, 7);
        QCOMPARE(a.motor().aufrufe.first(), u"navigieren "_s + KvAufbau::Bieten + u"5001"_s);
        // GebotSet turns automatic sign-in on by itself; it takes no argument for it. Without it a
        // signed-out answer would end the job instead of leading through the sign-in page.
        QVERIFY(a.kv.felder().AutoEinloggen);
        // The amount is read as a number, so the comma in "30,00" and the point in "30.00" give
        // the same value. Into the form it goes with a point, as the next engine calls show.
        QCOMPARE(a.kv.felder().MaxGebot, Betrag::lesen(u"30.00"_s));

        a.seiteAuswerten(Formular);
        QCOMPARE(a.folge, QStringList{u"S5"_s});
        // Starts at index 2 because GebotSet has already recorded two calls, the navigation and
        // the hiding of the browser. The value has to be set before the form is sent, so the order
        // in the list counts.
        QCOMPARE(a.aufrufeAb(2), (QStringList{u"wert maxbid=30.00"_s, u"absenden PlaceBid"_s}));
        QCOMPARE(a.kv.felder().BietSchritt, 2);

        a.seiteAuswerten(Pruefen, PruefAdresse);
        QCOMPARE(a.folge, (QStringList{u"S5"_s, u"S6"_s}));
        QVERIFY(a.kv.felder().WartetAufBietzeit);
        QCOMPARE(a.kv.felder().AktuelleUrl, PruefAdresse);
        QVERIFY(a.kv.bietzeitTimer().isActive());
        QVERIFY(a.kv.bietzeitTimer().isSingleShot());
        // A coarse Qt timer may be off by about five percent of its interval. With 60 s to wait
        // that would be up to 3 s, far too much for a confirmation that has to meet the bid time.
        QCOMPARE(a.kv.bietzeitTimer().timerType(), Qt::PreciseTimer);
        // Armed at the evaluation, within the last tick.
        const qint64 rest = a.uhr.jetzt().msecsTo(bietzeit);
        QVERIFY(a.kv.bietzeitTimer().interval() >= rest && a.kv.bietzeitTimer().interval() < rest + 90);

        // The tick confirms in the second of the bid time, not before.
        const qsizetype vorher = a.motor().aufrufe.size();
        // 10 ms before the bid time the tick must send nothing, 40 ms after it must send. The tick
        // is thus a second way to the confirmation beside the timer, bound to the same moment.
        a.uhr.stellen(bietzeit.addMSecs(-10));
        a.kv.TimeOutTick();
        QCOMPARE(a.aufrufeAb(vorher), QStringList());
        a.uhr.stellen(bietzeit.addMSecs(40));
        a.kv.TimeOutTick();
        QCOMPARE(a.folge, (QStringList{u"S5"_s, u"S6"_s, u"S7"_s}));
        QCOMPARE(a.aufrufeAb(vorher), QStringList{u"absenden PlaceBid"_s});
        QCOMPARE(a.kv.felder().BietSchritt, 3);
        // The answer to the confirmation gets a load deadline of eight seconds, counted in seconds
        // since midnight like the clock value it is compared with.
        QCOMPARE(a.kv.felder().LadeFrist, a.uhr.sekundenSeitMitternacht() + 8);
        // Neither the tick nor the timer confirms twice.
        a.kv.TimeOutTick();
        a.kv.bietzeitErreicht();
        // Two entries are one form plus one confirmation. BietSchritt is already 3 here, and
        // further calls at the same moment leave the count as it is.
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 2);

        a.seiteAuswerten(Gewonnen);
        // The result page yields the win (8), the signed-in status (3), the end of the job and
        // last the end of the auction (21).
        QCOMPARE(a.folge, (QStringList{u"S5"_s, u"S6"_s, u"S7"_s, u"S8"_s, u"S3"_s, u"C"_s, u"S21"_s}));
        for (const KvAufbau::Status &s : a.stati)
            QCOMPARE(s.listIndex, 7);
        QCOMPARE(a.stati[0].text, u"Ihr Gebot wird gesetzt."_s);
        QCOMPARE(a.stati[1].text, u"Warten auf Bietzeitraum"_s);
        QCOMPARE(a.stati[2].text, u"Gebot wird bestätigt"_s);
        QCOMPARE(a.stati[3].text, u"Auktion gewonnen"_s);
        // stati holds only status reports, while folge also lists the "C". Index 5 here is
        // therefore the "S21" that stands at index 6 in folge.
        QCOMPARE(a.stati[5].text, u"Auktion Beendet"_s);
        QVERIFY(!a.kv.timeOut().isActive());
        QVERIFY(a.debug.contains(u"Auktion Beendet2"_s));
    }

    // At the bid time the confirmation goes out before its status and log lines: they pass through
    // the host into the list and would hold back another auction's confirmation of the same moment.
    void bestaetigung_gehtVorIhrenMeldungenHinaus()
    {
        // Each message is stored together with the number of "absenden PlaceBid" calls recorded at
        // that instant. The slots run inside the emit, so a message sent ahead of the confirmation
        // would be stored with a 1 and fail the comparison.
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(30);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        const auto gesendet = [&a] { return a.motor().aufrufe.count(u"absenden PlaceBid"_s); };
        // One so far, from the bid form. It fixes the starting value, so that a 2 further down can
        // only mean the confirmation.
        QCOMPARE(gesendet(), 1);
        QStringList gesehen;
        connect(&a.kv, &IE_Kv::StatusGeb, &a.kv, [&](const QString &text, qint16, qint32) {
            gesehen.append(text + u' ' + QString::number(gesendet()));
        });
        connect(&a.kv, &IE_Kv::DebugSend, &a.kv, [&](const QString &text) {
            gesehen.append(text + u' ' + QString::number(gesendet()));
        });
        a.uhr.stellen(bietzeit);
        a.kv.bietzeitErreicht();
        // The text "Gebot wird bestätigt" appears twice because it arrives once as a status and
        // once as a log line. "Bietzeit erreicht" is a log line only, and it too must come after
        // the sending.
        QCOMPARE(gesehen, (QStringList{u"Bietzeit erreicht 2"_s, u"Gebot wird bestätigt 2"_s, u"Gebot wird bestätigt 2"_s}));
    }

    // Right before the confirmation the host is asked; a refusal stops the bid where it stands,
    // by the timer and by the tick alike, and the confirmation never goes out.
    void freigabe_vorDerBestaetigung_data()
    {
        QTest::addColumn<int>("freigabe"); // -1 none asked, 0 refused, 1 allowed
        QTest::addColumn<bool>("perTakt");
        QTest::newRow("no one asked") << -1 << false;
        QTest::newRow("allowed") << 1 << false;
        QTest::newRow("refused") << 0 << false;
        QTest::newRow("allowed, on the tick") << 1 << true;
        QTest::newRow("refused, on the tick") << 0 << true;
    }
    void freigabe_vorDerBestaetigung()
    {
        QFETCH(int, freigabe);
        QFETCH(bool, perTakt);
        KvAufbau a;
        QStringList gefragt;
        // With -1 no callback is installed at all, which must act like permission: a control
        // without a host to ask still confirms its bid.
        if (freigabe >= 0)
            a.kv.setFreigabe([&](const QString &nummer) {
                gefragt << nummer;
                return freigabe == 1;
            });
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(30);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 4);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        // Neither the form nor the review page may ask. An answer taken that early could be
        // outdated by the bid time.
        QVERIFY(gefragt.isEmpty());
        a.uhr.stellen(bietzeit.addMSecs(5));
        if (perTakt)
            a.kv.TimeOutTick();
        else
            a.kv.bietzeitErreicht();
        // True for -1 and 1, so only an explicit refusal holds the bid back. Allowed, the count is
        // 2 (form and confirmation) and the last status 7; refused, it stays at 1 and the last
        // status is 20.
        const bool gesendet = freigabe != 0;
        QCOMPARE(gefragt, freigabe >= 0 ? QStringList{u"5001"_s} : QStringList());
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), gesendet ? 2 : 1);
        QCOMPARE(a.folge.last(), gesendet ? u"S7"_s : u"S20"_s);
        if (!gesendet) {
            QCOMPARE(a.stati.last().text, u"Gebot gestoppt"_s);
            QCOMPARE(a.stati.last().listIndex, 4);
            // The refusal also clears the amount and stops the timer. Both matter, because the
            // tick goes on running after the bid time and the timer slot can still be called.
            QVERIFY(!a.kv.felder().MaxGebot);
            QVERIFY(!a.kv.bietzeitTimer().isActive());
            // Nothing later sends it after all.
            a.uhr.stellen(bietzeit.addSecs(2));
            a.kv.TimeOutTick();
            a.kv.bietzeitErreicht();
            QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 1);
        }
    }

    // A timer may fire while the clock still stands before the bid time. The control then trusts
    // the clock, sends nothing and arms the timer again for the time left: 2 ms early gives an
    // interval of 2, 1.5 s early gives 1500. The -1 marks rows where no new interval is expected.
    void bietzeitTimer_bestaetigtGenauZurBietzeit_data()
    {
        QTest::addColumn<int>("feuertMs"); // when the timer fires, relative to the bid time
        QTest::addColumn<bool>("bestätigt");
        QTest::addColumn<int>("neuGestelltMs");
        QTest::newRow("pünktlich") << 0 << true << -1;
        QTest::newRow("3 ms später") << 3 << true << -1;
        QTest::newRow("Uhr steht 2 ms davor") << -2 << false << 2;
        QTest::newRow("Uhr steht 1,5 s davor") << -1500 << false << 1500;
    }
    void bietzeitTimer_bestaetigtGenauZurBietzeit()
    {
        QFETCH(int, feuertMs);
        QFETCH(bool, bestätigt);
        QFETCH(int, neuGestelltMs);
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(30);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        a.uhr.stellen(bietzeit.addMSecs(feuertMs));
        a.kv.bietzeitErreicht();
        QCOMPARE(a.folge.contains(u"S7"_s), bestätigt);
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), bestätigt ? 2 : 1);
        // Exactly one of the two must hold: either the bid is confirmed or the timer runs again.
        // With neither, the bid would depend on the tick alone.
        QCOMPARE(a.kv.bietzeitTimer().isActive(), !bestätigt);
        if (!bestätigt)
            QCOMPARE(a.kv.bietzeitTimer().interval(), neuGestelltMs);
    }

    // The review page may come without the form before it. BietSchritt then jumps from 0 to 2, the
    // step in which the bid time is awaited, instead of the page being ignored because the form
    // step was skipped.
    void pruefseiteOhneFormular_wartetTrotzdemAufDieBietzeit()
    {
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(20);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        QCOMPARE(a.kv.felder().BietSchritt, 0);
        a.seiteAuswerten(u"Überprüfen und bieten\nIhr Maximalgebot: EUR 30,00"_s);
        QCOMPARE(a.folge, QStringList{u"S6"_s});
        QCOMPARE(a.kv.felder().BietSchritt, 2);
        a.uhr.stellen(bietzeit);
        a.kv.TimeOutTick();
        QCOMPARE(a.folge, (QStringList{u"S6"_s, u"S7"_s}));
        // Only one sending here, and it is the confirmation: no form was filled in, so the usual
        // first entry is absent.
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 1);
    }

    // After the confirmation a page with the bid form is an answer and no invitation to bid again.
    // With a reason on it the status is 16, without one it is 20. In no row may the control fill
    // in or send anything.
    void formularNachBestaetigung_meldet20OhneZweitesAbsenden_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<QStringList>("ende");
        QTest::newRow("Formular ohne Grund") << Formular << QStringList{u"S20"_s};
        // The site took the bid; another maximum is higher.
        QTest::newRow("überboten") << u"You have been outbid by another bidder.\n"_s + Formular
                                   << QStringList{u"S16"_s};
        QTest::newRow("überboten, deutsch")
            << u"Sie wurden von einem anderen Bieter überboten.\nBieten\nGeben Sie Ihr Maximalgebot ein und klicken Sie "
               u"auf Weiter."_s
            << QStringList{u"S16"_s};
        QTest::newRow("zu niedrig")
            << u"The following must be corrected before continuing:\nYour maximum bid must be at least EUR 31.00\n"_s
                   + Formular
            << QStringList{u"S16"_s};
    }
    void formularNachBestaetigung_meldet20OhneZweitesAbsenden()
    {
        QFETCH(QString, seite);
        QFETCH(QStringList, ende);
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(10);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        a.uhr.stellen(bietzeit);
        a.kv.bietzeitErreicht();
        // Taken after the confirmation, so that the later comparison with an empty list covers
        // just what the answer page sets off.
        const qsizetype vorher = a.motor().aufrufe.size();
        a.folge.clear();
        a.seiteAuswerten(seite);
        QCOMPARE(a.folge, ende);
        QCOMPARE(a.aufrufeAb(vorher), QStringList());
        // Without a reason the step stays at 3, still marked as confirmed, so the form is not sent
        // anew. With a reason the bid is settled and the step returns to 0.
        QCOMPARE(a.kv.felder().BietSchritt, ende == QStringList{u"S20"_s} ? 3 : 0);
        QVERIFY(!a.kv.felder().WartetAufBietzeit);
    }

    // Each status comes as a value first, the same as the text and code that follow; what the
    // answer to the confirmation said is in the value, so that the host needs no page text.
    void statusbericht_sagtWasDieSeiteSagte_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("Formular ohne Grund") << Formular << int(Statusmeldung::FehlerBeimBieten) << false;
        QTest::newRow("überboten") << u"You have been outbid by another bidder.\n"_s + Formular
                                   << int(Statusmeldung::Überboten) << true;
        QTest::newRow("überboten, deutsch")
            << u"Sie wurden von einem anderen Bieter überboten.\nBieten\nGeben Sie Ihr Maximalgebot ein und klicken Sie "
               u"auf Weiter."_s
            << int(Statusmeldung::Überboten) << true;
        // Code 16 and its message cover both an outbid and a too low bid. Only gebotAngenommen
        // tells them apart: the site took the outbid one and turned this one down.
        QTest::newRow("zu niedrig")
            << u"The following must be corrected before continuing:\nYour maximum bid must be at least EUR 31.00\n"_s
                   + Formular
            << int(Statusmeldung::Überboten) << false;
    }
    void statusbericht_sagtWasDieSeiteSagte()
    {
        QFETCH(QString, seite);
        QFETCH(int, meldung);
        QFETCH(bool, angenommen);
        KvAufbau a;
        QList<Statusbericht> berichte;
        QObject::connect(&a.kv, &IE_Kv::gemeldet, &a.halter, [&](const Statusbericht &b) { berichte.append(b); });
        // Makes the control report before there is a bid. That gives a first report with the code
        // for signed out and no message value, which is checked at the end.
        a.kv.StatusP();
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(10);
        a.kv.GebotSet({u"5001"_s, Betrag(3000), bietzeit, false}, 4);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        a.uhr.stellen(bietzeit);
        a.kv.bietzeitErreicht();
        a.seiteAuswerten(seite);
        // A missing amount stops the bid. This adds one last report, which is why the answer to
        // the confirmation is looked up at size minus 2 below.
        a.kv.GebotSet({u"5001"_s, std::nullopt, QDateTime(), false}, 4);
        // The value signal and the older text signal must come in pairs and in the same order,
        // otherwise comparing them index by index would mix up different reports.
        QCOMPARE(berichte.size(), a.stati.size());
        for (qsizetype i = 0; i < berichte.size(); ++i) {
            QCOMPARE(berichte[i].text, a.stati[i].text);
            QCOMPARE(int(berichte[i].code), a.stati[i].code);
            QCOMPARE(berichte[i].ListIndex, a.stati[i].listIndex);
        }
        QVERIFY(!berichte.first().meldung);
        QCOMPARE(berichte.first().code, Statuscode::Abgemeldet);
        QCOMPARE(berichte.at(berichte.size() - 2).meldung, std::optional(Statusmeldung(meldung)));
        QCOMPARE(berichte.at(berichte.size() - 2).gebotAngenommen, angenommen);
        QCOMPARE(berichte.last().meldung, std::optional(Statusmeldung::GebotGestoppt));
        QCOMPARE(berichte.last().ListIndex, 4);
    }

    // The confirmation went out; whatever becomes of its answer, it never goes out a second time.
    void bestaetigungOhneAntwort_wirdNieWiederholt_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("keine Antwort") << u"keine Antwort"_s;
        QTest::newRow("Antwort nicht lesbar") << u"unlesbar"_s;
        QTest::newRow("abgeschnittene Antwort") << u"abgeschnitten"_s;
        QTest::newRow("Verbindung abgebrochen") << u"nicht erreichbar"_s;
        // No new page for seven seconds: the evaluation finds the review page still there.
        QTest::newRow("Prüfseite steht noch") << u"Prüfseite"_s;
    }
    // Runs the confirmation into each kind of bad answer and then lets a minute pass. A reload or
    // a second sending could place the bid twice, so the control has to give up: no navigation, no
    // status 20 or 21, the job ended and the tick stopped. The log says once that the bid was not
    // confirmed again.
    void bestaetigungOhneAntwort_wirdNieWiederholt()
    {
        QFETCH(QString, fall);
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(20);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen, PruefAdresse);
        a.uhr.stellen(bietzeit);
        a.kv.bietzeitErreicht();
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 2);
        const qsizetype ab = a.motor().aufrufe.size();
        a.folge.clear();
        // "keine Antwort" matches none of these branches on purpose: no page arrives and only the
        // time runs on.
        if (fall == u"unlesbar"_s) {
            a.motor().lesefehler = 5;
            a.seiteAuswerten(Gewonnen);
        } else if (fall == u"abgeschnitten"_s) {
            a.seiteAuswerten(u"Bid Confirmation\nYou are the cur"_s);
        } else if (fall == u"Prüfseite"_s) {
            a.seiteAuswerten(Pruefen, PruefAdresse);
        } else if (fall == u"nicht erreichbar"_s) {
            a.seiteAuswerten(u"Die Seite kann nicht angezeigt werden.\nKeine Verbindung"_s);
        }
        a.laufen(60);
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 2);
        QCOMPARE(a.aufrufeAb(ab).filter(u"navigieren"_s), QStringList());
        QVERIFY(!a.folge.contains(u"S21"_s));
        QVERIFY(!a.folge.contains(u"S20"_s));
        QVERIFY(!a.kv.LadeStatus());
        QVERIFY(!a.kv.timeOut().isActive());
        QVERIFY(a.debug.filter(u"nicht noch einmal bestätigt"_s).size() == 1);
        // The host's repeated request for the same bid changes nothing.
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        // The host may repeat an unchanged order. Since number, amount and time are the same, this
        // must not open the bid page again, which would lead to a second confirmation.
        QCOMPARE(a.aufrufeAb(ab).filter(u"navigieren"_s), QStringList());
    }

    // A bid page that fails before the bid time is asked for again until the bid form comes.
    void fehlerhafteGebotsseite_wirdBisZurBietzeitWiederholt_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::newRow("Serverfehler") << u"Internal Server Error\nThe server could not answer your request."_s;
        QTest::newRow("Verbindung verweigert") << u"Die Seite kann nicht angezeigt werden.\nKeine Verbindung"_s;
        // Begins like the bid form but breaks off before the prompt for the maximum bid. It has to
        // count as a failed page, not as a form to fill in.
        QTest::newRow("abgeschnittenes Formular") << u"Place Bid\nCurrent bid: EUR 12.00"_s;
    }
    // Feeds the broken page three times before the good one. After each failure the job stays
    // busy, reports no end, and within 1.1 s asks for the bid page exactly once. The bid time lies
    // 180 s ahead, so it does not cut the rounds short.
    void fehlerhafteGebotsseite_wirdBisZurBietzeitWiederholt()
    {
        QFETCH(QString, seite);
        KvAufbau a;
        const QString gebotsseite = u"navigieren "_s + KvAufbau::Bieten + u"5001"_s;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(180);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        for (int versuch = 0; versuch < 3; ++versuch) {
            const qsizetype ab = a.motor().aufrufe.size();
            a.seiteAuswerten(seite);
            QVERIFY(a.kv.LadeStatus());
            QCOMPARE(a.complett, 0);
            a.laufen(1.1);
            QCOMPARE(a.aufrufeAb(ab).filter(u"navigieren"_s), QStringList{gebotsseite});
        }
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        // Looks at the last two entries only, since the failed rounds may have left reports of
        // their own. What counts is that the bid then goes its normal way and the amount is
        // entered once.
        QCOMPARE(a.folge.mid(a.folge.size() - 2), (QStringList{u"S5"_s, u"S6"_s}));
        QVERIFY(!a.folge.contains(u"C"_s));
        QVERIFY(!a.folge.contains(u"S21"_s));
        QVERIFY(a.kv.felder().WartetAufBietzeit);
        QCOMPARE(a.motor().aufrufe.count(u"wert maxbid=30.00"_s), 1);
    }

    // While the bid waits on its review page it checks that the site still knows the session;
    // a lost one is signed in again and the bid entered anew, in time for the bid time.
    void sitzungVorDerBietzeit_wirdGeprueft_data()
    {
        QTest::addColumn<QString>("antwort"); // null: no answer
        QTest::addColumn<bool>("verloren");
        QTest::newRow("besteht") << Formular << false;
        QTest::newRow("abgemeldet") << Abgemeldet << true;
        QTest::newRow("Anmeldeformular") << Anmeldeseite << true;
        // An error page or no answer says nothing about the session. The bid then stays on its
        // review page, because leaving it on a mere suspicion would put a good bid at risk shortly
        // before its time.
        QTest::newRow("Serverfehler") << u"Internal Server Error"_s << false;
        QTest::newRow("keine Antwort") << QString() << false;
    }
    // The session is checked 30 s and 12 s before the bid time by querying the bid page. If the
    // session holds, the bid waits on untouched. If it is lost, the control goes through sign-in,
    // form and review page again and waits once more.
    void sitzungVorDerBietzeit_wirdGeprueft()
    {
        QFETCH(QString, antwort);
        QFETCH(bool, verloren);
        KvAufbau a;
        const QString gebotsseite = KvAufbau::Bieten + u"5001"_s;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(120);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen, PruefAdresse);
        QVERIFY(a.kv.sitzungsPrüfungTimer().isActive());
        // Armed at the evaluation, within the last tick.
        const qint64 rest = a.uhr.jetzt().msecsTo(bietzeit.addSecs(-30));
        QVERIFY(a.kv.sitzungsPrüfungTimer().interval() >= rest && a.kv.sitzungsPrüfungTimer().interval() < rest + 90);

        a.motor().abfrageAntwort = antwort;
        a.uhr.stellen(bietzeit.addSecs(-30));
        a.folge.clear();
        const qsizetype ab = a.motor().aufrufe.size();
        a.kv.sitzungPrüfen();
        QCOMPARE(a.motor().aufrufe.value(ab), u"abfragen "_s + gebotsseite);
        if (!verloren) {
            QVERIFY(a.kv.felder().WartetAufBietzeit);
            QCOMPARE(a.folge, QStringList());
            // The query is the only engine call. Any navigation here would replace the review page
            // from which the confirmation has to be sent.
            QCOMPARE(a.aufrufeAb(ab), QStringList{u"abfragen "_s + gebotsseite});
            // The next check comes 12 s before the bid time, then none.
            QCOMPARE(a.kv.sitzungsPrüfungTimer().interval(), 18000);
            a.uhr.stellen(bietzeit.addSecs(-12));
            a.kv.sitzungPrüfen();
            QCOMPARE(a.motor().aufrufe.count(u"abfragen "_s + gebotsseite), 2);
            QVERIFY(!a.kv.sitzungsPrüfungTimer().isActive());
            a.uhr.stellen(bietzeit);
            a.kv.bietzeitErreicht();
            QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 2);
            return;
        }
        // Status 1 starts the detour. The bid no longer counts as waiting and the check timer
        // stops, so neither a confirmation nor another check can come in between while the control
        // is on the sign-in page.
        QCOMPARE(a.folge, QStringList{u"S1"_s});
        QVERIFY(!a.kv.felder().WartetAufBietzeit);
        QVERIFY(!a.kv.sitzungsPrüfungTimer().isActive());
        QCOMPARE(a.motor().aufrufe.last(), u"navigieren "_s + KvAufbau::Anmeldung);
        a.seiteAuswerten(Anmeldeseite, KvAufbau::Anmeldung);
        a.seiteAuswerten(Willkommen);
        a.laufen(0.5);
        QCOMPARE(a.motor().aufrufe.last(), u"navigieren "_s + gebotsseite);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen, PruefAdresse);
        QCOMPARE(a.folge, (QStringList{u"S1"_s, u"S2"_s, u"S3"_s, u"S5"_s, u"S6"_s}));
        QVERIFY(a.kv.felder().WartetAufBietzeit);
        a.uhr.stellen(bietzeit);
        a.kv.bietzeitErreicht();
        QCOMPARE(a.folge.last(), u"S7"_s);
        // Entered twice, confirmed once.
        QCOMPARE(a.motor().aufrufe.count(u"wert maxbid=30.00"_s), 2);
        // Three sendings: the form before the loss, the form after the new sign-in, and a single
        // confirmation.
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 3);
    }

    // The bid page answers that the member is signed out. The control remembers the detour in
    // LoginUmweg, signs in and then returns to the page of the same auction rather than ending the
    // job.
    void anmeldungUnterwegs_kehrtZurGebotsseiteZurueck()
    {
        KvAufbau a;
        a.kv.GebotSet(u"5001"_s, u"30"_s, a.uhr.jetzt().addSecs(60), false, 2);
        const QString gebotsseite = KvAufbau::Bieten + u"5001"_s;
        a.seiteAuswerten(Abgemeldet);
        QCOMPARE(a.folge, QStringList{u"S1"_s});
        QCOMPARE(a.motor().aufrufe.last(), u"navigieren "_s + KvAufbau::Anmeldung);
        QVERIFY(a.kv.felder().LoginUmweg);
        const double ladezeit = a.kv.felder().LadeFrist - a.uhr.sekundenSeitMitternacht();
        // The sign-in page gets a load deadline of 13 s. The lower bound leaves 0.7 s for the time
        // the clock has moved on since the deadline was set.
        QVERIFY2(ladezeit > 12.3 && ladezeit <= 13, qPrintable(QString::number(ladezeit)));

        qsizetype ab = a.motor().aufrufe.size();
        a.seiteAuswerten(Anmeldeseite, KvAufbau::Anmeldung);
        QCOMPARE(a.folge, (QStringList{u"S1"_s, u"S2"_s}));
        QCOMPARE(a.aufrufeAb(ab), (QStringList{u"formular SignInForm"_s,
                                               u"senden "_s + KvAufbau::Anmeldung
                                                   + u" userid=Palvaro_Tester&pass=Ge#heim-7q&keepMeSignInOption=1"_s}));

        ab = a.motor().aufrufe.size();
        // Loads the page without evaluating it in one go, so that the time can be split. After 0.7
        // s the sign-in is reported but nothing is navigated yet; the return to the bid page
        // follows within the next 0.5 s. LoginUmweg is cleared before that navigation.
        a.motor().seiteLaden(Willkommen);
        a.laufen(0.7);
        QCOMPARE(a.folge, (QStringList{u"S1"_s, u"S2"_s, u"S3"_s}));
        QVERIFY(!a.kv.felder().LoginUmweg);
        QCOMPARE(a.aufrufeAb(ab), QStringList());
        a.laufen(0.5);
        QCOMPARE(a.aufrufeAb(ab), QStringList{u"navigieren "_s + gebotsseite});
        QVERIFY(a.kv.LadeStatus());

        a.seiteAuswerten(Formular);
        QCOMPARE(a.folge, (QStringList{u"S1"_s, u"S2"_s, u"S3"_s, u"S5"_s}));
        QVERIFY(a.motor().aufrufe.contains(u"wert maxbid=30.00"_s));
    }

    // A code in a picture can only be typed by the user, so the browser becomes visible and the
    // job stays busy. The control does not send this form itself. SichtbarGemacht records that the
    // control showed the browser, and after the sign-in it is hidden again.
    void verifizierung_zeigtDenBrowserBisZurAnmeldung()
    {
        KvAufbau a;
        a.kv.HtmlSet(u"http://my.test/MyeBay"_s, true, false, true);
        // The answer of the sign-in page to the member name and password.
        a.seiteAuswerten(u"Bitte den Verifizierungscode eingeben, der im Bild steht."_s, KvAufbau::Anmeldung);
        QCOMPARE(a.folge, QStringList{u"S12"_s});
        QCOMPARE(a.stati[0].text, u"Verifizierungscode eingeben, Einlogdaten prüfen "_s);
        QVERIFY(a.motor().sichtbar());
        QVERIFY(a.kv.felder().SichtbarGemacht);
        QVERIFY(a.kv.LadeStatus());
        QVERIFY(!a.motor().aufrufe.contains(u"absenden SignInForm"_s));
        // The user types the code and sends the form; the next page is evaluated.
        a.seiteAuswerten(Willkommen);
        QCOMPARE(a.folge, (QStringList{u"S12"_s, u"S3"_s, u"C"_s}));
        QVERIFY(!a.motor().sichtbar());
        QVERIFY(!a.kv.felder().SichtbarGemacht);
    }

    // An error on one element is logged and stays within that step: the sending that follows still
    // takes place, the step advances to 2 and the tick keeps running.
    void fehlendesElement_scheitertNurInDiesemSchritt()
    {
        KvAufbau a;
        a.kv.GebotSet(u"5001"_s, u"30"_s, a.uhr.jetzt().addSecs(60), false, 2);
        a.motor().fehlendeElemente = {u"maxbid"_s};
        a.seiteAuswerten(Formular);
        QVERIFY(a.debug.contains(u"Fehler im Browser 438 Element fehlt: maxbid"_s));
        QCOMPARE(a.motor().aufrufe.last(), u"absenden PlaceBid"_s);
        QCOMPARE(a.kv.felder().BietSchritt, 2);
        QVERIFY(a.kv.timeOut().isActive());
    }

    // A zero amount, a text that is no number, an empty amount or an invalid bid time all mean
    // stop. The bid is already waiting on its review page when the order comes, which is the state
    // in which a stop matters most.
    void gebotSet_stopptBeiNullOderKeinerZahl_data()
    {
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<bool>("mitZeit");
        QTest::newRow("0") << u"0"_s << true;
        QTest::newRow("0,00") << u"0,00"_s << true;
        QTest::newRow("abc") << u"abc"_s << true;
        QTest::newRow("leer") << QString() << true;
        QTest::newRow("ohne Bietzeit") << u"30,00"_s << false;
    }
    void gebotSet_stopptBeiNullOderKeinerZahl()
    {
        QFETCH(QString, betrag);
        QFETCH(bool, mitZeit);
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(30);
        a.kv.GebotSet(u"5001"_s, u"30"_s, bietzeit, false, 1);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        QVERIFY(a.kv.felder().WartetAufBietzeit);
        a.kv.GebotSet(u"5001"_s, betrag, mitZeit ? bietzeit : QDateTime(), false, 1);
        QCOMPARE(a.stati.last().text, u"Gebot gestoppt"_s);
        QCOMPARE(a.stati.last().code, 20);
        QVERIFY(!a.kv.felder().WartetAufBietzeit);
        QVERIFY(!a.kv.felder().MaxGebot);
        // A stopped bid leaves "0" as its number, whereas a bid closed by age leaves an empty one.
        // Code that tests for "no auction" has to reckon with both.
        QCOMPARE(a.kv.felder().AuktionsNr, u"0"_s);
        QVERIFY(!a.kv.bietzeitTimer().isActive());
        // One second past the old bid time the tick still finds nothing to confirm, because the
        // amount and the waiting flag are gone.
        a.uhr.stellen(bietzeit.addSecs(1));
        a.kv.TimeOutTick();
        QVERIFY(!a.folge.contains(u"S7"_s));
    }

    // Decides which changes restart a bid. A new amount or auction number loads the bid page
    // again; a new time or list row does not. A new row only has the last status, 6, reported
    // again under the new index. With both a new row and a new amount the report comes first and
    // the restart follows.
    void gebotSet_aendertNurBeiNeuemBetragOderNeuerAuktion_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<int>("sekunden");
        QTest::addColumn<int>("listIndex");
        QTest::addColumn<bool>("neuGestartet");
        QTest::addColumn<QStringList>("folge");
        QTest::newRow("nur neue Bietzeit: verlegt") << u"5001"_s << u"30,00"_s << 99 << 4 << false << QStringList();
        QTest::newRow("Komma und Punkt gleich") << u"5001"_s << u"30.00"_s << 40 << 4 << false << QStringList();
        QTest::newRow("neue Zeile") << u"5001"_s << u"30,00"_s << 40 << 9 << false << QStringList{u"S6"_s};
        QTest::newRow("neuer Betrag") << u"5001"_s << u"31,00"_s << 40 << 4 << true << QStringList();
        QTest::newRow("neue Zeile, neuer Betrag") << u"5001"_s << u"31,00"_s << 40 << 9 << true
                                                  << QStringList{u"S6"_s};
        QTest::newRow("andere Auktion") << u"5002"_s << u"30,00"_s << 40 << 4 << true << QStringList();
    }
    void gebotSet_aendertNurBeiNeuemBetragOderNeuerAuktion()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, betrag);
        QFETCH(int, sekunden);
        QFETCH(int, listIndex);
        QFETCH(bool, neuGestartet);
        QFETCH(QStringList, folge);
        KvAufbau a;
        const QDateTime bietzeit = a.uhr.jetzt().addSecs(40);
        a.kv.GebotSet(u"5001"_s, u"30,00"_s, bietzeit, false, 4);
        a.seiteAuswerten(Formular);
        a.seiteAuswerten(Pruefen);
        a.folge.clear();
        const qsizetype ab = a.motor().aufrufe.size();
        // The column counts seconds from the start, where the first bid time is 40. A value of 99
        // therefore moves it by 59 s, and 40 leaves it unchanged.
        a.kv.GebotSet(nummer, betrag, bietzeit.addSecs(sekunden - 40), false, listIndex);
        QCOMPARE(a.folge, folge);
        // Takes as many reports from the end as the row expects. With none expected the slice is
        // empty and the loop does not run.
        for (const KvAufbau::Status &s : a.stati.mid(a.stati.size() - folge.size()))
            QCOMPARE(s.listIndex, listIndex);
        QCOMPARE(a.kv.felder().WartetAufBietzeit, !neuGestartet);
        QCOMPARE(a.aufrufeAb(ab).size(), neuGestartet ? 2 : 0); // hide and navigate
        if (!neuGestartet)
            QCOMPARE(a.kv.felder().Gebottime, bietzeit.addSecs(sekunden - 40));
        QString n;
        qint32 z = 0;
        // Number and row come back through the two arguments. They must be the latest ones even
        // where the bid itself went on without a restart.
        a.kv.StatuspAbfrage(n, z);
        QCOMPARE(n, nummer);
        QCOMPARE(z, listIndex);
    }

    // A new bid lead (or a new offset of the site's clock) moves a bid not yet confirmed: on its
    // review page the timer is armed anew, a moment already past confirms at once; a bid still on
    // its way to the review page takes the new moment with it.
    void neueBietzeit_verlegtDasWartendeGebot_data()
    {
        QTest::addColumn<bool>("aufPruefseite"); // the bid waits on its review page when the time moves
        QTest::addColumn<int>("neuMs");          // the new bid time, from the old one
        QTest::addColumn<int>("jetztMs");        // the clock when the new time comes, from the old one
        QTest::addColumn<QString>("meldung");
        QTest::newRow("2 s früher, wartend") << true << -2000 << -5000 << u"Bietzeit verlegt auf 12:00:38.000"_s;
        QTest::newRow("1,5 s später, wartend") << true << 1500 << -5000 << u"Bietzeit verlegt auf 12:00:41.500"_s;
        QTest::newRow("schon vorbei") << true << -2000 << -1000
                                      << u"Bietzeit verlegt auf 12:00:38.000, schon vorbei: Gebot wird sofort bestätigt"_s;
        QTest::newRow("noch auf dem Formular") << false << -2000 << -5000 << u"Bietzeit verlegt auf 12:00:38.000"_s;
    }
    // The old bid time is 12:00:40. Two seconds earlier gives 12:00:38.000, 1.5 s later
    // 12:00:41.500. In the row "schon vorbei" the clock shows 12:00:39 when the new time of
    // 12:00:38 arrives, so the confirmation goes out during GebotSet itself.
    void neueBietzeit_verlegtDasWartendeGebot()
    {
        QFETCH(bool, aufPruefseite);
        QFETCH(int, neuMs);
        QFETCH(int, jetztMs);
        QFETCH(QString, meldung);
        KvAufbau a;
        const QDateTime alt = a.uhr.jetzt().addSecs(40);
        const QDateTime neu = alt.addMSecs(neuMs);
        a.kv.GebotSet({u"5001"_s, Betrag(3000), alt, false}, 4);
        a.seiteAuswerten(Formular);
        if (aufPruefseite)
            a.seiteAuswerten(Pruefen);
        a.uhr.stellen(alt.addMSecs(jetztMs));
        a.kv.GebotSet({u"5001"_s, Betrag(3000), neu, false}, 4);
        QCOMPARE(a.kv.felder().Gebottime, neu);
        QVERIFY2(a.debug.contains(meldung), qPrintable(a.debug.join(u'\n')));
        // Here the review page arrives only after the time was moved. The wait that begins on it
        // has to use the new time, not the one the bid was started with.
        if (!aufPruefseite)
            a.seiteAuswerten(Pruefen);
        const bool sofort = neu <= a.uhr.jetzt();
        QCOMPARE(a.folge.contains(u"S7"_s), sofort);
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), sofort ? 2 : 1);
        if (sofort)
            return;
        // Armed for the new moment (within the last tick of the evaluation), and only then confirmed.
        QVERIFY(a.kv.bietzeitTimer().isActive());
        const qint64 rest = a.uhr.jetzt().msecsTo(neu);
        QVERIFY2(a.kv.bietzeitTimer().interval() >= rest && a.kv.bietzeitTimer().interval() < rest + 90,
                 qPrintable(QString::number(a.kv.bietzeitTimer().interval())));
        // Probes the moment at which a wrong time would show. Moved later, that is 10 ms past the
        // old time, 12:00:40.010; moved earlier, it is 1 ms before the new one, 12:00:37.999.
        // Neither tick nor timer may confirm there.
        a.uhr.stellen(neu > alt ? alt.addMSecs(10) : neu.addMSecs(-1));
        a.kv.TimeOutTick();
        a.kv.bietzeitErreicht();
        QVERIFY(!a.folge.contains(u"S7"_s));
        a.uhr.stellen(neu);
        a.kv.bietzeitErreicht();
        QVERIFY(a.folge.contains(u"S7"_s));
        QCOMPARE(a.motor().aufrufe.count(u"absenden PlaceBid"_s), 2);
    }

    // The fourth argument of GebotSet chooses the immediate purchase. It opens another address,
    // and the control enters and confirms nothing on the page that comes back.
    void sofortKauf_laedtDieSofortKaufSeite()
    {
        KvAufbau a;
        a.kv.GebotSet(u"5001"_s, u"99"_s, a.uhr.jetzt().addSecs(40), true, 1);
        QCOMPARE(a.motor().aufrufe.first(), u"navigieren "_s + KvAufbau::Sofort + u"5001"_s);
        QVERIFY(a.kv.felder().AutoEinloggen);
        QVERIFY(a.kv.felder().TimeOutMM);
        // Its page is for the host: the job ends there and is not asked for again.
        a.seiteAuswerten(u"Review and Commit to Buy\nBuy It Now price: EUR 99.00"_s);
        QCOMPARE(a.folge, QStringList{u"C"_s});
        QVERIFY(!a.kv.LadeStatus());
    }

    // The 50 days count from the bid time, not from the order. The bid time is 40 s after the
    // start, so exactly 50 days after the start nothing is reported; 41 s later the limit is
    // passed by one second and status 21 comes.
    void gebotClose_nachFuenfzigTagenEinmal()
    {
        KvAufbau a;
        a.kv.GebotSet(u"5001"_s, u"30"_s, a.uhr.jetzt().addSecs(40), false, 1);
        a.uhr.stellen(a.uhr.jetzt().addDays(50));
        a.kv.TimeOutTick();
        QVERIFY(a.stati.isEmpty());
        a.uhr.stellen(a.uhr.jetzt().addSecs(41));
        a.laufen(0.2);
        QCOMPARE(a.folge, QStringList{u"S21"_s});
        QCOMPARE(a.stati[0].text, u"Gebot Close"_s);
        QVERIFY(a.debug.contains(u"Gebot Close"_s));
        QCOMPARE(a.kv.felder().AuktionsNr, QString());
        QVERIFY(!a.kv.felder().MaxGebot);
        a.laufen(1.0);
        // Ticks go on after the closing. The cleared number and amount leave them nothing to
        // close, so the report is not repeated.
        QCOMPARE(a.stati.size(), 1);
    }
};

// Runs the tests on a QCoreApplication, without a display. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstIeKvBieten)
#include "tst_ie_kv_bieten.moc"
