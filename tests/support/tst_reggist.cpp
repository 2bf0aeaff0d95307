/*
 * Checks the autostart entry and the system name through files: an entry is written, read back and
 * removed, and a name is picked out of small text files. The run works below one temporary folder,
 * which init makes the configuration home through XDG_CONFIG_HOME and cleanup empties after a data
 * row, so nothing carries over. The two helpers at the top parse the entry without calling the
 * code under test, so an escaping mistake cannot cancel itself out.
 */
#include "reggist.h"
#include "testdateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Reads an Exec value back as a launcher does: string escapes, then "%%", then the quoted words.
QStringList execWörter(const QString &wert)
{
    // Four backslashes in the file become two here and one in the quoted part below, so this pass
    // has to come first.
    QString text;
    for (qsizetype i = 0; i < wert.size(); ++i) {
        if (wert.at(i) == u'\\' && i + 1 < wert.size() && wert.at(i + 1) == u'\\')
            ++i;
        text += wert.at(i);
    }
    text.replace(u"%%"_s, u"%"_s);
    QStringList wörter;
    QString wort;
    bool inQuotes = false;
    bool hatWort = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar z = text.at(i);
        // Inside quotes the character after a backslash is taken literally, so an escaped quote
        // does not end the word.
        if (inQuotes && z == u'\\' && i + 1 < text.size()) {
            wort += text.at(++i);
        } else if (z == u'"') {
            inQuotes = !inQuotes;
            // A quote already starts a word, so "" gives an empty word, while several blanks in a
            // row give none.
            hatWort = true;
        } else if (z == u' ' && !inQuotes) {
            if (hatWort)
                wörter << wort;
            wort.clear();
            hatWort = false;
        } else {
            wort += z;
            hatWort = true;
        }
    }
    if (hatWort)
        wörter << wort;
    return wörter;
}

// Returns the rest of the first line that starts with the key and "=", so a longer key with the
// same beginning does not match. An unreadable file and a missing key both give a null string.
QString feld(const QString &datei, const QString &schlüssel)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QString &zeile : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (zeile.startsWith(schlüssel + u'='))
            return zeile.mid(schlüssel.size() + 1);
    return {};
}
}

// The autostart entry of the desktop session and the system's name.
class TestReggist : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each data row. The config folder does not exist yet at this point,
    // so AutostartEin has to create the whole path.
    void init()
    {
        QVERIFY(ordner.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ordner.filePath(u"config"_s)));
    }

    void autostartEin_writesAValidEntryThatStartsTheProgramHidden_data()
    {
        QTest::addColumn<QString>("programm");
        QTest::newRow("plain") << u"/opt/palvaro/bin/palvaro"_s;
        QTest::newRow("blanks") << u"/home/anna maier/Ombrix Palvaro/palvaro"_s;
        QTest::newRow("quotes and shell characters") << u"/tmp/a\"b`c$HOME\\d'e;f&g/palvaro"_s;
        // The percent signs must reach the file doubled, or a launcher would replace %u and %f.
        QTest::newRow("percent like a field code") << u"/srv/%u%f 100%/palvaro"_s;
        QTest::newRow("umlauts") << u"/home/jörg/Programme/palvaro"_s;
    }

    void autostartEin_writesAValidEntryThatStartsTheProgramHidden()
    {
        QFETCH(QString, programm);
        QString fehler;
        QVERIFY2(AutostartEin(u"Ombrix_Palvaro"_s, programm, &fehler), qPrintable(fehler));
        const QString datei = ordner.filePath(u"config/autostart/Ombrix_Palvaro.desktop"_s);
        QCOMPARE(AutostartDatei(u"Ombrix_Palvaro"_s), datei);
        QVERIFY(QFile::exists(datei));

        const QString prüfer = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        QVERIFY2(!prüfer.isEmpty(), "desktop-file-validate (package desktop-file-utils) is missing");
        QProcess prüfung;
        // With stderr merged in, one read collects all messages; the check below fails on a mere
        // hint too, even with exit code 0.
        prüfung.setProcessChannelMode(QProcess::MergedChannels);
        prüfung.start(prüfer, {datei});
        QVERIFY(prüfung.waitForFinished(30000));
        const QString ausgabe = QString::fromUtf8(prüfung.readAll());
        QVERIFY2(prüfung.exitCode() == 0 && ausgabe.trimmed().isEmpty(), qPrintable(ausgabe));

        // Exactly two words must come back, so blanks in the path must not split it.
        QCOMPARE(execWörter(feld(datei, u"Exec"_s)), (QStringList{programm, u"/auto"_s}));
        QCOMPARE(feld(datei, u"Type"_s), u"Application"_s);
    }

    void autostartAus_removesTheEntry_andIsContentWhenThereIsNone()
    {
        QString fehler;
        // Neither entry nor folder exists yet, and that must still count as success.
        QVERIFY(AutostartAus(u"Ombrix_Palvaro"_s, &fehler));
        QVERIFY(AutostartEin(u"Ombrix_Palvaro"_s, u"/opt/palvaro"_s, &fehler));
        QVERIFY(QFile::exists(AutostartDatei(u"Ombrix_Palvaro"_s)));
        QVERIFY(AutostartAus(u"Ombrix_Palvaro"_s, &fehler));
        QVERIFY(!QFile::exists(AutostartDatei(u"Ombrix_Palvaro"_s)));
    }

    void autostartEin_whereNoFolderCanBe_failsAndSaysWhy_data()
    {
        QTest::addColumn<QString>("imWeg"); // a file where a folder must be
        QTest::addColumn<QString>("programm");
        QTest::newRow("autostart folder") << u"config/autostart"_s << u"/opt/palvaro"_s;
        QTest::newRow("config folder") << u"config"_s << u"/opt/palvaro"_s;
        // Nothing stands in the way here; the line break in the path must cause the failure, since
        // it would cut the Exec line in two.
        QTest::newRow("control character in the path") << QString() << u"/opt/pal\nvaro"_s;
    }

    void autostartEin_whereNoFolderCanBe_failsAndSaysWhy()
    {
        QFETCH(QString, imWeg);
        QFETCH(QString, programm);
        if (!imWeg.isEmpty()) {
            QDir().mkpath(QFileInfo(ordner.filePath(imWeg)).absolutePath());
            dateiSchreiben(ordner.filePath(imWeg), "kein Ordner");
        }
        QString fehler;
        QVERIFY(!AutostartEin(u"Ombrix_Palvaro"_s, programm, &fehler));
        QVERIFY(!fehler.isEmpty());
        // This matters for the control character row, where the folder can be created and a
        // half-written entry could remain.
        QVERIFY(!QFile::exists(AutostartDatei(u"Ombrix_Palvaro"_s)));
    }

    void windowsName_readsPrettyName_data()
    {
        QTest::addColumn<QByteArray>("etc"); // null: the file is missing
        QTest::addColumn<QByteArray>("usrLib");
        QTest::addColumn<QString>("erwartet");
        const QByteArray debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nID=debian\n";
        QTest::newRow("double quotes") << debian << QByteArray() << u"Debian GNU/Linux 12 (bookworm)"_s;
        QTest::newRow("single quotes") << QByteArray("ID=x\nPRETTY_NAME='Arch Linux'\n") << QByteArray()
                                       << u"Arch Linux"_s;
        QTest::newRow("unquoted") << QByteArray("PRETTY_NAME=Alpine\n") << QByteArray() << u"Alpine"_s;
        QTest::newRow("escapes") << QByteArray("PRETTY_NAME=\"Mein \\\"Linux\\\" \\$1\"\n") << QByteArray()
                                 << u"Mein \"Linux\" $1"_s;
        QTest::newRow("UTF-8") << QByteArray("PRETTY_NAME=\"Sühne OS\"\n") << QByteArray() << u"Sühne OS"_s;
        QTest::newRow("only the second file") << QByteArray() << debian << u"Debian GNU/Linux 12 (bookworm)"_s;
        QTest::newRow("first without the name") << QByteArray("NAME=x\n") << debian
                                                 << u"Debian GNU/Linux 12 (bookworm)"_s;
        QTest::newRow("first wins") << QByteArray("PRETTY_NAME=Erste\n") << debian << u"Erste"_s;
        QTest::newRow("neither") << QByteArray() << QByteArray() << QString();
        // The key has to begin the line; a search for the bare text would find it here.
        QTest::newRow("name as part of another key") << QByteArray("XPRETTY_NAME=Nein\n") << QByteArray() << QString();
    }

    void windowsName_readsPrettyName()
    {
        QFETCH(QByteArray, etc);
        QFETCH(QByteArray, usrLib);
        QFETCH(QString, erwartet);
        const QString erste = ordner.filePath(u"etc-os-release"_s);
        const QString zweite = ordner.filePath(u"usr-lib-os-release"_s);
        if (!etc.isNull())
            dateiSchreiben(erste, etc);
        if (!usrLib.isNull())
            dateiSchreiben(zweite, usrLib);
        QCOMPARE(WindowsNameLesen({erste, zweite}), erwartet);
    }

    void cleanup()
    {
        // This removes the folder itself too, so it has to be made again under the same path for
        // the next row.
        QDir(ordner.path()).removeRecursively();
        QDir().mkpath(ordner.path());
    }

private:
    QTemporaryDir ordner;
};

QTEST_GUILESS_MAIN(TestReggist)
#include "tst_reggist.moc"
