// The time window's logic with a server played by the test: decoding, summer time, time-outs,
// restarts, retries, the running internet time and setting the clock.

#include "zeitaufbau.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Systemuhr::Ablehnung)

namespace {
const QByteArray Jahr2000("\xbc\x17\xc2\x00", 4);
const QString Ohne = u"127.0.0.1:1"_s;
}

class InternetTimeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void install_fuelltServerUndStarttext()
    {
        ZeitAufbau a({u"127.0.0.1:11"_s, u" 127.0.0.1:12 "_s});
        QCOMPARE(a.zeit->zeitServer().size(), 7);
        QCOMPARE(a.zeit->zeitServer().at(0), u"127.0.0.1:11"_s);
        QCOMPARE(a.zeit->serverWahl(), 0);
        QCOMPARE(a.zeit->InternetZeit, u"Bitte stellen Sie, mit eimem Zeitserver, eine Verbindung her."_s);
        QVERIFY(!a.zeit->SynAn);
        QVERIFY(a.zeit->VerbindenAn);
        QCOMPARE(a.zeit->NtpText, u"NTP: an, nicht synchronisiert"_s);
    }

    void vierBytes_inStuecken_gebenDieZeit_data()
    {
        QTest::addColumn<QList<QByteArray>>("stücke");
        QTest::addColumn<QByteArray>("tabelle");
        QTest::addColumn<QString>("angezeigt");
        const QByteArray winter = "28.03.1999*31.10.1999*26.03.2000*29.10.2000*";
        const QByteArray deckt = "30.12.1999*02.01.2000*";
        const QList<QByteArray> ganz{Jahr2000};
        QTest::newRow("whole, winter") << ganz << winter << u"01.01.2000 01:00:00"_s;
        QTest::newRow("whole, covered pair") << ganz << deckt << u"01.01.2000 02:00:00"_s;
        QTest::newRow("1+3") << QList<QByteArray>{Jahr2000.left(1), Jahr2000.mid(1)} << winter
                             << u"01.01.2000 01:00:00"_s;
        QTest::newRow("2+2, covered") << QList<QByteArray>{Jahr2000.left(2), Jahr2000.mid(2)} << deckt
                                      << u"01.01.2000 02:00:00"_s;
        QTest::newRow("1+1+1+1") << QList<QByteArray>{Jahr2000.left(1), Jahr2000.mid(1, 1), Jahr2000.mid(2, 1),
                                                      Jahr2000.mid(3)}
                                 << winter << u"01.01.2000 01:00:00"_s;
        QTest::newRow("pair ends that day") << ganz << QByteArray("30.12.1999*01.01.2000*")
                                            << u"01.01.2000 01:00:00"_s;
        QTest::newRow("pair starts that day") << ganz << QByteArray("01.01.2000*02.01.2000*")
                                              << u"01.01.2000 02:00:00"_s;
    }
    void vierBytes_inStuecken_gebenDieZeit()
    {
        QFETCH(QList<QByteArray>, stücke);
        QFETCH(QByteArray, tabelle);
        QFETCH(QString, angezeigt);
        ZeitAufbau a;
        a.abfrageOhneTabelle(false, false, tabelle);
        QCOMPARE(a.zeit->InternetZeit, u"Verbinde mit Zeitserver"_s);
        QVERIFY(!a.zeit->VerbindenAn);
        a.antwort(stücke);
        a.zeit->TimITakt();
        QCOMPARE(a.zeit->InternetZeit, angezeigt);
        // The middle of the second the server sent.
        QCOMPARE(a.zeit->internetZeitUtc(), QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0, 500), QTimeZone::utc()));
        QVERIFY(a.zeit->SynAn);
        QVERIFY(a.zeit->VerbindenAn);
        QVERIFY(a.zeit->ServerAn);
        QVERIFY(!a.zeit->FristAktiv);
        // Without Automatik nothing is set.
        QVERIFY(a.systemuhr.aufrufe.isEmpty());
        a.vor(1.0);
        QCOMPARE(a.zeit->InternetZeit, angezeigt.left(17) + u"01"_s);
    }

    void falscheLaenge_startetNeu_hoechstensDreimal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("three bytes") << Jahr2000.left(3);
        QTest::newRow("five bytes") << Jahr2000 + '\0';
        QTest::newRow("nothing") << QByteArray();
    }
    void falscheLaenge_startetNeu_hoechstensDreimal()
    {
        QFETCH(QByteArray, bytes);
        ZeitAufbau a;
        a.abfrageOhneTabelle();
        for (int neustart = 1; neustart <= 3; ++neustart) {
            a.antwort({bytes}, true);
            QVERIFY(!a.zeit->InternetZeitGültig);
            QCOMPARE(a.zeit->InternetZeit, u"Verbinde mit Zeitserver"_s);
            // The same server again, but not within 4 s of the last query.
            QVERIFY(!a.zeit->FristAktiv);
            a.vor(3.9);
            QVERIFY(!a.zeit->FristAktiv);
            a.vor(0.2);
            QVERIFY2(a.zeit->FristAktiv, "the restart connects after 4 s");
        }
        a.antwort({bytes}, true);
        QCOMPARE(a.zeit->InternetZeit, InternetTime::FehlerText);
        QVERIFY(a.zeit->VerbindenAn);
        QVERIFY(!a.zeit->SynAn);
        QVERIFY(!a.zeit->FristAktiv);
        a.vor(10);
        QCOMPARE(a.zeit->InternetZeit, InternetTime::FehlerText);
    }

    void zeitueberschreitung_data()
    {
        QTest::addColumn<bool>("tabelle");
        QTest::addColumn<bool>("verbunden");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<double>("frist");
        QTest::newRow("table") << true << false << QTime(12, 0) << 8.0;
        QTest::newRow("table, connected") << true << true << QTime(12, 0) << 8.0;
        QTest::newRow("time server") << false << false << QTime(12, 0) << 3.0;
        QTest::newRow("time server, connected") << false << true << QTime(12, 0) << 4.0;
        QTest::newRow("across midnight") << false << true << QTime(23, 59, 58) << 4.0;
        QTest::newRow("table across midnight") << true << false << QTime(23, 59, 55) << 8.0;
    }
    void zeitueberschreitung()
    {
        QFETCH(bool, tabelle);
        QFETCH(bool, verbunden);
        QFETCH(QTime, start);
        QFETCH(double, frist);
        ZeitAufbau a({}, {}, QDateTime(QDate(2030, 1, 15), start));
        if (tabelle)
            a.zeit->ZeitAbfrage(false, false);
        else
            a.abfrageOhneTabelle();
        QCOMPARE(a.zeit->AbfrageArt, tabelle ? 1 : 0);
        if (verbunden)
            a.zeit->TimeGVerbunden();
        a.vor(frist - 0.1);
        QVERIFY(a.zeit->FristAktiv);
        QVERIFY(!a.zeit->VerbindenAn);
        a.vor(0.2);
        QVERIFY(!a.zeit->FristAktiv);
        QCOMPARE(a.zeit->InternetZeit, InternetTime::FehlerText);
        QVERIFY(a.zeit->VerbindenAn);
        QVERIFY(a.zeit->ServerAn);
        QVERIFY(!a.zeit->SynAn);
    }

    void zeitueberschreitung_wiederholtNurMitAutomatikUndOnline_data()
    {
        QTest::addColumn<bool>("automatik");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("tabelle");
        QTest::addColumn<int>("wahl");
        QTest::newRow("automatic, online") << true << true << false << 1;
        QTest::newRow("automatic, online, table") << true << true << true << 1;
        QTest::newRow("automatic, offline") << true << false << false << 0;
        QTest::newRow("button, online") << false << true << false << 0;
    }
    void zeitueberschreitung_wiederholtNurMitAutomatikUndOnline()
    {
        QFETCH(bool, automatik);
        QFETCH(bool, online);
        QFETCH(bool, tabelle);
        QFETCH(int, wahl);
        ZeitAufbau a({u"127.0.0.1:1"_s, u"127.0.0.1:2"_s});
        a.verbindung.InternetDa = online;
        QSignalSpy nichtGestellt(a.zeit.get(), &InternetTime::automatischNichtGestellt);
        if (tabelle)
            a.zeit->ZeitAbfrage(automatik, true);
        else
            a.abfrageOhneTabelle(automatik, true);
        a.vor(tabelle ? 8.1 : 3.1);
        QCOMPARE(a.zeit->serverWahl(), wahl);
        const bool wiederholt = wahl != 0;
        QCOMPARE(a.zeit->FristAktiv, wiederholt);
        QCOMPARE(a.zeit->VerbindenAn, !wiederholt);
        QCOMPARE(nichtGestellt.size(), automatik ? 1 : 0);
        if (automatik)
            QCOMPARE(nichtGestellt.at(0).at(0).toString(),
                     tabelle ? u"Die Uhr wurde nicht gestellt: Sommerzeittabelle: keine Antwort von "
                               "http://127.0.0.1:1/sommer.mic."_s
                             : u"Die Uhr wurde nicht gestellt: Zeitserver 127.0.0.1:1 antwortet nicht."_s);
        if (wiederholt) {
            // The retry runs with Automatik but no longer hides the window.
            QVERIFY(a.zeit->Automatik);
            QVERIFY(!a.zeit->Schließen);
        }
    }

    void wiederholung_wartetVierSekundenAufDenselbenServer_data()
    {
        QTest::addColumn<QStringList>("server");
        QTest::addColumn<bool>("gehalten");
        QTest::newRow("same server") << QStringList{Ohne, Ohne} << true;
        QTest::newRow("other server") << QStringList{Ohne, u"127.0.0.1:2"_s} << false;
    }
    void wiederholung_wartetVierSekundenAufDenselbenServer()
    {
        QFETCH(QStringList, server);
        QFETCH(bool, gehalten);
        ZeitAufbau a(server);
        a.verbindung.InternetDa = true;
        a.abfrageOhneTabelle(true);
        a.vor(3.1);
        QCOMPARE(a.zeit->serverWahl(), 1);
        QCOMPARE(a.zeit->FristAktiv, !gehalten);
        QCOMPARE(a.zeit->InternetZeit, u"Verbinde mit Zeitserver"_s);
        a.vor(0.8);
        QCOMPARE(a.zeit->FristAktiv, !gehalten);
        a.vor(0.15);
        QVERIFY(a.zeit->FristAktiv);
    }

    void internetzeit_laeuftUeberMitternachtUndUhrwechselWeiter()
    {
        ZeitAufbau a({}, {}, QDateTime(QDate(2030, 1, 15), QTime(23, 59, 59, 500), QTimeZone::utc()));
        a.abfrageOhneTabelle();
        // The server sends 23:59:59; the middle of that second is the true time here.
        const QDateTime wahr = a.uhr.jetzt();
        a.antwort({ZeitAufbau::bytesFür(wahr)});
        QCOMPARE(a.zeit->internetZeitUtc(), wahr);
        a.vor(1.2); // 00:00:00.700 of the next day
        QCOMPARE(a.zeit->internetZeitUtc(), wahr.addMSecs(1200));
        QCOMPARE(a.zeit->InternetZeit, u"16.01.2030 01:00:00"_s);
        // Setting the system clock does not move the internet time.
        a.uhr.verstellen(a.uhr.jetzt().addSecs(-3600));
        a.zeit->TimITakt();
        QCOMPARE(a.zeit->internetZeitUtc(), wahr.addMSecs(1200));
        QCOMPARE(a.zeit->Abweichung, u"Die Systemzeit geht 3600,000 s nach"_s);
    }

    void synchronisieren_stelltAmAnfangDerNaechstenSekunde()
    {
        ZeitAufbau a;
        a.abfrageOhneTabelle();
        // The server is 10 s ahead of the system clock.
        const QDateTime server = a.uhr.jetzt().addSecs(10);
        a.antwort({ZeitAufbau::bytesFür(server)});
        a.vor(0.3);
        a.zeit->Synchronisieren();
        QVERIFY(a.systemuhr.aufrufe.isEmpty());
        QVERIFY(!a.zeit->SynAn);
        QVERIFY(!a.zeit->VerbindenAn);
        // The internet time stands at .800 of the server's second: the middle, and 0.3 s since.
        a.vor(0.19);
        QVERIFY(a.systemuhr.aufrufe.isEmpty());
        a.vor(0.02);
        QCOMPARE(a.systemuhr.aufrufe.size(), 1);
        QCOMPARE(a.systemuhr.aufrufe.at(0).mikrosekundenUtc, server.addMSecs(1010).toMSecsSinceEpoch() * 1000);
        QVERIFY(a.systemuhr.aufrufe.at(0).interaktiv);
        QCOMPARE(a.zeit->Hinweis, u"Die Systemzeit wurde gestellt."_s);
        QVERIFY(a.zeit->SynAn);
        QVERIFY(a.zeit->VerbindenAn);
        a.vor(1);
        QCOMPARE(a.systemuhr.aufrufe.size(), 1);
    }

    // RFC 868 sends the whole second only: the first answer leaves a second and a round trip
    // unknown. The same server is asked again, at least 4 s apart, each time when its clock would
    // turn to a new second if the offset were the middle of what is left; six answers leave
    // 1000 ms / 2^5 and the round trip (and a millisecond per halving from rounding), at most
    // 38 ms and the round trip. Set from the middle, the clock lands within half of that: 19 ms
    // and half the round trip, under 50 ms for round trips up to 62 ms, 119 ms for 200 ms. That
    // bound holds wherever in the round trip the server reads its clock, and is reached when it
    // reads at the connection or at the answer; a server that reads half a round trip after the
    // connection, as the timing of the queries expects, is met within 19 ms whatever the round trip.
    void gestellteZeit_liegtBeiDerWahrenZeitDesServers_data()
    {
        QTest::addColumn<int>("bruchteilMs");
        QTest::addColumn<int>("umlaufMs");
        QTest::addColumn<double>("lesenAnteil");
        QTest::addColumn<int>("grenzeMs");
        for (const int umlauf : {0, 20, 200}) {
            for (const int bruchteil : {0, 250, 500, 750, 999})
                QTest::addRow("fraction .%03d, round trip %d ms", bruchteil, umlauf) << bruchteil << umlauf << 0.5 << 19;
        }
        for (const int umlauf : {20, 200}) {
            for (const double anteil : {0.0, 1.0})
                QTest::addRow("round trip %d ms, read at %.0f of it", umlauf, anteil)
                    << 250 << umlauf << anteil << 19 + umlauf / 2;
        }
    }
    void gestellteZeit_liegtBeiDerWahrenZeitDesServers()
    {
        QFETCH(int, bruchteilMs);
        QFETCH(int, umlaufMs);
        QFETCH(double, lesenAnteil);
        QFETCH(int, grenzeMs);
        ZeitAufbau a;
        // The first query starts at 12:00:00 of the system clock and the server reads its clock
        // one round trip and its share of another later, at 12:00:07 and the fraction.
        const qint64 versatzMs = 7000 + bruchteilMs - umlaufMs - qRound64(lesenAnteil * umlaufMs);
        const auto wahr = [&] { return a.uhr.jetzt().addMSecs(versatzMs); };
        a.abfrageOhneTabelle(true);
        const ZeitAufbau::Gespielt g = a.serverSpielen(wahr, umlaufMs, lesenAnteil);
        QCOMPARE(g.gelesen.first().time(), QTime(12, 0, 7, bruchteilMs));
        QCOMPARE(a.zeit->UmlaufMs, umlaufMs);
        QCOMPARE(g.startMs.size(), Versatzintervall::AntwortenHöchstens);
        QCOMPARE(a.zeit->versatz().antworten(), Versatzintervall::AntwortenHöchstens);
        QVERIFY(a.zeit->versatz().breiteMs() <= 38 + umlaufMs);
        for (qsizetype i = 1; i < g.startMs.size(); ++i) {
            const qint64 abstand = g.startMs.at(i) - g.startMs.at(i - 1);
            QVERIFY2(abstand >= InternetTime::AbstandMs && abstand < InternetTime::AbstandMs + 1000,
                     qPrintable(u"queries %1 ms apart"_s.arg(abstand)));
        }
        // Automatik sets the clock only now, at the start of the next internet second.
        QVERIFY(a.systemuhr.aufrufe.isEmpty());
        for (int ms = 0; ms < 1000 && a.systemuhr.aufrufe.isEmpty(); ++ms)
            a.vor(0.001);
        QCOMPARE(a.systemuhr.aufrufe.size(), 1);
        const qint64 fehlerMs = a.systemuhr.aufrufe.at(0).mikrosekundenUtc / 1000 - wahr().toMSecsSinceEpoch();
        QVERIFY2(qAbs(fehlerMs) <= grenzeMs, qPrintable(u"set %1 ms off the server's true time"_s.arg(fehlerMs)));
        QCOMPARE(a.systemuhr.aufrufe.at(0).mikrosekundenUtc % 1000000, qint64(0));
    }

    // While the refinement asks again, the window stays as after the first answer: the internet
    // time runs on and can be set, and each answer moves it by its correction only, towards the
    // server's time.
    void internetzeit_laeuftUndSchaerftSichWaehrendDerVerfeinerung()
    {
        ZeitAufbau a;
        // The fraction is .000: the first answer alone puts the internet time 500 ms ahead.
        const auto wahr = [&] { return a.uhr.jetzt().addMSecs(10000); };
        const auto vorsprung = [&] { return a.uhr.jetzt().msecsTo(a.zeit->internetZeitUtc()); };
        a.abfrageOhneTabelle();
        a.serverSpielen(wahr, 0, 0.5, {}, 1);
        QCOMPARE(vorsprung(), 10500);
        int abfragen = 1;
        while (a.zeit->VerfeinerungAktiv) {
            for (int ms = 0; ms < 6000 && !a.zeit->FristAktiv; ++ms)
                a.vor(0.001);
            QVERIFY(a.zeit->FristAktiv);
            ++abfragen;
            QCOMPARE(a.zeit->InternetZeit, a.zeit->internetZeitAnzeige().toString(u"dd.MM.yyyy HH:mm:ss"_s));
            QVERIFY(a.zeit->InternetZeitGültig);
            QVERIFY(a.zeit->SynAn);
            QVERIFY(a.zeit->VerbindenAn);
            QVERIFY(a.zeit->ServerAn);
            const qint64 vorher = vorsprung();
            const qint64 breiteVorher = a.zeit->versatz().breiteMs();
            a.serverSpielen(wahr, 0, 0.5, {}, 1);
            QVERIFY(qAbs(vorsprung() - vorher) <= breiteVorher / 2);
            QVERIFY(qAbs(vorsprung() - 10000) <= a.zeit->versatz().breiteMs() / 2 + 1);
        }
        QCOMPARE(abfragen, Versatzintervall::AntwortenHöchstens);
        QVERIFY(qAbs(vorsprung() - 10000) <= 19);
        QVERIFY(a.systemuhr.aufrufe.isEmpty());
    }

    // A refinement query that fails ends the refinement: no restart, no other server, the internet
    // time stays, and an automatic query sets the clock from what the answers before gave.
    void verfeinerung_scheitert_stelltMitDerBestenSchaetzung_data()
    {
        using S = ZeitAufbau::Spiel;
        QTest::addColumn<QList<ZeitAufbau::Spiel>>("spiele");
        QTest::addColumn<bool>("springt"); // the server's clock is set 2 s on after its second answer
        QTest::addColumn<QString>("grund");
        QTest::newRow("no answer") << QList<S>{S::Richtig, S::Richtig, S::Schweigen} << false << u"antwortet nicht"_s;
        QTest::newRow("three bytes") << QList<S>{S::Richtig, S::Richtig, S::DreiBytes} << false
                                     << u"schloss nach 3 Bytes"_s;
        QTest::newRow("five bytes") << QList<S>{S::Richtig, S::Richtig, S::FuenfBytes} << false
                                    << u"schloss nach 5 Bytes"_s;
        QTest::newRow("clock set meanwhile") << QList<S>{} << true << u"passt nicht zu seinen früheren Antworten"_s;
    }
    void verfeinerung_scheitert_stelltMitDerBestenSchaetzung()
    {
        QFETCH(QList<ZeitAufbau::Spiel>, spiele);
        QFETCH(bool, springt);
        QFETCH(QString, grund);
        ZeitAufbau a({u"127.0.0.1:1"_s, u"127.0.0.1:2"_s});
        a.verbindung.InternetDa = true;
        QSignalSpy verbergen(a.zeit.get(), &InternetTime::verbergen);
        QSignalSpy status(a.zeit.get(), &InternetTime::statusMelden);
        // The server is 10.1 s ahead when first asked: the first answer alone errs by 400 ms.
        int gelesen = 0;
        const auto wahr = [&] {
            const qint64 sprung = springt && gelesen++ >= 2 ? 2000 : 0;
            return a.uhr.jetzt().addMSecs(10100 + sprung);
        };
        a.abfrageOhneTabelle(true, true);
        const ZeitAufbau::Gespielt g = a.serverSpielen(wahr, 0, 0.5, spiele);
        QCOMPARE(g.startMs.size(), 3);
        QCOMPARE(a.zeit->versatz().antworten(), 2);
        QVERIFY(!a.zeit->VerfeinerungAktiv);
        QVERIFY(a.zeit->InternetZeitGültig);
        QVERIFY(a.log->text().contains(grund));
        a.vor(1.0);
        QCOMPARE(a.systemuhr.aufrufe.size(), 1);
        QVERIFY(a.zeit->SynAn);
        const qint64 fehlerMs
            = a.systemuhr.aufrufe.at(0).mikrosekundenUtc / 1000 - a.uhr.jetzt().addMSecs(10100).toMSecsSinceEpoch();
        QVERIFY2(qAbs(fehlerMs) <= a.zeit->versatz().breiteMs() / 2 && qAbs(fehlerMs) < 300,
                 qPrintable(u"set %1 ms off the server's true time"_s.arg(fehlerMs)));
        QCOMPARE(verbergen.size(), 1);
        QCOMPARE(status.size(), 1);
        QVERIFY(status.at(0).at(0).toString().startsWith(u"Zeit-update um "_s));
        // Nothing asks again.
        a.vor(10);
        QVERIFY(!a.zeit->FristAktiv);
        QCOMPARE(a.zeit->serverWahl(), 0);
        QCOMPARE(a.systemuhr.aufrufe.size(), 1);
        QVERIFY(a.zeit->InternetZeit.startsWith(u"15.01.2030 13:00:"_s));
    }

    // "Synchronisieren" is there from the first answer and sets the clock from the estimate as it
    // stands; the refinement goes on. An automatic query still sets the clock at the refinement's
    // end, unless the user's setting is still under way then: that one reports.
    void synchronisieren_waehrendDerVerfeinerung_data()
    {
        QTest::addColumn<bool>("automatik");
        QTest::addColumn<int>("antwortenVorher");
        QTest::addColumn<bool>("dienstWartet"); // timedated answers the user's setting only after the end
        QTest::addColumn<int>("aufrufe");
        QTest::newRow("by hand") << false << 3 << false << 1;
        QTest::newRow("automatic, the user sets first") << true << 3 << false << 2;
        QTest::newRow("automatic, the user's setting under way at the end") << true << 5 << true << 1;
    }
    void synchronisieren_waehrendDerVerfeinerung()
    {
        QFETCH(bool, automatik);
        QFETCH(int, antwortenVorher);
        QFETCH(bool, dienstWartet);
        QFETCH(int, aufrufe);
        ZeitAufbau a;
        QSignalSpy verbergen(a.zeit.get(), &InternetTime::verbergen);
        QSignalSpy status(a.zeit.get(), &InternetTime::statusMelden);
        // The fraction is .000: the first answer alone puts the clock 500 ms ahead.
        const auto wahr = [&] { return a.uhr.jetzt().addMSecs(10000); };
        a.abfrageOhneTabelle(automatik, automatik);
        a.serverSpielen(wahr, 0, 0.5, {}, antwortenVorher);
        QVERIFY(a.zeit->VerfeinerungAktiv);
        QVERIFY(a.zeit->SynAn);
        QVERIFY(a.zeit->VerbindenAn);
        a.systemuhr.sofortAntworten = !dienstWartet;
        a.zeit->Synchronisieren();
        for (int ms = 0; ms < 1000 && a.systemuhr.aufrufe.isEmpty(); ++ms)
            a.vor(0.001);
        QCOMPARE(a.systemuhr.aufrufe.size(), 1);
        QVERIFY(a.systemuhr.aufrufe.at(0).interaktiv);
        const qint64 fehlerMs = a.systemuhr.aufrufe.at(0).mikrosekundenUtc / 1000 - wahr().toMSecsSinceEpoch();
        QVERIFY2(qAbs(fehlerMs) <= a.zeit->versatz().breiteMs() / 2 && qAbs(fehlerMs) < 150,
                 qPrintable(u"set %1 ms off the server's true time"_s.arg(fehlerMs)));
        if (!dienstWartet) {
            QVERIFY(a.zeit->SynAn);
            QVERIFY(a.zeit->VerbindenAn);
        }
        a.serverSpielen(wahr);
        QVERIFY(!a.zeit->VerfeinerungAktiv);
        QCOMPARE(a.zeit->versatz().antworten(), Versatzintervall::AntwortenHöchstens);
        if (dienstWartet)
            a.systemuhr.antworten(Systemuhr::Ablehnung::Keine);
        a.vor(1.0);
        QCOMPARE(a.systemuhr.aufrufe.size(), aufrufe);
        QCOMPARE(a.zeit->Hinweis, u"Die Systemzeit wurde gestellt."_s);
        QCOMPARE(verbergen.size(), automatik ? 1 : 0);
        QCOMPARE(status.size(), automatik ? 1 : 0);
        if (automatik)
            QVERIFY(status.at(0).at(0).toString().startsWith(u"Zeit-update um "_s));
        QCOMPARE(a.systemuhr.aufrufe.last().interaktiv, aufrufe == 1);
        QVERIFY(a.zeit->SynAn);
        QVERIFY(a.zeit->VerbindenAn);
    }

    void automatik_stelltUndMeldetImHauptfenster()
    {
        ZeitAufbau a;
        QSignalSpy verbergen(a.zeit.get(), &InternetTime::verbergen);
        QSignalSpy status(a.zeit.get(), &InternetTime::statusMelden);
        const auto wahr = [&] { return a.uhr.jetzt().addSecs(-2); };
        a.abfrageOhneTabelle(true, true);
        a.antwort({ZeitAufbau::bytesFür(wahr())});
        // Not before the refinement has ended.
        QVERIFY(a.zeit->VerfeinerungAktiv);
        a.serverSpielen(wahr);
        QVERIFY(!a.zeit->VerfeinerungAktiv);
        QVERIFY(a.systemuhr.aufrufe.isEmpty());
        QCOMPARE(verbergen.size(), 0);
        QCOMPARE(status.size(), 0);
        a.vor(1.0);
        QCOMPARE(a.systemuhr.aufrufe.size(), 1);
        QVERIFY(!a.systemuhr.aufrufe.at(0).interaktiv);
        QCOMPARE(verbergen.size(), 1);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.at(0).at(0).toString(), u"Zeit-update um "_s + a.uhr.jetzt().toString(u"dd.MM.yyyy HH:mm:ss"_s));
    }

    // The site's offset is the internet time minus the system clock as it stands after the query and
    // its setting: about 0 when the clock moved, the server's lead when the service took the time and
    // left the clock, or when NTP keeps the clock and nothing is set.
    void versatz_folgtDerUhrWieSieSteht_data()
    {
        QTest::addColumn<bool>("ntpHält");
        QTest::addColumn<bool>("uhrBewegt");
        QTest::addColumn<int>("aufrufe");
        QTest::addColumn<qint64>("versatzMs");
        QTest::addColumn<QString>("quelle");
        QTest::newRow("set, the clock moved") << false << true << 1 << qint64(0) << u", Systemuhr gestellt"_s;
        QTest::newRow("taken, the clock stayed") << false << false << 1 << qint64(1500)
                                                 << u", Systemuhr trotz Stellen unverändert"_s;
        QTest::newRow("NTP keeps the clock") << true << false << 0 << qint64(1500) << u", die Systemuhr hält NTP"_s;
    }
    void versatz_folgtDerUhrWieSieSteht()
    {
        QFETCH(bool, ntpHält);
        QFETCH(bool, uhrBewegt);
        QFETCH(int, aufrufe);
        QFETCH(qint64, versatzMs);
        QFETCH(QString, quelle);
        ZeitAufbau a({u"127.0.0.1:1"_s});
        a.systemuhr.ntp = {true, ntpHält, ntpHält};
        a.zeit->ntpAbfragen();
        a.systemuhr.sofortAntworten = false;
        QSignalSpy nichtGestellt(a.zeit.get(), &InternetTime::automatischNichtGestellt);
        const QDateTime start = a.uhr.jetzt().addMSecs(1500);
        const qint64 startMs = a.uhr.monotonMs();
        const auto wahr = [&] { return start.addMSecs(a.uhr.monotonMs() - startMs); };
        QCOMPARE(a.zeit->VersatzText, u"Zeit der Seite: Systemzeit (noch nicht gemessen)"_s);
        a.abfrageOhneTabelle(true);
        a.serverSpielen(wahr, 20);
        // Measured from the answers, before any setting.
        QVERIFY2(qAbs(a.seitenzeit.versatzMs - 1500) <= 50, qPrintable(QString::number(a.seitenzeit.versatzMs)));
        // The first measurement and each refinement that moved it by more than 50 ms are logged.
        const qsizetype gemeldet = a.log->text().count(u"Gebote und Countdown nach der Zeit der Seite"_s);
        QVERIFY(gemeldet >= 1);
        a.vor(1.0);
        QCOMPARE(a.systemuhr.aufrufe.size(), aufrufe);
        if (aufrufe == 1) {
            if (uhrBewegt)
                a.uhr.verstellen(
                    QDateTime::fromMSecsSinceEpoch(a.systemuhr.aufrufe.at(0).mikrosekundenUtc / 1000, QTimeZone::utc()));
            a.systemuhr.antworten(Systemuhr::Ablehnung::Keine);
        }
        QVERIFY2(qAbs(a.seitenzeit.versatzMs - versatzMs) <= 50, qPrintable(QString::number(a.seitenzeit.versatzMs)));
        QCOMPARE(a.seitenzeit.quelle, u"Zeitserver 127.0.0.1:1"_s + quelle);
        QVERIFY2(a.zeit->VersatzText.startsWith(versatzMs > 0 ? u"Zeit der Seite: Systemzeit +1,"_s
                                                              : u"Zeit der Seite: Systemzeit "_s),
                 qPrintable(a.zeit->VersatzText));
        if (versatzMs == 0)
            QVERIFY(a.zeit->VersatzText.contains(u"0,0"_s));
        QVERIFY(a.zeit->VersatzText.endsWith(quelle + u")"_s));
        // A change beyond 50 ms is written to the event log, with what it was.
        QCOMPARE(a.log->text().count(u"Gebote und Countdown nach der Zeit der Seite"_s), gemeldet + (uhrBewegt ? 1 : 0));
        // Nothing is wrong with a clock NTP keeps: no notification.
        QCOMPARE(nichtGestellt.size(), 0);
        if (ntpHält)
            QVERIFY(a.zeit->Hinweis.contains(u"(NTP) hält sie"_s));
    }

    // The answers narrow the site's clock to an interval: a PC clock inside it is as right as they
    // can tell, and bids go by it unchanged rather than by the interval's middle, which is off by
    // up to half its width; a clock outside it gets the measured offset.
    void versatz_pcUhrImGemessenenBereich_bleibtWieSieIst_data()
    {
        QTest::addColumn<qint64>("wahrMs"); // the site's clock ahead of the PC's
        QTest::newRow("the same clock") << qint64(0);
        QTest::newRow("3 ms ahead") << qint64(3);
        QTest::newRow("3 ms behind") << qint64(-3);
    }
    void versatz_pcUhrImGemessenenBereich_bleibtWieSieIst()
    {
        QFETCH(qint64, wahrMs);
        ZeitAufbau a({u"127.0.0.1:1"_s});
        a.systemuhr.ablehnung = Systemuhr::Ablehnung::NichtErlaubt;
        const QDateTime start = a.uhr.jetzt().addMSecs(wahrMs);
        const qint64 startMs = a.uhr.monotonMs();
        const auto wahr = [&] { return start.addMSecs(a.uhr.monotonMs() - startMs); };
        a.abfrageOhneTabelle(true);
        a.serverSpielen(wahr, 20);
        a.vor(1.0);
        QVERIFY(!a.seitenzeit.quelle.isEmpty());
        QCOMPARE(a.seitenzeit.versatzMs, qint64(0));
    }

    // The Date of the site's answers, to the second: while no time server has answered it stands
    // in for the offset, narrowed by each answer; after one has it only checks the finer offset,
    // and a disagreement beyond 2 s is logged once and shown until the dates agree again.
    void seitenDatum_vertrittOderPrueft_data()
    {
        QTest::addColumn<bool>("zeitserver");
        QTest::addColumn<qint64>("serverMs"); // the time server's clock ahead of the PC's
        QTest::addColumn<qint64>("datumMs");  // the clock the site dates its answers by
        QTest::addColumn<qint64>("versatzMs");
        QTest::addColumn<bool>("abweichend");
        QTest::newRow("no time server: the dates stand in")
            << false << qint64(0) << qint64(1500) << qint64(1500) << false;
        QTest::newRow("no time server: dates of the PC's clock") << false << qint64(0) << qint64(0) << qint64(0) << false;
        QTest::newRow("dates agree with the time server")
            << true << qint64(1500) << qint64(1500) << qint64(1500) << false;
        QTest::newRow("dates 1.5 s off: within their check")
            << true << qint64(0) << qint64(1500) << qint64(0) << false;
        QTest::newRow("dates 3 s ahead") << true << qint64(0) << qint64(3000) << qint64(0) << true;
        QTest::newRow("dates 3 s behind") << true << qint64(-1000) << qint64(-4000) << qint64(-1000) << true;
    }
    void seitenDatum_vertrittOderPrueft()
    {
        QFETCH(bool, zeitserver);
        QFETCH(qint64, serverMs);
        QFETCH(qint64, datumMs);
        QFETCH(qint64, versatzMs);
        QFETCH(bool, abweichend);
        ZeitAufbau a({u"127.0.0.1:1"_s});
        a.systemuhr.ablehnung = Systemuhr::Ablehnung::NichtErlaubt;
        if (zeitserver) {
            const QDateTime start = a.uhr.jetzt().addMSecs(serverMs);
            const qint64 startMs = a.uhr.monotonMs();
            a.abfrageOhneTabelle(true);
            a.serverSpielen([&] { return start.addMSecs(a.uhr.monotonMs() - startMs); }, 20);
            a.vor(1.0);
        }
        const QString quelle = zeitserver ? a.seitenzeit.quelle : InternetTime::DatumQuelle;
        // Answers 5 ms after their request, at changing fractions of the second.
        const auto datieren = [&a](qint64 ms, int anzahl) {
            for (int i = 0; i < anzahl; ++i) {
                const QDateTime seite = a.uhr.jetzt().addMSecs(ms + 2).toUTC();
                a.zeit->seitenDatum(seite.addMSecs(-seite.time().msec()), a.uhr.monotonMs(), a.uhr.monotonMs() + 5);
                a.vor(0.137);
            }
        };
        datieren(datumMs, 12);
        QVERIFY2(qAbs(a.seitenzeit.versatzMs - versatzMs) <= (zeitserver ? 50 : 100),
                 qPrintable(QString::number(a.seitenzeit.versatzMs)));
        QCOMPARE(a.seitenzeit.quelle, quelle);
        QCOMPARE(a.zeit->DatumText.isEmpty(), !abweichend);
        const QString gemeldet = u"das Datum der Seite weicht um "_s;
        QCOMPARE(a.log->text().count(gemeldet), abweichend ? 1 : 0);
        if (!abweichend)
            return;
        QVERIFY2(a.zeit->DatumText.startsWith(u"Datum der Seite: "_s + (datumMs > serverMs ? u"+"_s : u"-"_s)),
                 qPrintable(a.zeit->DatumText));
        // Once the dates agree again, the window says nothing more.
        datieren(serverMs, 3);
        QCOMPARE(a.zeit->DatumText, QString());
        QCOMPARE(a.log->text().count(u"das Datum der Seite stimmt wieder"_s), 1);
        QCOMPARE(a.log->text().count(gemeldet), 1);
    }

    // The system clock moved between queries (by hand, by NTP): the tick measures the offset again.
    void versatz_uhrVerstelltZwischenAbfragen_wirdNachgemessen()
    {
        ZeitAufbau a({u"127.0.0.1:1"_s});
        a.systemuhr.ablehnung = Systemuhr::Ablehnung::NichtErlaubt;
        const QDateTime start = a.uhr.jetzt().addSecs(-2);
        const qint64 startMs = a.uhr.monotonMs();
        const auto wahr = [&] { return start.addMSecs(a.uhr.monotonMs() - startMs); };
        a.abfrageOhneTabelle(true);
        a.serverSpielen(wahr, 20);
        a.vor(1.0);
        QVERIFY(qAbs(a.seitenzeit.versatzMs + 2000) <= 50);
        const qsizetype gemeldet = a.log->text().count(u"Gebote und Countdown nach der Zeit der Seite"_s);
        const qint64 vorher = a.seitenzeit.versatzMs;
        a.uhr.verstellen(a.uhr.jetzt().addMSecs(-40));
        a.vor(0.03);
        QCOMPARE(a.seitenzeit.versatzMs, vorher);
        a.uhr.verstellen(a.uhr.jetzt().addSecs(-2));
        a.vor(0.03);
        QVERIFY2(qAbs(a.seitenzeit.versatzMs) <= 50, qPrintable(QString::number(a.seitenzeit.versatzMs)));
        QCOMPARE(a.log->text().count(u"Gebote und Countdown nach der Zeit der Seite"_s), gemeldet + 1);
    }

    void abgelehnt_stelltNichts_data()
    {
        QTest::addColumn<QDateTime>("server");
        QTest::addColumn<bool>("automatik");
        QTest::addColumn<Systemuhr::Ablehnung>("dienst");
        QTest::addColumn<int>("aufrufe");
        QTest::addColumn<QString>("hinweis");
        const QDateTime jetzt(QDate(2030, 1, 15), QTime(12, 0), QTimeZone::utc());
        using A = Systemuhr::Ablehnung;
        QTest::newRow("before build date") << QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()) << false
                                           << A::Keine << 0 << u"liegt vor dem Erstellungsdatum"_s;
        QTest::newRow("automatic, 16 min off") << jetzt.addSecs(16 * 60) << true << A::Keine << 0
                                               << u"weicht um mehr als 15 Minuten"_s;
        QTest::newRow("automatic, 16 min behind") << jetzt.addSecs(-16 * 60) << true << A::Keine << 0
                                                  << u"weicht um mehr als 15 Minuten"_s;
        QTest::newRow("automatic, 14 min off") << jetzt.addSecs(14 * 60) << true << A::Keine << 1
                                               << u"Die Systemzeit wurde gestellt."_s;
        QTest::newRow("user, 16 min off") << jetzt.addSecs(16 * 60) << false << A::Keine << 1
                                          << u"Die Systemzeit wurde gestellt."_s;
        QTest::newRow("NTP on") << jetzt << false << A::NtpAn << 1 << u"(NTP) ist eingeschaltet"_s;
        QTest::newRow("not allowed") << jetzt << true << A::NichtErlaubt << 1
                                     << u"Sie dürfen die Systemzeit nicht ändern"_s;
        QTest::newRow("no service") << jetzt << false << A::NichtErreichbar << 1
                                    << u"systemd-timedated ist nicht erreichbar"_s;
    }
    void abgelehnt_stelltNichts()
    {
        QFETCH(QDateTime, server);
        QFETCH(bool, automatik);
        QFETCH(Systemuhr::Ablehnung, dienst);
        QFETCH(int, aufrufe);
        QFETCH(QString, hinweis);
        ZeitAufbau a;
        a.systemuhr.ablehnung = dienst;
        QSignalSpy status(a.zeit.get(), &InternetTime::statusMelden);
        QSignalSpy nichtGestellt(a.zeit.get(), &InternetTime::automatischNichtGestellt);
        const qint64 startMs = a.uhr.monotonMs();
        const auto wahr = [&] { return server.addMSecs(a.uhr.monotonMs() - startMs); };
        a.abfrageOhneTabelle(automatik);
        if (automatik) {
            a.serverSpielen(wahr);
        } else {
            a.antwort({ZeitAufbau::bytesFür(wahr())});
            a.zeit->Synchronisieren();
        }
        a.vor(1.0);
        QCOMPARE(a.systemuhr.aufrufe.size(), aufrufe);
        QVERIFY2(a.zeit->Hinweis.contains(hinweis), qPrintable(a.zeit->Hinweis));
        const bool gestellt = hinweis == u"Die Systemzeit wurde gestellt."_s;
        QCOMPARE(status.size(), gestellt ? 0 : 1);
        if (!gestellt)
            QCOMPARE(status.at(0).at(0).toString(), a.zeit->Hinweis);
        // Only an automatic setting that failed is told beyond the window: nobody watches it.
        QCOMPARE(nichtGestellt.size(), automatik && !gestellt ? 1 : 0);
        if (!nichtGestellt.isEmpty())
            QCOMPARE(nichtGestellt.at(0).at(0).toString(), a.zeit->Hinweis);
        // The internet time stays on show, and the user may try again.
        QVERIFY(a.zeit->InternetZeitGültig);
        QVERIFY(a.zeit->SynAn);
    }

    // Automatic settings together never move the clock more than 15 minutes from the time it kept
    // since the last good synchronisation, so a server that walks a few minutes at each query is
    // stopped; the first setting of a run is held to the system clock alone, and the user's own
    // "Synchronisieren" starts a new line. Per query: A automatic, H by hand; g set, l refused as
    // walked away, u refused as too far from the system clock.
    void automatik_wandernderServer_wirdAufgehalten_data()
    {
        QTest::addColumn<QList<int>>("minuten"); // the server ahead of a clock nobody set
        QTest::addColumn<QString>("arten");
        QTest::addColumn<QString>("ergebnisse");
        QTest::newRow("walks 10 min") << QList<int>{10, 20} << u"AA"_s << u"gl"_s;
        QTest::newRow("walks 4 min") << QList<int>{4, 8, 12, 16} << u"AAAA"_s << u"gggl"_s;
        QTest::newRow("walks back") << QList<int>{-10, -20} << u"AA"_s << u"gl"_s;
        QTest::newRow("steady, clock 12 min off") << QList<int>{12, 12, 12} << u"AAA"_s << u"ggg"_s;
        QTest::newRow("first too far") << QList<int>{16, 10, 20} << u"AAA"_s << u"ugl"_s;
        QTest::newRow("by hand, new line") << QList<int>{10, 20, 30} << u"AHA"_s << u"ggg"_s;
    }
    void automatik_wandernderServer_wirdAufgehalten()
    {
        QFETCH(QList<int>, minuten);
        QFETCH(QString, arten);
        QFETCH(QString, ergebnisse);
        ZeitAufbau a;
        const QDateTime start = a.uhr.jetzt();
        const qint64 monotonStart = a.uhr.monotonMs();
        const auto unverstellt = [&] { return start.addMSecs(a.uhr.monotonMs() - monotonStart); };
        for (qsizetype i = 0; i < minuten.size(); ++i) {
            const bool vonHand = arten.at(i) == u'H';
            const QChar ergebnis = ergebnisse.at(i);
            const qsizetype gestelltVorher = a.systemuhr.aufrufe.size();
            QSignalSpy status(a.zeit.get(), &InternetTime::statusMelden);
            const auto wahr = [&] { return unverstellt().addSecs(minuten.at(i) * 60); };
            a.abfrageOhneTabelle(!vonHand);
            if (vonHand) {
                a.antwort({ZeitAufbau::bytesFür(wahr())});
                a.zeit->Synchronisieren();
            } else {
                a.serverSpielen(wahr);
            }
            a.vor(1.0);
            QCOMPARE(a.systemuhr.aufrufe.size() - gestelltVorher, ergebnis == u'g' ? 1 : 0);
            if (ergebnis == u'g') {
                QCOMPARE(a.zeit->Hinweis, u"Die Systemzeit wurde gestellt."_s);
                const qint64 ms = a.systemuhr.aufrufe.last().mikrosekundenUtc / 1000;
                a.uhr.verstellen(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
            } else {
                QCOMPARE(a.zeit->Hinweis, ergebnis == u'l' ? InternetTime::GewandertText
                                                           : u"Die Uhr wurde nicht automatisch gestellt: sie weicht "
                                                             "um mehr als 15 Minuten von der Internetzeit ab. Mit "
                                                             "\"Synchronisieren\" können Sie sie selbst stellen."_s);
                QCOMPARE(status.size(), 1);
                QCOMPARE(status.at(0).at(0).toString(), a.zeit->Hinweis);
            }
            a.vor(60); // the next query comes a minute later
        }
        QCOMPARE(a.log->text().count(InternetTime::GewandertText), ergebnisse.count(u'l'));
    }

    // A real table of twenty years is under 1 KB; an answer beyond 64 KiB is dropped as it
    // arrives, the socket closed, and the rest of it not kept.
    void tabelle_zuGross_wirdOhnePufferAbgelehnt_data()
    {
        QTest::addColumn<qsizetype>("länge");
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("64 KiB") << InternetTime::TabelleHöchstensBytes << true;
        QTest::newRow("one byte more") << InternetTime::TabelleHöchstensBytes + 1 << false;
    }
    void tabelle_zuGross_wirdOhnePufferAbgelehnt()
    {
        QFETCH(qsizetype, länge);
        QFETCH(bool, angenommen);
        ZeitAufbau a;
        a.verbindung.InternetDa = true;
        a.zeit->ZeitAbfrage(true, false);
        a.zeit->TimeGVerbunden();
        QByteArray antwort = "HTTP/1.0 200 OK\r\n\r\n";
        while (antwort.size() < länge)
            antwort += "28.03.2004*31.10.2004*";
        antwort.truncate(länge);
        for (qsizetype i = 0; i < antwort.size(); i += 4096)
            a.zeit->TimeGDaten(antwort.mid(i, 4096));
        const QString grund = u"Antwort größer als 64 KiB"_s;
        if (angenommen) {
            QCOMPARE(a.zeit->AntwortPuffer.size(), länge);
            a.zeit->TimeGGeschlossen();
            QVERIFY(a.zeit->SommerGeladen);
            QCOMPARE(a.zeit->InternetZeit, u"Verbinde mit Zeitserver"_s);
            QVERIFY(!a.log->text().contains(grund));
            return;
        }
        QCOMPARE(a.zeit->InternetZeit, InternetTime::FehlerText);
        QVERIFY(a.zeit->AntwortPuffer.isEmpty());
        QVERIFY(!a.zeit->FristAktiv);
        QVERIFY(a.zeit->VerbindenAn);
        // The socket is gone: what the server still sends is not kept, and nothing retries.
        a.zeit->TimeGDaten(QByteArray(4096, '*'));
        a.zeit->TimeGGeschlossen();
        QVERIFY(a.zeit->AntwortPuffer.isEmpty());
        QVERIFY(!a.zeit->SommerGeladen);
        QCOMPARE(a.zeit->serverWahl(), 0);
        a.vor(10);
        QCOMPARE(a.zeit->InternetZeit, InternetTime::FehlerText);
        QCOMPARE(a.log->text().count(grund), 1);
    }

    void tabelle_annahmeUndAblehnung_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("angenommen");
        const QByteArray kopf = "HTTP/1.0 200 OK\r\n\r\n";
        QTest::newRow("table") << kopf + "28.03.2004*31.10.2004*" << true;
        QTest::newRow("blank line first") << kopf + "\r\n28.03.2004*31.10.2004*" << false;
        QTest::newRow("html") << kopf + "<html>" << false;
    }
    void tabelle_annahmeUndAblehnung()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, angenommen);
        ZeitAufbau a;
        a.verbindung.InternetDa = true;
        a.zeit->ZeitAbfrage(true, false);
        QCOMPARE(a.zeit->InternetZeit, u"Verbindungsaufbau mit Server"_s);
        a.antwort({antwort.left(5), antwort.mid(5)}, true);
        QCOMPARE(a.zeit->SommerGeladen, angenommen);
        QCOMPARE(a.zeit->AbfrageArt, angenommen ? 0 : 1);
        QCOMPARE(a.zeit->InternetZeit, angenommen ? u"Verbinde mit Zeitserver"_s : InternetTime::FehlerText);
        // A wrong body does not retry.
        QCOMPARE(a.zeit->FristAktiv, angenommen);
        QCOMPARE(a.zeit->serverWahl(), 0);
        if (angenommen)
            QCOMPARE(a.zeit->SommerTabelle, QByteArray("28.03.2004*31.10.2004*"));
    }
};

QTEST_GUILESS_MAIN(InternetTimeTest)
#include "tst_internettime.moc"
