#include "speicherumgebung.h"

#include <QByteArrayList>
#include <QDir>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// A process killed at a random moment while it saves and removes leaves the auction file and
// the cookie file as one pair, of the state after the last step it finished or after the one it
// was in, with no temporary file left once the store has started again.
class AbsturzsicherheitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSaveAndRemove_leaveMatchingPair();
};

namespace {
constexpr int Sätze = 2000;
constexpr int Tötungen = 400;
const QByteArray Vorne = "9000000<S>Neu vorne \xE4<S>31.05.25 23:59:59<S>10,5<S>Auto";

QByteArray satz(int i)
{
    static const QDateTime anfang(QDate(2025, 6, 1), QTime(0, 0));
    return QByteArray::number(1000000 + i) + "<S>Artikel mit etwas l\xE4ngerem Titel " + QByteArray::number(i) + "<S>"
        + anfang.addSecs(i * 29).toString(u"dd.MM.yy HH:mm:ss"_s).toLatin1() + "<S>1,5<S>Auto";
}

// The two files after `schritt` finished steps of round `runde`.
struct Paar
{
    QByteArray dat;
    QByteArray txc;
    bool operator==(const Paar &) const = default;
};

Paar stand(int runde, qint64 schritt)
{
    QByteArrayList auktionen{"<SPR>"};
    QByteArrayList cookies;
    if (schritt % 2) {
        auktionen << Vorne;
        cookies << "Leer";
    }
    for (int i = 0; i < Sätze; ++i) {
        auktionen << satz(i);
        cookies << "c" + QByteArray::number(1000000 + i);
    }
    if (schritt > 0)
        cookies.last() += "; r" + QByteArray::number(runde) + "s" + QByteArray::number(schritt);
    return {alsDatei(auktionen), alsDatei(cookies)};
}
}

void AbsturzsicherheitTest::killedSaveAndRemove_leaveMatchingPair()
{
    SpeicherUmgebung u;
    u.log.setAusgabe(false);
    const Paar anfang = stand(0, 0);
    const QStringList reste{u"DataBas.da2"_s, u"DataBas.tx2"_s, u"DataBas.paar"_s};
    const auto vorhanden = [&](const QString &name) { return QFile::exists(u.ordner.datei(name)); };

    int schritte = 0;
    int mitMarke = 0;       // killed after the commit: the start finished the renames
    int ohneMarke = 0;      // killed before it: the start removed the temporary files
    int alterStand = 0;     // the pair of the last finished step
    int neuerStand = 0;     // the pair of the step it was in
    for (int runde = 1; runde <= Tötungen; ++runde) {
        QVERIFY(dateiSchreiben(u.dat(), anfang.dat));
        QVERIFY(dateiSchreiben(u.txc(), anfang.txc));
        QProcess schleife;
        schleife.setProgram(QStringLiteral(SPEICHER_SCHLEIFE));
        schleife.setArguments({u.dir.path(), QString::fromLatin1(Vorne), QString::number(runde)});
        schleife.start();
        QVERIFY(schleife.waitForStarted());
        QVERIFY(schleife.waitForFinished(30000));
        QVERIFY2(schleife.exitStatus() == QProcess::CrashExit, schleife.readAllStandardError().constData());
        const QByteArrayList fertig = schleife.readAllStandardOutput().split('\n');
        QVERIFY(fertig.size() >= 2);
        const qint64 zuletzt = fertig.at(fertig.size() - 2).toLongLong();
        QVERIFY(zuletzt >= 1);
        schritte += int(zuletzt);

        if (vorhanden(u"DataBas.paar"_s))
            ++mitMarke;
        else if (vorhanden(u"DataBas.da2"_s) || vorhanden(u"DataBas.tx2"_s))
            ++ohneMarke;
        // The store's start puts things right.
        u.speicher.AuktionenLaden();
        for (const QString &rest : reste)
            QVERIFY2(!vorhanden(rest), qPrintable(u"Runde %1: %2 übrig"_s.arg(runde).arg(rest)));
        const Paar jetzt{u.datBytes(), u.txcBytes()};
        if (jetzt == stand(runde, zuletzt)) {
            ++alterStand;
        } else {
            const Paar neu = stand(runde, zuletzt + 1);
            QVERIFY2(jetzt == neu, qPrintable(u"Runde %1 nach %2 Schritten: DataBas.dat %3 Bytes (%4), DataBas.txc %5 Bytes (%6)"_s
                                                  .arg(runde)
                                                  .arg(zuletzt)
                                                  .arg(jetzt.dat.size())
                                                  .arg(jetzt.dat == neu.dat ? u"neu"_s : u"alt/fremd"_s)
                                                  .arg(jetzt.txc.size())
                                                  .arg(jetzt.txc == neu.txc ? u"neu"_s : u"alt/fremd"_s)));
            ++neuerStand;
        }
        QCOMPARE(u.tabelle.anzahl(), Sätze + int(jetzt.dat.size() > anfang.dat.size()));
    }
    qInfo("%d kills after %d finished steps: pair of the last finished step %d times, of the step in progress %d times;"
          " commit marker found %d times, temporary files without marker %d times",
          Tötungen, schritte, alterStand, neuerStand, mitMarke, ohneMarke);
    QCOMPARE(alterStand + neuerStand, Tötungen);
}

QTEST_GUILESS_MAIN(AbsturzsicherheitTest)
#include "tst_absturzsicherheit.moc"
