/*
 * Checks the command line for groups in two steps. Gruppenbefehl::aus() picks the group command
 * out of the program's arguments or reports that there is none, and Gruppenbefehl::ausführen()
 * carries it out on a Gruppenbildung and returns an exit code and a text. The second test starts
 * from a store with one group and then runs --gruppen, so every row also shows what the command
 * left behind.
 */
#include "debuglog.h"
#include "gruppenablage.h"
#include "gruppenbefehl.h"
#include "gruppenbildung.h"
#include "testuhr.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The groups' command line: which words are a command, what it answers and with which status.
class TstGruppenbefehl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The command begins at its own word: the program name and the data folder in front of it are
    // dropped, and the words after it are kept in order.
    void aus_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QStringList>("befehl"); // {"-"}: none
        QTest::newRow("a group") << QStringList{u"palvaro"_s, u"--gruppe"_s, u"K"_s, u"1"_s}
                                 << QStringList{u"--gruppe"_s, u"K"_s, u"1"_s};
        QTest::newRow("data folder left out")
            << QStringList{u"palvaro"_s, u"--data-dir"_s, u"/tmp/x"_s, u"--gruppen"_s} << QStringList{u"--gruppen"_s};
        // The word after --data-dir is its value, even if it reads like a command, so this starts
        // no group command.
        QTest::newRow("a folder named like the command")
            << QStringList{u"palvaro"_s, u"--data-dir"_s, u"--gruppen"_s} << QStringList{u"-"_s};
        QTest::newRow("a window start") << QStringList{u"palvaro"_s, u"/auto"_s} << QStringList{u"-"_s};
    }

    void aus()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QStringList, befehl);
        // "-" stands in for the missing result, which sets it apart from a command that was found
        // but is empty.
        QCOMPARE(Gruppenbefehl::aus(argumente).value_or(QStringList{u"-"_s}), befehl);
    }

    // Code 0 is success, 2 a command line that cannot be understood, answered with the usage line,
    // and 1 a request that was understood but refused.
    void ausfuehren_data()
    {
        QTest::addColumn<QStringList>("befehl");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("danach"); // what --gruppen then prints
        const QString alt = u"Alt (2 gewünscht): 9\n"_s;
        QTest::newRow("list") << QStringList{u"--gruppen"_s} << 0 << alt << alt;
        QTest::newRow("new group, count one")
            << QStringList{u"--gruppe"_s, u"Kamera"_s, u"1001"_s, u"1002"_s} << 0
            << u"Gruppe „Kamera“ (1 gewünscht): 1001, 1002\n"_s
            << alt + u"Kamera (1 gewünscht): 1001, 1002\n"_s;
        QTest::newRow("count given") << QStringList{u"--gruppe"_s, u"Kamera"_s, u"--anzahl"_s, u"2"_s, u"1001"_s} << 0
                                     << u"Gruppe „Kamera“ (2 gewünscht): 1001\n"_s
                                     << alt + u"Kamera (2 gewünscht): 1001\n"_s;
        // No count is given, so the group keeps its 2 instead of falling back to the 1 a new group
        // gets. The answer names only the number just added, while the list shows 8 beside the
        // older 9.
        QTest::newRow("an existing group keeps its count")
            << QStringList{u"--gruppe"_s, u"Alt"_s, u"8"_s} << 0 << u"Gruppe „Alt“ (2 gewünscht): 8\n"_s
            << u"Alt (2 gewünscht): 8, 9\n"_s;
        QTest::newRow("count no number") << QStringList{u"--gruppe"_s, u"K"_s, u"--anzahl"_s, u"x"_s, u"1"_s} << 2
                                         << u"palvaro: --anzahl braucht eine Zahl\n"
                                            "Aufruf: palvaro --gruppe NAME [--anzahl K] NR... | palvaro --gruppen\n"_s
                                         << alt;
        // 0 is a number, so it passes the command line and is refused only when the group is to be
        // formed. That is why the code is 1 and no usage line follows, unlike for "x" above.
        QTest::newRow("count zero") << QStringList{u"--gruppe"_s, u"K"_s, u"--anzahl"_s, u"0"_s, u"1"_s} << 1
                                    << u"Die Anzahl der Gruppe „K“ muss mindestens 1 sein.\n"_s << alt;
        QTest::newRow("no number") << QStringList{u"--gruppe"_s, u"K"_s, u"12x"_s} << 1
                                   << u"„12x“ ist keine Artikelnummer.\n"_s << alt;
        QTest::newRow("no name") << QStringList{u"--gruppe"_s} << 2
                                 << u"palvaro: unbekannter Gruppenbefehl „--gruppe“\n"
                                    "Aufruf: palvaro --gruppe NAME [--anzahl K] NR... | palvaro --gruppen\n"_s
                                 << alt;
    }

    void ausfuehren()
    {
        QFETCH(QStringList, befehl);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, danach);
        QTemporaryDir ordner;
        TestUhr uhr;
        DebugLog log{uhr, ordner.filePath(u"fehlerM.txt"_s)};
        Gruppenablage ablage;
        // Entered directly in the store, so that the starting state does not depend on the code
        // under test.
        ablage.eintragen(u"Alt"_s, 2, {u"9"_s});
        Gruppenbildung bildung(ablage, log);
        const Gruppenbefehl::Antwort a = Gruppenbefehl::ausführen(befehl, bildung);
        QCOMPARE(a.code, code);
        QCOMPARE(a.text, text);
        // Read back with the list command on the same Gruppenbildung. In the refused rows this
        // must equal the starting list, which shows that nothing was stored halfway.
        QCOMPARE(Gruppenbefehl::ausführen({u"--gruppen"_s}, bildung).text, danach);
    }
};

QTEST_GUILESS_MAIN(TstGruppenbefehl)
#include "tst_gruppenbefehl.moc"
