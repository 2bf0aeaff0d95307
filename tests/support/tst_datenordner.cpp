#include "datenordner.h"
#include "testdateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class DatenordnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waehlen_commandLineThenEnvironmentThenUserFolder();
    void anlegen_createsTemp_andLeerenKeepsFolders();
    void anlegen_failsBelowAFile();
};

void DatenordnerTest::waehlen_commandLineThenEnvironmentThenUserFolder()
{
    qputenv("PALVARO_DATA", "/umgebung/daten");
    QCOMPARE(Datenordner::wählen({u"palvaro"_s, u"--data-dir"_s, u"/aus/zeile"_s}), u"/aus/zeile"_s);
    QCOMPARE(Datenordner::wählen({u"palvaro"_s, u"/auto"_s}), u"/umgebung/daten"_s);
    // "--data-dir" without a folder after it counts as not given.
    QCOMPARE(Datenordner::wählen({u"palvaro"_s, u"--data-dir"_s}), u"/umgebung/daten"_s);
    qunsetenv("PALVARO_DATA");
    const QString benutzer = Datenordner::wählen({u"palvaro"_s});
    QVERIFY(!benutzer.isEmpty());
    QVERIFY(benutzer != u"/umgebung/daten"_s);
}

void DatenordnerTest::anlegen_createsTemp_andLeerenKeepsFolders()
{
    QTemporaryDir basis;
    const Datenordner ordner(basis.path() + u"/neu/daten"_s);
    QCOMPARE(ordner.datei(u"DataBas.dat"_s), basis.path() + u"/neu/daten/DataBas.dat"_s);
    QVERIFY(ordner.anlegen());
    QVERIFY(QFileInfo(ordner.temp()).isDir());

    QVERIFY(dateiSchreiben(ordner.temp() + u"/Spr1.KvT"_s, "seite"));
    QVERIFY(dateiSchreiben(ordner.temp() + u"/.versteckt"_s, "x"));
    QVERIFY(dateiSchreiben(ordner.datei(u"DataBas.dat"_s), "<SPR>\r\n"));
    QCOMPARE(ordner.tempLeeren(), QStringList());
    QVERIFY(QDir(ordner.temp()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    QVERIFY(QFileInfo(ordner.temp()).isDir());
    QVERIFY(QFile::exists(ordner.datei(u"DataBas.dat"_s)));
}

void DatenordnerTest::anlegen_failsBelowAFile()
{
    QTemporaryDir basis;
    QVERIFY(dateiSchreiben(basis.path() + u"/datei"_s, "x"));
    QVERIFY(!Datenordner(basis.path() + u"/datei/daten"_s).anlegen());
}

QTEST_GUILESS_MAIN(DatenordnerTest)
#include "tst_datenordner.moc"
