#include "datenbank.h"
#include "datenbankumgebung.h"
#include "verlaufsdatenbank.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// A process killed at a random moment while it writes the history loses no row whose write had
// returned, and leaves a database the next start opens as it is, whole and readable.
class VerlaufAbsturzTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriter_losesNoCommittedRow();
};

namespace {
constexpr int Tötungen = 150;
}

void VerlaufAbsturzTest::killedWriter_losesNoCommittedRow()
{
    DatenbankUmgebung u;
    QSet<QString> bestätigt; // rows whose write returned
    qint64 nächste = 2;
    int unterwegs = 0; // rows found that were written when the kill came
    for (int runde = 1; runde <= Tötungen; ++runde) {
        QProcess schleife;
        schleife.setProgram(QStringLiteral(VERLAUF_SCHLEIFE));
        schleife.setArguments({u.pfad(), QString::number(nächste), QString::number(runde)});
        schleife.start();
        QVERIFY(schleife.waitForStarted());
        QVERIFY(schleife.waitForFinished(30000));
        QVERIFY2(schleife.exitStatus() == QProcess::CrashExit,
                 qPrintable(u"Runde %1: Ende %2"_s.arg(runde).arg(schleife.exitCode())));
        for (const QByteArray &zeile : schleife.readAllStandardOutput().split('\n')) {
            if (!zeile.isEmpty())
                bestätigt.insert(QString::fromLatin1(zeile));
        }

        // The next start finds the file as the kill left it: nothing to set aside.
        Datenbank datenbank(u.pfad(), u.uhr, &u.log);
        QVERIFY2(datenbank.öffnen(), qPrintable(datenbank.meldung()));
        QVERIFY2(datenbank.beiseite().isEmpty(), qPrintable(u.log.text()));
        QSqlQuery q(datenbank.verbindung());
        QVERIFY(q.exec(u"PRAGMA integrity_check"_s) && q.next());
        QCOMPARE(q.value(0).toString(), u"ok"_s);
        QSet<QString> gefunden;
        for (const Verlaufseintrag &e : Verlaufsdatenbank(datenbank, u.uhr).alle())
            gefunden.insert(e.nummer);
        const QSet<QString> fehlt = bestätigt - gefunden;
        QVERIFY2(fehlt.isEmpty(), qPrintable(u"Runde %1: %2 bestätigte Zeilen fehlen"_s.arg(runde).arg(fehlt.size())));
        unterwegs += int((gefunden - bestätigt).size());
        bestätigt = gefunden;
        nächste = gefunden.size() + 1;
    }
    qInfo("%d kills: %lld rows in the history at the end, every committed one among them; %d of them were still in"
          " their write when a kill came",
          Tötungen, qlonglong(bestätigt.size()), unterwegs);
}

QTEST_GUILESS_MAIN(VerlaufAbsturzTest)
#include "tst_verlaufabsturz.moc"
