/*
 * Checks groups of auctions on a real database file and a table of three auctions. Gruppen ties
 * these together: groups are formed through bildung(), outcomes go in through gebotsausgang() or
 * ausgangNachEnde(), and regel() then says whether the next member is held back. The table's
 * status column shows the group next to the state. For a restart, a second Gruppen is created on
 * the same database and table.
 */
#include "auktionstabelle.h"
#include "datenbank.h"
#include "datenbankumgebung.h"
#include "gruppen.h"
#include "seitenzeit.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The base supplies the path, clock and log that the database needs, so they exist before the
// members here. gruppen stands last because it uses the others and must be destroyed first.
struct Umgebung : DatenbankUmgebung
{
    Seitenzeit seitenzeit;
    AuktionsTabelle tabelle;
    Datenbank datenbank{pfad(), uhr, &log};
    QStringList vorgezogen;
    std::unique_ptr<Gruppen> gruppen;

    Umgebung()
    {
        QList<AuctionEntry> zeilen;
        for (const QString &nr : {u"1"_s, u"2"_s, u"3"_s}) {
            AuctionEntry e;
            e.AuktionsNr = nr;
            e.Status = u"Auto"_s;
            e.zustand = Zustand::Auto;
            zeilen << e;
        }
        // The table is filled and the database opened before starten(), because Gruppen works on
        // both from its creation.
        tabelle.setzen(zeilen);
        QVERIFY(datenbank.öffnen());
        starten();
    }
    // Also serves as the restart: called again, it replaces Gruppen while the database and the
    // table stay.
    void starten()
    {
        gruppen = std::make_unique<Gruppen>(datenbank, uhr, seitenzeit, tabelle, log,
                                            [this](const QString &nr) { vorgezogen << nr; });
    }
    // Counts rows from 1, so that the row matches the auction number: status(3) reads index 2,
    // which is auction "3".
    QString status(int zeile) const { return tabelle.data(tabelle.index(zeile - 1, AuktionsTabelle::Status)).toString(); }
};
}

// The groups of the running program: what the site and the item pages say of a member decides
// the next one, the list shows each member's group, and the groups outlast a restart.
class TstGruppen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ausgaenge_entscheiden_data()
    {
        QTest::addColumn<QString>("quelle"); // "Gebot": the site's answer to the bid; "Seite": the item page after the end
        QTest::addColumn<int>("zustand");
        QTest::addColumn<QString>("zweites"); // the answer for the second member
        // A high bid on an open auction can still be outbid, so the second member has to wait. An
        // empty text in this column means that it may go ahead.
        QTest::newRow("bid answer: high bidder, still open")
            << u"Gebot"_s << int(Zustand::Höchstbieter) << u"Gruppe: Ausgang von 1 offen"_s;
        QTest::newRow("bid answer: outbid, lost") << u"Gebot"_s << int(Zustand::Überboten) << QString();
        QTest::newRow("page after the end: won") << u"Seite"_s << int(Zustand::Höchstbieter) << u"Gruppe erfüllt"_s;
        QTest::newRow("page after the end: lost") << u"Seite"_s << int(Zustand::Überboten) << QString();
        QTest::newRow("page after the end: no outcome")
            << u"Seite"_s << int(Zustand::Auto) << u"Gruppe: Ausgang von 1 offen"_s;
    }

    void ausgaenge_entscheiden()
    {
        QFETCH(QString, quelle);
        QFETCH(int, zustand);
        QFETCH(QString, zweites);
        Umgebung u;
        QVERIFY(u.gruppen->bildung().bilden(u"Kamera"_s, 1, {u"1"_s, u"2"_s}).ok());
        // With no outcome known yet, the first member is not held back by its own group.
        QVERIFY(!u.gruppen->regel().zurückhalten(u"1"_s));
        if (quelle == u"Gebot"_s)
            u.gruppen->gebotsausgang(u"1"_s, Zustand(zustand));
        else
            u.gruppen->ausgangNachEnde(u"1"_s, Zustand(zustand));
        // One auction is wanted out of two. If "1" is won, the group is fulfilled and "2" is held
        // back; if it is lost, there is no reason to hold, and value_or() turns that into the
        // empty text.
        QCOMPARE(u.gruppen->regel().zurückhalten(u"2"_s).value_or(QString()), zweites);
    }

    void liste_undNeustart()
    {
        Umgebung u;
        QVERIFY(u.gruppen->bildung().bilden(u"Kamera"_s, 2, {u"1"_s, u"3"_s}).ok());
        QCOMPARE(u.status(1), u"Auto · Kamera"_s);
        QCOMPARE(u.status(2), u"Auto"_s);
        QCOMPARE(u.status(3), u"Auto · Kamera"_s);
        QVERIFY(u.gruppen->bildung().lösen({u"3"_s}).ok());
        QCOMPARE(u.status(3), u"Auto"_s);
        // Wipes the group names from the table, so that the name seen after the restart can only
        // come from what was stored.
        u.tabelle.gruppenSetzen({});
        u.starten();
        QCOMPARE(u.status(1), u"Auto · Kamera"_s);
        QCOMPARE(u.gruppen->regel().gruppeVon(u"1"_s), u"Kamera"_s);
    }
};

QTEST_GUILESS_MAIN(TstGruppen)
#include "tst_gruppen.moc"
