#include "einzelinstanz.h"

#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// One running copy per user.
class TestEinzelInstanz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondCopy_asksTheFirstToComeForward()
    {
        QTemporaryDir ordner;
        const QString name = ordner.filePath(u"palvaro"_s);
        EinzelInstanz erste(name);
        QVERIFY(erste.übernehmen());
        QSignalSpy nachVorne(&erste, &EinzelInstanz::nachVorne);

        EinzelInstanz zweite(name);
        QVERIFY(!zweite.übernehmen());
        QTRY_COMPARE(nachVorne.size(), 1);
    }

    void leftoverSocketOfACrashedCopy_doesNotBlockTheStart()
    {
        QTemporaryDir ordner;
        const QString name = ordner.filePath(u"palvaro"_s);
        {
            QFile rest(name);
            QVERIFY(rest.open(QIODevice::WriteOnly));
        }
        EinzelInstanz erste(name);
        QVERIFY(erste.übernehmen());
    }

    void name_dependsOnTitleAndUser()
    {
        const QString name = EinzelInstanz::nameFür(u"Ombrix Palvaro 2.2"_s);
        QVERIFY(name.contains(u"Ombrix_Palvaro_2.2"_s));
        QVERIFY(name.endsWith(u'-' + QString::number(::getuid())));
    }
};

QTEST_GUILESS_MAIN(TestEinzelInstanz)
#include "tst_einzelinstanz.moc"
