#include "fenster.h"
#include "frmanzeige.h"
#include "palvarofixture.h"
#include "statuslabel.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {
// The longest texts of each column as the list shows them.
AuctionEntry längsteZeile()
{
    AuctionEntry zeile;
    zeile.AuktionsNr = u"110000000000"_s;
    zeile.Titel = u"Röhrenradio"_s;
    zeile.Endzeit = u"15.12.26 08:34:25"_s;
    zeile.EndzeitDatum = QDateTime(QDate(2026, 12, 15), QTime(8, 34, 25)).toUTC();
    zeile.Preis = Betrag(123450);
    zeile.Angebot = Angebotsart::Gebote;
    zeile.GeboteAnzahl = 12;
    zeile.MeinGebot = Betrag(123450);
    zeile.Status = u"Manuell"_s;
    // The status cell of a bid the site would not take says so: the longest text it shows.
    zeile.UnterMindestgebot = true;
    return zeile;
}

// What a tooltip shows of its text: one that looks like markup is read as markup.
QString Gezeigt(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument dokument;
    dokument.setHtml(tip);
    return dokument.toPlainText();
}
}

// The main window's layout in the font of the desktop, and its resize rule.
class TestFensterLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Read before a test has called setFont(), so this is the desktop's own font.
        m_schrift = QApplication::font();
    }

    void cleanup()
    {
        // Qt Test calls this after each data row, also a failed one. The window goes first so that
        // it is not laid out again in the restored font.
        f.reset();
        QApplication::setFont(m_schrift);
    }

    void start_showsTheLongestTextsWhole_andTitleTakesTheRest_data()
    {
        QTest::addColumn<QString>("familie");
        QTest::addColumn<double>("punkte");
        // An empty family leaves the font as it is; the size in this row is not used.
        QTest::newRow("desktop font") << QString() << 0.0;
        QTest::newRow("DejaVu Sans 10") << u"DejaVu Sans"_s << 10.0;
        QTest::newRow("DejaVu Sans 16") << u"DejaVu Sans"_s << 16.0;
        QTest::newRow("DejaVu Serif 12") << u"DejaVu Serif"_s << 12.0;
        QTest::newRow("DejaVu Sans Mono 11") << u"DejaVu Sans Mono"_s << 11.0;
        QTest::newRow("tiny") << u"DejaVu Sans"_s << 5.0;
    }

    void start_showsTheLongestTextsWhole_andTitleTakesTheRest()
    {
        QFETCH(QString, familie);
        QFETCH(double, punkte);
        if (!familie.isEmpty()) {
            QFont schrift(familie);
            schrift.setPointSizeF(punkte);
            QApplication::setFont(schrift);
        }
        frmAnzeige &fenster = starten();
        QTreeView *liste = fenster.AuktionAN();
        // What the list itself needs for the widest cell of a column.
        const QAbstractItemView *ansicht = liste;
        QHeaderView *kopf = liste->header();
        int summe = 0;
        for (int spalte = 0; spalte < AuktionsTabelle::SpaltenAnzahl; ++spalte) {
            summe += kopf->sectionSize(spalte);
            if (spalte == AuktionsTabelle::Titel)
                continue;
            const QByteArray wo = "column " + QByteArray::number(spalte);
            QVERIFY2(kopf->sectionSize(spalte) >= ansicht->sizeHintForColumn(spalte), wo.constData());
            QVERIFY2(kopf->sectionSize(spalte) >= kopf->sectionSizeHint(spalte), wo.constData());
        }
        const int rest = liste->width() - 2 * liste->frameWidth()
            - liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste->verticalScrollBar());
        QVERIFY2(qAbs(summe - rest) <= AuktionsTabelle::SpaltenAnzahl, qPrintable(u"%1 of %2"_s.arg(summe).arg(rest)));
        QVERIFY(kopf->sectionSize(AuktionsTabelle::Titel) > kopf->sectionSize(AuktionsTabelle::Endzeit));
        QVERIFY(kopf->sectionSize(AuktionsTabelle::Titel) >= ansicht->sizeHintForColumn(AuktionsTabelle::Titel));
    }

    void smallFont_keepsTheScreenScaleOfTheDesign()
    {
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 4));
        frmAnzeige &fenster = starten();
        // 9840 × 4320 twips of client area below the menu bar.
        QCOMPARE(fenster.centralWidget()->width(), TwipsZuPixel(9840));
        QCOMPARE(fenster.centralWidget()->height(), TwipsZuPixel(4320));
    }

    void largerFont_makesTheWindowLargerInTheSameProportions()
    {
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 10));
        const QSize klein = starten().centralWidget()->size();
        cleanup();
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 20));
        const QSize groß = starten().centralWidget()->size();
        QVERIFY(groß.width() > klein.width() * 3 / 2);
        QCOMPARE(qRound(100.0 * groß.width() / groß.height()), qRound(100.0 * 9840 / 4320));
    }

    void widening_givesTitleThreeQuartersAndOthersAShare_data()
    {
        QTest::addColumn<int>("mehr");
        QTest::newRow("wider by 40") << 40;
        QTest::newRow("wider by 400") << 400;
        QTest::newRow("narrower by 100") << -100;
    }

    void widening_givesTitleThreeQuartersAndOthersAShare()
    {
        QFETCH(int, mehr);
        frmAnzeige &fenster = starten();
        QHeaderView *kopf = fenster.AuktionAN()->header();
        QList<int> vorher;
        for (int spalte = 0; spalte < AuktionsTabelle::SpaltenAnzahl; ++spalte)
            vorher << kopf->sectionSize(spalte);

        const int flächeVorher = fenster.centralWidget()->width();
        fenster.resize(fenster.width() + mehr, fenster.height());
        QTRY_COMPARE(fenster.centralWidget()->width(), flächeVorher + mehr);
        QCoreApplication::processEvents();

        for (int spalte = 0; spalte < AuktionsTabelle::SpaltenAnzahl; ++spalte) {
            const double anteil = spalte == AuktionsTabelle::Titel ? 0.75 : 0.05;
            const int zuwachs = kopf->sectionSize(spalte) - vorher.at(spalte);
            QVERIFY2(qAbs(zuwachs - mehr * anteil) <= 1,
                     qPrintable(u"column %1 grew by %2"_s.arg(spalte).arg(zuwachs)));
        }
    }

    void controls_followTheirShares_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QList<double>>("anteile"); // of the change in height for top and height, width for left and width
        QTest::newRow("list") << u"AuktionAN"_s << QList<double>{0, 0, 1, 1};
        // The divisors become shares: 1 / 2.5 is 0.4, so 300 more pixels of width move this button
        // 120 to the right and widen it by a fifth, 60. The next two rows have 0.6 and 0.8, which
        // gives 180 and 240.
        QTest::newRow("button") << u"LöscheAuktion"_s << QList<double>{0, 1 / 2.5, 0, 1 / 5.0};
        QTest::newRow("fourth button") << u"ZurAuktion"_s << QList<double>{0, 1 / (5 / 3.0), 0, 1 / 5.0};
        QTest::newRow("fifth button") << u"MeinEbay"_s << QList<double>{0, 1 / 1.25, 0, 1 / 5.0};
        QTest::newRow("left label") << u"Status"_s << QList<double>{1, 0, 0, 1 / 3.0};
        QTest::newRow("middle label") << u"BeobachteteC"_s << QList<double>{1, 1 / 3.0, 0, 1 / 3.0};
        QTest::newRow("right label") << u"LabelTime"_s << QList<double>{1, 1 / 1.5, 0, 1 / 3.0};
    }

    void controls_followTheirShares()
    {
        QFETCH(QString, element);
        QFETCH(QList<double>, anteile);
        frmAnzeige &fenster = starten();
        QWidget *w = steuerelement(fenster, element);
        QVERIFY(w);
        const QRect vorher = w->geometry();
        const QSize flächeVorher = fenster.centralWidget()->size();

        fenster.resize(fenster.width() + 300, fenster.height() + 120);
        QTRY_COMPARE(fenster.centralWidget()->size(), flächeVorher + QSize(300, 120));
        QCoreApplication::processEvents();

        const QRect nachher = w->geometry();
        // Same order as the shares: top, left, height, width. The casts are needed because a
        // braced list of double does not accept an int variable.
        const QList<double> änderung = {double(nachher.top() - vorher.top()), double(nachher.left() - vorher.left()),
                                        double(nachher.height() - vorher.height()),
                                        double(nachher.width() - vorher.width())};
        const QList<double> erwartet = {120 * anteile.at(0), 300 * anteile.at(1), 120 * anteile.at(2),
                                        300 * anteile.at(3)};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(änderung.at(i) - erwartet.at(i)) <= 1.5,
                     qPrintable(u"value %1 changed by %2, not %3"_s.arg(i).arg(änderung.at(i)).arg(erwartet.at(i))));
    }

    // The rightmost controls keep a margin to the window's right edge as wide as the leftmost
    // ones keep to its left edge, at the start and after a resize.
    void rightmostControls_keepAMarginToTheEdge()
    {
        frmAnzeige &fenster = starten();
        for (int mehr : {0, 300}) {
            fenster.resize(fenster.width() + mehr, fenster.height());
            QCoreApplication::processEvents();
            QTRY_VERIFY(fenster.centralWidget()->width() > 0);
            QCoreApplication::processEvents();
            const int breite = fenster.centralWidget()->width();
            const int links = fenster.NeueAuktion()->x();
            for (const QWidget *w : {steuerelement(fenster, u"MeinEbay"_s), static_cast<QWidget *>(fenster.LabelTime()),
                                     static_cast<QWidget *>(fenster.AuktionAN())})
                QVERIFY2(breite - (w->x() + w->width()) >= links - 2,
                         qPrintable(u"%1: %2 of %3, left margin %4"_s.arg(w->objectName()).arg(w->x() + w->width())
                                        .arg(breite).arg(links)));
        }
    }

    void controls_useTheDesktopFont()
    {
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 11));
        frmAnzeige &fenster = starten();
        const QList<QWidget *> elemente = {fenster.Status(), fenster.BeobachteteC(), fenster.LabelTime(),
                                           fenster.AuktionAN(), fenster.LöscheAuktion()};
        for (const QWidget *w : elemente)
            QCOMPARE(w->font(), QApplication::font());
    }

    void statusText_tooLong_showsItsStartAndTheWholeTextAsTip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("abgeschnitten");
        QTest::newRow("fits") << u"Verbindung getrennt"_s << false;
        QTest::newRow("too long")
            << u"GetHostByName lieferte ungültiges Ergebnis! Die Verbindung zum Referenzrechner wird in Kürze erneut geprüft, bitte warten Sie."_s
            << true;
        // Status texts quote pages and files: the tip shows them as written, double blanks too.
        const QString lang = u"  Fehler beim Auktionspeichern, die Seite ist zu lang für eine Zeile"_s;
        QTest::newRow("tags") << u"<b>fett</b><img src=http://127.0.0.1:1/x.png>"_s + lang << true;
        QTest::newRow("link") << u"<a href=\"http://127.0.0.1:1/\">hier</a>"_s + lang << true;
        QTest::newRow("bare & and <") << u"Preis < 5 & mehr"_s + lang << true;
        QTest::newRow("entity") << u"&lt;b&gt; &amp;"_s + lang << true;
        QTest::newRow("bare < before >") << u"A < B > C"_s + lang << true;
    }

    void statusText_tooLong_showsItsStartAndTheWholeTextAsTip()
    {
        QFETCH(QString, text);
        QFETCH(bool, abgeschnitten);
        frmAnzeige &fenster = starten();
        auto *label = qobject_cast<Statuslabel *>(fenster.Status());
        QVERIFY(label);
        label->setText(text);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->abgeschnitten(), abgeschnitten);
        const QString sichtbar = label->sichtbarerText();
        QVERIFY(label->fontMetrics().horizontalAdvance(sichtbar) <= label->contentsRect().width());
        if (abgeschnitten) {
            QVERIFY(sichtbar.endsWith(u'…'));
            QVERIFY(text.startsWith(sichtbar.chopped(1)));
            QVERIFY(sichtbar.size() > 5);
        } else {
            QCOMPARE(sichtbar, text);
        }

        QHelpEvent frage(QEvent::ToolTip, label->rect().center(), label->mapToGlobal(label->rect().center()));
        QApplication::sendEvent(label, &frage);
        QCOMPARE(QToolTip::isVisible(), abgeschnitten);
        if (abgeschnitten)
            QCOMPARE(Gezeigt(QToolTip::text()), text);
        QToolTip::hideText();
    }

private:
    frmAnzeige &starten()
    {
        f = std::make_unique<PalvaroFixture>();
        Einstellungen().schreiben(Einstellung::VerbindugsModus, 3);
        f->palvaro->starten(false);
        f->palvaro->tabelle().setzen({längsteZeile()});
        QCoreApplication::processEvents();
        return *f->palvaro->anzeige();
    }

    static QWidget *steuerelement(frmAnzeige &fenster, const QString &name)
    {
        if (name == u"AuktionAN"_s)
            return fenster.AuktionAN();
        if (name == u"LöscheAuktion"_s)
            return fenster.LöscheAuktion();
        if (name == u"ZurAuktion"_s)
            return fenster.ZurAuktion();
        if (name == u"MeinEbay"_s)
            return fenster.MeinEbay();
        if (name == u"Status"_s)
            return fenster.Status();
        if (name == u"BeobachteteC"_s)
            return fenster.BeobachteteC();
        if (name == u"LabelTime"_s)
            return fenster.LabelTime();
        return nullptr;
    }

    QFont m_schrift;
    std::unique_ptr<PalvaroFixture> f;
};

QTEST_MAIN(TestFensterLayout)
#include "tst_fensterlayout.moc"
