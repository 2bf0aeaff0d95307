#include "datenbank.h"
#include "datenbankumgebung.h"
#include "gruppendatenbank.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// The groups in the program's database: kept across a restart, one group per auction, empty
// groups gone, and a write that fails half-way leaves everything as it was.
class TstGruppendatenbank : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eintragen_bleibtNachNeustart()
    {
        DatenbankUmgebung u;
        {
            Datenbank db(u.pfad(), u.uhr, &u.log);
            QVERIFY(db.öffnen());
            Gruppendatenbank g(db);
            QVERIFY(g.eintragen(u"Kamera"_s, 1, {u"1002"_s, u"1001"_s}));
            QVERIFY(g.eintragen(u"Objektiv"_s, 2, {u"2001"_s, u"2002"_s, u"2003"_s}));
            // Moved: 1002 leaves Kamera; K changes.
            QVERIFY(g.eintragen(u"Objektiv"_s, 3, {u"1002"_s}));
            // The last member leaves: the group is gone.
            QVERIFY(g.austragen({u"1001"_s}));
        }
        Datenbank db(u.pfad(), u.uhr, &u.log);
        QVERIFY(db.öffnen());
        Gruppendatenbank g(db);
        QCOMPARE(g.gruppen(), (QList<Gruppe>{{u"Objektiv"_s, 3, {u"1002"_s, u"2001"_s, u"2002"_s, u"2003"_s}}}));
        QSqlQuery q(db.verbindung());
        QVERIFY(q.exec(u"SELECT count(*) FROM gruppen"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void schreibfehler_aendertNichts()
    {
        DatenbankUmgebung u;
        Datenbank db(u.pfad(), u.uhr, &u.log);
        QVERIFY(db.öffnen());
        Gruppendatenbank g(db);
        QVERIFY(g.eintragen(u"Kamera"_s, 1, {u"1001"_s, u"1002"_s}));
        // The second member's row fails: the first one's move and the new group go back too.
        QSqlQuery q(db.verbindung());
        QVERIFY(q.exec(u"CREATE TRIGGER sperre BEFORE INSERT ON gruppenmitglieder WHEN NEW.nummer = '666' "
                       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"_s));
        QVERIFY(!g.eintragen(u"Neu"_s, 2, {u"1001"_s, u"666"_s}));
        QVERIFY(!g.eintragen(u"Null"_s, 0, {u"1002"_s}));
        QCOMPARE(g.gruppen(), (QList<Gruppe>{{u"Kamera"_s, 1, {u"1001"_s, u"1002"_s}}}));
        QVERIFY(u.log.text().contains(u"Gruppe Neu"_s));
    }
};

QTEST_GUILESS_MAIN(TstGruppendatenbank)
#include "tst_gruppendatenbank.moc"
