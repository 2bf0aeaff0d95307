// The time window's logic against the simulated site's summer-time table and RFC 868 service
// on 127.0.0.1, with the site on the test's clock.

#include "sandbox.h"
#include "zeitaufbau.h"
#include "zeitdienst.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Zeitdienst::Antwort)

class ZeitabfrageSandboxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabelleUndZeit_vomSimuliertenServer_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("angezeigt");
        QTest::newRow("summer") << QDateTime(QDate(2030, 7, 1), QTime(10, 0, 5), QTimeZone::utc())
                                << u"01.07.2030 12:00:05"_s;
        QTest::newRow("winter") << QDateTime(QDate(2030, 1, 15), QTime(10, 0, 5), QTimeZone::utc())
                                << u"15.01.2030 11:00:05"_s;
    }
    void tabelleUndZeit_vomSimuliertenServer()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QString, angezeigt);
        ZeitAufbau a({}, {}, utc);
        Sandbox site(a.uhr);
        QVERIFY(site.starten(0, 0));
        a.einstellungen->schreiben(Einstellung::Zeitserver1, u"127.0.0.1:%1"_s.arg(site.zeitPort()));
        a.einstellungen->schreiben(Einstellung::SommerTabelle,
                                   u"http://%1/palvaro/sommer.mic"_s.arg(site.adresse()));
        a.zeit->Install();
        a.zeit->ZeitAbfrage(false, false);
        QTRY_VERIFY(a.zeit->InternetZeitGültig);
        QVERIFY(a.zeit->SommerGeladen);
        a.zeit->TimITakt();
        QCOMPARE(a.zeit->InternetZeit, angezeigt);
        // The site's clock stands at a whole second; the window takes the middle of it.
        QCOMPARE(a.zeit->internetZeitUtc(), utc.addMSecs(500));
        // The table request carried the whole address.
        const auto &anfragen = site.marktplatz().anfragen();
        QVERIFY(!anfragen.empty());
        QCOMPARE(anfragen.back().ziel, u"http://%1/palvaro/sommer.mic"_s.arg(site.adresse()));
        QCOMPARE(anfragen.back().methode, u"GET"_s);
    }

    void zeitdienstStoerung_data()
    {
        QTest::addColumn<Zeitdienst::Antwort>("antwort");
        QTest::addColumn<bool>("neustart");
        QTest::newRow("three bytes") << Zeitdienst::Antwort::DreiBytes << true;
        QTest::newRow("five bytes") << Zeitdienst::Antwort::FuenfBytes << true;
        QTest::newRow("closed at once") << Zeitdienst::Antwort::Schliessen << true;
        QTest::newRow("silence") << Zeitdienst::Antwort::Schweigen << false;
    }
    void zeitdienstStoerung()
    {
        QFETCH(Zeitdienst::Antwort, antwort);
        QFETCH(bool, neustart);
        ZeitAufbau a({}, {}, QDateTime(QDate(2030, 1, 15), QTime(10, 0), QTimeZone::utc()));
        Sandbox site(a.uhr);
        QVERIFY(site.starten(0, 0));
        a.einstellungen->schreiben(Einstellung::Zeitserver1, u"127.0.0.1:%1"_s.arg(site.zeitPort()));
        a.zeit->Install();
        a.abfrageOhneTabelle();
        site.zeitdienst().stoeren(antwort, 1);
        if (neustart) {
            // The server closed without four bytes: the same server again after 4 s.
            QTRY_VERIFY(!a.zeit->FristAktiv);
            QCOMPARE(a.zeit->InternetZeit, u"Verbinde mit Zeitserver"_s);
            a.vor(4.0);
            QTRY_VERIFY(a.zeit->InternetZeitGültig);
            // The middle of the second the site sent.
            QCOMPARE(a.zeit->internetZeitUtc(), a.uhr.jetzt().addMSecs(500));
        } else {
            QTest::qWait(50);
            a.vor(3.9);
            QVERIFY(a.zeit->FristAktiv);
            a.vor(0.2);
            QCOMPARE(a.zeit->InternetZeit, InternetTime::FehlerText);
            QVERIFY(!a.zeit->InternetZeitGültig);
        }
    }

    // A server that sends a "table" without end: the fetch fails at the size limit, long before
    // its time-out, and keeps nothing of it.
    void tabelle_ohneEnde_scheitertAnDerGrenze()
    {
        ZeitAufbau a({}, {}, QDateTime(QDate(2030, 1, 15), QTime(10, 0), QTimeZone::utc()));
        QTcpServer flut;
        QVERIFY(flut.listen(QHostAddress::LocalHost));
        connect(&flut, &QTcpServer::newConnection, &flut, [&flut] {
            QTcpSocket *s = flut.nextPendingConnection();
            s->write("HTTP/1.0 200 OK\r\n\r\n28.03.2004*31.10.2004*");
            s->write(QByteArray(4 * 1024 * 1024, '*'));
        });
        a.einstellungen->schreiben(Einstellung::SommerTabelle,
                                   u"http://127.0.0.1:%1/sommer.mic"_s.arg(flut.serverPort()));
        a.zeit->Install();
        a.zeit->ZeitAbfrage(false, false);
        QTRY_COMPARE(a.zeit->InternetZeit, InternetTime::FehlerText);
        QVERIFY(a.log->text().contains(u"Antwort größer als 64 KiB"_s));
        QVERIFY(a.zeit->AntwortPuffer.isEmpty());
        QVERIFY(!a.zeit->SommerGeladen);
        QVERIFY(!a.zeit->FristAktiv);
    }

    void automatik_gehtZumNaechstenServer()
    {
        ZeitAufbau a({}, {}, QDateTime(QDate(2030, 1, 15), QTime(10, 0), QTimeZone::utc()));
        Sandbox site(a.uhr);
        QVERIFY(site.starten(0, 0));
        // The first server is a port nobody listens on any more.
        QTcpServer frei;
        QVERIFY(frei.listen(QHostAddress::LocalHost));
        const QString tot = u"127.0.0.1:%1"_s.arg(frei.serverPort());
        frei.close();
        a.einstellungen->schreiben(Einstellung::Zeitserver1, tot);
        a.einstellungen->schreiben(Einstellung::Zeitserver2, u"127.0.0.1:%1"_s.arg(site.zeitPort()));
        a.einstellungen->schreiben(Einstellung::SommerTabelle, u"http://%1/sommer.mic"_s.arg(site.adresse()));
        a.zeit->Install();
        a.verbindung.InternetDa = true;
        site.uhrVersetzen(90 * 1000); // the site's clock runs 90 s ahead
        a.zeit->ZeitAbfrage(true, true);
        QTRY_VERIFY(a.zeit->SommerGeladen);
        QCOMPARE(a.zeit->serverWahl(), 0);
        QTest::qWait(50);
        QVERIFY(!a.zeit->InternetZeitGültig);
        a.vor(3.1);
        QCOMPARE(a.zeit->serverWahl(), 1);
        QTRY_VERIFY(a.zeit->InternetZeitGültig);
        // RFC 868 gives whole seconds; the clock stood at .100, the window takes .500.
        const QDateTime server = a.uhr.jetzt().addSecs(90).addMSecs(-100);
        QCOMPARE(a.zeit->internetZeitUtc(), server.addMSecs(500));
        // The refinement asks the same server again; the clock stands still while each answer
        // comes over the socket, and the clock is set when it has ended.
        QVERIFY(a.zeit->VerfeinerungAktiv);
        for (int ms = 0; ms < 40000 && a.systemuhr.aufrufe.isEmpty(); ++ms) {
            a.vor(0.001);
            if (a.zeit->FristAktiv) {
                QCOMPARE(a.zeit->serverWahl(), 1);
                QTRY_VERIFY(!a.zeit->FristAktiv);
            }
        }
        QVERIFY(!a.zeit->VerfeinerungAktiv);
        QCOMPARE(a.zeit->versatz().antworten(), Versatzintervall::AntwortenHöchstens);
        QCOMPARE(a.systemuhr.aufrufe.size(), 1);
        QVERIFY(!a.systemuhr.aufrufe.at(0).interaktiv);
        const qint64 fehlerMs = a.systemuhr.aufrufe.at(0).mikrosekundenUtc / 1000
            - a.uhr.jetzt().addSecs(90).toMSecsSinceEpoch();
        QVERIFY2(qAbs(fehlerMs) <= 19, qPrintable(u"set %1 ms off the site's time"_s.arg(fehlerMs)));
    }
};

QTEST_GUILESS_MAIN(ZeitabfrageSandboxTest)
#include "tst_zeitabfrage_sandbox.moc"
