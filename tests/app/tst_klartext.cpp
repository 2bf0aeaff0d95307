#include "auktionsspeicher.h"
#include "frmanzeige.h"
#include "login.h"
#include "offeneboxen.h"
#include "palvarofixture.h"
#include "texthelfer.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

// Titles, end texts and other fields come from pages and files; wherever the program shows
// them, they show as written, however much they look like markup.
class TestKlartext : public QObject
{
    Q_OBJECT

    std::unique_ptr<PalvaroFixture> f;

    static void felder()
    {
        QTest::addColumn<QString>("feld");
        QTest::newRow("tags") << u"<b>fett</b><img src=http://127.0.0.1:1/x.png>"_s;
        QTest::newRow("link") << u"<a href=\"http://127.0.0.1:1/\">hier</a>"_s;
        QTest::newRow("bare & and <") << u"Preis < 5 & mehr"_s;
        QTest::newRow("entity") << u"&lt;b&gt; &amp;"_s;
        QTest::newRow("bare < before >") << u"A < B > C"_s;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        QVERIFY(f->palvaro->ordner().anlegen());
    }

    void cleanup()
    {
        for (QMessageBox *box : OffeneBoxen())
            box->done(0);
        f.reset();
    }

    // The message about a damaged record quotes its field; the real box shows it, and the rest
    // of the message, as written.
    void damagedRecord_boxShowsTheFieldAsWritten_data() { felder(); }
    void damagedRecord_boxShowsTheFieldAsWritten()
    {
        QFETCH(QString, feld);
        f->meldungen.echt = true;
        f->auktionsdatei({u"3001<S>Röhrenradio<S>"_s + feld + u"<S><S>Manuell"_s});
        f->palvaro->speicher().AuktionenLaden();
        const QList<QMessageBox *> boxen = OffeneBoxen();
        QCOMPARE(boxen.size(), 1);
        QMessageBox *box = boxen.first();
        const QString text = u"Die Datei DataBas.dat ist beschädigt, Zeile 2: Endzeit \"%1\" ist kein Datum.\n"
                             "Diese Auktion wird nicht überwacht. Die Zeile bleibt unverändert in der Datei."_s
                                 .arg(Zitat(feld));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        const auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), text);
    }

    // The status line of the account window and the main window's status label.
    void statusLines_showTheTextAsWritten_data() { felder(); }
    void statusLines_showTheTextAsWritten()
    {
        QFETCH(QString, feld);
        f->palvaro->login()->Statusweitergabe(feld);
        for (const QLabel *label : {static_cast<const QLabel *>(f->palvaro->login()->lblStatus),
                                    static_cast<const QLabel *>(f->palvaro->anzeige()->Status())}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), feld);
        }
    }
};

QTEST_MAIN(TestKlartext)
#include "tst_klartext.moc"
