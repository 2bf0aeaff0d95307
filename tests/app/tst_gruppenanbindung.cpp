#include "palvarofixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The program's groups across a restart: the groups come back from the database, and a member
// the history keeps as won still fills its group.
class TestGruppenanbindung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void neustart_kenntGruppenUndGewonnene_data()
    {
        QTest::addColumn<int>("ausgang"); // of member 1001 in the history; -1: none
        QTest::addColumn<QString>("antwort"); // for member 1002's confirmation
        QTest::newRow("won before the restart") << int(Ausgang::Gewonnen) << u"Gruppe erfüllt"_s;
        QTest::newRow("outbid before the restart") << int(Ausgang::Überboten) << QString();
        QTest::newRow("nothing known") << -1 << QString();
    }

    void neustart_kenntGruppenUndGewonnene()
    {
        QFETCH(int, ausgang);
        QFETCH(QString, antwort);
        PalvaroFixture f;
        QVERIFY(f.palvaro->gruppen().bildung().bilden(u"Kamera"_s, 1, {u"1001"_s, u"1002"_s}).ok());
        if (ausgang >= 0) {
            Verlaufseintrag e;
            e.nummer = u"1001"_s;
            e.titel = u"Kamera A"_s;
            e.ausgang = Ausgang(ausgang);
            QVERIFY(f.palvaro->verlauf().schreiben(e));
        }
        f.palvaro.reset();
        f.palvaro = std::make_unique<Palvaro>(f.uhr, f.meldungen, f.ordner.filePath(u"daten"_s), f.browser.fabrik());
        QCOMPARE(f.palvaro->gruppen().regel().gruppeVon(u"1002"_s), u"Kamera"_s);
        QCOMPARE(f.palvaro->gruppen().regel().zurückhalten(u"1002"_s).value_or(QString()), antwort);
    }
};

QTEST_MAIN(TestGruppenanbindung)
#include "tst_gruppenanbindung.moc"
