/*
 * Drives Sofortnachricht with a settable clock and checks what it puts into the quick help's
 * popup. Message and quick help share that one popup: while Vorbereitet is set the message must
 * keep out of it, and it takes the popup back afterwards. Time passes only in steps of 120 ms,
 * each followed by a call of Nachricht with the full text, so every change of the display falls on
 * a step.
 */
#include "anzeigeschalter.h"
#include "helptext.h"
#include "schnellhilfe.h"
#include "sofortnachricht.h"
#include "testuhr.h"
#include "zeigerumgebung.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A pointer over nothing and no active window, so the quick help gets no widget to explain from
// here; the tests set Vorbereitet themselves. The screen area is fixed, which keeps the result
// independent of the real display.
struct KeinZeiger : Zeigerumgebung
{
    QPoint zeiger() const override { return {}; }
    QWidget *widgetUnter(QPoint) const override { return nullptr; }
    QWidget *aktivesFenster() const override { return nullptr; }
    QRect nutzbareFläche(QPoint) const override { return {0, 0, 1280, 800}; }
};

QString zeilen(int anzahl)
{
    QStringList z;
    for (int i = 1; i <= anzahl; ++i)
        z.append(u"Zeile %1"_s.arg(i));
    return z.join(u"<S>"_s);
}

QString anzeige(const QStringList &vier)
{
    return u"Palvaro Sofort Nachricht\r\n"_s + vier.join(u"\r\n"_s);
}
}

// The instant message: four lines in the popup, scrolling one line a second when there are more.
class TestSofortnachricht : public QObject
{
    Q_OBJECT

private:
    // The order of the members matters: hilfe is built from uhr, zeiger and schalter, and
    // nachricht from uhr and hilfe, so each must be declared after what it refers to.
    struct Aufbau
    {
        Aufbau() { hilfe.helptext(); }
        // Steps every 120 ms for the given seconds.
        void laufen(double sekunden, const QString &text, bool an = true)
        {
            // Rounded because the division is inexact in floating point: 0.96 / 0.12 must give 8
            // steps and not 7. The clock moves before the call, so the first call already sees 120
            // ms gone.
            for (int i = 0; i < qRound(sekunden / 0.12); ++i) {
                uhr.stellen(uhr.jetzt().addMSecs(120));
                nachricht.Nachricht(an, text);
            }
        }
        TestUhr uhr;
        KeinZeiger zeiger;
        Anzeigeschalter schalter;
        Schnellhilfe hilfe{uhr, zeiger, schalter};
        Sofortnachricht nachricht{uhr, hilfe};
    };

private Q_SLOTS:
    void lines_scrollOnlyWhenThereAreMoreThanFour_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QStringList>("sofort");
        QTest::addColumn<QStringList>("nachEiner");
        QTest::addColumn<QStringList>("nachZwei");
        const QStringList vier{u"Zeile 1"_s, u"Zeile 2"_s, u"Zeile 3"_s, u"Zeile 4"_s};
        QTest::newRow("five lines") << 5 << vier << QStringList{u"Zeile 2"_s, u"Zeile 3"_s, u"Zeile 4"_s, u"Zeile 5"_s}
                                    << QStringList{u"Zeile 3"_s, u"Zeile 4"_s, u"Zeile 5"_s, u"Zeile 1"_s};
        QTest::newRow("four lines") << 4 << vier << vier << vier;
        QTest::newRow("one line") << 1 << QStringList{u"Zeile 1"_s, QString(), QString(), QString()}
                                  << QStringList{u"Zeile 1"_s, QString(), QString(), QString()}
                                  << QStringList{u"Zeile 1"_s, QString(), QString(), QString()};
    }

    void lines_scrollOnlyWhenThereAreMoreThanFour()
    {
        QFETCH(int, anzahl);
        QFETCH(QStringList, sofort);
        QFETCH(QStringList, nachEiner);
        QFETCH(QStringList, nachZwei);
        Aufbau a;
        const QString text = zeilen(anzahl);
        a.laufen(0.12, text);
        Helptext &popup = a.hilfe.helptext();
        QCOMPARE(popup.text(), anzeige(sofort));
        QCOMPARE(popup.breite(), 3350.0);
        QCOMPARE(popup.höhe(), 1460.0);
        QVERIFY(popup.LineU.sichtbar);
        QCOMPARE(popup.ausrichtung(), Qt::AlignRight);
        QVERIFY(a.nachricht.NachrichtAktiv);
        // Eight steps after the first display make 0.96 s, just short of the second. The next
        // single step makes 1.08 s and scrolls; nine more steps bring the second scroll.
        a.laufen(0.96, text);
        QCOMPARE(popup.text(), anzeige(sofort)); // not yet a second
        a.laufen(0.12, text);
        QCOMPARE(popup.text(), anzeige(nachEiner));
        a.laufen(1.08, text);
        QCOMPARE(popup.text(), anzeige(nachZwei));
        QCOMPARE(a.nachricht.Nachrichtfrist > 0, anzahl > 4);
    }

    void message_fromFiveToFourLines_standsStill()
    {
        Aufbau a;
        a.laufen(1.2, zeilen(5));
        QVERIFY(a.nachricht.Nachrichtfrist > 0);
        a.laufen(0.24, zeilen(4));
        QCOMPARE(a.nachricht.Nachrichtfrist, 0.0);
        const QString stand = a.hilfe.helptext().text();
        QCOMPARE(stand, anzeige({u"Zeile 1"_s, u"Zeile 2"_s, u"Zeile 3"_s, u"Zeile 4"_s}));
        a.laufen(3, zeilen(4));
        QCOMPARE(a.hilfe.helptext().text(), stand);
    }

    void noPopup_whenOffOrQuickHelpChose_data()
    {
        QTest::addColumn<bool>("an");
        QTest::addColumn<bool>("hilfeGewählt");
        QTest::newRow("instant message off") << false << false;
        QTest::newRow("quick help has chosen an entry") << true << true;
    }

    void noPopup_whenOffOrQuickHelpChose()
    {
        QFETCH(bool, an);
        QFETCH(bool, hilfeGewählt);
        Aufbau a;
        a.hilfe.Vorbereitet = hilfeGewählt;
        a.laufen(2, zeilen(3), an);
        QVERIFY(!a.hilfe.helptext().offen());
        QVERIFY(a.hilfe.helptext().text().isEmpty());
        QVERIFY(!a.nachricht.NachrichtAktiv);
    }

    void shownMessage_givesWayToQuickHelpAndComesBack()
    {
        Aufbau a;
        a.laufen(0.12, zeilen(2));
        QVERIFY(a.nachricht.NachrichtAktiv);
        a.hilfe.Vorbereitet = true;
        a.laufen(0.12, zeilen(2));
        QVERIFY(!a.nachricht.NachrichtAktiv);
        // Without this the width would still be 3350 from the first display, and the check below
        // could not tell whether the message sets the popup up again.
        a.hilfe.helptext().größeSetzen(0, 0); // quick help took the popup
        a.hilfe.Vorbereitet = false;
        a.laufen(0.12, zeilen(2));
        QVERIFY(a.nachricht.NachrichtAktiv);
        QCOMPARE(a.hilfe.helptext().breite(), 3350.0);
        QVERIFY(a.hilfe.helptext().LineU.sichtbar);
    }

    void emptyMessage_hidesThePopupAndForgetsTheRest()
    {
        Aufbau a;
        // Six lines, so that two do not fit and Nachrichtrest has something to lose.
        a.laufen(0.12, zeilen(6));
        QVERIFY(a.hilfe.helptext().offen());
        QVERIFY(!a.nachricht.Nachrichtrest.isEmpty());
        a.laufen(0.12, QString());
        QVERIFY(!a.hilfe.helptext().offen());
        QVERIFY(!a.nachricht.NachrichtAktiv);
        QCOMPARE(a.nachricht.Nachrichtfrist, 0.0);
        QVERIFY(a.nachricht.Nachrichtrest.isEmpty());
    }
};

QTEST_MAIN(TestSofortnachricht)
#include "tst_sofortnachricht.moc"
