#include "kleinesdateisystem.h"
#include "speicherumgebung.h"

#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <sys/mount.h>

using namespace Qt::StringLiterals;

// On a file system that fills up during a save, the auction file and the cookie file stay the
// pair they were, the user learns the system's reason, and the event log notes at once that it
// could not write its file. The test runs on a small tmpfs in a mount namespace of its own.
class VollerDatentraegerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fullDisk_keepsThePair_data();
    void fullDisk_keepsThePair();
    void fullDisk_logNotesItAtOnce();
};

namespace {
constexpr int Sätze = 1000;
const QByteArray Neu = "9999999<S>Neu<S>31.12.25 23:00:00<S>5<S>Auto";

QByteArrayList satzzeilen()
{
    QByteArrayList zeilen{"<SPR>"};
    for (int i = 0; i < Sätze; ++i)
        zeilen << QByteArray::number(1000000 + i) + "<S>Artikel " + QByteArray::number(i) + "<S>01.06.25 12:00:00<S>1<S>Auto";
    return zeilen;
}

QByteArrayList cookiezeilen()
{
    QByteArrayList zeilen;
    for (int i = 0; i < Sätze; ++i)
        zeilen << "nonsession=" + QByteArray(140, char('a' + i % 26));
    return zeilen;
}

}

void VollerDatentraegerTest::initTestCase()
{
    // A mount namespace of our own: the tmpfs is gone with this process, whatever happens.
    if (QString warum; !EigenerMountRaum(warum))
        QSKIP(qPrintable(warum));
}

void VollerDatentraegerTest::fullDisk_keepsThePair_data()
{
    QTest::addColumn<qint64>("frei");
    QByteArrayList neu = satzzeilen();
    neu << Neu;
    const qint64 neueDat = alsDatei(neu).size();
    QTest::newRow("room for the new auction file, not for the cookie file") << Seiten(neueDat) + 4096;
    QTest::newRow("room for half the new auction file") << neueDat / 2;
    QTest::newRow("no room at all") << qint64(0);
}

void VollerDatentraegerTest::fullDisk_keepsThePair()
{
    QFETCH(qint64, frei);

    QTemporaryDir dir;
    const QString ordner = KleinesDateisystem(dir, 2 * 1024 * 1024);
    if (ordner.isEmpty())
        QSKIP(qPrintable(u"no tmpfs can be mounted here (%1)"_s.arg(qt_error_string(errno))));
    const auto aushängen = qScopeGuard([&] { ::umount2(QFile::encodeName(ordner).constData(), MNT_DETACH); });

    SpeicherUmgebung u;
    Datenordner klein(ordner);
    DebugLog log(u.uhr, klein.datei(u"fehlerM.txt"_s));
    log.setAusgabe(false);
    AuktionsSpeicher speicher(u.tabelle, klein, u.uhr, log, u.meldungen);
    const QByteArray dat = alsDatei(satzzeilen());
    const QByteArray txc = alsDatei(cookiezeilen());
    QVERIFY(dateiSchreiben(klein.datei(u"DataBas.dat"_s), dat));
    QVERIFY(dateiSchreiben(klein.datei(u"DataBas.txc"_s), txc));
    speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), Sätze);
    QVERIFY(Auffüllen(ordner, frei));

    QSignalSpy status(&speicher, &AuktionsSpeicher::status);
    QCOMPARE(speicher.AuktionSpeichern(QString::fromLatin1(Neu)), std::nullopt);
    QCOMPARE(dateiBytes(klein.datei(u"DataBas.dat"_s)), dat);
    QCOMPARE(dateiBytes(klein.datei(u"DataBas.txc"_s)), txc);
    QCOMPARE(QDir(ordner).entryList(QDir::Files), QStringList({u"DataBas.dat"_s, u"DataBas.txc"_s, u"füller"_s}));
    // The system's reason, not "Unknown error".
    QCOMPARE(status.count(), 1);
    const QString meldung = status.at(0).at(0).toString();
    QVERIFY2(meldung.contains(u"nicht geschrieben"_s) && meldung.contains(qt_error_string(ENOSPC)), qPrintable(meldung));
    QVERIFY(log.text().contains(meldung));

    // With room again, the save goes through and the pair moves on together.
    QVERIFY(QFile::remove(ordner + u"/füller"_s));
    QCOMPARE(speicher.AuktionSpeichern(QString::fromLatin1(Neu)), std::optional(false));
    QByteArrayList nachher = satzzeilen();
    nachher << Neu;
    QCOMPARE(dateiBytes(klein.datei(u"DataBas.dat"_s)), alsDatei(nachher));
    QCOMPARE(dateiBytes(klein.datei(u"DataBas.txc"_s)), txc + "Leer\r\n");
}

void VollerDatentraegerTest::fullDisk_logNotesItAtOnce()
{
    QTemporaryDir dir;
    const QString ordner = KleinesDateisystem(dir, 256 * 1024);
    if (ordner.isEmpty())
        QSKIP(qPrintable(u"no tmpfs can be mounted here (%1)"_s.arg(qt_error_string(errno))));
    const auto aushängen = qScopeGuard([&] { ::umount2(QFile::encodeName(ordner).constData(), MNT_DETACH); });
    QVERIFY(Auffüllen(ordner, 0));

    TestUhr uhr(QDateTime(QDate(2024, 12, 20), QTime(9, 5, 3)));
    DebugLog log(uhr, ordner + u"/fehlerM.txt"_s);
    log.DebugKv(u"eins"_s);
    const QStringList zeilen = log.text().split(u"\r\n"_s);
    QCOMPARE(zeilen.size(), 2);
    QCOMPARE(zeilen.at(0), u"09:05:03 eins"_s);
    QCOMPARE(zeilen.at(1), u"09:05:03 Logdatei nicht schreibbar: "_s + qt_error_string(ENOSPC));
}

QTEST_GUILESS_MAIN(VollerDatentraegerTest)
#include "tst_vollerdatentraeger.moc"
