#include "abruffixture.h"
#include "probeserver.h"

#include <QFile>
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

    // One byte a second keeps re-arming the idle deadline; the request still ends.
    void trickle_endsAfterTheLongestTime()
    {
        AbrufFixture f;
        Probeserver server;
        const QDateTime anfang = f.uhr.jetzt();
        f.w.ISender(u"http://"_s + QString::fromLatin1(server.adresse()) + u"/tropfen"_s, 4);
        f.gehen(0.11);
        QTRY_VERIFY(server.angefragt());
        server.schicken("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        QTRY_VERIFY(f.fortschritt.count() > 0);
        int sekunden = 0;
        while (f.empfangen.isEmpty() && sekunden < 40) {
            const qsizetype vorher = f.fortschritt.count();
            server.schicken("x");
            QTRY_VERIFY(f.fortschritt.count() > vorher || f.w.State() == 0 || f.log.text().contains(u"Zeitlimit"_s));
            f.gehen(1);
            ++sekunden;
        }
        QCOMPARE(f.empfangen.count(), 1);
        const double dauer = anfang.msecsTo(f.uhr.jetzt()) / 1000.0;
        QVERIFY2(dauer >= 30 && dauer <= 31.2, qPrintable(QString::number(dauer)));
        QCOMPARE(f.empfangen.first().at(0).toString(), QString());
        QCOMPARE(f.logZeilen(u"WinComS fehler Zeitlimit 30 s überschritten Pos.: 4"_s), 1);
        QCOMPARE(f.w.State(), 0);
    }
};

QTEST_GUILESS_MAIN(TstFeindlicheServer)
#include "tst_feindlicheserver.moc"
