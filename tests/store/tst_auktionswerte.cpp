#include "auktionstabelle.h"
#include "auktionswerte.h"
#include "datenbank.h"
#include "datenbankumgebung.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
AuctionEntry zeile(const QString &nummer)
{
    AuctionEntry e;
    e.AuktionsNr = nummer;
    return e;
}

QStringList vorläufe(const AuktionsTabelle &tabelle)
{
    QStringList liste;
    for (int r = 1; r <= tabelle.anzahl(); ++r)
        liste << tabelle.zeile(r).AuktionsNr + u'=' + Vorlaufeingabe::text(tabelle.zeile(r).Vorlauf);
    return liste;
}
} // namespace

// The lead of one auction as the dialog's field gives it, and as the database keeps it.
class TestAuktionswerte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vorlauf_lesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sekunden"); // 0: none, the account's "Zeit"
        QTest::addColumn<bool>("gültig");
        QTest::newRow("empty: the account's") << u""_s << 0 << true;
        QTest::newRow("blanks: the account's") << u"   "_s << 0 << true;
        QTest::newRow("lowest") << u"1"_s << 1 << true;
        QTest::newRow("blanks around") << u" 8 "_s << 8 << true;
        QTest::newRow("leading zero") << u"07"_s << 7 << true;
        QTest::newRow("highest") << u"170"_s << 170 << true;
        QTest::newRow("zero") << u"0"_s << 0 << false;
        QTest::newRow("above the highest") << u"171"_s << 0 << false;
        QTest::newRow("far above") << u"99999999999"_s << 0 << false;
        QTest::newRow("negative") << u"-5"_s << 0 << false;
        QTest::newRow("plus sign") << u"+5"_s << 0 << false;
        QTest::newRow("fraction") << u"4,5"_s << 0 << false;
        QTest::newRow("with unit") << u"5 s"_s << 0 << false;
        QTest::newRow("word") << u"fünf"_s << 0 << false;
    }

    void vorlauf_lesen()
    {
        QFETCH(QString, text);
        QFETCH(int, sekunden);
        QFETCH(bool, gültig);
        const Vorlaufeingabe eingabe = Vorlaufeingabe::lesen(text);
        QCOMPARE(eingabe.fehler.isEmpty(), gültig);
        QCOMPARE(eingabe.sekunden, sekunden > 0 ? std::optional<int>(sekunden) : std::nullopt);
        if (!gültig)
            QCOMPARE(eingabe.fehler, u"„Bieten … s vor Ende“ muss eine ganze Zahl von 1 bis 170 Sekunden sein. Bleibt "
                                     "das Feld leer, gilt die Zeit aus „Mein Account“."_s);
        else
            QCOMPARE(Vorlaufeingabe::text(eingabe.sekunden), sekunden > 0 ? QString::number(sekunden) : QString());
    }

    // Kept in the database: a new start reads what was set; the list's rows get their leads.
    void vorlauf_keptAcrossStarts()
    {
        DatenbankUmgebung u;
        {
            Datenbank db(u.pfad(), u.uhr, &u.log);
            QVERIFY(db.öffnen());
            AuktionsTabelle tabelle;
            tabelle.setzen({zeile(u"111"_s), zeile(u" 222 "_s), zeile(u"333"_s)});
            Auktionswerte werte(db, tabelle, u.log);
            werte.laden();
            QVERIFY(werte.vorlaufSetzen(u"111"_s, 30));
            QVERIFY(werte.vorlaufSetzen(u"222 "_s, 8));
            QVERIFY(werte.vorlaufSetzen(u"333"_s, 12));
            QVERIFY(werte.vorlaufSetzen(u"333"_s, std::nullopt));
            QCOMPARE(vorläufe(tabelle), (QStringList{u"111=30"_s, u" 222 =8"_s, u"333="_s}));
            QVERIFY(u.log.text().contains(u"Auktion 111: Bieten 30 s vor Ende"_s));
            QVERIFY(u.log.text().contains(u"Auktion 333: Bieten nach der Zeit aus Mein Account"_s));
        }
        Datenbank db(u.pfad(), u.uhr, &u.log);
        QVERIFY(db.öffnen());
        AuktionsTabelle tabelle;
        Auktionswerte werte(db, tabelle, u.log);
        werte.laden();
        QCOMPARE(werte.vorlauf(u"111"_s), std::optional<qint64>(30));
        QCOMPARE(werte.vorlauf(u"222"_s), std::optional<qint64>(8));
        QCOMPARE(werte.vorlauf(u"333"_s), std::nullopt);
        // A list loaded later gets them when they are applied.
        tabelle.setzen({zeile(u"222"_s), zeile(u"444"_s)});
        QCOMPARE(vorläufe(tabelle), (QStringList{u"222="_s, u"444="_s}));
        werte.anwenden();
        QCOMPARE(vorläufe(tabelle), (QStringList{u"222=8"_s, u"444="_s}));
    }

    // A lead that another program wrote out of range counts as none.
    void vorlauf_storedOutOfRange_countsAsNone()
    {
        DatenbankUmgebung u;
        Datenbank db(u.pfad(), u.uhr, &u.log);
        QVERIFY(db.öffnen());
        QVERIFY(db.schreiben(u"Probe"_s, [](QSqlQuery &q) {
            return q.exec(u"INSERT INTO auktionswerte VALUES ('1', 0), ('2', 171), ('3', 170), ('4', NULL)"_s);
        }));
        AuktionsTabelle tabelle;
        Auktionswerte werte(db, tabelle, u.log);
        werte.laden();
        QCOMPARE(werte.vorlauf(u"1"_s), std::nullopt);
        QCOMPARE(werte.vorlauf(u"2"_s), std::nullopt);
        QCOMPARE(werte.vorlauf(u"3"_s), std::optional<qint64>(170));
        QCOMPARE(werte.vorlauf(u"4"_s), std::nullopt);
        QVERIFY(u.log.text().contains(u"Auktion 2: gespeicherter Vorlauf 171 s ungültig"_s));
    }

    // A write that fails leaves the lead as it was, in the database and in the list.
    void vorlauf_failedWrite_keepsTheOldLead()
    {
        DatenbankUmgebung u;
        Datenbank db(u.pfad(), u.uhr, &u.log);
        QVERIFY(db.öffnen());
        AuktionsTabelle tabelle;
        tabelle.setzen({zeile(u"111"_s)});
        Auktionswerte werte(db, tabelle, u.log);
        QVERIFY(werte.vorlaufSetzen(u"111"_s, 30));
        // The database refuses every further change of the table, as a full disk would.
        QVERIFY(db.schreiben(u"Sperre"_s, [](QSqlQuery &q) {
            return q.exec(u"CREATE TRIGGER kein_update BEFORE UPDATE ON auktionswerte "
                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s)
                && q.exec(u"CREATE TRIGGER kein_insert BEFORE INSERT ON auktionswerte "
                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
        }));
        QVERIFY(!werte.vorlaufSetzen(u"111"_s, 12));
        QVERIFY(!werte.vorlaufSetzen(u"111"_s, std::nullopt));
        QVERIFY(!werte.vorlaufSetzen(u"222"_s, 20));
        QCOMPARE(werte.vorlauf(u"111"_s), std::optional<qint64>(30));
        QCOMPARE(werte.vorlauf(u"222"_s), std::nullopt);
        QCOMPARE(vorläufe(tabelle), QStringList{u"111=30"_s});
        QSqlQuery q(db.verbindung());
        QVERIFY(q.exec(u"SELECT group_concat(nummer || '=' || vorlauf_s) FROM auktionswerte"_s) && q.next());
        QCOMPARE(q.value(0).toString(), u"111=30"_s);
        QVERIFY(u.log.text().contains(u"Vorlauf 111 nicht geschrieben: database or disk is full"_s));
    }

    // An auction that leaves the list takes its lead with it; the others keep theirs.
    void vorlauf_goesWithTheAuction()
    {
        DatenbankUmgebung u;
        Datenbank db(u.pfad(), u.uhr, &u.log);
        QVERIFY(db.öffnen());
        AuktionsTabelle tabelle;
        Auktionswerte werte(db, tabelle, u.log);
        QVERIFY(werte.vorlaufSetzen(u"111"_s, 30));
        QVERIFY(werte.vorlaufSetzen(u"222"_s, 8));
        werte.entfernt({u" 111 "_s, u"333"_s});
        QCOMPARE(werte.vorlauf(u"111"_s), std::nullopt);
        QCOMPARE(werte.vorlauf(u"222"_s), std::optional<qint64>(8));
        Auktionswerte gelesen(db, tabelle, u.log);
        gelesen.laden();
        QCOMPARE(gelesen.vorlauf(u"111"_s), std::nullopt);
        QCOMPARE(gelesen.vorlauf(u"222"_s), std::optional<qint64>(8));
    }

    // Without a database nothing is kept, and the caller hears so.
    void vorlauf_withoutDatabase_isRefused()
    {
        DatenbankUmgebung u;
        Datenbank db(u.pfad(), u.uhr, &u.log);
        AuktionsTabelle tabelle;
        tabelle.setzen({zeile(u"111"_s)});
        Auktionswerte werte(db, tabelle, u.log);
        werte.laden();
        QVERIFY(!werte.vorlaufSetzen(u"111"_s, 30));
        QCOMPARE(werte.vorlauf(u"111"_s), std::nullopt);
        QCOMPARE(vorläufe(tabelle), QStringList{u"111="_s});
        QVERIFY(u.log.text().contains(u"Vorlauf 111 nicht geschrieben: nicht geöffnet"_s));
    }
};

QTEST_GUILESS_MAIN(TestAuktionswerte)
#include "tst_auktionswerte.moc"
