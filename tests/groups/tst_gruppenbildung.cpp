/*
 * Checks how Gruppenbildung forms and dissolves groups on top of a Gruppenablage. Each call
 * returns a result with a kind and a text for the user; the tests compare both with what the store
 * then holds, and in bilden() also with the log and the gruppenNeu signal. A refused or failed
 * call must leave the store as it was.
 */
#include "debuglog.h"
#include "gruppenablage.h"
#include "gruppenbildung.h"
#include "testuhr.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets the enum serve as a column type, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(Gruppenergebnis::Art)

// Forming and changing groups: what is refused, what is kept, what the caller is told.
class TstGruppenbildung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bilden_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QStringList>("nummern");
        QTest::addColumn<Gruppenergebnis::Art>("art");
        QTest::addColumn<QString>("text");
        using A = Gruppenergebnis::Art;
        // Input is tidied before it is stored: the blanks around the name and the numbers go, and
        // the repeated 1001 counts once. Three entries thus become two members.
        QTest::newRow("formed") << u" Kamera "_s << 2 << QStringList{u"1001"_s, u" 1002"_s, u"1001"_s} << A::Gebildet
                                << u"Gruppe „Kamera“ (2 gewünscht): 1001, 1002"_s;
        QTest::newRow("no name") << u"  "_s << 1 << QStringList{u"1001"_s} << A::OhneName
                                 << u"Der Gruppenname muss 1 bis 60 Zeichen ohne Steuerzeichen haben."_s;
        // 60 characters are allowed, so 61 is the shortest name that is too long.
        QTest::newRow("name too long") << QString(61, u'x') << 1 << QStringList{u"1001"_s} << A::OhneName
                                       << u"Der Gruppenname muss 1 bis 60 Zeichen ohne Steuerzeichen haben."_s;
        // The tab stands inside the name, where trimming the ends cannot remove it.
        QTest::newRow("control character") << u"a\tb"_s << 1 << QStringList{u"1001"_s} << A::OhneName
                                           << u"Der Gruppenname muss 1 bis 60 Zeichen ohne Steuerzeichen haben."_s;
        QTest::newRow("count 0") << u"Kamera"_s << 0 << QStringList{u"1001"_s} << A::AnzahlUngültig
                                 << u"Die Anzahl der Gruppe „Kamera“ muss mindestens 1 sein."_s;
        QTest::newRow("no number") << u"Kamera"_s << 1 << QStringList() << A::KeineNummer
                                   << u"Keine Artikelnummer für die Gruppe „Kamera“ angegeben."_s;
        // One bad number refuses the whole call; the valid 1001 in front of it is not stored
        // either.
        QTest::newRow("not a number") << u"Kamera"_s << 1 << QStringList{u"1001"_s, u"12a"_s} << A::KeineNummer
                                      << u"„12a“ ist keine Artikelnummer."_s;
    }

    void bilden()
    {
        QFETCH(QString, name);
        QFETCH(int, anzahl);
        QFETCH(QStringList, nummern);
        QFETCH(Gruppenergebnis::Art, art);
        QFETCH(QString, text);
        QTemporaryDir ordner;
        TestUhr uhr;
        DebugLog log{uhr, ordner.filePath(u"fehlerM.txt"_s)};
        Gruppenablage ablage;
        // 1001 is in this group from the start, so the successful row has to move it, while 1003
        // shows that the rest of the old group stays.
        ablage.eintragen(u"Alt"_s, 1, {u"1001"_s, u"1003"_s});
        Gruppenbildung bildung(ablage, log);
        QSignalSpy geändert(&bildung, &Gruppenbildung::gruppenNeu);
        const Gruppenergebnis e = bildung.bilden(name, anzahl, nummern);
        QCOMPARE(e.art, art);
        QCOMPARE(e.text, text);
        // The log must hold the same text the caller gets, for refusals as well as for successes.
        QVERIFY(log.text().contains(u"Gruppen: "_s + text));
        const QList<Gruppe> vorher{{u"Alt"_s, 1, {u"1001"_s, u"1003"_s}}};
        const QList<Gruppe> nachher{{u"Alt"_s, 1, {u"1003"_s}}, {u"Kamera"_s, 2, {u"1001"_s, u"1002"_s}}};
        // An auction is in one group at most: it leaves the old one.
        QCOMPARE(ablage.gruppen(), e.ok() ? nachher : vorher);
        // Listeners are told once for each successful change, even though two groups were altered,
        // and not at all after a refusal.
        QCOMPARE(geändert.size(), e.ok() ? 1 : 0);
    }

    void loesen_undSchreibfehler()
    {
        QTemporaryDir ordner;
        TestUhr uhr;
        DebugLog log{uhr, ordner.filePath(u"fehlerM.txt"_s)};
        Gruppenablage ablage;
        Gruppenbildung bildung(ablage, log);
        QVERIFY(bildung.bilden(u"Kamera"_s, 1, {u"1001"_s, u"1002"_s}).ok());
        // The last member leaving ends the group.
        QCOMPARE(bildung.lösen({u"1001"_s}).art, Gruppenergebnis::Art::Gelöst);
        // One member is left, so the group goes on with its count unchanged. Only the next call,
        // which removes 1002, empties the store.
        QCOMPARE(ablage.gruppen(), (QList<Gruppe>{{u"Kamera"_s, 1, {u"1002"_s}}}));
        QCOMPARE(bildung.lösen({u"1002"_s}).text, u"ohne Gruppe: 1002"_s);
        QCOMPARE(ablage.gruppen(), QList<Gruppe>());
        // A write that fails keeps what was there and says so.
        QVERIFY(bildung.bilden(u"Kamera"_s, 1, {u"1001"_s}).ok());
        // From here on writes to the store fail, both for forming and for dissolving.
        ablage.defekt = true;
        const Gruppenergebnis e = bildung.bilden(u"Kamera"_s, 3, {u"1002"_s});
        QCOMPARE(e.art, Gruppenergebnis::Art::NichtGespeichert);
        QCOMPARE(e.text, u"Die Gruppe „Kamera“ konnte nicht gespeichert werden."_s);
        QCOMPARE(bildung.lösen({u"1001"_s}).art, Gruppenergebnis::Art::NichtGespeichert);
        // Neither the new count of 3 nor the member 1002 may show up, and 1001 is still in the
        // group although its removal was asked for.
        QCOMPARE(ablage.gruppen(), (QList<Gruppe>{{u"Kamera"_s, 1, {u"1001"_s}}}));
    }
};

QTEST_GUILESS_MAIN(TstGruppenbildung)
#include "tst_gruppenbildung.moc"
