/*
 * Tests what the history writer stores, against a real database file and an auction table filled
 * by hand. A test puts rows in the table, reports an event to the writer, such as a page read
 * after the end, a bid's answer, a confirmation or a removal, and then reads the entry back from
 * the database. The writer takes most of an entry from the table row, so the row must be set
 * before the event is reported. Ends are given relative to the fixture's clock, which decides
 * whether an auction counts as ended.
 */
#include "auktionstabelle.h"
#include "datenbank.h"
#include "datenbankumgebung.h"
#include "seitenzeit.h"
#include "verlaufsdatenbank.h"
#include "verlaufsschreiber.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// What goes into the history and when: the outcome the row shows once the page after the end
// was read, a failed bid at once with its reason, the confirmation's moment, and every auction
// that leaves the list, the unended ones as deleted.
class VerlaufsschreiberTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageAfterTheEnd_writesTheRowsOutcome_data();
    void pageAfterTheEnd_writesTheRowsOutcome();
    void lastSecondRival_rewritesTheRowOnce();
    void failedBid_goesInAtOnceWithItsReason();
    void confirmation_givesMomentAndSecondsBeforeTheEnd();
    void removed_keepsOutcomesAndMarksTheUnendedDeleted();
    void removed_failedWrite_statusSaysSo();
    void addedAgain_clearsOnlyTheDeletedMark();
    void groupMember_saysItsGroupAndWhy_data();
    void groupMember_saysItsGroupAndWhy();
};

namespace {

// Built in the order of use: the history needs the database, and the writer needs the table, the
// history and the site time. The database is opened in the constructor body, before a test can
// write.
struct Umgebung : DatenbankUmgebung
{
    Datenbank datenbank{pfad(), uhr, &log};
    Verlaufsdatenbank verlauf{datenbank, uhr};
    AuktionsTabelle tabelle;
    Seitenzeit seitenzeit;
    Verlaufsschreiber schreiber{tabelle, verlauf, uhr, seitenzeit};
    // A failed QVERIFY only returns from this constructor by default. The test is then marked as
    // failed but still runs on.
    Umgebung() { QVERIFY(datenbank.öffnen()); }
    // The clock's moment plus sekunden, in UTC.
    QDateTime um(qint64 sekunden) const { return uhr.jetzt().addSecs(sekunden).toUTC(); }
};

// A table row with fixed bid, price and bid count, so tests differ only in number, end, state and
// the reason for leaving the bid out. An invalid end stands for an unknown one.
AuctionEntry zeile(const QString &nummer, const QDateTime &ende, Zustand zustand, const QString &keinGebot = {})
{
    AuctionEntry e;
    e.AuktionsNr = nummer;
    e.Titel = u"Artikel "_s + nummer;
    e.EndzeitDatum = ende;
    e.zustand = zustand;
    e.KeinGebot = keinGebot;
    e.MeinGebot = Betrag(103000);
    e.Preis = Betrag(98750);
    e.Angebot = Angebotsart::Gebote;
    e.GeboteAnzahl = 12;
    return e;
}

} // namespace

// Maps the row's state to the stored outcome. An armed row is the case to watch: with a reason for
// leaving the bid out it ended without a bid, with none it is a failure, because a bid was due and
// no answer is known.
void VerlaufsschreiberTest::pageAfterTheEnd_writesTheRowsOutcome_data()
{
    QTest::addColumn<Zustand>("zustand");
    QTest::addColumn<QString>("keinGebot");
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<QString>("grund");
    QTest::newRow("high bidder") << Zustand::Höchstbieter << QString() << Ausgang::Gewonnen << QString();
    QTest::newRow("outbid") << Zustand::Überboten << QString() << Ausgang::Überboten << QString();
    QTest::newRow("watched only") << Zustand::Keiner << QString() << Ausgang::NichtGeboten << QString();
    QTest::newRow("manual") << Zustand::Manuell << QString() << Ausgang::NichtGeboten << QString();
    QTest::newRow("armed, left out") << Zustand::Auto << u"Sofort-Kauf"_s << Ausgang::NichtGeboten << u"Sofort-Kauf"_s;
    QTest::newRow("armed, never sent") << Zustand::Auto << QString() << Ausgang::Fehler << u"Gebot nicht abgegeben"_s;
    QTest::newRow("bid failed") << Zustand::Fehler << QString() << Ausgang::Fehler << u"Gebot nicht abgegeben"_s;
}

void VerlaufsschreiberTest::pageAfterTheEnd_writesTheRowsOutcome()
{
    QFETCH(Zustand, zustand);
    QFETCH(QString, keinGebot);
    QFETCH(Ausgang, ausgang);
    QFETCH(QString, grund);
    Umgebung u;
    // The number has blanks around it on purpose. It must be stored and found as 555, while the
    // title, built from the untrimmed number, is kept as it is.
    u.tabelle.setzen({zeile(u" 555 "_s, u.um(-5), zustand, keinGebot)});
    u.schreiber.seiteNachEnde(u" 555 "_s, u"rivale"_s);
    const auto e = u.verlauf.eintrag(u"555"_s);
    QVERIFY(e);
    QCOMPARE(e->nummer, u"555"_s);
    QCOMPARE(e->titel, u"Artikel  555 "_s);
    QCOMPARE(e->ende, u.um(-5));
    // Own bid and final price are separate values: 103000 is what was offered, 98750 the price in
    // the row when the page was read.
    QCOMPARE(e->meinGebot, std::optional(Betrag(103000)));
    QCOMPARE(e->endpreis, std::optional(Betrag(98750)));
    QCOMPARE(e->gebote, 12);
    QCOMPARE(e->hoechstbieter, u"rivale"_s);
    QCOMPARE(e->ausgang, ausgang);
    QCOMPARE(e->grund, grund);
    // No confirmation was reported, so both values stay unset, rather than showing a made-up
    // moment or zero.
    QVERIFY(!e->bestätigtUm.isValid());
    QVERIFY(!e->vorEndeMs);
}

void VerlaufsschreiberTest::lastSecondRival_rewritesTheRowOnce()
{
    Umgebung u;
    u.tabelle.setzen({zeile(u"555"_s, u.um(-2), Zustand::Höchstbieter)});
    // Counts the history's change signals, which tells a real write from a call that found nothing
    // new.
    QSignalSpy geschrieben(&u.verlauf, &Verlaufsdatenbank::geaendert);
    u.schreiber.seiteNachEnde(u"555"_s, u"ich"_s);
    QCOMPARE(u.verlauf.eintrag(u"555"_s)->ausgang, Ausgang::Gewonnen);
    // The same page again changes nothing and writes nothing.
    u.schreiber.seiteNachEnde(u"555"_s, u"ich"_s);
    QCOMPARE(geschrieben.count(), 1);

    // Starts from the row's present state, so the page read differs only in the three values set
    // below. Table rows count from 1.
    Seitenstand stand = Seitenstand::von(u.tabelle.zeile(1));
    stand.zustand = Zustand::Überboten;
    stand.Status = u"Ü. B."_s;
    stand.Preis = Betrag(104000);
    // The table has to take in the new page before the writer hears of it, since state and price
    // come from the row and only the high bidder is passed along.
    u.tabelle.seiteGelesen(u"555"_s, stand);
    u.schreiber.seiteNachEnde(u"555"_s, u"rivale"_s);
    QCOMPARE(geschrieben.count(), 2);
    const auto e = u.verlauf.eintrag(u"555"_s);
    QCOMPARE(e->ausgang, Ausgang::Überboten);
    QCOMPARE(e->endpreis, std::optional(Betrag(104000)));
    QCOMPARE(e->hoechstbieter, u"rivale"_s);
    // The second outcome replaces the first under the same number, so there is no extra row for
    // it.
    QCOMPARE(u.verlauf.alle().size(), 1);
}

void VerlaufsschreiberTest::failedBid_goesInAtOnceWithItsReason()
{
    Umgebung u;
    // The end is still 30 seconds away. A failed bid is written all the same, as its reason comes
    // with this call and not from the row.
    u.tabelle.setzen({zeile(u"555"_s, u.um(30), Zustand::Fehler)});
    u.schreiber.gebotsausgang(u"555"_s, Zustand::Fehler, u"Anmeldung fehlgeschlagen: Passwort falsch"_s);
    auto e = u.verlauf.eintrag(u"555"_s);
    QVERIFY(e);
    QCOMPARE(e->ausgang, Ausgang::Fehler);
    QCOMPARE(e->grund, u"Anmeldung fehlgeschlagen: Passwort falsch"_s);
    // A bid's answer before the end is no outcome yet.
    u.tabelle.setzen({zeile(u"556"_s, u.um(30), Zustand::Höchstbieter)});
    u.schreiber.gebotsausgang(u"556"_s, Zustand::Höchstbieter, QString());
    QVERIFY(!u.verlauf.eintrag(u"556"_s));

    // The page after the end keeps the reason.
    u.tabelle.setzen({zeile(u"555"_s, u.um(-1), Zustand::Fehler)});
    u.schreiber.seiteNachEnde(u"555"_s, u"rivale"_s);
    e = u.verlauf.eintrag(u"555"_s);
    QCOMPARE(e->ausgang, Ausgang::Fehler);
    QCOMPARE(e->grund, u"Anmeldung fehlgeschlagen: Passwort falsch"_s);
    QCOMPARE(e->hoechstbieter, u"rivale"_s);
}

void VerlaufsschreiberTest::confirmation_givesMomentAndSecondsBeforeTheEnd()
{
    Umgebung u;
    // The site's clock runs 1.5 s ahead of the PC's; the bid was timed on it.
    u.seitenzeit.versatzMs = 1500;
    const QDateTime ende = u.um(-10);
    // The PC's moment of sending is 1500 + 3998 = 5498 ms before the end. Adding the site's lead
    // of 1500 ms gives 3998 ms before the end on the site's clock, and that is the value to be
    // stored.
    const QDateTime gesendetPc = ende.addMSecs(-1500 - 3998);
    u.tabelle.setzen({zeile(u"555"_s, ende, Zustand::Höchstbieter)});
    u.schreiber.bestätigt(u"555"_s, gesendetPc, u"Höchstbieter"_s);
    QVERIFY(!u.verlauf.eintrag(u"555"_s)); // not ended as far as the history knows
    // The confirmation came before there was an entry, so the writer has to keep it until this
    // call creates one.
    u.schreiber.seiteNachEnde(u"555"_s, u"ich"_s);
    auto e = u.verlauf.eintrag(u"555"_s);
    QCOMPARE(e->bestätigtUm, ende.addMSecs(-3998));
    QCOMPARE(e->vorEndeMs, std::optional<qint64>(3998));
    QCOMPARE(e->antwort, u"Höchstbieter"_s);
    // A later confirmation of the row already written rewrites it.
    u.schreiber.bestätigt(u"555"_s, gesendetPc.addMSecs(2000), u"überboten"_s);
    e = u.verlauf.eintrag(u"555"_s);
    QCOMPARE(e->vorEndeMs, std::optional<qint64>(1998));
    QCOMPARE(e->antwort, u"überboten"_s);
}

void VerlaufsschreiberTest::removed_keepsOutcomesAndMarksTheUnendedDeleted()
{
    Umgebung u;
    // One row for each case: 1 ended and already written, 2 ended but marked as deleted in the
    // history, 3 still running, 4 with an unknown end. The call below also names 5, which is not
    // in the table at all.
    u.tabelle.setzen({zeile(u"1"_s, u.um(-60), Zustand::Höchstbieter), zeile(u"2"_s, u.um(-60), Zustand::Überboten),
                      zeile(u"3"_s, u.um(3600), Zustand::Auto), zeile(u"4"_s, QDateTime(), Zustand::Keiner)});
    u.schreiber.seiteNachEnde(u"1"_s, u"ich"_s);
    // Deleted by hand before its end once, then added again and ended.
    Verlaufseintrag alt;
    alt.nummer = u"2"_s;
    alt.ausgang = Ausgang::Gelöscht;
    QVERIFY(u.verlauf.schreiben(alt));
    QSignalSpy status(&u.schreiber, &Verlaufsschreiber::status);
    u.schreiber.entfernt({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toString(), u"5 Auktionen in den Verlauf übernommen"_s);
    QCOMPARE(u.verlauf.eintrag(u"1"_s)->ausgang, Ausgang::Gewonnen);
    // The removal knows no high bidder, so it must not blank the one stored from the page.
    QCOMPARE(u.verlauf.eintrag(u"1"_s)->hoechstbieter, u"ich"_s);
    QCOMPARE(u.verlauf.eintrag(u"2"_s)->ausgang, Ausgang::Überboten);
    // The old entry had no title. The ended row replaces its deleted mark and fills in the rest.
    QCOMPARE(u.verlauf.eintrag(u"2"_s)->titel, u"Artikel 2"_s);
    QCOMPARE(u.verlauf.eintrag(u"3"_s)->ausgang, Ausgang::Gelöscht);
    QCOMPARE(u.verlauf.eintrag(u"3"_s)->meinGebot, std::optional(Betrag(103000)));
    // An auction with an unknown end cannot be shown to have ended, so it counts as deleted, and
    // so does 5, for which there is no row to ask.
    QCOMPARE(u.verlauf.eintrag(u"4"_s)->ausgang, Ausgang::Gelöscht);
    QCOMPARE(u.verlauf.eintrag(u"5"_s)->ausgang, Ausgang::Gelöscht);

    u.schreiber.entfernt({u"1"_s});
    // An auction already in the history counts as taken over too, and a single one gets the
    // singular wording.
    QCOMPARE(status.at(1).at(0).toString(), u"1 Auktion in den Verlauf übernommen"_s);
}

void VerlaufsschreiberTest::removed_failedWrite_statusSaysSo()
{
    Umgebung u;
    u.tabelle.setzen({zeile(u"1"_s, u.um(-60), Zustand::Höchstbieter), zeile(u"2"_s, u.um(60), Zustand::Auto)});
    // Written while the file may still grow, so this auction is in the history before the limit
    // applies.
    u.schreiber.seiteNachEnde(u"1"_s, u"ich"_s);
    QSqlQuery q(u.datenbank.verbindung());
    // SQLite does not go below the current size, so the limit becomes the pages already in use and
    // the file can no longer grow. It applies to this connection, which is why the query runs on
    // the database's own.
    QVERIFY(q.exec(u"PRAGMA max_page_count = 1"_s));
    QSignalSpy status(&u.schreiber, &Verlaufsschreiber::status);
    // Row 3 has a title of 100000 characters, which needs new pages and so cannot be stored. Row 1
    // is as before and still counts as taken over, hence 1 of 2.
    u.tabelle.setzen({zeile(u"1"_s, u.um(-60), Zustand::Höchstbieter),
                      zeile(u"2"_s, u.um(60), Zustand::Auto), []{ auto z = zeile(u"3"_s, QDateTime(), Zustand::Auto); z.Titel = QString(100000, u'x'); return z; }()});
    u.schreiber.entfernt({u"1"_s, u"3"_s});
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toString(),
             u"1 von 2 Auktionen in den Verlauf übernommen, die übrigen nicht (siehe Ereignisprotokoll)"_s);
    QVERIFY(!u.verlauf.eintrag(u"3"_s));
    QVERIFY2(u.log.text().contains(u"Verlauf 3 nicht geschrieben"_s), qPrintable(u.log.text()));
}

void VerlaufsschreiberTest::addedAgain_clearsOnlyTheDeletedMark()
{
    Umgebung u;
    u.tabelle.setzen({zeile(u"1"_s, u.um(-60), Zustand::Höchstbieter), zeile(u"2"_s, u.um(60), Zustand::Auto)});
    // No page was read after the end of 1, so its win is taken from the table row at removal; 2 is
    // still running and gets the deleted mark.
    u.schreiber.entfernt({u"1"_s, u"2"_s});
    QVERIFY(u.verlauf.gelöscht(u"2"_s));
    u.schreiber.aufgenommen(u"2"_s);
    u.schreiber.aufgenommen(u"1"_s);
    // Taking the mark away removes the whole entry, since a deleted auction has no outcome worth
    // keeping. A real outcome, as for 1, survives being added again.
    QVERIFY(!u.verlauf.eintrag(u"2"_s));
    QCOMPARE(u.verlauf.eintrag(u"1"_s)->ausgang, Ausgang::Gewonnen);
}

// The code under test needs an event loop and a database but no window, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(VerlaufsschreiberTest)
#include "tst_verlaufsschreiber.moc"

// A group member's row names its group and why it was or was not bid on; one its group held back
// ended without a bid, not with a failure.
void VerlaufsschreiberTest::groupMember_saysItsGroupAndWhy_data()
{
    QTest::addColumn<Zustand>("zustand");
    QTest::addColumn<bool>("zurückgehalten");
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<QString>("grund");
    const QString erfüllt = u"Gruppe erfüllt: 1 von 1 gewonnen"_s;
    // Held back and never answered are both armed rows without a reason of their own. Only the
    // group's flag makes the first one "not bid" with the group's reason, and the other a failure.
    QTest::newRow("held back") << Zustand::Auto << true << Ausgang::NichtGeboten << erfüllt;
    QTest::newRow("bid and won") << Zustand::Höchstbieter << false << Ausgang::Gewonnen << QString();
    QTest::newRow("bid, never answered") << Zustand::Auto << false << Ausgang::Fehler << u"Gebot nicht abgegeben"_s;
}

void VerlaufsschreiberTest::groupMember_saysItsGroupAndWhy()
{
    QFETCH(Zustand, zustand);
    QFETCH(bool, zurückgehalten);
    QFETCH(Ausgang, ausgang);
    QFETCH(QString, grund);
    Umgebung u;
    const QString gruppenGrund = zurückgehalten ? u"Gruppe erfüllt: 1 von 1 gewonnen"_s : u"geboten: 0 gewonnen"_s;
    // The writer asks this for each number. Only 555 belongs to a group; the empty answer for 556
    // must leave its group blank.
    u.schreiber.setGruppenauskunft([&](const QString &nummer) {
        return nummer == u"555"_s ? Verlaufsschreiber::Gruppenstand{u"Kamera"_s, gruppenGrund, zurückgehalten}
                                  : Verlaufsschreiber::Gruppenstand{};
    });
    u.tabelle.setzen({zeile(u"555"_s, u.um(-5), zustand), zeile(u"556"_s, u.um(-5), Zustand::Höchstbieter)});
    u.schreiber.seiteNachEnde(u"555"_s, u"rivale"_s);
    u.schreiber.seiteNachEnde(u"556"_s, u"ich"_s);
    const auto e = u.verlauf.eintrag(u"555"_s);
    QVERIFY(e);
    QCOMPARE(e->gruppe, u"Kamera"_s);
    // The group's reason has its own field and is stored in each case, even when the entry's own
    // reason is empty, as for the won auction.
    QCOMPARE(e->gruppenGrund, gruppenGrund);
    QCOMPARE(e->ausgang, ausgang);
    QCOMPARE(e->grund, grund);
    QCOMPARE(u.verlauf.eintrag(u"556"_s)->gruppe, QString());
}
