/*
 * Checks the conversion from twips to pixels and the two centring helpers, one over a parent
 * window and one on the screen. The expected numbers hold for a primary screen of 96 dpi and 800 x
 * 800 pixels, and the tests verify both before relying on them.
 */
#include "fenster.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class FensterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twips_fifteenPerPixelAt96Dpi();
    void formMittig_centresChildOverParent_data();
    void formMittig_centresChildOverParent();
    void fensterZentrieren_centresOnScreen();
};

void FensterTest::twips_fifteenPerPixelAt96Dpi()
{
    // An inch has 1440 twips, so 96 dpi gives 1440 / 96 = 15 twips per pixel; at another density
    // the expectations below would not hold.
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    QCOMPARE(TwipsZuPixel(1440), 96);
    QCOMPARE(TwipsZuPixel(15), 1);
    QCOMPARE(TwipsZuPixel(8160), 544);
    QCOMPARE(TwipsZuPixel(5745), 383);
}

void FensterTest::formMittig_centresChildOverParent_data()
{
    QTest::addColumn<QRect>("eltern");
    QTest::addColumn<QSize>("kind");
    QTest::addColumn<QPoint>("ort");

    QTest::newRow("smaller child") << QRect(100, 200, 400, 300) << QSize(100, 50) << QPoint(250, 325);
    // A child larger than its parent gets a negative offset: 300 + (100 - 300) / 2 = 200 across
    // and 300 + (100 - 200) / 2 = 250 down.
    QTest::newRow("larger child") << QRect(300, 300, 100, 100) << QSize(300, 200) << QPoint(200, 250);
    QTest::newRow("same size") << QRect(10, 20, 30, 40) << QSize(30, 40) << QPoint(10, 20);
}

void FensterTest::formMittig_centresChildOverParent()
{
    QFETCH(QRect, eltern);
    QFETCH(QSize, kind);
    QFETCH(QPoint, ort);

    QWidget elternFenster;
    elternFenster.setGeometry(eltern);
    QWidget kindFenster;
    kindFenster.resize(kind);
    FormMittig(&elternFenster, &kindFenster);
    QCOMPARE(kindFenster.pos(), ort);
    QCOMPARE(kindFenster.size(), kind);
}

void FensterTest::fensterZentrieren_centresOnScreen()
{
    const QRect bildschirm = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(bildschirm, QRect(0, 0, 800, 800)); // the offscreen platform's screen

    QWidget fenster;
    fenster.resize(TwipsZuPixel(8160), TwipsZuPixel(5535)); // the event log's size: 544 x 369
    FensterZentrieren(&fenster);
    // Half the height is truncated before it is subtracted: 369 / 2 = 184 gives y = 216.
    QCOMPARE(fenster.pos(), QPoint(400 - 272, 400 - 184));

    fenster.resize(1000, 100);
    FensterZentrieren(&fenster);
    // A window wider than the screen is not clamped to the edge: 400 - 500 = -100.
    QCOMPARE(fenster.pos(), QPoint(-100, 350));
}

QTEST_MAIN(FensterTest)
#include "tst_fenster.moc"
