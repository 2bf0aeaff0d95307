/*
 * Drives the web interface with real requests and checks both the answer and what became of the
 * list, the file and the groups. Each test builds its own Webumgebung, so clock, table, file and
 * session start afresh. A sign-in leaves a session and its token behind; plain calls then go
 * through senden, changing ones mostly through ändern. Time moves only when a test sets the clock,
 * so pauses, locks and bid times are exact to the millisecond. Refused calls are compared with a
 * copy of the file taken just before.
 */
#include "webumgebung.h"
#include "zeilenwerte.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {
// The auction most tests list or take in. A number has to consist of digits, and the tests use
// others, such as 4712 and 4799, for auctions that are not in the list.
const QString Nummer = u"4711"_s;
}

// The API of the web interface over HTTP on loopback: sign-in and its pacing, the list, taking an
// auction in, changing and deleting, and every call it refuses without changing anything.
class TestWebApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Signing in yields two things: a token in u.token and a cookie. The closing GET is given no
    // header by the test, so it can succeed only through the session the sign-in left behind.
    void anmelden_gibtTokenUndSitzungscookie()
    {
        Webumgebung u;
        const Webergebnis e = u.anmelden();
        QCOMPARE(e.status, 200);
        // A lower bound and not an exact length: the token may grow, but it must not become short
        // enough to guess.
        QVERIFY(u.token.size() >= 40);
        const QByteArray cookie = e.kopf("Set-Cookie");
        QVERIFY2(cookie.startsWith("palvaro_sitzung="), cookie);
        QVERIFY(cookie.contains("; HttpOnly"));
        QVERIFY(cookie.contains("; SameSite=Strict"));
        // A cookie marked Secure is not sent back over plain HTTP, so with that attribute the GET
        // below would arrive without a session.
        QVERIFY(!cookie.contains("Secure"));
        QCOMPARE(u.senden("GET", u"/api/v1/auktionen"_s).status, 200);
    }

    // The counterpart over TLS: here the cookie must carry Secure, and the client must still
    // return it for the next call.
    void anmelden_ueberTlsMitSicheremCookie()
    {
        Webumgebung u(Webplan::Art::Https);
        // Checked first, so that a server that did not come up fails here and not as a sign-in
        // that went wrong.
        QVERIFY(u.server.port() != 0);
        const Webergebnis e = u.anmelden();
        QCOMPARE(e.status, 200);
        QVERIFY2(e.kopf("Set-Cookie").contains("; Secure"), e.kopf("Set-Cookie"));
        QCOMPARE(u.senden("GET", u"/api/v1/auktionen"_s).status, 200);
    }

    // A wrong password that was checked gets 403; an attempt that comes too early gets 429 and a
    // Retry-After. The test walks through four growing pauses, the lock after the fifth failure
    // and the reset by a successful sign-in.
    void fehlversuche_werdenGebremstUndGesperrt()
    {
        Webumgebung u;
        // Moves the test clock instead of waiting, so even the lock of 15 minutes passes at once.
        const auto gehen = [&u](qint64 ms) { u.uhr.stellen(u.uhr.jetzt().addMSecs(ms)); };
        // 1, 2, 4 and 8 seconds after the first four failures; the attempt inside the pause is
        // not even checked.
        const QList<qint64> pausen = {1000, 2000, 4000, 8000};
        // With a pause of 4000 the failure comes at 0 ms, the early attempt at 3999 ms and the
        // next round's failure at 4000 ms. The early attempt uses the right password: were it
        // checked, it would sign in and start the count again, and the later pauses would not
        // follow.
        for (qint64 pause : pausen) {
            QCOMPARE(u.anmelden(u"falsch"_s).status, 403);
            // One millisecond is left of the pause. Retry-After counts whole seconds, so it must
            // be rounded up to 1; rounded down it would invite the caller back at once.
            gehen(pause - 1);
            const Webergebnis zuFrüh = u.anmelden();
            QCOMPARE(zuFrüh.status, 429);
            QCOMPARE(zuFrüh.kopf("Retry-After"), "1");
            gehen(1);
        }
        // The fifth attempt comes after its pause, so it is still checked and gets 403. The lock
        // shows only from the next attempt on.
        QCOMPARE(u.anmelden(u"falsch"_s).status, 403);
        // The fifth failure locks the sign-in for 15 minutes, the right password too.
        const Webergebnis gesperrt = u.anmelden();
        QCOMPARE(gesperrt.status, 429);
        // The clock has not moved since the fifth failure, so the whole lock is left: 15 times 60
        // seconds.
        QCOMPARE(gesperrt.kopf("Retry-After"), "900");
        QVERIFY(gesperrt.fehler().contains(u"900 s"_s));
        // Exactly the length of the lock and not a millisecond more: at its end the sign-in must
        // be open again.
        gehen(Anmeldebremse::SperreMs);
        QCOMPARE(u.anmelden().status, 200);
        // A sign-in starts the count again: the next failure pauses one second only.
        QCOMPARE(u.anmelden(u"falsch"_s).status, 403);
        // Had the count gone on from five, one second would not be enough and the next sign-in
        // would get 429.
        gehen(1000);
        QCOMPARE(u.anmelden().status, 200);
    }

    // The password check holds the thread for tens of milliseconds; so close before a bid the
    // sign-in waits, and neither the pacing counts it nor a session starts.
    void anmelden_wartetVorEinemGebot_data()
    {
        // The distance of the bid from the clock's present time; a negative one puts the bid in
        // the past.
        QTest::addColumn<qint64>("bisZumGebotMs");
        QTest::addColumn<int>("status");
        QTest::newRow("long before") << qint64(5000) << 200;
        // This row and the next lie one millisecond either side of the limit, which is the length
        // of the check plus the quiet time before the bid. The exact sum is in no row.
        QTest::newRow("just before the check could reach it") << WebApi::PrüfdauerMs + Bietplan::RuheMs + 1 << 200;
        QTest::newRow("the check would reach the quiet time") << WebApi::PrüfdauerMs + Bietplan::RuheMs - 1 << 503;
        QTest::newRow("inside the quiet time") << qint64(50) << 503;
        // A bid that is a millisecond old no longer holds anyone up.
        QTest::newRow("just after the bid") << qint64(-1) << 200;
    }
    void anmelden_wartetVorEinemGebot()
    {
        QFETCH(qint64, bisZumGebotMs);
        QFETCH(int, status);
        Webumgebung u;
        // Only the address of this int is passed on, to stand for a bidder; its value plays no
        // part.
        const int bieter = 0;
        // The bid's time is taken from the test clock in milliseconds since the epoch, so the
        // distance in the row holds exactly when the sign-in arrives.
        u.bietplan.eintragen(&bieter, u.uhr.jetzt().toMSecsSinceEpoch() + bisZumGebotMs);
        const Webergebnis e = u.anmelden();
        QCOMPARE(e.status, status);
        // A sign-in that was put off must not hand out a token either.
        QCOMPARE(u.token.isEmpty(), status != 200);
        // Shows that the 503 was not counted as a failure. In the row with 50 ms the second
        // attempt comes 51 ms after the first; a counted failure would demand a pause of 1000 ms
        // and give 429.
        if (status == 503) {
            QCOMPARE(e.kopf("Retry-After"), "1");
            u.uhr.stellen(u.uhr.jetzt().addMSecs(bisZumGebotMs + 1));
            QCOMPARE(u.anmelden().status, 200);
        }
    }

    void auktionen_zeigtDieZeilenMitIhrenWerten()
    {
        Webumgebung u;
        u.gelistet(Nummer, u"Lötkolben 30 W"_s);
        // The row ends 3600 seconds after the PC's present time. The site's clock is 2 seconds
        // further on, which leaves 3598.
        u.seitenzeit.versatzMs = 2000;
        QCOMPARE(u.anmelden().status, 200);
        const Webergebnis e = u.senden("GET", u"/api/v1/auktionen"_s);
        QCOMPARE(e.status, 200);
        QCOMPARE(e.kopf("Content-Type"), "application/json; charset=utf-8");
        const QJsonArray zeilen = e.json().array();
        QCOMPARE(zeilen.size(), 1);
        const QJsonObject z = zeilen.first().toObject();
        QCOMPARE(z.value(u"nummer"_s).toString(), Nummer);
        QCOMPARE(z.value(u"titel"_s).toString(), u"Lötkolben 30 W"_s);
        // Compares two moments, whatever time zone each is written in. The check for the closing Z
        // is therefore needed as well, to see that the text is in UTC.
        QCOMPARE(QDateTime::fromString(z.value(u"ende"_s).toString(), Qt::ISODateWithMs),
                 u.tabelle.zeile(1).EndzeitDatum);
        QVERIFY(z.value(u"ende"_s).toString().endsWith(u'Z'));
        // Counted on the site's clock, two seconds ahead of the PC's.
        QCOMPARE(z.value(u"restSekunden"_s).toInt(), 3598);
        QCOMPARE(z.value(u"meinGebot"_s).toDouble(), 20.0);
        // A missing key would give an undefined value, for which isNull is false. So the price has
        // to be in the answer, as null, while none is known.
        QVERIFY(z.value(u"preis"_s).isNull());
        QCOMPARE(z.value(u"auto"_s).toBool(), true);
        QCOMPARE(z.value(u"status"_s).toString(), u"Auto"_s);
        QCOMPARE(z.value(u"gruppe"_s).toString(), QString());
    }

    // Number and bid are sent as a user may type them: the blanks around the number are dropped,
    // and the bid in German notation becomes the number 1250 in JSON and 1.250,00 again in the
    // file.
    void aufnehmen_holtDieSeiteUndSpeichert()
    {
        Webumgebung u;
        AuktionsDaten d;
        d.nummer = Nummer;
        d.titel = u"Messingleuchter"_s;
        d.ende = u.uhr.jetzt().addSecs(7200);
        // The marketplace must know the auction before the call, otherwise it would be refused
        // like 4799 below.
        u.sandbox.marktplatz().anlegen(d);
        QCOMPARE(u.anmelden().status, 200);
        const Webergebnis e =
            u.ändern("POST", u"/api/v1/auktionen"_s, R"({"nummer": " 4711 ", "gebot": "1.250,00", "auto": true})");
        // The title in this answer was not in the request. It comes from the fetched page, so the
        // answer has to wait for the fetch.
        QCOMPARE(e.status, 201);
        const QJsonObject z = e.json().object();
        QCOMPARE(z.value(u"nummer"_s).toString(), Nummer);
        QCOMPARE(z.value(u"titel"_s).toString(), u"Messingleuchter"_s);
        QCOMPARE(z.value(u"meinGebot"_s).toDouble(), 1250.0);
        QCOMPARE(z.value(u"auto"_s).toBool(), true);
        // The fields of a line are parted by <S>. Number and title follow each other, and the bid
        // stands directly before the status.
        QVERIFY2(u.datei().contains("4711<S>Messingleuchter<S>"), u.datei());
        QVERIFY2(u.datei().contains("<S>1.250,00<S>Auto"), u.datei());
        QCOMPARE(u.tabelle.anzahl(), 1);

        // An auction the site does not know is refused with the reason, and not stored.
        const QByteArray vorher = u.datei();
        // The body is well formed, so the 400 comes from the search for the auction and not from
        // the check of the input; the exact text confirms it.
        const Webergebnis fremd = u.ändern("POST", u"/api/v1/auktionen"_s, R"({"nummer": "4799"})");
        QCOMPARE(fremd.status, 400);
        QCOMPARE(fremd.fehler(), u"Die Auktion 4799 wurde bei eBay nicht gefunden."_s);
        QCOMPARE(u.datei(), vorher);
    }

    // Once the fetch has begun, the intake no longer depends on the caller: the auction must reach
    // table and file although the connection is gone.
    void aufnehmen_nachdemDerAufruferGingWirdGespeichert()
    {
        Webumgebung u;
        AuktionsDaten d;
        d.nummer = Nummer;
        d.titel = u"Messingleuchter"_s;
        d.ende = u.uhr.jetzt().addSecs(7200);
        u.sandbox.marktplatz().anlegen(d);
        QCOMPARE(u.anmelden().status, 200);
        // Built by hand because the test needs the running reply to abort it. Content type and
        // token must then be set here, since a changing call without the token is refused.
        QNetworkRequest anfrage(u.url(u"/api/v1/auktionen"_s));
        anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        anfrage.setRawHeader("X-Palvaro-Token", u.token);
        QNetworkReply *antwort = u.netz.post(anfrage, QByteArrayLiteral(R"({"nummer": "4711"})"));
        // There is one entry before a fetch, and a second appears when it starts. An abort before
        // that could hit a request the server has not yet taken up.
        QTRY_VERIFY(u.aufnahme.WinComM.size() > 1);
        // The caller goes while the page is fetched; the answer then finds no one to go to.
        antwort->abort();
        QVERIFY(AufnahmeAbwarten(u.uhr, u.aufnahme));
        // Lets the event loop run for a moment, so that pending events are handled before the
        // ticks.
        QTest::qWait(20);
        // The ticks are called by hand. Only after them does the test expect the auction in the
        // table and the file.
        u.aufnahme.TimerDateiTakt();
        u.aufnahme.TimerDateiTakt();
        QTRY_COMPARE(u.tabelle.anzahl(), 1);
        QVERIFY2(u.datei().contains("4711<S>Messingleuchter<S>"), u.datei());
        // The broken connection must harm neither the server nor the session: the same sign-in
        // still serves.
        QCOMPARE(u.senden("GET", u"/api/v1/auktionen"_s).status, 200);
    }

    // Each change is checked in the answer, in the file and, for bid and deletion, in the table,
    // so that the three cannot drift apart.
    void aendernUndLoeschen_gehenInDieDatei()
    {
        Webumgebung u;
        u.gelistet(Nummer);
        QCOMPARE(u.anmelden().status, 200);
        // Only the bid is sent, so Auto stays as it was. The input 31,5 becomes 31.5 in the answer
        // and is filled up to 31,50 in the file.
        const Webergebnis geändert = u.ändern("PATCH", u"/api/v1/auktionen/4711"_s, R"({"gebot": "31,5"})");
        QCOMPARE(geändert.status, 200);
        QCOMPARE(geändert.json().object().value(u"meinGebot"_s).toDouble(), 31.5);
        QVERIFY2(u.datei().contains("<S>31,50<S>Auto"), u.datei());
        QCOMPARE(u.tabelle.zeile(1).MeinGebot, Betrag::lesen(u"31,50"_s));
        // Without Auto the auction is watched only and keeps no bid.
        const Webergebnis manuell = u.ändern("PATCH", u"/api/v1/auktionen/4711"_s, R"({"auto": false})");
        QCOMPARE(manuell.status, 200);
        QVERIFY(manuell.json().object().value(u"meinGebot"_s).isNull());
        QCOMPARE(manuell.json().object().value(u"status"_s).toString(), u"Manuell"_s);
        // Two separators in a row are the empty bid field: the old 31,50 is gone from the file
        // too, not just hidden in the answer.
        QVERIFY2(u.datei().contains("<S><S>Manuell"), u.datei());

        QCOMPARE(u.ändern("DELETE", u"/api/v1/auktionen/4711"_s).status, 200);
        QCOMPARE(u.tabelle.anzahl(), 0);
        QVERIFY2(!u.datei().contains("4711"), u.datei());
    }

    // The group goes through the same use case as the dialog's; the list shows it, and the
    // file stays as it is unless the bid changes too.
    void gruppe_setztUndLoest_data()
    {
        // The bodies are sent one after another as separate calls, so a row can first build a
        // state and then change it.
        QTest::addColumn<QByteArrayList>("rümpfe");
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<int>("anzahl"); // 0: no group kept
        QTest::addColumn<QString>("gebot");
        QTest::newRow("neue Gruppe") << QByteArrayList{R"({"gruppe": "Lampen"})"} << u"Lampen"_s << 1 << u"20,00"_s;
        // The blanks around the name are dropped, so this is the same group as "Lampen".
        QTest::newRow("mit Anzahl") << QByteArrayList{R"({"gruppe": " Lampen ", "anzahl": 2})"} << u"Lampen"_s << 2
                                    << u"20,00"_s;
        // The second call names no count and must keep the 3 from the first instead of falling
        // back to 1.
        QTest::newRow("Anzahl bleibt") << QByteArrayList{R"({"gruppe": "Lampen", "anzahl": 3})", R"({"gruppe": "Lampen"})"}
                                       << u"Lampen"_s << 3 << u"20,00"_s;
        // An empty name takes the auction out of its group. It was the only member, so no group
        // may be left over.
        QTest::newRow("wieder ohne") << QByteArrayList{R"({"gruppe": "Lampen"})", R"({"gruppe": ""})"} << QString() << 0
                                     << u"20,00"_s;
        QTest::newRow("mit Gebot") << QByteArrayList{R"({"gruppe": "Lampen", "gebot": "25"})"} << u"Lampen"_s << 1
                                   << u"25,00"_s;
    }
    void gruppe_setztUndLoest()
    {
        QFETCH(QByteArrayList, rümpfe);
        QFETCH(QString, gruppe);
        QFETCH(int, anzahl);
        QFETCH(QString, gebot);
        Webumgebung u;
        u.gelistet(Nummer);
        QCOMPARE(u.anmelden().status, 200);
        // Taken after the sign-in and before the first change, as the state the file has to keep.
        const QByteArray vorher = u.datei();
        Webergebnis e;
        for (const QByteArray &rumpf : rümpfe) {
            e = u.ändern("PATCH", u"/api/v1/auktionen/4711"_s, rumpf);
            QCOMPARE(e.status, 200);
        }
        QCOMPARE(e.json().object().value(u"gruppe"_s).toString(), gruppe);
        // Read again through the list, since the answer to the change alone would not show that
        // the group was kept.
        const QJsonObject zeile = u.senden("GET", u"/api/v1/auktionen"_s).json().array().first().toObject();
        QCOMPARE(zeile.value(u"gruppe"_s).toString(), gruppe);
        const QList<Gruppe> gruppen = u.gruppenablage.gruppen();
        QCOMPARE(gruppen.size(), anzahl ? 1 : 0);
        if (anzahl) {
            QCOMPARE(gruppen.first().anzahl, anzahl);
            QCOMPARE(gruppen.first().mitglieder, QStringList{Nummer});
        }
        QCOMPARE(u.tabelle.zeile(1).MeinGebot, Betrag::lesen(gebot));
        // 20,00 is the bid the auction is listed with, so it marks the rows that send no new one.
        // Only the row with 25 may change the file.
        if (gebot == u"20,00"_s)
            QCOMPARE(u.datei(), vorher);
    }

    // When a call brings a group and a bid, a group that cannot be stored must stop the bid as
    // well; otherwise the caller would get an error for a call that was half carried out.
    void gruppe_nichtGespeichert_500()
    {
        Webumgebung u;
        u.gelistet(Nummer);
        QCOMPARE(u.anmelden().status, 200);
        // Set only after the sign-in, so that nothing but the storing of the group fails.
        u.gruppenablage.defekt = true;
        const Webergebnis e = u.ändern("PATCH", u"/api/v1/auktionen/4711"_s, R"({"gruppe": "Lampen", "gebot": "25"})");
        QCOMPARE(e.status, 500);
        QVERIFY(!e.fehler().isEmpty());
        // The bid of the same call stays as it was.
        QCOMPARE(u.tabelle.zeile(1).MeinGebot, Betrag::lesen(u"20,00"_s));
        // The table must not show a group that was never stored.
        QCOMPARE(u.tabelle.gruppeVon(Nummer), QString());
    }

    // After the sign-out the list answers 401, just as for a caller who never signed in.
    void abmelden_endetDieSitzung()
    {
        Webumgebung u;
        QCOMPARE(u.anmelden().status, 200);
        const Webergebnis e = u.ändern("POST", u"/api/v1/abmelden"_s, "{}");
        QCOMPARE(e.status, 200);
        // The old cookie, sent again by hand, names no session any more.
        QCOMPARE(u.senden("GET", u"/api/v1/auktionen"_s).status, 401);
    }

    void verlauf_zeigtDieZeilen()
    {
        Webumgebung u;
        QCOMPARE(u.anmelden().status, 200);
        // No history has been set yet. That is answered with 503 and not with an empty list, so a
        // caller can tell "not available" from "no entries".
        QCOMPARE(u.senden("GET", u"/api/v1/verlauf"_s).status, 503);
        Verlaufseintrag v;
        v.nummer = Nummer;
        v.titel = u"Kessel"_s;
        v.ende = QDateTime(QDate(2026, 12, 1), QTime(18, 0), Qt::UTC);
        v.meinGebot = Betrag(2500);
        // The amount is given in hundredths: 2150 appears in the answer as 21.5.
        v.endpreis = Betrag(2150);
        v.ausgang = Ausgang::Gewonnen;
        v.vorEndeMs = 3980;
        // Set while the session is running; the next call must already show it, without a new
        // sign-in.
        u.verlauf = QList<Verlaufseintrag>{v};
        const Webergebnis e = u.senden("GET", u"/api/v1/verlauf"_s);
        QCOMPARE(e.status, 200);
        const QJsonObject z = e.json().array().first().toObject();
        QCOMPARE(z.value(u"nummer"_s).toString(), Nummer);
        QCOMPARE(z.value(u"ende"_s).toString(), u"2026-12-01T18:00:00.000Z"_s);
        QCOMPARE(z.value(u"endpreis"_s).toDouble(), 21.5);
        QCOMPARE(z.value(u"ausgang"_s).toString(), u"gewonnen"_s);
        QCOMPARE(z.value(u"vorEndeMs"_s).toInt(), 3980);
        // The entry was given no such time. The key must still be there, as null.
        QVERIFY(z.value(u"bestaetigtUm"_s).isNull());
    }

    void seite_unterStrengerSicherheitsrichtlinie_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("typ");
        QTest::newRow("Seite") << u"/"_s << QByteArray("text/html; charset=utf-8");
        QTest::newRow("Skript") << u"/palvaro.js"_s << QByteArray("text/javascript; charset=utf-8");
        QTest::newRow("Stil") << u"/palvaro.css"_s << QByteArray("text/css; charset=utf-8");
        // A path the server does not know gets the JSON error of the API, whatever file the
        // machine may have under that name.
        QTest::newRow("unbekannt") << u"/etc/passwd"_s << QByteArray("application/json; charset=utf-8");
    }

    void seite_unterStrengerSicherheitsrichtlinie()
    {
        QFETCH(QString, pfad);
        QFETCH(QByteArray, typ);
        Webumgebung u;
        // The page and its files need no session: it signs in itself.
        const Webergebnis e = u.senden("GET", pfad);
        // Only the unknown path expects JSON, so the type also tells the status. The header checks
        // below apply to its 404 as well.
        QCOMPARE(e.status, typ.startsWith("application/json") ? 404 : 200);
        QCOMPARE(e.kopf("Content-Type"), typ);
        const QByteArray csp = e.kopf("Content-Security-Policy");
        // What the policy does not name is forbidden, and scripts may come only from the server
        // itself. Script written into the page would not run, so it has to stay in its own file.
        QVERIFY2(csp.contains("default-src 'none'") && csp.contains("script-src 'self'"), csp);
        QVERIFY(!csp.contains("unsafe-inline"));
        // With nosniff a browser keeps to the declared type; a script sent under a wrong type
        // would not be run.
        QCOMPARE(e.kopf("X-Content-Type-Options"), "nosniff");
        QVERIFY(!e.rumpf.isEmpty());
    }

    // Each row breaks one rule and is otherwise in order, so the status and the text show which
    // check refused it. New rows should keep to that, or an earlier check may hide the one that is
    // meant.
    void verweigert_undAendertNichts_data()
    {
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("rumpf");
        QTest::addColumn<bool>("angemeldet");
        QTest::addColumn<QByteArray>("token"); // "richtig": the session's
        QTest::addColumn<QByteArray>("ursprung");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fehler");

        // Stands for the server's own address. The port is known only while the test runs, so the
        // test puts the real origin in its place.
        const QByteArray eigen = "eigen";
        const QByteArray r = "richtig";
        const QString patch = u"/api/v1/auktionen/4711"_s;
        const QString liste = u"/api/v1/auktionen"_s;
        QTest::newRow("Liste ohne Sitzung") << QByteArray("GET") << liste << QByteArray() << false << QByteArray()
                                            << QByteArray() << 401 << u"Nicht angemeldet."_s;
        // There is no token to send without a sign-in. The missing session must be reported, with
        // 401, before the token is looked at.
        QTest::newRow("Aufnahme ohne Sitzung")
            << QByteArray("POST") << liste << QByteArray(R"({"nummer": "4712"})") << false << r << QByteArray()
            << 401 << u"Nicht angemeldet."_s;
        QTest::newRow("Änderung ohne Token") << QByteArray("PATCH") << patch << QByteArray(R"({"gebot": "40"})")
                                             << true << QByteArray() << QByteArray() << 403 << u"Token"_s;
        QTest::newRow("Änderung mit falschem Token")
            << QByteArray("PATCH") << patch << QByteArray(R"({"gebot": "40"})") << true << QByteArray("abc")
            << QByteArray() << 403 << u"Token"_s;
        // The right origin does not replace the token.
        QTest::newRow("Löschen ohne Token") << QByteArray("DELETE") << patch << QByteArray() << true << QByteArray()
                                            << eigen << 403 << u"Token"_s;
        // Nor does the right token make up for a foreign origin; both have to be right.
        QTest::newRow("Löschen von fremdem Ursprung")
            << QByteArray("DELETE") << patch << QByteArray() << true << r << QByteArray("http://boese.example")
            << 403 << u"Fremder Ursprung"_s;
        // An origin includes the port, so the same host with another port is foreign.
        QTest::newRow("Änderung von fremdem Port")
            << QByteArray("PATCH") << patch << QByteArray(R"({"gebot": "40"})") << true << r
            << QByteArray("http://127.0.0.1:1") << 403 << u"Fremder Ursprung"_s;
        // A sign-in needs neither session nor token, but its origin is checked all the same.
        QTest::newRow("Anmeldung von fremdem Ursprung")
            << QByteArray("POST") << u"/api/v1/anmelden"_s << QByteArray(R"({"passwort": "Rübe-Kohl 7"})") << false
            << QByteArray() << QByteArray("http://boese.example") << 403 << u"Fremder Ursprung"_s;
        QTest::newRow("falsches Passwort") << QByteArray("POST") << u"/api/v1/anmelden"_s
                                           << QByteArray(R"({"passwort": "Rübe"})") << false << QByteArray()
                                           << QByteArray() << 403 << u"Falsches Passwort."_s;
        QTest::newRow("Nummer mit Buchstaben")
            << QByteArray("POST") << liste << QByteArray(R"({"nummer": "47a1", "gebot": "5"})") << true << r << eigen
            << 400 << u"„47a1“ ist keine Auktionsnummer."_s;
        // The digits would be right, but the number has to come as a string.
        QTest::newRow("Nummer als Zahl") << QByteArray("POST") << liste << QByteArray(R"({"nummer": 4712})") << true
                                         << r << eigen << 400 << u"keine Auktionsnummer"_s;
        QTest::newRow("Gebot, das kein Betrag ist")
            << QByteArray("POST") << liste << QByteArray(R"({"nummer": "4712", "gebot": "zwölf", "auto": true})")
            << true << r << eigen << 400 << u"„zwölf“ ist kein Betrag."_s;
        QTest::newRow("Auto ohne Gebot") << QByteArray("POST") << liste
                                         << QByteArray(R"({"nummer": "4712", "auto": true})") << true << r << eigen
                                         << 400 << u"Auto bietet nur mit einem Gebot."_s;
        QTest::newRow("kein JSON") << QByteArray("POST") << liste << QByteArray("nummer=4712") << true << r << eigen
                                   << 400 << u"kein JSON-Objekt"_s;
        QTest::newRow("Änderung mit falschem Gebot")
            << QByteArray("PATCH") << patch << QByteArray(R"({"gebot": "1,2,3"})") << true << r << eigen << 400
            << u"kein Betrag"_s;
        // 40 is a proper amount; it is refused because an auction without Auto keeps no bid.
        QTest::newRow("Gebot ohne Auto") << QByteArray("PATCH") << patch
                                         << QByteArray(R"({"gebot": "40", "auto": false})") << true << r << eigen
                                         << 400 << u"nur mit Auto"_s;
        QTest::newRow("Gruppe als Zahl") << QByteArray("PATCH") << patch << QByteArray(R"({"gruppe": 5})") << true
                                         << r << eigen << 400 << u"Name einer Gruppe"_s;
        QTest::newRow("Gruppe mit Anzahl 0")
            << QByteArray("PATCH") << patch << QByteArray(R"({"gruppe": "Lampen", "anzahl": 0})") << true << r
            << eigen << 400 << u"mindestens 1"_s;
        QTest::newRow("Gruppe mit halber Anzahl")
            << QByteArray("PATCH") << patch << QByteArray(R"({"gruppe": "Lampen", "anzahl": 1.5})") << true << r
            << eigen << 400 << u"ganze Zahl"_s;
        // The group alone would be accepted. Both parts must be checked before either is stored,
        // or the group would stay behind although the call was refused.
        QTest::newRow("Gruppe und falsches Gebot")
            << QByteArray("PATCH") << patch << QByteArray(R"({"gruppe": "Lampen", "gebot": "zwölf"})") << true << r
            << eigen << 400 << u"kein Betrag"_s;
        QTest::newRow("Gruppe ohne Token") << QByteArray("PATCH") << patch << QByteArray(R"({"gruppe": "Lampen"})")
                                           << true << QByteArray() << eigen << 403 << u"Token"_s;
        QTest::newRow("Änderung einer fremden Nummer")
            << QByteArray("PATCH") << u"/api/v1/auktionen/999"_s << QByteArray(R"({"gebot": "40"})") << true << r
            << eigen << 404 << u"nicht in der Liste"_s;
        // %20 is a blank inside the number. It is not removed here, so 47 11 does not match the
        // listed 4711.
        QTest::newRow("Löschen einer fremden Nummer") << QByteArray("DELETE") << u"/api/v1/auktionen/47%2011"_s
                                                      << QByteArray() << true << r << eigen << 404
                                                      << u"nicht in der Liste"_s;
        // The path exists and the caller is signed in, but there is no PUT for it.
        QTest::newRow("unbekannter Aufruf") << QByteArray("PUT") << liste << QByteArray("{}") << true << r << eigen
                                            << 404 << u"Unbekannter Aufruf."_s;
    }

    void verweigert_undAendertNichts()
    {
        QFETCH(QByteArray, methode);
        QFETCH(QString, pfad);
        QFETCH(QByteArray, rumpf);
        QFETCH(bool, angemeldet);
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, ursprung);
        QFETCH(int, status);
        QFETCH(QString, fehler);
        Webumgebung u;
        u.gelistet(Nummer);
        if (angemeldet)
            QCOMPARE(u.anmelden().status, 200);
        // Taken after the sign-in, so that the comparison covers the refused call alone.
        const QByteArray vorher = u.datei();
        // A header is added only if the row names one; an empty token or origin means that it is
        // not sent at all, not that it is sent empty.
        QList<std::pair<QByteArray, QByteArray>> kopf;
        if (!token.isEmpty())
            kopf.append({"X-Palvaro-Token", token == "richtig" ? u.token : token});
        if (ursprung == "eigen")
            kopf.append({"Origin", "http://127.0.0.1:" + QByteArray::number(u.server.port())});
        else if (!ursprung.isEmpty())
            kopf.append({"Origin", ursprung});
        // Sent with senden and not with ändern, because the row decides which headers go along.
        const Webergebnis e = u.senden(methode, pfad, rumpf, kopf);
        QCOMPARE(e.status, status);
        // The row may hold just a part of the message, enough to tell the reasons apart.
        QVERIFY2(e.fehler().contains(fehler), qPrintable(e.fehler()));
        QCOMPARE(u.datei(), vorher);
        QCOMPARE(u.tabelle.anzahl(), 1);
        QCOMPARE(u.tabelle.zeile(1).MeinGebot, Betrag::lesen(u"20,00"_s));
        QVERIFY(u.gruppenablage.gruppen().isEmpty());
        // Nothing was fetched either.
        QCOMPARE(u.aufnahme.WinComM.size(), std::size_t(1));
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestWebApi)
#include "tst_webapi.moc"
