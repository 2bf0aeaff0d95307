/*
 * Feeds short German and English page texts to the browser control and compares the status codes
 * it reports, the calls it makes on its script engine and whether it is still busy afterwards. The
 * first test drives the whole control through KvAufbau: a job is started, the page text is
 * evaluated, and the clock runs on a little before the results are compared. The second leaves the
 * control out and calls SeiteErkennen directly, to pin down the order in which situations are
 * tested when a text fits several. Each data row builds its own objects, so rows share no state
 * and can run alone.
 */
#include "kvaufbau.h"
#include "seitenerkennung.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The address each job starts with. The redirect row expects the control to navigate to exactly
// this address again.
const QString Seite = u"http://my.test/ws/eBayISAPI.dll?MyeBay"_s;
// Added to pages that show a signed-in member. By itself such a greeting yields S3, so the bid
// form and review rows that carry it also prove that those situations win and end the evaluation
// before the greeting is reached.
const QString Gruss = u"\nHello, Palvaro_Tester! (Sign out.)"_s;
}

// The situations the control recognises on a page, tested from the top, and what each does.
class TstIeKvSeiten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The number that opens a row name is the situation's place in the test order, the same
    // numbering the second test compares as int values of Seitenlage. A new wording needs a row
    // here, and a phrase that is too weak to count on its own deserves a counterexample, as under
    // 2 and 4.
    void seite_wirdErkanntUndBehandelt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("autoEinloggen");
        QTest::addColumn<bool>("bietzeitVorbei"); // a bid whose time has passed is in hand
        // Status codes in the order reported. More than one code means that the control went on
        // testing after the first match, or that a follow-up step reported as well.
        QTest::addColumn<QStringList>("folge");
        // Only calls made after the job was started, in order. The comparison is exact, so an
        // extra call fails the row too.
        QTest::addColumn<QStringList>("aufrufe");
        QTest::addColumn<bool>("beschäftigt");

        const QStringList keine;
        // Goes with the rows whose sequence contains C: the job is finished and the engine is put
        // to rest. Rows that end in an error code such as S10 or S11 are no longer busy either,
        // but expect no such call.
        const QStringList fertig{u"ruhen"_s};
        // The browser posts the form itself; the verification page, which stays open for the
        // user, gets the member name only.
        const QStringList anmelden{u"formular SignInForm"_s,
                                   u"senden "_s + KvAufbau::Anmeldung
                                       + u" userid=Palvaro_Tester&pass=Ge#heim-7q&keepMeSignInOption=1"_s};
        // No send or submit call is in this list: the form is prefilled and the browser shown, and
        // the control stays busy while the user types the code.
        const QStringList code{u"formular SignInForm"_s, u"wert userid=Palvaro_Tester"_s,
                               u"kreuz keepMeSignInOption"_s, u"sichtbar 1"_s};
        const QStringList zurAnmeldung{u"navigieren "_s + KvAufbau::Anmeldung};

        QTest::newRow("1 zu niedrig, englisch")
            << u"Error\nThe following must be corrected before continuing:\nYour maximum bid must be at least EUR 5.00"_s
            << true << false << QStringList{u"S16"_s} << keine << true;
        QTest::newRow("1 zu niedrig, deutsch") << u"Ihr Gebot muss mindestens EUR 5,00 betragen."_s << true << false
                                               << QStringList{u"S16"_s} << keine << true;
        QTest::newRow("2 beendet") << u"Auction ended\nBidding has ended. Your maximum bid could not be placed."_s
                                   << true << false << QStringList{u"S21"_s} << keine << true;
        // The heading alone must not count as an ended auction, or an ordinary page that mentions
        // one would report S21. The row above has the full sentence.
        QTest::newRow("2 nur 'auction ended' ist keine Lage")
            << u"Auction ended for this nice item, sorry."_s << true << false << QStringList{u"C"_s} << fertig << false;
        QTest::newRow("3 Prüfseite") << u"Review and Confirm Bid\nYour maximum bid: EUR 30.00"_s + Gruss << true
                                     << false << QStringList{u"S6"_s} << keine << true;
        QTest::newRow("3 Prüfseite, deutsch") << u"Überprüfen und bieten\nIhr Maximalgebot: EUR 30,00"_s << true
                                              << false << QStringList{u"S6"_s} << keine << true;
        // Without a bid in hand the amount entered is 0, and the form is still submitted. A
        // sign-in status is not reported although the greeting is on the page.
        QTest::newRow("4 Bietformular") << u"Place Bid\nYour maximum bid: [ ] (Enter EUR 5.00 or more)"_s + Gruss
                                        << true << false << QStringList{u"S5"_s}
                                        << QStringList{u"wert maxbid=0"_s, u"absenden PlaceBid"_s} << true;
        QTest::newRow("4 Bietformular, deutsch")
            << u"Bieten\nGeben Sie Ihr Maximalgebot ein und klicken Sie auf Weiter."_s << true << false
            << QStringList{u"S5"_s} << QStringList{u"wert maxbid=0"_s, u"absenden PlaceBid"_s} << true;
        QTest::newRow("4 Bietformular, Menge")
            << u"Enter your maximum bid and the quantity you'd like to buy, then click Continue."_s << true << false
            << QStringList{u"S5"_s} << QStringList{u"wert maxbid=0"_s, u"absenden PlaceBid"_s} << true;
        QTest::newRow("4 'place bid' allein ist kein Formular") << u"Place Bid on more items like this one"_s << true
                                                                << false << QStringList{u"C"_s} << fertig << false;
        // Traced: the high bidder text gives S8 and testing goes on, the greeting gives S3,
        // nothing else fits so C ends the job, and the bid whose time has passed then adds S21.
        QTest::newRow("5 Höchstbieter, dann Gruß, dann Ende")
            << u"Bid Confirmation\nYou are the current high bidder"_s + Gruss << true << true
            << QStringList{u"S8"_s, u"S3"_s, u"C"_s, u"S21"_s} << fertig << false;
        // The same start without greeting and without an expired bid: S3 and S21 both drop out.
        QTest::newRow("5 Höchstbieter vor der Bietzeit") << u"You are the current high bidder, congratulations"_s
                                                         << true << false << QStringList{u"S8"_s, u"C"_s} << fertig
                                                         << false;
        QTest::newRow("6 Verifizierung") << u"Bitte den Verifizierungscode eingeben, der im Bild steht."_s << true
                                         << false << QStringList{u"S12"_s} << code << true;
        QTest::newRow("6 Verifizierung, englisch") << u"Please enter the verification code shown"_s << false << false
                                                   << QStringList{u"S12"_s} << code << true;
        QTest::newRow("7 keine Cookies") << u"Einloggen nicht möglich. Keine Cookies - kein Einloggen"_s << true
                                         << false << QStringList{u"S13"_s} << QStringList{u"sichtbar 1"_s} << false;
        // The text also offers a sign-in link, yet it must not count as signed out: the job stops
        // with S14 and no navigation follows.
        QTest::newRow("8 fremdes Mitglied")
            << u"Hallo sammler77! (Nicht Ihr Mitgliedsname? Einloggen.)\nMein eBay"_s << true << false
            << QStringList{u"S14"_s} << keine << false;
        // This text also contains the phrase of the sign-in form. If 11 were tested before 9, the
        // control would post the rejected sign-in data again instead of stopping with S11.
        QTest::newRow("9 ungültig") << u"Ihr Mitgliedsname oder Ihr Passwort zum Einloggen sind ungültig.\n"
                                       u"Sie sind bereits eBay-Mitglied?"_s
                                    << true << false << QStringList{u"S11"_s} << keine << false;
        QTest::newRow("9 ungültig, englisch") << u"Your sign in information is not valid. Already an eBay member?"_s
                                              << true << false << QStringList{u"S11"_s} << keine << false;
        QTest::newRow("10 nicht erreichbar") << u"Die Seite kann nicht angezeigt werden.\nKeine Verbindung"_s << true
                                             << false << QStringList{u"S10"_s} << keine << false;
        // The form is filled in even with autoEinloggen off; that flag matters only in the
        // signed-out situations 12 and 15. The text fits 12 as well, and 11 has to win, or the
        // control would navigate to the sign-in page instead of filling it in.
        QTest::newRow("11 Anmeldeformular") << u"Hallo! Einloggen oder anmelden.\nSie sind bereits eBay-Mitglied?"_s
                                            << false << false << QStringList{u"S2"_s} << anmelden << true;
        QTest::newRow("11 Anmeldeformular, englisch") << u"Already an eBay member? Sign in"_s << true << false
                                                      << QStringList{u"S2"_s} << anmelden << true;
        QTest::newRow("11 bereits angemeldet") << u"Sie sind bereits bei eBay angemeldet als"_s << true << false
                                               << QStringList{u"S2"_s} << anmelden << true;
        QTest::newRow("11 already an ebay user") << u"Already an eBay user? Sign in here"_s << true << false
                                                 << QStringList{u"S2"_s} << anmelden << true;
        QTest::newRow("12 abgemeldet, anmelden") << u"Hallo! Einloggen oder anmelden.\nMein eBay"_s << true << false
                                                 << QStringList{u"S1"_s} << zurAnmeldung << true;
        QTest::newRow("12 abgemeldet, englisch") << u"Hello! Sign in or register. Sign in/out.\nTo bid, sign in"_s
                                                 << true << false << QStringList{u"S1"_s} << zurAnmeldung << true;
        QTest::newRow("12 einloggen/ausloggen") << u"Startseite | Einloggen/Ausloggen | Hilfe"_s << true << false
                                                << QStringList{u"S1"_s} << zurAnmeldung << true;
        // Same text as the first row of 12, but with autoEinloggen off: S0 is reported instead of
        // S1, and the page then counts as an ordinary one.
        QTest::newRow("12 abgemeldet, ohne Anmeldung") << u"Hallo! Einloggen oder anmelden.\nMein eBay"_s << false
                                                       << false << QStringList{u"S0"_s, u"C"_s} << fertig << false;
        // The link text alone means signed out, as the "einloggen/ausloggen" row shows. Together
        // with the member's own greeting it must not, or a signed-in session would be sent to sign
        // in again. The odd capitals check that the name is matched regardless of case.
        QTest::newRow("13 Gruß schlägt Abmeldelink")
            << u"Hallo PALVARO_tester! Einloggen/Ausloggen | Mein eBay"_s << true << false
            << QStringList{u"S3"_s, u"C"_s} << fertig << false;
        QTest::newRow("13 ausloggen") << u"Hallo jemand! (Ausloggen.)\nMein eBay"_s << true << false
                                      << QStringList{u"S3"_s, u"C"_s} << fertig << false;
        QTest::newRow("13 hello") << u"Hello, palvaro_tester! Welcome back"_s << true << false
                                  << QStringList{u"S3"_s, u"C"_s} << fertig << false;
        // No status is reported. The navigation comes from a timer, so it appears only because the
        // clock runs on after the evaluation.
        QTest::newRow("14 Umleitung")
            << u"Your browser settings prevent you from automatically redirecting to a new URL. Click here."_s << true
            << false << QStringList() << QStringList{u"navigieren "_s + Seite} << true;
        // Being signed out is reported first as S0; with autoEinloggen on, S1 and the way to the
        // sign-in page follow. The next row has it off and ends with C.
        QTest::newRow("15 ausgeloggt, wieder anmelden") << u"Sie haben sich ausgeloggt.\nVielen Dank"_s << true
                                                        << false << QStringList{u"S0"_s, u"S1"_s} << zurAnmeldung
                                                        << true;
        QTest::newRow("15 ausgeloggt") << u"You have signed out. See you soon"_s << false << false
                                       << QStringList{u"S0"_s, u"C"_s} << fertig << false;
        QTest::newRow("16 sonst") << u"Offizielle eBay-Zeit: 19:40:00 MEZ"_s << true << false
                                  << QStringList{u"C"_s} << fertig << false;
        QTest::newRow("16 sonst, Bietzeit vorbei") << u"Offizielle eBay-Zeit: 19:40:00 MEZ"_s << true << true
                                                   << QStringList{u"C"_s, u"S21"_s} << fertig << false;
    }
    void seite_wirdErkanntUndBehandelt()
    {
        QFETCH(QString, text);
        QFETCH(bool, autoEinloggen);
        QFETCH(bool, bietzeitVorbei);
        QFETCH(QStringList, folge);
        QFETCH(QStringList, aufrufe);
        QFETCH(bool, beschäftigt);

        KvAufbau a;
        // The time lies five seconds back, so the bid is already overdue when the page is
        // evaluated. It has to be set before the page job starts and before the recorded codes are
        // cleared.
        if (bietzeitVorbei)
            a.kv.GebotSet(u"5001"_s, u"30,00"_s, a.uhr.jetzt().addSecs(-5), false, 3);
        a.kv.HtmlSet(Seite, autoEinloggen, false, true);
        // Starting the job may leave codes and calls of its own. Clearing here and remembering the
        // current call count limits the comparison to what the page text causes.
        a.folge.clear();
        const qsizetype ab = a.motor().aufrufe.size();
        // Every page comes from the sign-in page over https, the one place where a sign-in form
        // is filled in (tst_ie_kv_anmeldeschutz tests the others).
        a.seiteAuswerten(text, KvAufbau::Anmeldung);
        a.laufen(0.6); // a return to a page follows after half a second
        QCOMPARE(a.folge, folge);
        QCOMPARE(a.aufrufeAb(ab), aufrufe);
        QCOMPARE(a.kv.LadeStatus(), beschäftigt);
        // The sign-in rows do post the password, so this checks for every row that it never
        // reaches the debug output.
        for (const QString &zeile : a.debug)
            QVERIFY2(!zeile.contains(KvAufbau::Pass), qPrintable(zeile));
    }

    void reihenfolge_ersteZutreffendeZeileEntscheidet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("zeilen"); // every row tested in turn from the one after the last
        // Traced: the search from 1 finds 1, the search from 2 finds 3, the search from 4 finds
        // only the catch-all 16.
        QTest::newRow("zu niedrig vor Prüfseite") << u"review and confirm bid. the following must be corrected"_s
                                                  << QList<int>{1, 3, 16};
        QTest::newRow("Höchstbieter und Gruß") << u"you are the current high bidder. hello, palvaro_tester!"_s
                                               << QList<int>{5, 13, 16};
        QTest::newRow("ungültig vor Formular") << u"einloggen sind ungültig. sie sind bereits ebay-mitglied"_s
                                               << QList<int>{9, 11, 16};
        // An empty text fits no situation and must still give a result, the catch-all.
        QTest::newRow("leer") << QString() << QList<int>{16};
    }
    void reihenfolge_ersteZutreffendeZeileEntscheidet()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, zeilen);
        QList<int> gefunden;
        // Starts at the first situation, so that no match is skipped.
        Seitenlage lage = Seitenlage::ZuNiedrig;
        do {
            lage = SeiteErkennen(text, u"Palvaro_Tester"_s, lage);
            gefunden.append(int(lage));
            // Continues one past the match; without the step the same situation would be found
            // forever. The loop ends at Sonst, before a value beyond it could be passed in.
            lage = Seitenlage(int(lage) + 1);
        } while (gefunden.last() != int(Seitenlage::Sonst));
        QCOMPARE(gefunden, zeilen);
    }
};

// Runs on a core application without a GUI. The moc include below is needed because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TstIeKvSeiten)
#include "tst_ie_kv_seiten.moc"
