/*
 * Tests how an auction from the history gets back into the list, with a sandboxed marketplace
 * answering the page fetch. A test prepares the site and the list, asks for the entry, lets the
 * intake finish, and then checks the result signal, the callback for the deleted mark and the list
 * itself. The object under test shares its intake with the other ways of adding auctions, so it
 * has to tell its own requests from theirs.
 */
#include "aufnahmewarten.h"
#include "rotationsumgebung.h"
#include "verlaufsbeispiele.h"
#include "wiederaufnahme.h"
#include "zustand.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// aufnahme has to be declared before wiederaufnahme, which is built on it, and aufgehoben before
// both, as the callback writes to it.
struct Aufbau : RotationsUmgebung
{
    QStringList aufgehoben; // the numbers whose deleted mark was taken away
    Auktionsaufnahme aufnahme{uhr, log, speicher, löscher, abruf, ordner.temp()};
    Wiederaufnahme wiederaufnahme{uhr, log, tabelle, aufnahme,
                                  [this](const QString &nummer) { aufgehoben << nummer; }};

    Aufbau() { laden("<SPR>\r\n"); }

    // Puts the auction on the marketplace, ending in two hours. Without this call the site does
    // not know the number and a fetch finds nothing.
    void aufSeite(const QString &nummer)
    {
        AuktionsDaten d;
        d.nummer = nummer;
        d.titel = u"Lötkolben"_s;
        d.ende = uhr.jetzt().addSecs(7200);
        sandbox.marktplatz().anlegen(d);
    }

    // Brings a started intake to its end. It is also called when nothing was fetched, so the wait
    // has to succeed with no page on its way. A failed QVERIFY leaves this helper only, by
    // default, and the test itself runs on.
    void abwarten()
    {
        QVERIFY(AufnahmeAbwarten(uhr, aufnahme));
        aufnahme.TimerDateiTakt();
        aufnahme.TimerDateiTakt();
    }
};
} // namespace


// "Wieder aufnehmen": a deleted or unended auction of the history goes back in the list.
class TstWiederaufnahme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aufnehmen_data()
    {
        // Passed as a plain int and cast back to Ausgang in the test.
        QTest::addColumn<int>("ausgang");
        QTest::addColumn<int>("endeIn"); // seconds from now; 0: unknown
        QTest::addColumn<qint64>("gebot"); // cents; -1 none
        QTest::addColumn<bool>("aufSeite");
        QTest::addColumn<bool>("inListe");
        QTest::addColumn<Wiederaufnahmeergebnis::Art>("art");
        QTest::addColumn<QString>("status"); // the row's state in the list afterwards; "" not there
        QTest::addColumn<QString>("text");
        // Whether the callback that takes the deleted mark away is expected to run. That needs
        // both a deleted entry and a successful intake.
        QTest::addColumn<bool>("aufgehoben");
        using Art = Wiederaufnahmeergebnis::Art;
        const int gelöscht = int(Ausgang::Gelöscht);
        QTest::newRow("deleted, with its bid")
            << gelöscht << 7200 << qint64(1250) << true << false << Art::Aufgenommen << u"12,50 Auto"_s
            << u"Die Auktion 4001 ist wieder in der Liste, mit Auto Bieten zu 12,50 €."_s << true;
        // Without a bid in the history the auction comes back as manual. The expected state begins
        // with a blank because the amount before it is empty.
        QTest::newRow("deleted, end unknown, without a bid")
            << gelöscht << 0 << qint64(-1) << true << false << Art::Aufgenommen << u" Manuell"_s
            << u"Die Auktion 4001 ist wieder in der Liste, ohne Gebot."_s << true;
        // A deleted auction that has ended goes back too: the user asked for it.
        QTest::newRow("deleted after its end") << gelöscht << -60 << qint64(1250) << true << false
                                               << Art::Aufgenommen << u"12,50 Auto"_s
                                               << u"Die Auktion 4001 ist wieder in der Liste, mit Auto Bieten zu "
                                                  "12,50 €."_s
                                               << true;
        QTest::newRow("failed before its end: no deleted mark to take")
            << int(Ausgang::Fehler) << 7200 << qint64(3000) << true << false << Art::Aufgenommen << u"30,00 Auto"_s
            << u"Die Auktion 4001 ist wieder in der Liste, mit Auto Bieten zu 30,00 €."_s << false;
        // A real outcome plus a past end is refused before the site is asked, although the
        // marketplace would know the number.
        QTest::newRow("ended and outbid: nothing fetched")
            << int(Ausgang::Überboten) << -60 << qint64(3000) << true << false << Art::Beendet << u""_s
            << u"Die Auktion 4001 ist beendet und wird nicht wieder aufgenommen."_s << false;
        // The list holds a bid of 50,00 € and the history one of 12,50 €, so the state afterwards
        // shows which of the two was kept.
        QTest::newRow("in the list already: its bid stays")
            << gelöscht << 7200 << qint64(1250) << true << true << Art::SchonInListe << u"50,00 Auto"_s
            << u"Die Auktion 4001 steht schon in der Liste."_s << false;
        // The mark may go only after the auction is really back. Otherwise a failed fetch would
        // drop it from the history with nothing in the list instead.
        QTest::newRow("the site knows it no more: the mark stays")
            << gelöscht << 7200 << qint64(1250) << false << false << Art::Fehlgeschlagen << u""_s
            << u"Die Auktion 4001 wurde bei eBay nicht gefunden."_s << false;
    }

    void aufnehmen()
    {
        QFETCH(int, ausgang);
        QFETCH(int, endeIn);
        QFETCH(qint64, gebot);
        QFETCH(bool, aufSeite);
        QFETCH(bool, inListe);
        QFETCH(Wiederaufnahmeergebnis::Art, art);
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(bool, aufgehoben);
        Aufbau u;
        if (aufSeite)
            u.aufSeite(u"4001"_s);
        if (inListe) {
            // Loads a list that already holds the auction, armed with a bid of 50. The end is
            // written in the list file's own date format.
            u.laden("<SPR>\r\n4001<S>Lötkolben<S>"
                    + u.uhr.jetzt().addSecs(7200).toString(u"dd.MM.yy HH:mm:ss"_s).toLatin1() + "<S>50<S>Auto\r\n");
        }
        // Turns the placeholders of the table into missing values: an end of 0 becomes an invalid
        // date, a bid of -1 no bid. The final price is left out throughout.
        const Verlaufseintrag e = Verlaufszeile(u"4001"_s, u"Lötkolben"_s,
                                                endeIn == 0 ? QDateTime() : u.uhr.jetzt().addSecs(endeIn).toUTC(),
                                                static_cast<Ausgang>(ausgang), gebot < 0 ? std::nullopt
                                                                                         : std::optional(gebot),
                                                std::nullopt);
        QSignalSpy beendet(&u.wiederaufnahme, &Wiederaufnahme::beendet);
        u.wiederaufnahme.aufnehmen(e);
        u.abwarten();

        // Each request gets exactly one answer, even when it is refused without a fetch.
        QCOMPARE(beendet.size(), 1);
        const auto ergebnis = beendet.at(0).at(0).value<Wiederaufnahmeergebnis>();
        QCOMPARE(ergebnis.nummer, u"4001"_s);
        QCOMPARE(ergebnis.art, art);
        QCOMPARE(ergebnis.text, text);
        QCOMPARE(u.aufgehoben, aufgehoben ? QStringList{u"4001"_s} : QStringList{});
        const bool abgerufen = art == Wiederaufnahmeergebnis::Art::Aufgenommen
            || art == Wiederaufnahmeergebnis::Art::Fehlgeschlagen;
        // The container has one element before any fetch and gains one with each page asked for,
        // so 2 means one fetch and 1 means none. A failed intake counts as well, because the page
        // was requested.
        QCOMPARE(u.aufnahme.WinComM.size(), abgerufen ? std::size_t(2) : std::size_t(1));
        // The list has to be read again before the table shows what the intake stored.
        u.speicher.AuktionenLaden();
        const int zeile = u.tabelle.zeileVon(u"4001"_s);
        // An empty expected state means the auction must not be in the list; rows count from 1, so
        // a found one is above 0.
        QCOMPARE(zeile > 0, !status.isEmpty());
        if (zeile > 0) {
            const AuctionEntry &z = u.tabelle.zeile(zeile);
            QCOMPARE(Betrag::anzeige(z.MeinGebot) + u' ' + ZustandText(z.zustand), status);
        }
    }

    // A second click while the page is on its way fetches nothing more.
    void askedTwice_fetchedOnce()
    {
        Aufbau u;
        u.aufSeite(u"4001"_s);
        const Verlaufseintrag e =
            Verlaufszeile(u"4001"_s, u"Lötkolben"_s, QDateTime(), Ausgang::Gelöscht, 1250, std::nullopt);
        QSignalSpy beendet(&u.wiederaufnahme, &Wiederaufnahme::beendet);
        u.wiederaufnahme.aufnehmen(e);
        u.wiederaufnahme.aufnehmen(e);
        // The second request is answered at once as already running, before the first one has its
        // result. The signals therefore arrive in reverse order of the requests.
        QCOMPARE(beendet.size(), 1);
        QCOMPARE(beendet.at(0).at(0).value<Wiederaufnahmeergebnis>().art, Wiederaufnahmeergebnis::Art::Laeuft);
        u.abwarten();
        QCOMPARE(beendet.size(), 2);
        QCOMPARE(beendet.at(1).at(0).value<Wiederaufnahmeergebnis>().art, Wiederaufnahmeergebnis::Art::Aufgenommen);
        // One element from the start and one for a single fetch. A second fetch would make it 3.
        QCOMPARE(u.aufnahme.WinComM.size(), std::size_t(2));
        QCOMPARE(u.aufgehoben, QStringList{u"4001"_s});
    }

    // Auctions the add dialog or the import take in meanwhile are none of its business.
    void otherTakeIns_ignored()
    {
        Aufbau u;
        u.aufSeite(u"4002"_s);
        QSignalSpy beendet(&u.wiederaufnahme, &Wiederaufnahme::beendet);
        // Goes straight to the shared intake, past wiederaufnahme, which must neither report a
        // result nor take away a deleted mark.
        u.aufnahme.AuktionSenden(u"4002"_s, false);
        u.abwarten();
        QCOMPARE(beendet.size(), 0);
        QVERIFY(u.aufgehoben.isEmpty());
    }
};

// No window is involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstWiederaufnahme)
#include "tst_wiederaufnahme.moc"
