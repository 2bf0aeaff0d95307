#include "fensterlayout.h"

#include <QTest>

// The resize rule of the main window, in twips.
class TestFensterLayout : public QObject
{
    Q_OBJECT

private:
    FensterLayout layout() const
    {
        using A = FensterLayout::Anteile;
        FensterLayout l;
        l.FormFest(9720, 4320,
                   {{120, 2100, 375, 1695}, {600, 128, 3255, 9585}, {3960, 6550, 265, 3150}},
                   {A{0, 1 / 5.0, 0, 1 / 5.0}, A{0, 0, 1, 1}, A{1, 1 / 1.5, 0, 1 / 3.0}},
                   {1270, 3000, 1660, 1290, 1160, 860}, {0.05, 0.75, 0.05, 0.05, 0.05, 0.05});
        return l;
    }

private Q_SLOTS:
    void widening_givesTitleThreeQuartersAndOthersAShare()
    {
        const QList<double> spalten = layout().spalten(9720 + 400);
        const QList<double> erwartet = {1290, 3300, 1680, 1310, 1180, 880};
        QCOMPARE(spalten, erwartet);
    }

    void controls_followTheirShares_data()
    {
        QTest::addColumn<double>("breite");
        QTest::addColumn<double>("höhe");
        QTest::addColumn<int>("element");
        QTest::addColumn<QList<double>>("erwartet"); // top, left, height, width

        // Unchanged size: D = E = 1, and every value loses one twip.
        QTest::newRow("unchanged list") << 9720.0 << 4320.0 << 1 << QList<double>{599, 127, 3255, 9585};
        QTest::newRow("wider button") << 9720.0 + 999 << 4320.0 << 0 << QList<double>{119, 2100 + 200 - 1, 374, 1695 + 200 - 1};
        QTest::newRow("taller list") << 9720.0 << 4320.0 + 499 << 1 << QList<double>{599, 127, 3255 + 500 - 1, 9585};
        QTest::newRow("label moves down and right") << 9720.0 + 299 << 4320.0 + 99 << 2
                                                    << QList<double>{3960 + 100 - 1, 6550 + 200 - 1, 264, 3150 + 100 - 1};
    }

    void controls_followTheirShares()
    {
        QFETCH(double, breite);
        QFETCH(double, höhe);
        QFETCH(int, element);
        QFETCH(QList<double>, erwartet);
        const FensterLayout::Rechteck r = layout().steuerelemente(breite, höhe).at(element);
        QCOMPARE((QList<double>{r.top, r.left, r.height, r.width}), erwartet);
    }
};

QTEST_GUILESS_MAIN(TestFensterLayout)
#include "tst_fensterlayout.moc"
