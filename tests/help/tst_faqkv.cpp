/*
 * Drives the FAQ window through its public widgets and compares what a user would see: tree, text,
 * check box and position. Most tests follow one path: create the settings, build FAQKv on them,
 * call Texteinladen() to fill and perhaps show the window, then select or click something. The
 * settings live in a temporary folder that init() changes before every run, so a value stored by
 * one test or data row is not seen by the next.
 */
#include "einstellungen.h"
#include "faqkv.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// The FAQ window: its topics, its texts, and whether it shows itself at start.
class TestFAQKv : public QObject
{
    Q_OBJECT

private:
    // Holds one subfolder of settings per run and is deleted together with the test object.
    QTemporaryDir m_ordner;

private Q_SLOTS:
    void init()
    {
        // Qt calls init() before each data row too, so every row starts with empty settings: the
        // first run uses folder "1", the next "2". The path applies to QSettings objects created
        // afterwards, which is why the tests create their Einstellungen inside the test body.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.filePath(QString::number(++m_lauf)));
    }

    // AnAus is false for the program start and true for the menu. At start the setting decides
    // whether the window appears; from the menu it appears regardless. The check box follows the
    // setting in both cases, and a missing setting counts as 1.
    void showing_dependsOnTheSettingOnlyAtStart_data()
    {
        QTest::addColumn<QVariant>("faq");
        QTest::addColumn<bool>("AnAus");
        QTest::addColumn<bool>("sichtbar");
        QTest::addColumn<bool>("haken");
        QTest::newRow("start, setting missing") << QVariant() << false << true << true;
        QTest::newRow("start, setting 1") << QVariant(1) << false << true << true;
        QTest::newRow("start, setting 0") << QVariant(0) << false << false << false;
        QTest::newRow("menu, setting 0") << QVariant(0) << true << true << false;
        QTest::newRow("menu, setting 1") << QVariant(1) << true << true << true;
    }

    void showing_dependsOnTheSettingOnlyAtStart()
    {
        QFETCH(QVariant, faq);
        QFETCH(bool, AnAus);
        QFETCH(bool, sichtbar);
        QFETCH(bool, haken);
        Einstellungen einstellungen;
        // An invalid QVariant stands for a setting that was never written, which differs from
        // writing 0.
        if (faq.isValid())
            einstellungen.schreiben(Einstellung::FAQ, faq.toInt());
        QWidget haupt;
        haupt.setGeometry(100, 100, 800, 600);
        haupt.show();
        // The window is a child of haupt and also lives on the stack. Being declared after haupt,
        // it is destroyed first and removes itself from its parent, so it is not deleted twice.
        FAQKv fenster(einstellungen, &haupt);
        fenster.Texteinladen(&haupt, AnAus);
        QCOMPARE(fenster.isVisible(), sichtbar);
        QCOMPARE(fenster.NichtMehr->isChecked(), haken);
        QCOMPARE(fenster.windowTitle(), u"FAQ"_s);
        QCOMPARE(fenster.NichtMehr->text(), u"  Beim   Start   anzeigen"_s);
        QCOMPARE(fenster.FAQTREE->topLevelItemCount(), 7);
        QVERIFY(fenster.FAQTEXT->toPlainText().startsWith(u"Hier finden Sie Informationen zu den Funktionen des Palvaros"_s));
        // Selection and position are checked just for a window that was shown.
        if (sichtbar) {
            QCOMPARE(fenster.FAQTREE->currentItem(), fenster.FAQTREE->topLevelItem(0));
            const QRect h = haupt.frameGeometry();
            const QRect k = fenster.frameGeometry();
            // Centred on the main window, measured with the frames and with whole-number halves.
            // With a left edge of 100 and widths of 800 and 501, the left edge is 100 + 400 - 250
            // = 250.
            QCOMPARE(k.left(), h.left() + h.width() / 2 - k.width() / 2);
            QCOMPARE(k.top(), h.top() + h.height() / 2 - k.height() / 2);
        }
    }

    void node_showsItsText_data()
    {
        QTest::addColumn<int>("knoten");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("anfang");
        QTest::addColumn<QString>("ende");
        // Beginning and end are compared exactly, so trailing blanks in the expected endings count
        // as well.
        QTest::newRow("1") << 1 << u"Hier finden Sie Hilfe"_s << u"Hier finden Sie"_s
                           << u"des Palvaros und zur Problembeseitigung."_s;
        QTest::newRow("2") << 2 << u"Probleme mit Norton Antivirus"_s
                           << u"Wenn bei Norton Antivirus der Menüpunkt :\"Elemente, die von Viren hinterlassen wurden "
                              "automatisch entfernen.\"aktiv ist, kann der Palvaro sich nicht richtig bei eBay einloggen, "
                              "derTool Tipp"_s
                           << u"Problem indem Sie bei Norton den Menü Punkt ausschalten."_s;
        QTest::newRow("3") << 3 << u"Warum ein Autobiet Programm ?"_s
                           << u"Weshalb ist denn ein automatisches Bietprogramm überhaupt notwendig, "_s
                           << u"im Nachhinein denken\"Soviel wollte ich eigentlich nicht ausgeben\"."_s;
        QTest::newRow("4") << 4 << u"Aufnahme von Auktionen"_s << u"Sie können Auktionen einzeln"_s
                           << u"Buttons \"Mein eBay\"(Sie müssen vorher Artikel in „Mein eBay“ abgespeichert haben). "_s;
        QTest::newRow("5") << 5 << u"Aufnahme von Auktionen per Maus"_s << u"Auktionen können per Maus"_s
                           << u"gibt der Palvaro ein Signal Ton aus. "_s;
        QTest::newRow("6") << 6 << u"Aufwachen aus dem Ruhe Modus"_s << u"Der Computer wacht 5 Minuten"_s
                           << u"Automatische Problem - Behebung."_s;
        QTest::newRow("7") << 7 << u"Gebot setzen und Bieten"_s << u"Der Palvaro setzt ca 3 Minuten vor  Auktionsende"_s
                           << u"meldet Sich der Palvaro mit einer Sofort Nachricht. "_s;
    }

    void node_showsItsText()
    {
        QFETCH(int, knoten);
        QFETCH(QString, titel);
        QFETCH(QString, anfang);
        QFETCH(QString, ende);
        Einstellungen einstellungen;
        FAQKv fenster(einstellungen);
        fenster.Texteinladen(nullptr, true);
        // Topics are numbered from 1 and tree items from 0, so topic 7 is item 6. This works
        // because all topics are top-level items, as the childCount() check confirms.
        QTreeWidgetItem *element = fenster.FAQTREE->topLevelItem(knoten - 1);
        QCOMPARE(element->text(0), titel);
        QCOMPARE(element->childCount(), 0);
        // Selecting the item is what brings up its text. For topic 1 the item is already current
        // after loading, so its text has to be there without a change of selection.
        fenster.FAQTREE->setCurrentItem(element);
        const QString text = fenster.FAQTEXT->toPlainText();
        QVERIFY2(text.startsWith(anfang), qPrintable(text));
        QVERIFY2(text.endsWith(ende), qPrintable(text));
    }

    void topic3_namesTheProductAndTheExample()
    {
        Einstellungen einstellungen;
        FAQKv fenster(einstellungen);
        fenster.Texteinladen(nullptr, true);
        // Asks for the text by topic number directly, without going through the tree.
        fenster.TextZeigen(3);
        const QString text = fenster.FAQTEXT->toPlainText();
        QVERIFY(text.contains(u"Mit dem Ombrix Palvaro verpassen Sie keine Auktion mehr. Sie haben Zeit "_s));
        for (const QString &betrag : {u"50 €"_s, u"45 €"_s, u"46 €"_s, u"51 €"_s})
            QVERIFY2(text.contains(betrag), qPrintable(betrag));
    }

    void parentField_makesANodeAChild()
    {
        Einstellungen einstellungen;
        FAQKv fenster(einstellungen);
        fenster.Texteinladen(nullptr, true);
        // In a title the part before <S> is shown, and the number after it names the parent,
        // counted from 1; nothing after it means top level. "Unter Oben<S>1" therefore hangs below
        // the first entry, and the third entry becomes top-level item 1. The lists are replaced
        // after Texteinladen(), which has built the normal tree by then.
        fenster.Titel = {u"Oben<S>"_s, u"Unter Oben<S>1"_s, u"Wieder oben<S>"_s};
        fenster.Texte = {u"a"_s, u"b"_s, u"c"_s};
        fenster.baumAufbauen();
        // Two items instead of seven also shows that rebuilding drops the old tree.
        QCOMPARE(fenster.FAQTREE->topLevelItemCount(), 2);
        QTreeWidgetItem *oben = fenster.FAQTREE->topLevelItem(0);
        QCOMPARE(oben->childCount(), 1);
        QCOMPARE(oben->child(0)->text(0), u"Unter Oben"_s);
        QCOMPARE(fenster.FAQTREE->topLevelItem(1)->text(0), u"Wieder oben"_s);
        fenster.FAQTREE->setCurrentItem(oben->child(0));
        // The text belongs to the entry's place in the lists, not to its place in the tree: the
        // child is item 0 below its parent but entry 2 in the lists, so it shows "b".
        QCOMPARE(fenster.FAQTEXT->toPlainText(), u"b"_s);
    }

    void checkBox_storesTheSetting_data()
    {
        QTest::addColumn<bool>("vorher");
        QTest::newRow("switch off") << true;
        QTest::newRow("switch on") << false;
    }

    void checkBox_storesTheSetting()
    {
        QFETCH(bool, vorher);
        Einstellungen einstellungen;
        einstellungen.schreiben(Einstellung::FAQ, vorher ? 1 : 0);
        FAQKv fenster(einstellungen);
        fenster.Texteinladen(nullptr, true);
        QCOMPARE(fenster.NichtMehr->isChecked(), vorher);
        fenster.NichtMehr->click();
        // Reads through a new Einstellungen object, so the click must have reached the settings by
        // itself, without the window being closed.
        QCOMPARE(Einstellungen().lesen(Einstellung::FAQ), vorher ? 0 : 1);
    }

    void close_hidesTheWindow()
    {
        Einstellungen einstellungen;
        FAQKv fenster(einstellungen);
        fenster.Texteinladen(nullptr, true);
        QVERIFY(fenster.isVisible());
        QCOMPARE(fenster.SchließenT->text(), u"Schließen"_s);
        fenster.SchließenT->click();
        QVERIFY(!fenster.isVisible());
    }

private:
    // Number of the current run. It is only counted up, so no folder is used twice.
    int m_lauf = 0;
};

QTEST_MAIN(TestFAQKv)
#include "tst_faqkv.moc"
