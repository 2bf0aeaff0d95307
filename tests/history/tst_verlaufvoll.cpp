#include "datenbank.h"
#include "datenbankumgebung.h"
#include "kleinesdateisystem.h"
#include "verlaufsdatenbank.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <cerrno>
#include <sys/mount.h>

using namespace Qt::StringLiterals;

// On a disk that fills up, a history row that does not fit is not written and the rows before
// it stay; the event log and the status line say why; with room again the next row goes in and
// the file opens whole. The test runs on a small tmpfs in a mount namespace of its own.
class VerlaufVollTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fullDisk_keepsTheRowsAndSaysWhy();
};

void VerlaufVollTest::initTestCase()
{
    if (QString warum; !EigenerMountRaum(warum))
        QSKIP(qPrintable(warum));
}

void VerlaufVollTest::fullDisk_keepsTheRowsAndSaysWhy()
{
    QTemporaryDir dir;
    const QString ordner = KleinesDateisystem(dir, 1024 * 1024);
    if (ordner.isEmpty())
        QSKIP(qPrintable(u"no tmpfs can be mounted here (%1)"_s.arg(qt_error_string(errno))));
    const auto aushängen = qScopeGuard([&] { ::umount2(QFile::encodeName(ordner).constData(), MNT_DETACH); });

    DatenbankUmgebung u;
    const QString pfad = ordner + u"/Palvaro.sqlite"_s;
    Verlaufseintrag e;
    e.ausgang = Ausgang::Gewonnen;
    e.titel = QString(2000, u'T');
    {
        Datenbank datenbank(pfad, u.uhr, &u.log);
        QVERIFY(datenbank.öffnen());
        Verlaufsdatenbank verlauf(datenbank, u.uhr);
        for (int i = 0; i < 20; ++i) {
            e.nummer = QString::number(i);
            QVERIFY(verlauf.schreiben(e));
        }
        QVERIFY(Auffüllen(ordner, 0));

        QSignalSpy status(&datenbank, &Datenbank::status);
        e.nummer = u"neu"_s;
        e.titel = QString(100000, u'x');
        QVERIFY(!verlauf.schreiben(e));
        QCOMPARE(verlauf.alle().size(), 20);
        QVERIFY(!verlauf.eintrag(u"neu"_s));
        QCOMPARE(status.count(), 1);
        QVERIFY2(status.at(0).at(0).toString().contains(u"full"_s), qPrintable(status.at(0).at(0).toString()));
        QCOMPARE(u.log.text().count(u"Verlauf neu nicht geschrieben: database or disk is full"_s), 1);

        QVERIFY(QFile::remove(ordner + u"/füller"_s));
        QVERIFY(verlauf.schreiben(e));
    }
    Datenbank datenbank(pfad, u.uhr, &u.log);
    QVERIFY(datenbank.öffnen());
    QVERIFY(datenbank.beiseite().isEmpty());
    QCOMPARE(Verlaufsdatenbank(datenbank, u.uhr).alle().size(), 21);
}

QTEST_GUILESS_MAIN(VerlaufVollTest)
#include "tst_verlaufvoll.moc"
