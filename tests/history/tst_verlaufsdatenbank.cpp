/*
 * Checks how history entries are stored in and read back from a real database file. Each test
 * builds an Umgebung, which opens a database of its own and puts a Verlaufsdatenbank on it, then
 * writes entries and reads them back one by one or as a list. Two tests also use the database's
 * connection directly, to look at the stored forms and to make a write fail. A signal spy, created
 * just before the step in question, shows whether a change was announced.
 */
#include "datenbank.h"
#include "datenbankumgebung.h"
#include "verlaufsdatenbank.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// The history's rows in the database: every value comes back as written, a number has one row,
// the newest end comes first, and a deleted auction is known as such until it is taken out.
class VerlaufsdatenbankTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void row_comesBackAsWritten_data();
    void row_comesBackAsWritten();
    void sameNumber_replacesItsRow();
    void all_newestEndFirst();
    void deleted_untilTakenOut();
    void failedWrite_keepsTheRowAndSaysNothingChanged();
};

namespace {

// The base class supplies path, clock and log and is built first; verlauf refers to datenbank and
// so comes after it.
struct Umgebung : DatenbankUmgebung
{
    Datenbank datenbank{pfad(), uhr, &log};
    Verlaufsdatenbank verlauf{datenbank, uhr};
    Umgebung() { QVERIFY(datenbank.öffnen()); }
};

// Fills every field that gleich() compares. The times agree with each other: 11:59:59.250 less
// 3998 ms is 11:59:55.252.
Verlaufseintrag voll()
{
    Verlaufseintrag e;
    e.nummer = u"110012345678"_s;
    e.titel = u"Röhrenradio „Saba“; 1958"_s;
    e.ende = QDateTime(QDate(2027, 1, 1), QTime(11, 59, 59, 250), Qt::UTC);
    e.meinGebot = Betrag(103000);
    e.endpreis = Betrag(98750);
    e.gebote = 17;
    e.hoechstbieter = u"k***r (123)"_s;
    e.ausgang = Ausgang::Gewonnen;
    e.bestätigtUm = QDateTime(QDate(2027, 1, 1), QTime(11, 59, 55, 252), Qt::UTC);
    e.vorEndeMs = 3998;
    e.antwort = u"Sie sind der Höchstbietende"_s;
    e.grund = u"kein Grund"_s;
    e.gruppe = u"Radios"_s;
    e.gruppenGrund = u"erstes der Gruppe"_s;
    return e;
}

Verlaufseintrag kurz(const QString &nummer, const QDateTime &ende, Ausgang ausgang = Ausgang::NichtGeboten)
{
    Verlaufseintrag e;
    e.nummer = nummer;
    e.titel = u"Artikel "_s + nummer;
    e.ende = ende;
    e.ausgang = ausgang;
    return e;
}

QStringList nummern(const QList<Verlaufseintrag> &zeilen)
{
    QStringList n;
    for (const auto &e : zeilen)
        n << e.nummer;
    return n;
}

// A failed QCOMPARE leaves only this function, not the test that called it. A caller that goes on
// afterwards has to ask QTest::currentTestFailed() itself.
void gleich(const Verlaufseintrag &ist, const Verlaufseintrag &soll)
{
    QCOMPARE(ist.nummer, soll.nummer);
    QCOMPARE(ist.titel, soll.titel);
    QCOMPARE(ist.ende, soll.ende);
    QCOMPARE(ist.meinGebot, soll.meinGebot);
    QCOMPARE(ist.endpreis, soll.endpreis);
    QCOMPARE(ist.gebote, soll.gebote);
    QCOMPARE(ist.hoechstbieter, soll.hoechstbieter);
    QCOMPARE(ist.ausgang, soll.ausgang);
    QCOMPARE(ist.bestätigtUm, soll.bestätigtUm);
    QCOMPARE(ist.vorEndeMs, soll.vorEndeMs);
    QCOMPARE(ist.antwort, soll.antwort);
    QCOMPARE(ist.grund, soll.grund);
    QCOMPARE(ist.gruppe, soll.gruppe);
    QCOMPARE(ist.gruppenGrund, soll.gruppenGrund);
}

} // namespace

void VerlaufsdatenbankTest::row_comesBackAsWritten_data()
{
    QTest::addColumn<Verlaufseintrag>("eintrag");
    QTest::newRow("every value") << voll();
    Verlaufseintrag leer;
    leer.nummer = u"7"_s;
    leer.ausgang = Ausgang::Gelöscht;
    QTest::newRow("nothing known") << leer;
    Verlaufseintrag fehler = kurz(u"8"_s, QDateTime(QDate(2026, 6, 30), QTime(22, 0), Qt::UTC), Ausgang::Fehler);
    // A bid of zero has to come back as zero, not as a missing bid.
    fehler.meinGebot = Betrag(0);
    fehler.vorEndeMs = -120;
    fehler.grund = u"Anmeldung abgelehnt"_s;
    QTest::newRow("failed, sent after the end") << fehler;
}

void VerlaufsdatenbankTest::row_comesBackAsWritten()
{
    QFETCH(Verlaufseintrag, eintrag);
    Umgebung u;
    QSignalSpy geändert(&u.verlauf, &Verlaufsdatenbank::geaendert);
    QVERIFY(u.verlauf.schreiben(eintrag));
    QCOMPARE(geändert.count(), 1);
    QCOMPARE(geändert.at(0).at(0).toString(), eintrag.nummer);
    const auto gelesen = u.verlauf.eintrag(eintrag.nummer);
    QVERIFY(gelesen);
    gleich(*gelesen, eintrag);
    if (QTest::currentTestFailed())
        return;
    // The file holds the forms other readers rely on.
    QSqlQuery q(u.datenbank.verbindung());
    QVERIFY(q.exec(u"SELECT ende, ausgang, geschrieben FROM verlauf"_s) && q.next());
    // An unknown end is stored as NULL and not as an empty text.
    QCOMPARE(q.value(0).isNull(), !eintrag.ende.isValid());
    // The end is stored in UTC with a fixed width and three decimals, so comparing the texts also
    // compares the times.
    if (eintrag.ende.isValid())
        QCOMPARE(q.value(0).toString(), eintrag.ende.toString(u"yyyy-MM-ddTHH:mm:ss.zzzZ"_s));
    QCOMPARE(q.value(1).toString(), AusgangWort(eintrag.ausgang));
    // The time of writing comes from the environment's clock, so it can be compared exactly.
    QCOMPARE(q.value(2).toString(), u.uhr.jetzt().toUTC().toString(Qt::ISODateWithMs));
}

void VerlaufsdatenbankTest::sameNumber_replacesItsRow()
{
    Umgebung u;
    Verlaufseintrag e = voll();
    QVERIFY(u.verlauf.schreiben(e));
    // A last-second rival: the won auction turns out lost.
    e.ausgang = Ausgang::Überboten;
    e.endpreis = Betrag(104000);
    e.hoechstbieter = u"a***b (5)"_s;
    QVERIFY(u.verlauf.schreiben(e));
    QCOMPARE(u.verlauf.alle().size(), 1);
    gleich(*u.verlauf.eintrag(e.nummer), e);
    // A number without a row gives an empty result, not an entry with empty fields.
    QVERIFY(!u.verlauf.eintrag(u"999"_s));
}

// The rows are written out of order. 3 ends an hour after 1, at midnight of the new year, and 4
// just one millisecond after 1, so the order depends on the milliseconds being kept. 2 has no end
// and comes last.
void VerlaufsdatenbankTest::all_newestEndFirst()
{
    Umgebung u;
    const QDateTime t(QDate(2026, 12, 31), QTime(23, 0), Qt::UTC);
    QVERIFY(u.verlauf.schreiben(kurz(u"1"_s, t)));
    QVERIFY(u.verlauf.schreiben(kurz(u"2"_s, QDateTime())));
    QVERIFY(u.verlauf.schreiben(kurz(u"3"_s, t.addSecs(3600))));
    QVERIFY(u.verlauf.schreiben(kurz(u"4"_s, t.addMSecs(1))));
    QVERIFY(u.verlauf.schreiben(kurz(u"5"_s, t.addDays(-400))));
    QCOMPARE(nummern(u.verlauf.alle()), QStringList({u"3"_s, u"4"_s, u"1"_s, u"5"_s, u"2"_s}));
}

void VerlaufsdatenbankTest::deleted_untilTakenOut()
{
    Umgebung u;
    QVERIFY(u.verlauf.schreiben(kurz(u"1"_s, QDateTime(), Ausgang::Gelöscht)));
    QVERIFY(u.verlauf.schreiben(kurz(u"2"_s, QDateTime(), Ausgang::Überboten)));
    QVERIFY(u.verlauf.gelöscht(u"1"_s));
    // Blanks around the number do not matter.
    QVERIFY(u.verlauf.gelöscht(u" 1 "_s));
    // A row with another outcome does not count as deleted, and neither does a number without a
    // row.
    QVERIFY(!u.verlauf.gelöscht(u"2"_s));
    QVERIFY(!u.verlauf.gelöscht(u"3"_s));
    QSignalSpy geändert(&u.verlauf, &Verlaufsdatenbank::geaendert);
    QVERIFY(u.verlauf.entfernen(u"1"_s));
    QCOMPARE(geändert.count(), 1);
    QVERIFY(!u.verlauf.gelöscht(u"1"_s));
    QCOMPARE(nummern(u.verlauf.alle()), QStringList({u"2"_s}));
}

void VerlaufsdatenbankTest::failedWrite_keepsTheRowAndSaysNothingChanged()
{
    Umgebung u;
    QVERIFY(u.verlauf.schreiben(voll()));
    QSqlQuery q(u.datenbank.verbindung());
    // SQLite does not lower this limit below the pages already in use, so the file can no longer
    // grow. The title of 200000 characters needs new pages, and its write fails.
    QVERIFY(q.exec(u"PRAGMA max_page_count = 1"_s));
    QSignalSpy geändert(&u.verlauf, &Verlaufsdatenbank::geaendert);
    Verlaufseintrag groß = voll();
    groß.titel = QString(200000, u'x');
    QVERIFY(!u.verlauf.schreiben(groß));
    QCOMPARE(geändert.count(), 0);
    // The large entry has the number of the stored row, so a replacement that removed the old row
    // first and then failed would show here.
    gleich(*u.verlauf.eintrag(groß.nummer), voll());
}

QTEST_GUILESS_MAIN(VerlaufsdatenbankTest)
#include "tst_verlaufsdatenbank.moc"
