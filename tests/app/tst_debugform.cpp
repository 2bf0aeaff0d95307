/*
 * Opens the event-log window at its access prompt and checks what the code entry, the file switch
 * and the close box do to it. init() sets up settings, log and form afresh for each test, writes
 * one line before the window opens and then shows it through KvABKv().
 */
#include "debugform.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "palvarofixture.h"
#include "testeinstellungen.h"
#include "testuhr.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The event-log window behind its access prompt.
class TestDebugForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Comes before the first write, so that the access code goes into the test's folder and
        // not into the user's settings.
        EinstellungenIsolieren(ordner.filePath(u"einstellungen"_s));
        Einstellungen().schreiben(Einstellung::DebugZugang, u"Ab3#x9"_s);
        log = std::make_unique<DebugLog>(uhr, ordner.filePath(u"fehlerM.txt"_s));
        einstellungen = std::make_unique<Einstellungen>();
        form = std::make_unique<DebugForm>(*log, *einstellungen);
        log->DebugKv(u"vor dem Öffnen"_s);
        form->KvABKv();
    }

    void prompt_showsOnlyTheCodeEntry()
    {
        QVERIFY(form->isVisible());
        QVERIFY(form->TextCKv->isVisible());
        QVERIFY(!form->Debug_Text->isVisible());
        QCOMPARE(form->TextCKv->echoMode(), QLineEdit::Password);
        QCOMPARE(form->windowTitle(), u"Ereignisse"_s);
    }

    void code_decidesBetweenLogAndHiding_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("logSichtbar");
        QTest::newRow("right") << u"Ab3#x9"_s << true;
        // The code is compared with its letter case. A wrong or empty entry hides the whole window
        // without a message.
        QTest::newRow("wrong case") << u"ab3#x9"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void code_decidesBetweenLogAndHiding()
    {
        QFETCH(QString, eingabe);
        QFETCH(bool, logSichtbar);
        form->TextCKv->setText(eingabe);
        form->Commandmm->click();
        QCOMPARE(form->isVisible(), logSichtbar);
        QCOMPARE(form->Debug_Text->isVisible(), logSichtbar);
        // The entry stays in the field after the click, whether it was right or wrong.
        QCOMPARE(form->TextCKv->text(), eingabe);
        if (logSichtbar)
            QVERIFY(form->Debug_Text->toPlainText().endsWith(u"12:00:00 vor dem Öffnen"_s));
    }

    void ausgabe_switchesTheFileOnly()
    {
        form->AusgabeP->setChecked(false);
        log->DebugKv(u"nur im Fenster"_s);
        QVERIFY(!log->ausgabe());
        // The text box is filled even while the prompt hides it, so no code has to be entered
        // here.
        QVERIFY(form->Debug_Text->toPlainText().contains(u"nur im Fenster"_s));
        QFile datei(ordner.filePath(u"fehlerM.txt"_s));
        // Opening for reading fails on a missing file; the line that init() logged before the
        // switch has created it.
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QVERIFY(!datei.readAll().contains("nur im Fenster"));
    }

    void closeBox_onlyHides()
    {
        form->close();
        QVERIFY(!form->isVisible());
        // The same form has to come back. It belongs to the unique_ptr, so closing must not delete
        // it.
        form->KvABKv();
        QVERIFY(form->isVisible());
    }

private:
    QTemporaryDir ordner;
    TestUhr uhr{QDateTime(QDate(2026, 12, 15), QTime(12, 0, 0))};
    std::unique_ptr<Einstellungen> einstellungen;
    std::unique_ptr<DebugLog> log;
    // Declared last and so destroyed first, before the log and the settings it was built on.
    std::unique_ptr<DebugForm> form;
};

QTEST_MAIN(TestDebugForm)
#include "tst_debugform.moc"
