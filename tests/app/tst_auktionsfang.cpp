#include "auktionsfang.h"
#include "auktionstabelle.h"
#include "testuhr.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The desktop as the test plays it: the button's state at each step, the front window's title.
struct TestQuelle : Fangquelle
{
    bool verfügbar() const override { return true; }
    bool Mittelknopf() override
    {
        // Past the end of the pattern the button counts as up. Each call uses up one step, so
        // pattern and clock stay together only while Fangen() asks once per run.
        const bool unten = schritt < knopf.size() && knopf.at(schritt) == u'X';
        ++schritt;
        return unten;
    }
    QString Vordertitel() override
    {
        ++titelGelesen;
        return titel;
    }
    void Piepen() override { ++pieptöne; }

    QString knopf; // one character per step: 'X' down or pressed since the step before, '.' up
    qsizetype schritt = 0;
    QString titel;
    int titelGelesen = 0;
    int pieptöne = 0;
};

// The number stands between "Artikel" and "endet"; the digits of the date come after the end word
// and must not be taken.
const QString Seitentitel = u"eBay: Röhrenradio Saba (Artikel 1234567890 endet 15.12.26 18:00:00 MEZ)"_s;
}

// Capture of auctions: the middle-button gesture and the title of an item page.
class TestAuktionsfang : public QObject
{
    Q_OBJECT

private:
    struct Aufbau
    {
        explicit Aufbau(const QStringList &nummern = {})
        {
            QList<AuctionEntry> zeilen;
            for (const QString &nummer : nummern) {
                AuctionEntry e;
                e.AuktionsNr = nummer;
                zeilen.append(e);
            }
            tabelle.setzen(zeilen);
            QObject::connect(&fang, &Auktionsfang::gefunden, &fang,
                             [this](const QString &nummer) { gesendet.append(nummer); });
        }
        // Runs the capture every 60 ms over the button pattern.
        void laufen(const QString &knopf)
        {
            quelle.knopf = knopf;
            for (qsizetype i = 0; i < knopf.size(); ++i) {
                uhr.stellen(uhr.jetzt().addMSecs(60));
                fang.Fangen();
            }
        }
        TestUhr uhr;
        TestQuelle quelle;
        AuktionsTabelle tabelle;
        Auktionsfang fang{uhr, quelle, tabelle};
        QStringList gesendet;
    };

private Q_SLOTS:
    void gesture_needsASecondPressWithinASecond_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("titelGelesen");
        QTest::addColumn<int>("zustandDanach");
        // The pattern runs on for more than a second after the release, so the wait for a second
        // press is over and the state is back at 0.
        QTest::newRow("one click") << u"X......................."_s << 0 << 0;
        // Without a release the gesture stays in state 1, however long the press lasts, and the
        // title is not read.
        QTest::newRow("one long press") << u"XXXXXXXXXXXXXXXXXXXXXXXX"_s << 0 << 1;
        QTest::newRow("two clicks, 0.3 s apart") << u"X....X.."_s << 1 << 0;
        QTest::newRow("two clicks between polls each") << u"X.X."_s << 1 << 0;
        // The release is seen at step 4 and the second press at step 19, 15 steps or 0.9 s later.
        // From the first press it would be 1.08 s, so the row shows that the second runs from the
        // release.
        QTest::newRow("second press within a second of the first release") << u"XXX...............X."_s << 1 << 0;
        // The title is read at each step at which the second press is still down, here three
        // times; the release then ends the gesture.
        QTest::newRow("second press held three steps") << u"X...XXX."_s << 3 << 0;
        // The second click is too late to complete the gesture and starts a new one, whose release
        // leaves state 2.
        QTest::newRow("two clicks 1.5 s apart") << u"X.........................X."_s << 0 << 2;
        // The middle click comes too late for the first but opens a gesture of its own, which the
        // third completes four steps, 0.24 s, later.
        QTest::newRow("three clicks, the last two close") << u"X.......................X...X."_s << 1 << 0;
    }

    void gesture_needsASecondPressWithinASecond()
    {
        QFETCH(QString, knopf);
        QFETCH(int, titelGelesen);
        QFETCH(int, zustandDanach);
        Aufbau a;
        a.quelle.titel = Seitentitel;
        a.laufen(knopf);
        QCOMPARE(a.quelle.titelGelesen, titelGelesen);
        QCOMPARE(a.fang.Fangzustand, zustandDanach);
        // Each title read sends the number again, since the table stays empty and the number never
        // counts as listed.
        QCOMPARE(a.gesendet.size(), titelGelesen);
    }

    void gesture_endsWhenTheSecondRunsOut()
    {
        Aufbau a;
        a.laufen(u"X."_s);
        // Press and release have been seen: state 2 waits for the second press, and Fangfrist
        // holds the deadline until the gesture ends and sets it to 0.
        QCOMPARE(a.fang.Fangzustand, 2);
        QVERIFY(a.fang.Fangfrist > 0);
        a.laufen(u"................."_s); // 1.02 s after the press
        QCOMPARE(a.fang.Fangzustand, 0);
        QCOMPARE(a.fang.Fangfrist, 0.0);
    }

    void gesture_acrossMidnight()
    {
        Aufbau a;
        a.quelle.titel = Seitentitel;
        a.uhr.sekundenStellen(86399.7);
        // The first press is polled at 86399.76 s and the second five steps later, at 0.06 s of
        // the next day. A deadline compared as plain seconds of the day would fail here.
        a.laufen(u"X....X."_s);
        QCOMPARE(a.gesendet, QStringList{u"1234567890"_s});
    }

    void title_takesTheNumberOfAnItemPage_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QStringList>("status");
        QTest::addColumn<QStringList>("gesendet");
        QTest::addColumn<int>("pieptöne");
        // Both messages are expected in this order when the number is not in the list yet.
        const QStringList neu{u"Auktion gefunden"_s, u"eBay Daten Verarbeiten"_s};
        QTest::newRow("item page, empty list") << Seitentitel << QStringList() << neu
                                               << QStringList{u"1234567890"_s} << 2;
        QTest::newRow("just the words") << u"eBay:Artikel 1234567890 endet"_s << QStringList{u"555"_s} << neu
                                        << QStringList{u"1234567890"_s} << 2;
        QTest::newRow("words in other letter case") << u"eBay: Uhr ARTIKEL 42 Endet bald"_s << QStringList() << neu
                                                    << QStringList{u"42"_s} << 2;
        QTest::newRow("already listed") << Seitentitel << QStringList{u"77"_s, u"1234567890"_s}
                                        << QStringList{u"Auktion gefunden"_s, u"Auktionen schon vorhanden."_s}
                                        << QStringList() << 2;
        // The comparison is by containment: 4567 occurs inside 1234567890 and so counts as already
        // there.
        QTest::newRow("part of a listed number") << u"eBay: Artikel 4567 endet"_s << QStringList{u"1234567890"_s}
                                                 << QStringList{u"Auktion gefunden"_s, u"Auktionen schon vorhanden."_s}
                                                 << QStringList() << 2;
        // The leading "eBay" must match in letter case, unlike the two words after it. A title
        // without it is passed over with no message, while an eBay page without a usable number
        // reports "Auktion nicht gefunden".
        QTest::newRow("other letter case of eBay") << u"ebay: Artikel 1234567890 endet"_s << QStringList()
                                                   << QStringList() << QStringList() << 0;
        QTest::newRow("another window") << u"Kate - notizen.txt"_s << QStringList() << QStringList() << QStringList()
                                         << 0;
        QTest::newRow("no window") << QString() << QStringList() << QStringList() << QStringList() << 0;
        QTest::newRow("eBay page without the words") << u"eBay: Mein eBay"_s << QStringList()
                                                     << QStringList{u"Auktion nicht gefunden"_s} << QStringList() << 0;
        // Both words are there, but the end word has to follow the item word for a number to be
        // cut out between them.
        QTest::newRow("end word before the item word") << u"eBay: endet Artikel 12"_s << QStringList()
                                                       << QStringList{u"Auktion nicht gefunden"_s} << QStringList()
                                                       << 0;
        QTest::newRow("no digit between the words") << u"eBay: Artikel ohne Nummer endet"_s << QStringList()
                                                     << QStringList{u"Auktion nicht gefunden"_s} << QStringList()
                                                     << 0;
    }

    void title_takesTheNumberOfAnItemPage()
    {
        QFETCH(QString, titel);
        QFETCH(QStringList, liste);
        QFETCH(QStringList, status);
        QFETCH(QStringList, gesendet);
        QFETCH(int, pieptöne);
        Aufbau a(liste);
        // The spy has to be in place before the call, as it records only what is emitted from then
        // on.
        QSignalSpy meldungen(&a.fang, &Auktionsfang::status);
        a.fang.AuktionAusTitel(titel);
        QStringList gemeldet;
        for (const QList<QVariant> &m : meldungen)
            gemeldet.append(m.at(0).toString());
        QCOMPARE(gemeldet, status);
        QCOMPARE(a.gesendet, gesendet);
        // The second beep follows after a pause, or the two would sound as one.
        QCOMPARE(a.quelle.pieptöne, qMin(pieptöne, 1));
        QTRY_COMPARE(a.quelle.pieptöne, pieptöne);
    }
};

QTEST_MAIN(TestAuktionsfang)
#include "tst_auktionsfang.moc"
