#include "meldungsboxen.h"
#include "offeneboxen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// Runs schritt inside the event loop of the message box that opens next.
void imNächstenFenster(std::function<void()> schritt)
{
    // The timer fires only once control reaches an event loop, so this has to be called before the
    // blocking question; queued afterwards, the step would come too late to answer it.
    QTimer::singleShot(0, qApp, std::move(schritt));
}

void alleSchließen()
{
    for (QMessageBox *box : OffeneBoxen())
        box->done(0);
}

QStringList beschriftungen(const QMessageBox *box)
{
    QStringList texte;
    // text() returns a copy, so removing the keyboard mnemonic marker does not change the button
    // itself.
    for (const QAbstractButton *knopf : box->buttons())
        texte << knopf->text().remove(u'&');
    // The order of buttons depends on the platform's style; sorting makes the comparison with the
    // expected list independent of it.
    texte.sort();
    return texte;
}
}

// Real message boxes: German buttons, and no second copy of a box that is showing.
class TestMeldungen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tests, so the translations are in place when the first box creates
        // its standard buttons.
        QVERIFY(QtDeutschLaden());
    }

    void buttons_areGerman_data()
    {
        QTest::addColumn<bool>("frage");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("message") << false << QStringList{u"OK"_s};
        QTest::newRow("question") << true << QStringList{u"Ja"_s, u"Nein"_s};
    }

    void buttons_areGerman()
    {
        QFETCH(bool, frage);
        QFETCH(QStringList, erwartet);
        Meldungsboxen meldungen;
        QStringList gesehen;
        imNächstenFenster([&] {
            const QList<QMessageBox *> boxen = OffeneBoxen();
            if (!boxen.isEmpty())
                gesehen = beschriftungen(boxen.first());
            alleSchließen();
        });
        if (frage)
            meldungen.frage(nullptr, u"Frage"_s, u"Wirklich?"_s, Meldungen::Antwort::Nein);
        else
            meldungen.hinweis(nullptr, Meldungen::Symbol::Information, u"Hinweis"_s, u"Erledigt."_s);
        QTRY_COMPARE(gesehen, erwartet);
        QTRY_VERIFY(OffeneBoxen().isEmpty());
    }

    // Nobody may be at the screen: the caller of a message goes on while its box shows, and the
    // program's timers keep running. The box carries the icon it was given, or none.
    void message_returnsAtOnceWhileItsBoxShows_data()
    {
        QTest::addColumn<int>("symbol");
        QTest::addColumn<bool>("mitEltern");
        QTest::addColumn<int>("bild");
        QTest::newRow("without icon") << int(Meldungen::Symbol::Keins) << false << int(QMessageBox::NoIcon);
        QTest::newRow("information") << int(Meldungen::Symbol::Information) << false << int(QMessageBox::Information);
        QTest::newRow("warning") << int(Meldungen::Symbol::Warnung) << false << int(QMessageBox::Warning);
        QTest::newRow("warning over a window") << int(Meldungen::Symbol::Warnung) << true << int(QMessageBox::Warning);
    }

    void message_returnsAtOnceWhileItsBoxShows()
    {
        QFETCH(int, symbol);
        QFETCH(bool, mitEltern);
        QFETCH(int, bild);
        QWidget fenster;
        fenster.show();
        Meldungsboxen meldungen;
        meldungen.hinweis(mitEltern ? &fenster : nullptr, Meldungen::Symbol(symbol), u"Palvaro: Fehler"_s,
                          u"Kaputt."_s);
        const QList<QMessageBox *> boxen = OffeneBoxen();
        QCOMPARE(boxen.size(), 1);
        QCOMPARE(int(boxen.first()->icon()), bild);
        QCOMPARE(boxen.first()->text(), u"Kaputt."_s);
        QCOMPARE(boxen.first()->windowTitle(), u"Palvaro: Fehler"_s);
        QCOMPARE(boxen.first()->parentWidget(), mitEltern ? &fenster : nullptr);
        int ticks = 0;
        QTimer takt;
        connect(&takt, &QTimer::timeout, this, [&] { ++ticks; });
        takt.start(5);
        QTRY_VERIFY(ticks >= 3);
        QCOMPARE(OffeneBoxen().size(), 1);
        alleSchließen();
        QTRY_VERIFY(OffeneBoxen().isEmpty());
    }

    // Return answers with the button the caller named, which also has the focus; Escape always
    // answers No.
    void question_keysGiveTheNamedDefault_data()
    {
        QTest::addColumn<bool>("vorgabeJa");
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("antwort");
        QTest::newRow("default No, Return") << false << int(Qt::Key_Return) << false;
        QTest::newRow("default Yes, Return") << true << int(Qt::Key_Return) << true;
        // Yes is the default here, so the answer No can only come from Escape and not from the
        // default button.
        QTest::newRow("default Yes, Escape") << true << int(Qt::Key_Escape) << false;
    }

    void question_keysGiveTheNamedDefault()
    {
        QFETCH(bool, vorgabeJa);
        QFETCH(int, taste);
        QFETCH(bool, antwort);
        Meldungsboxen meldungen;
        QMessageBox::StandardButton erster = QMessageBox::NoButton;
        QMessageBox::StandardButton fokus = QMessageBox::NoButton;
        imNächstenFenster([&] {
            const QList<QMessageBox *> boxen = OffeneBoxen();
            if (boxen.isEmpty())
                return;
            QMessageBox *box = boxen.first();
            erster = box->standardButton(box->defaultButton());
            fokus = box->standardButton(qobject_cast<QAbstractButton *>(box->focusWidget()));
            QTest::keyClick(box, Qt::Key(taste));
        });
        const bool gegeben = meldungen.frage(nullptr, u"Energiesparmodus testen ?"_s, u"Jetzt testen ?"_s,
                                             vorgabeJa ? Meldungen::Antwort::Ja : Meldungen::Antwort::Nein);
        const QMessageBox::StandardButton erwartet = vorgabeJa ? QMessageBox::Yes : QMessageBox::No;
        QCOMPARE(erster, erwartet);
        QCOMPARE(fokus, erwartet);
        QCOMPARE(gegeben, antwort);
        QTRY_VERIFY(OffeneBoxen().isEmpty());
    }

    // A message quotes fields of pages and files; whatever they hold shows as written, and the
    // rest of the message with it.
    void box_showsItsTextAsItStands_data()
    {
        QTest::addColumn<bool>("frage");
        QTest::addColumn<QString>("feld");
        const QList<std::pair<const char *, QString>> felder{
            {"tags", u"<b>fett</b><img src=http://127.0.0.1:1/x.png>"_s},
            {"link", u"<a href=\"http://127.0.0.1:1/\">hier</a>"_s},
            {"bare & and <", u"Preis < 5 & mehr"_s},
            {"entity", u"&lt;b&gt; &amp;"_s},
            {"bare < before >", u"A < B > C"_s}};
        for (const auto &[name, feld] : felder) {
            QTest::addRow("message, %s", name) << false << feld;
            QTest::addRow("question, %s", name) << true << feld;
        }
    }

    void box_showsItsTextAsItStands()
    {
        QFETCH(bool, frage);
        QFETCH(QString, feld);
        const QString text = u"Die Datei DataBas.dat ist beschädigt, Zeile 2: Endzeit \""_s + feld
            + u"\" ist kein Datum.\nDie Zeile bleibt unverändert in der Datei."_s;
        Meldungsboxen meldungen;
        int format = -1;
        int labelFormat = -1;
        QString gezeigt;
        const auto ansehen = [&] {
            const QList<QMessageBox *> boxen = OffeneBoxen();
            if (boxen.isEmpty())
                return;
            format = boxen.first()->textFormat();
            if (const auto *label = boxen.first()->findChild<QLabel *>(u"qt_msgbox_label"_s)) {
                labelFormat = label->textFormat();
                gezeigt = label->text();
            }
            alleSchließen();
        };
        if (frage) {
            imNächstenFenster(ansehen);
            meldungen.frage(nullptr, u"Frage"_s, text, Meldungen::Antwort::Nein);
        } else {
            meldungen.hinweis(nullptr, Meldungen::Symbol::Warnung, u"Palvaro: Fehler"_s, text);
            ansehen();
        }
        QCOMPARE(format, int(Qt::PlainText));
        QCOMPARE(labelFormat, int(Qt::PlainText));
        QCOMPARE(gezeigt, text);
        QTRY_VERIFY(OffeneBoxen().isEmpty());
    }

    void repeatWhileShowing_opensNoSecondCopy_data()
    {
        QTest::addColumn<bool>("zweiteIstFrage");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gleichzeitig");
        const QString text = u"GetHostByName lieferte ungültiges Ergebnis!"_s;
        // The first message is always "Palvaro" with this same text. Only a second one that agrees
        // in kind, title and text is dropped, leaving one box; a difference in any of the three
        // gives two.
        QTest::newRow("same message") << false << u"Palvaro"_s << text << 1;
        QTest::newRow("other text") << false << u"Palvaro"_s << u"Ping fehlgeschlagen"_s << 2;
        QTest::newRow("other title") << false << u"Fehler"_s << text << 2;
        QTest::newRow("question with the same words") << true << u"Palvaro"_s << text << 2;
    }

    void repeatWhileShowing_opensNoSecondCopy()
    {
        QFETCH(bool, zweiteIstFrage);
        QFETCH(QString, titel);
        QFETCH(QString, text);
        QFETCH(int, gleichzeitig);
        Meldungsboxen meldungen;
        meldungen.hinweis(nullptr, Meldungen::Symbol::Keins, u"Palvaro"_s,
                          u"GetHostByName lieferte ungültiges Ergebnis!"_s);
        int gezählt = -1;
        if (zweiteIstFrage) {
            // Counted inside the question's own loop.
            imNächstenFenster([&] {
                gezählt = static_cast<int>(OffeneBoxen().size());
                QApplication::activeModalWidget()->close();
            });
            meldungen.frage(nullptr, titel, text, Meldungen::Antwort::Nein);
        } else {
            meldungen.hinweis(nullptr, Meldungen::Symbol::Keins, titel, text);
            gezählt = static_cast<int>(OffeneBoxen().size());
        }
        QCOMPARE(gezählt, gleichzeitig);
        alleSchließen();
        QTRY_VERIFY(OffeneBoxen().isEmpty());
    }

    void repeatedQuestion_answersNoWithoutAsking()
    {
        Meldungsboxen meldungen;
        bool zweiteAntwort = true;
        int gezählt = -1;
        imNächstenFenster([&] {
            imNächstenFenster([&] {
                gezählt = static_cast<int>(OffeneBoxen().size());
                OffeneBoxen().first()->button(QMessageBox::Yes)->click();
            });
            zweiteAntwort = meldungen.frage(nullptr, u"Frage"_s, u"Auktion(en) wirklich Löschen ?"_s,
                                            Meldungen::Antwort::Ja);
        });
        const bool ersteAntwort =
            meldungen.frage(nullptr, u"Frage"_s, u"Auktion(en) wirklich Löschen ?"_s, Meldungen::Antwort::Nein);
        QCOMPARE(gezählt, 1);
        QVERIFY(ersteAntwort);
        QVERIFY(!zweiteAntwort);
    }

    void sameMessageAfterItClosed_opensAgain()
    {
        Meldungsboxen meldungen;
        int geöffnet = 0;
        for (int i = 0; i < 2; ++i) {
            meldungen.hinweis(nullptr, Meldungen::Symbol::Information, u"Palvaro"_s, u"Verbindung getrennt"_s);
            geöffnet += static_cast<int>(OffeneBoxen().size());
            alleSchließen();
            QTRY_VERIFY(OffeneBoxen().isEmpty());
        }
        QCOMPARE(geöffnet, 2);
    }
};

QTEST_MAIN(TestMeldungen)
#include "tst_meldungen.moc"
