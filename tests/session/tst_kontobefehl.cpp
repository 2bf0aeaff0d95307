/*
 * Runs the command that stores the account from the command line, first by calling
 * KontoBefehl::ausführen() inside the test process and then by starting the built program. In the
 * process, arguments and a password callback go in, and the exit code, both text streams and the
 * values read back through Kontospeicher are compared. For the program, the password goes in
 * through standard input, and the test then opens the settings and the key that the child left on
 * disk. The test functions share one temporary directory, and init() removes settings and program
 * key before each data row.
 */
#include "einstellungen.h"
#include "kontobefehl.h"
#include "kontodaten.h"
#include "kontoschutz.h"
#include "testdateien.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

class TstKontobefehl : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;
    // Has to match the place where the settings land once init() has set XDG_CONFIG_HOME;
    // programm() reads the raw bytes from here.
    QString einstellungsdatei() const
    {
        return m_ordner.filePath(u"config/Ombrix Software/Ombrix Palvaro 2.2.conf"_s);
    }

private Q_SLOTS:
    void init()
    {
        QFile::remove(einstellungsdatei());
        QFile::remove(m_ordner.filePath(u"daten/"_s + Kontoschutz::schlüsseldateiName()));
        // Set in the test's own environment, so settings objects here use it and the child in
        // programm() inherits it through systemEnvironment(). Both sides therefore work on the
        // same settings file.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_ordner.filePath(u"config"_s)));
    }

    // Exit code 2 stands for unusable input. Errors in the arguments are found before the password
    // is asked for, so passwortGelesen is false there; an empty password can be noticed only after
    // reading, so that row has true with 2. Without their switches the two numbers fall back to
    // "4" and "8".
    void ausfuehren_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<int>("rückgabe");
        QTest::addColumn<bool>("passwortGelesen");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("sockel");
        const QString p = u"palvaro"_s;
        QTest::newRow("Vorgaben") << QStringList{p, u"--konto"_s, u"kv_bieter"_s} << u"pw1"_s << 0 << true << u"4"_s << u"8"_s;
        QTest::newRow("beide Zahlen") << QStringList{p, u"--konto"_s, u"kv_bieter"_s, u"--bieterzeit"_s, u"6"_s, u"--sockel"_s, u"3"_s}
                                      << u"pw1"_s << 0 << true << u"6"_s << u"3"_s;
        QTest::newRow("Zahlen vorn") << QStringList{p, u"--sockel"_s, u"12"_s, u"--konto"_s, u"kv_bieter"_s}
                                     << u"pw1"_s << 0 << true << u"4"_s << u"12"_s;
        QTest::newRow("leeres Passwort") << QStringList{p, u"--konto"_s, u"kv_bieter"_s} << QString() << 2 << true << QString() << QString();
        QTest::newRow("leerer Name") << QStringList{p, u"--konto"_s, u""_s} << u"pw1"_s << 2 << false << QString() << QString();
        QTest::newRow("Name fehlt") << QStringList{p, u"--konto"_s} << u"pw1"_s << 2 << false << QString() << QString();
        // The word after --konto is itself a switch and must not be taken as the account name.
        QTest::newRow("Schalter statt Name") << QStringList{p, u"--konto"_s, u"--sockel"_s, u"3"_s} << u"pw1"_s << 2 << false << QString() << QString();
        QTest::newRow("Zeit keine Zahl") << QStringList{p, u"--konto"_s, u"kv_bieter"_s, u"--bieterzeit"_s, u"vier"_s}
                                         << u"pw1"_s << 2 << false << QString() << QString();
        QTest::newRow("Sockel fehlt") << QStringList{p, u"--konto"_s, u"kv_bieter"_s, u"--sockel"_s} << u"pw1"_s << 2 << false << QString() << QString();
    }
    void ausfuehren()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QString, passwort);
        QFETCH(int, rückgabe);
        QFETCH(bool, passwortGelesen);
        QFETCH(QString, zeit);
        QFETCH(QString, sockel);
        // The empty list says that no sealed values exist yet, so a key may be made; the log lines
        // are dropped. The false keeps the test to the key file, as in schutzAusDatei() of the
        // other test.
        const auto schutz = Kontoschutz::einrichten(m_ordner.path(), {}, [](const QString &) {}, false);
        QVERIFY(schutz);
        Einstellungen einstellungen;
        Kontospeicher speicher(einstellungen, schutz.get());
        QString ausText, fehlerText;
        QTextStream aus(&ausText), fehler(&fehlerText);
        bool gelesen = false;
        // The callback notes that it was called, which shows whether the command got as far as
        // asking for the password.
        const int r = KontoBefehl::ausführen(argumente, [&] { gelesen = true; return passwort; }, &speicher, aus, fehler);
        QCOMPARE(r, rückgabe);
        QCOMPARE(gelesen, passwortGelesen);
        const Kontodaten d = speicher.laden();
        if (rückgabe == 0) {
            // Success prints exactly one line, which names the account and must not repeat the
            // password.
            QCOMPARE(ausText.count(u'\n'), 1);
            QVERIFY(ausText.contains(u"kv_bieter"_s));
            QVERIFY(!ausText.contains(passwort));
            QVERIFY(fehlerText.isEmpty());
            QCOMPARE(d.name, u"kv_bieter"_s);
            QCOMPARE(d.pass, passwort);
            QCOMPARE(d.zeit, zeit);
            QCOMPARE(d.sockel, sockel);
        } else {
            QVERIFY(ausText.isEmpty());
            QCOMPARE(fehlerText.count(u'\n'), 1);
            // init() removed the settings file, so empty values here mean that the refused command
            // wrote nothing.
            QCOMPARE(d.name, QString());
            QCOMPARE(d.pass, QString());
        }
    }

    // Nothing is stored without a key, nor over stored values that no key opens; standard error says why.
    void nichtsGespeichert_data()
    {
        QTest::addColumn<bool>("alteWerte");
        QTest::newRow("ohne Schlüssel") << false;
        QTest::newRow("Werte, die kein Schlüssel öffnet") << true;
    }
    void nichtsGespeichert()
    {
        QFETCH(bool, alteWerte);
        Einstellungen einstellungen;
        // Sealed with a key made up here that is in no key source, so the value stays closed to
        // the command.
        const QString alt = Kontoschutz({QByteArray(32, '\x5a')}).verschlüsseln(u"altes-pw"_s);
        // Remains null in both rows: in the first because nothing fills it, in the second because
        // einrichten() refuses.
        std::unique_ptr<Kontoschutz> schutz;
        if (alteWerte) {
            // No key is made while a stored value opens with none.
            const QString ordner = m_ordner.filePath(u"ohne-schluessel"_s);
            QVERIFY(QDir().mkpath(ordner));
            // Must be written before versiegelt() collects the stored values; otherwise
            // einrichten() would see an empty store and make a key.
            einstellungen.schreiben(Einstellung::Pass, alt);
            schutz = Kontoschutz::einrichten(ordner, Kontospeicher::versiegelt(einstellungen),
                                             [](const QString &) {}, false);
            QVERIFY(!schutz);
            QVERIFY(!QFile::exists(QDir(ordner).filePath(Kontoschutz::schlüsseldateiName())));
        }
        Kontospeicher speicher(einstellungen, schutz.get());
        QString ausText, fehlerText;
        QTextStream aus(&ausText), fehler(&fehlerText);
        // Arguments and password are valid here, so the code is 1 for a failed store and not 2 as
        // for unusable input.
        QCOMPARE(KontoBefehl::ausführen({u"palvaro"_s, u"--konto"_s, u"kv_bieter"_s}, [] { return u"pw1"_s; },
                                        &speicher, aus, fehler),
                 1);
        QVERIFY(ausText.isEmpty());
        QVERIFY(!fehlerText.isEmpty());
        // Comparing with alteWerte checks both directions: the hint must appear over closed values
        // and must be absent when merely the key is missing.
        QCOMPARE(fehlerText.startsWith(Kontospeicher::unlesbarHinweis()), alteWerte);
        QCOMPARE(fehlerText.contains(u"Nichts gespeichert."_s), alteWerte);
        QCOMPARE(einstellungen.lesen(Einstellung::Pass), alteWerte ? alt : QString());
        QCOMPARE(einstellungen.lesen(Einstellung::Name), QString());
    }

    // The program itself: no display, no window, the password from a pipe.
    void programm_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QByteArray>("eingabe");
        QTest::addColumn<int>("rückgabe");
        QTest::newRow("gespeichert") << QStringList{u"--konto"_s, u"kv_bieter"_s, u"--bieterzeit"_s, u"5"_s}
                                     << QByteArray("Kv-Geheim#7\n") << 0;
        QTest::newRow("leere Eingabe") << QStringList{u"--konto"_s, u"kv_bieter"_s} << QByteArray() << 2;
        QTest::newRow("leere Zeile") << QStringList{u"--konto"_s, u"kv_bieter"_s} << QByteArray("\n") << 2;
        QTest::newRow("leerer Name") << QStringList{u"--konto"_s, u""_s} << QByteArray("Kv-Geheim#7\n") << 2;
    }
    void programm()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QByteArray, eingabe);
        QFETCH(int, rückgabe);
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // Without display variables and with a platform plugin name that does not exist, an
        // attempt to start a graphical application would fail. The bus address points to a socket
        // that is not there, so the key has to come from the file under PALVARO_DATA.
        umgebung.remove(u"DISPLAY"_s);
        umgebung.remove(u"WAYLAND_DISPLAY"_s);
        umgebung.insert(u"QT_QPA_PLATFORM"_s, u"nicht-vorhanden"_s);
        umgebung.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + m_ordner.filePath(u"kein-bus"_s));
        umgebung.insert(u"PALVARO_DATA"_s, m_ordner.filePath(u"daten"_s));
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral(PALVARO_PROGRAMM), argumente);
        QVERIFY(p.waitForStarted());
        p.write(eingabe);
        // Signals the end of input. In the row "leere Eingabe" nothing is written, and a program
        // waiting for a line would otherwise hang until the timeout.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        const QString aus = QString::fromUtf8(p.readAllStandardOutput());
        const QString fehler = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), rückgabe);
        const QByteArray einstellungen = dateiBytes(einstellungsdatei());
        QVERIFY(!einstellungen.contains("Kv-Geheim"));
        QVERIFY(!dateiBytes(m_ordner.filePath(u"daten/fehlerM.txt"_s)).contains("Kv-Geheim"));
        if (rückgabe == 0) {
            QCOMPARE(aus.count(u'\n'), 1);
            QVERIFY(einstellungen.contains("Pass=kv2"));
            Einstellungen gelesen;
            // Opens the child's settings with the key file from its data directory, which shows
            // that another process can read back what was saved. The line feed after the password
            // is gone, and "8" is the default for the omitted --sockel.
            const auto schutz = Kontoschutz::einrichten(
                m_ordner.filePath(u"daten"_s), Kontospeicher::versiegelt(gelesen), [](const QString &) {}, false);
            const Kontodaten d = Kontospeicher(gelesen, schutz.get()).laden();
            QCOMPARE(d.pass, u"Kv-Geheim#7"_s);
            QCOMPARE(d.zeit, u"5"_s);
            QCOMPARE(d.sockel, u"8"_s);
        } else {
            QVERIFY(aus.isEmpty());
            QVERIFY(!fehler.trimmed().isEmpty());
            QVERIFY(!einstellungen.contains("Pass="));
        }
    }
};

// Creates a QCoreApplication, so the test itself needs no display. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstKontobefehl)
#include "tst_kontobefehl.moc"
