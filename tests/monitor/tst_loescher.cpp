/*
 * Checks the queue that deletes files later: LöscherAdd() only notes a path, and Takt() then tries
 * the noted paths. A path leaves the queue once nothing is there to delete, and stays for the next
 * tick when the deletion fails. The cases use real files in a temp folder, so both the disk and
 * the queue are checked.
 */
#include "loescher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Deferred deletion of fetched pages.
class TstLoescher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tick_deletesQueuedFiles_andKeepsOthers()
    {
        QTemporaryDir dir;
        const QString weg = dir.filePath(u"Aus0.txt"_s);
        const QString bleibt = dir.filePath(u"Aus1.txt"_s);
        for (const QString &pfad : {weg, bleibt}) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Löscher l;
        l.LöscherAdd(weg);
        l.LöscherAdd(dir.filePath(u"fehlt.txt"_s));
        l.LöscherAdd(bleibt + u"/darunter"_s); // leads through a file: can never exist
        l.LöscherAdd(QString());
        // Four paths were added, but the empty one takes no place.
        QCOMPARE(l.wartende().size(), 3);
        l.Takt();
        QVERIFY(!QFile::exists(weg));
        QVERIFY(QFile::exists(bleibt));
        QVERIFY(l.wartende().isEmpty());
    }

    void fileThatCannotGo_isTriedAgain()
    {
        QTemporaryDir dir;
        const QString ordner = dir.filePath(u"gesperrt"_s);
        QVERIFY(QDir().mkpath(ordner));
        const QString datei = ordner + u"/Spr0.KvT"_s;
        {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Removing a file needs write permission on its folder, so taking that away makes the
        // deletion fail although the file itself is writable.
        QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Löscher l;
        l.LöscherAdd(datei);
        l.Takt();
        const bool gesperrt = QFile::exists(datei); // root may delete anyway
        QCOMPARE(l.wartende().size(), gesperrt ? 1 : 0);
        // Gives the permission back for the second try, and so that the temp folder can be cleared
        // away afterwards.
        QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        l.Takt();
        QVERIFY(!QFile::exists(datei));
        QVERIFY(l.wartende().isEmpty());
    }

    void folder_isNeverDeleted()
    {
        QTemporaryDir dir;
        const QString ordner = dir.filePath(u"temp"_s);
        QVERIFY(QDir().mkpath(ordner));
        const QString verweis = dir.filePath(u"verweis"_s);
        QVERIFY(QFile::link(ordner, verweis));
        Löscher l;
        l.LöscherAdd(ordner);
        l.LöscherAdd(verweis);
        l.Takt();
        QVERIFY(QDir(ordner).exists());
        QVERIFY(!QFileInfo(verweis).isSymLink()); // a link to a folder is a file like any other
        QVERIFY(l.wartende().isEmpty());
    }

    // Numbers start at 0, so Aus500 must be among those turned away. The tick then clears the
    // paths that lead nowhere, and the queue takes new ones again.
    void fullList_dropsFurtherFiles()
    {
        Löscher l;
        for (int i = 0; i < Löscher::Plätze + 5; ++i)
            l.LöscherAdd(u"/nirgends/Aus%1.txt"_s.arg(i));
        QCOMPARE(l.wartende().size(), Löscher::Plätze);
        QVERIFY(!l.wartende().contains(u"/nirgends/Aus500.txt"_s));
        l.Takt();
        QVERIFY(l.wartende().isEmpty());
        l.LöscherAdd(u"/nirgends/neu.txt"_s);
        QCOMPARE(l.wartende(), QStringList{u"/nirgends/neu.txt"_s});
    }
};

QTEST_GUILESS_MAIN(TstLoescher)
#include "tst_loescher.moc"
