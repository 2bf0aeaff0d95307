#include "auktionstabelle.h"
#include "gruppenlauf.h"
#include "gruppenregel.h"
#include "seitenzeit.h"
#include "testuhr.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
AuctionEntry zeile(const QString &nummer, const QDateTime &ende)
{
    AuctionEntry e;
    e.AuktionsNr = nummer;
    e.EndzeitDatum = ende;
    e.zustand = Zustand::Auto;
    return e;
}
}

// A member whose confirmation went out has its item page fetched out of turn as soon as it
// ends on the site's clock, again each second while its outcome stays open, never before.
class TstGruppenlauf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ausgangAbrufen_data()
    {
        QTest::addColumn<qint64>("versatzMs"); // the site's clock minus the PC's
        // When the monitor looks (ms after the first member's end on the site's clock) and which
        // auction it then asks for out of turn (""/none).
        QTest::addColumn<QList<qint64>>("zeitpunkte");
        QTest::addColumn<QStringList>("angefordert");
        QTest::newRow("not before the end")
            << qint64(0) << QList<qint64>{-1000, -1} << QStringList{u""_s, u""_s};
        QTest::newRow("at the end, again after a second")
            << qint64(0) << QList<qint64>{0, 100, 900, 1000, 1500, 2000}
            << QStringList{u"1"_s, u""_s, u""_s, u"1"_s, u""_s, u"1"_s};
        QTest::newRow("the site's clock runs ahead: its end counts")
            << qint64(5000) << QList<qint64>{-1, 0} << QStringList{u""_s, u"1"_s};
        QTest::newRow("the second member a minute later, the first's outcome known by then")
            << qint64(0) << QList<qint64>{0, 59999, 60000} << QStringList{u"1"_s, u""_s, u"2"_s};
    }

    void ausgangAbrufen()
    {
        QFETCH(qint64, versatzMs);
        QFETCH(QList<qint64>, zeitpunkte);
        QFETCH(QStringList, angefordert);
        TestUhr uhr;
        Seitenzeit seitenzeit{versatzMs, u"Test"_s};
        const QDateTime ende = seitenzeit.jetzt(uhr).addSecs(60);
        AuktionsTabelle tabelle;
        tabelle.setzen({zeile(u"1"_s, ende), zeile(u"2"_s, ende.addSecs(60)), zeile(u"3"_s, ende)});
        Gruppenregel regel;
        regel.setGruppen({{u"G"_s, 1, {u"1"_s, u"2"_s, u"3"_s}}});
        QStringList geholt;
        Gruppenlauf lauf(uhr, seitenzeit, tabelle, regel, [&](const QString &nr) { geholt << nr; });
        QVERIFY(!regel.zurückhalten(u"1"_s));
        // Not sent: its end asks for nothing.
        QVERIFY(regel.zurückhalten(u"3"_s));
        QStringList gegeben;
        for (const qint64 ms : std::as_const(zeitpunkte)) {
            uhr.stellen(seitenzeit.aufPcUhr(ende.addMSecs(ms)));
            if (ms == 59999) {
                regel.ausgang(u"1"_s, false);
                QVERIFY(!regel.zurückhalten(u"2"_s));
            }
            geholt.clear();
            lauf.prüfen();
            gegeben << geholt.join(u',');
        }
        QCOMPARE(gegeben, angefordert);
    }
};

QTEST_GUILESS_MAIN(TstGruppenlauf)
#include "tst_gruppenlauf.moc"
