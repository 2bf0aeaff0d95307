#include "testdateien.h"

#include <QByteArrayList>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A process killed while it saves leaves the auction file and the cookie file either as
// they were or as the save wrote them, byte for byte, never missing or cut short.
class AbsturzsicherheitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSave_leavesOldOrNewFile();
};

namespace {
QByteArray datei(const QByteArrayList &zeilen)
{
    QByteArray bytes;
    for (const QByteArray &zeile : zeilen)
        bytes += zeile + "\r\n";
    return bytes;
}
}

void AbsturzsicherheitTest::killedSave_leavesOldOrNewFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dat = QDir(dir.path()).filePath(u"DataBas.dat"_s);
    const QString txc = QDir(dir.path()).filePath(u"DataBas.txc"_s);

    // 3000 records; the one in the middle changes between two versions with the end time of
    // the record before it (12:04:31), so both versions keep its place and the cookie file
    // stays the same.
    const QByteArray eins = "9000000<S>Version eins \xE4<S>01.06.25 12:04:31<S>10,5<S>Auto";
    const QByteArray zwei = "9000000<S>Version zwei, l\xE4nger als eins<S>01.06.25 12:04:31<S>99<S>Manuell";
    QByteArrayList vorher{"<SPR>"}, nachher{"<SPR>"}, cookies;
    const QDateTime anfang(QDate(2025, 6, 1), QTime(0, 0));
    for (int i = 0; i < 3000; ++i) {
        const QByteArray satz = QByteArray::number(1000000 + i) + "<S>Artikel mit etwas l\xE4ngerem Titel "
            + QByteArray::number(i) + "<S>" + anfang.addSecs(i * 29).toString(u"dd.MM.yy HH:mm:ss"_s).toLatin1()
            + "<S>1,5<S>Auto";
        if (i == 1500) {
            vorher << eins;
            nachher << zwei;
            cookies << "Leer";
        }
        vorher << satz;
        nachher << satz;
        cookies << "nonsession=" + QByteArray::number(i);
    }
    const QByteArray alt = datei(vorher);
    const QByteArray neu = datei(nachher);
    const QByteArray cookieDatei = datei(cookies);
    QVERIFY(dateiSchreiben(dat, alt));
    QVERIFY(dateiSchreiben(txc, cookieDatei));

    int speicherungen = 0;
    int alteGesehen = 0;
    int neueGesehen = 0;
    for (int runde = 0; runde < 30; ++runde) {
        QProcess schleife;
        schleife.setProgram(QStringLiteral(SPEICHER_SCHLEIFE));
        schleife.setArguments({dir.path(), QString::fromLatin1(zwei), QString::fromLatin1(eins)});
        schleife.start();
        QVERIFY(schleife.waitForStarted());
        // The first save has finished; kill it somewhere in the following ones.
        QVERIFY2(schleife.waitForReadyRead(10000), schleife.readAllStandardError().constData());
        QTest::qSleep(QRandomGenerator::global()->bounded(20));
        schleife.kill();
        QVERIFY(schleife.waitForFinished(10000));
        QCOMPARE(schleife.exitStatus(), QProcess::CrashExit);
        speicherungen += static_cast<int>(schleife.readAllStandardOutput().count('+'));

        const QByteArray jetzt = dateiBytes(dat);
        QVERIFY2(jetzt == alt || jetzt == neu,
                 qPrintable(u"Runde %1: DataBas.dat hat %2 Bytes"_s.arg(runde).arg(jetzt.size())));
        QCOMPARE(dateiBytes(txc), cookieDatei);
        if (jetzt == neu)
            ++neueGesehen;
        else
            ++alteGesehen;
    }
    qInfo("%d saves, killed 30 times: old file %d times, new file %d times", speicherungen, alteGesehen, neueGesehen);
    QVERIFY(speicherungen >= 30);
}

QTEST_GUILESS_MAIN(AbsturzsicherheitTest)
#include "tst_absturzsicherheit.moc"
