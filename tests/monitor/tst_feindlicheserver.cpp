#include "abruffixture.h"
#include "probeserver.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

// Servers that are broken or hostile: none of them may grow the program's memory without
// bound or hold a fetcher for long. Each such request ends as one failure with one log line.
class TstFeindlicheServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void boundBroken_failsOnce_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("logZeile");

        QByteArray endlos = "HTTP/1.1 200 OK\r\n";
        while (endlos.size() < 300 * 1024)
            endlos += "X-Fuell: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
        QTest::newRow("head that never ends") << endlos << u"WinComS fehler Kopf länger als 262144 Bytes"_s;

        QByteArray riesig = "HTTP/1.1 200 OK\r\n";
        while (riesig.size() < 3 * 1024 * 1024)
            riesig += "X-Fuell: bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\r\n";
        riesig += "Content-Length: 5\r\n\r\n<html>";
        QTest::newRow("head of megabytes") << riesig << u"WinComS fehler Kopf länger als 262144 Bytes"_s;

        QTest::newRow("announced 2 GB") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n<html>")
                                        << u"WinComS fehler angekündigte Länge 2147483648 über 8388608 Bytes"_s;

        const QByteArray ohneBody = "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(9 * 1024 * 1024, 'c');
        QTest::newRow("page without <body beyond the bound") << ohneBody << u"WinComS fehler Seite länger als 8388608 Bytes"_s;
    }

    void boundBroken_failsOnce()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, logZeile);
        AbrufFixture f;
        Probeserver server;
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/boese"_s, 9);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        server.schicken(antwort);
        // Given up at once, before the server has finished sending.
        QTRY_VERIFY_WITH_TIMEOUT(f.log.text().contains(logZeile), 20000);
        QVERIFY(f.rest() <= 0.1);
        f.gehen(0.11);
        QCOMPARE(f.empfangen.count(), 1);
        const QList<QVariant> e = f.empfangen.first();
        QCOMPARE(e.at(0).toString(), QString());
        QCOMPARE(e.at(1).toInt(), 9);
        // The file of what arrived went with the request.
        QCOMPARE(e.at(2).toString(), QString());
        QVERIFY(QDir(f.temp).isEmpty());
        QCOMPARE(f.logZeilen(u"WinComS fehler"_s), 1);
        QCOMPARE(f.w.State(), 0);
        f.gehen(30);
        QCOMPARE(f.empfangen.count(), 1);
    }

    // Each byte re-arms the idle deadline, and what arrived buys too little time: the request
    // still ends about 30 s after it began, also after a burst that would have bought minutes.
    void trickle_endsWhenTheTimeInHandIsSpent_data()
    {
        QTest::addColumn<int>("vorab");
        QTest::addColumn<int>("abstand");
        QTest::newRow("a byte every second") << 0 << 1;
        QTest::newRow("a byte every 9 s") << 0 << 9;
        QTest::newRow("200 KB at once, then a byte every 9 s") << 200 * 1024 << 9;
    }

    void trickle_endsWhenTheTimeInHandIsSpent()
    {
        QFETCH(int, vorab);
        QFETCH(int, abstand);
        const QString abbruch = u"WinComS fehler Seite kommt zu langsam: unter 1024 Bytes/s Pos.: 4"_s;
        AbrufFixture f;
        Probeserver server;
        const QString körper = f.temp + u"/Spr0.KvT"_s;
        const QDateTime anfang = f.uhr.jetzt();
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/tropfen"_s, 4);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        server.schicken("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + QByteArray(vorab, 'v'));
        QTRY_COMPARE(QFileInfo(körper).size(), qint64(vorab));
        // Since when the request has had its full time in hand.
        const QDateTime voll = vorab > 0 ? f.uhr.jetzt() : anfang;
        // In half seconds.
        for (int schritt = 0; f.empfangen.isEmpty() && schritt < 120; ++schritt) {
            if (schritt % (2 * abstand) == 0) {
                const qint64 vorher = QFileInfo(körper).size();
                server.schicken("x");
                QTRY_VERIFY(QFileInfo(körper).size() > vorher || f.log.text().contains(abbruch));
            }
            f.gehen(0.5);
        }
        QCOMPARE(f.empfangen.count(), 1);
        const double dauer = voll.msecsTo(f.uhr.jetzt()) / 1000.0;
        QVERIFY2(dauer >= 30 && dauer <= 31.2, qPrintable(QString::number(dauer)));
        QCOMPARE(f.empfangen.first().at(0).toString(), QString());
        QCOMPARE(f.logZeilen(abbruch), 1);
        QCOMPARE(f.w.State(), 0);
    }
};

QTEST_GUILESS_MAIN(TstFeindlicheServer)
#include "tst_feindlicheserver.moc"
