/*
 * Drives the sign-in logic of Sitzung without a network: the test moves the clock, calls the timer
 * ticks by hand and plays the web site. Aufbau joins a session to scripted browsers and answers
 * its questions about connection and bidding phase from plain fields. Input arrives in two ways:
 * melden() emits a control's status signal directly, while seite() gives a browser a page that the
 * control evaluates over several ticks. The checks read the status line, the log, the signals and
 * the calls the browsers recorded. The clock has to be moved before the tick that should notice
 * it.
 */
#include "kontodaten.h"
#include "kontoschutz.h"
#include "sitzung.h"
#include "sitzungsaufbau.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The session on scripted browsers and a standing clock; every host on loopback.
struct Aufbau : SitzungsAufbau, Sitzung::Lage
{
    bool internet = true;
    bool bietphase = false;
    int vergessen = 0;
    int falsch = 0;
    QString name = u"kv_bieter"_s;
    QString pass = u"Ge#heim-7q"_s;
    QStringList statuszeile;
    // Declaration order matters from here to s: members are built top to bottom, konto keeps the
    // address of schutz, and s is given konto and this object as its Lage. With s further up, it
    // would receive members that are not built yet.
    Kontoschutz schutz{QList<QByteArray>{QByteArray(32, 'k')}};
    Kontospeicher konto{einstellungen, &schutz};
    Sitzung s{uhr,
              fabrik(),
              einstellungen,
              konto,
              log,
              *this};

    Aufbau()
    {
        // The lambdas run within the emit, so the counters and the status list are current as soon
        // as the emitting call returns.
        QObject::connect(&s, &Sitzung::internetVergessen, [this] { ++vergessen; });
        QObject::connect(&s, &Sitzung::statusweitergabe, [this](const QString &t) { statuszeile.append(t); });
        QObject::connect(&s, &Sitzung::zugangsdatenFalsch, [this] { ++falsch; });
        // The account is stored after s is built, and ohneKonto() replaces it later still, so the
        // session must look into konto at sign-in and not at construction.
        kontoSpeichern(name, pass);
    }
    bool internetDa() const override { return internet; }
    bool bietphaseAktiv() const override { return bietphase; }
    bool wakeStopFrei() const override { return true; }

    void kontoSpeichern(const QString &n, const QString &p) { konto.speichern({n, p, u"4"_s, u"8"_s}); }
    // Rounds to whole milliseconds: 0.09 becomes 90, 1.1 becomes 1100. The callers run the ticks
    // themselves afterwards.
    void vor(double sekunden) { uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000))); }
    void melden(const QString &text, int code) { Q_EMIT s.IE_Kv1(0).StatusGeb(text, qint16(code), 0); }
    // The first control's browser shows a page, and the control's ticks run until it is evaluated
    // (a page that the control reloads first comes once more).
    void seite(const QString &text)
    {
        // This is the first browser created. One that replaces it after rendererBeenden() is found
        // at the end of motoren, so that test loads its page there and not through this helper.
        SkriptMotor &m = *motoren.first();
        for (int mal = 0; mal < 2; ++mal) {
            // Taken before the page loads, so that the search for "neuLaden" below covers this
            // pass and not a reload from an earlier page.
            const qsizetype ab = m.aufrufe.size();
            m.seiteLaden(text);
            // Eight ticks of 0.09 s move the clock by 0.72 s per pass, or 1.44 s when the page is
            // shown twice.
            for (int tick = 0; tick < 8; ++tick) {
                vor(0.09);
                s.IE_Kv1(0).TimeOutTick();
            }
            if (!m.aufrufe.mid(ab).contains(u"neuLaden"_s))
                return;
        }
    }
    // Signs in: sign-out first, status 0, one second later the sign-in, then status 3.
    void anmelden()
    {
        // A failed QVERIFY leaves this helper but not the test that called it, so a test that
        // depends on the sign-in should check EingeLogt itself.
        QVERIFY(s.LogInGo());
        melden(u"Ausgeloggt"_s, 0);
        vor(1.1);
        s.Timer1Tick();
        melden(u"Eingeloggt"_s, 3);
    }
};

} // namespace

// Every test builds its own Aufbau, so clock, account and browsers start afresh and the tests can
// run in any order.
class TstSitzung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "Mein eBay" sends the session to the sign-in page over plain http, which signs it out, so
    // every sign-in is undone at once. A minute of it brings a few sign-ins, then a pause, told in
    // the status line, the event log and once to the user.
    void meinEbayMeldetAb_anmeldungenPausieren()
    {
        Aufbau a;
        QSignalSpy ausgesetzt(&a.s, &Sitzung::anmeldungenAusgesetzt);
        // Holds for each browser how many of its recorded calls have been dealt with. An unknown
        // browser yields 0, which equals the size of an empty call list, so last() below is not
        // reached without a call.
        QHash<SkriptMotor *, qsizetype> bedient;
        int anmeldungen = 0;
        const QDateTime ende = a.uhr.jetzt().addSecs(60);
        // Steps of 0.09 s fill the minute with 667 passes. Timer1Tick runs on every ninth, thus
        // each 0.81 s and 75 times in all.
        for (int schritt = 0; a.uhr.jetzt() < ende; ++schritt) {
            a.vor(0.09);
            if (schritt % 9 == 0)
                a.s.Timer1Tick();
            for (int i : {0, 1}) {
                if (a.s.IE_Kv1(i).timeOut().isActive())
                    a.s.IE_Kv1(i).TimeOutTick();
            }
            for (SkriptMotor *m : a.motoren) {
                if (bedient.value(m) == m->aufrufe.size())
                    continue;
                const QString letzter = m->aufrufe.last();
                bedient[m] = m->aufrufe.size();
                // Navigating, sending the form and reloading are the calls that wait for a page;
                // others are counted as dealt with and get no answer.
                if (!letzter.startsWith(u"navigieren "_s) && !letzter.startsWith(u"senden "_s)
                    && letzter != u"neuLaden"_s)
                    continue;
                const QString adresse = m->adresse();
                QString anmeldung = QUrl(adresse).resolved(QUrl(u"/ws2/eBayISAPI.dll?SignIn"_s)).toString();
                if (letzter.startsWith(u"senden "_s)) {
                    ++anmeldungen;
                    m->seiteLaden(u"Willkommen bei eBay\nHallo kv_bieter! (Ausloggen.)"_s);
                } else if (adresse.contains(u"MyeBay"_s) || adresse.startsWith(u"http:"_s)) {
                    m->seiteLaden(u"Sie haben sich ausgeloggt.\nVielen Dank für Ihren Besuch."_s,
                                  anmeldung.replace(u"https:"_s, u"http:"_s));
                } else {
                    m->seiteLaden(u"Einloggen\nHallo! Einloggen oder anmelden.\nSie sind bereits eBay-Mitglied?"_s);
                }
                // Counted again because loading may have added calls, which must not bring a
                // second answer.
                bedient[m] = m->aufrufe.size();
            }
        }
        qInfo("Anmeldungen in 60 s: %d", anmeldungen);
        // The pause of one minute begins after the fourth sign-in, so its end lies beyond the 60 s
        // simulated and no further attempt is counted.
        QCOMPARE(anmeldungen, Anmeldetakt::Nacheinander);
        const QString pause = u"Anmeldung bei eBay ausgesetzt: 4 Anmeldungen nacheinander ohne Erfolg, nächster "
                              "Versuch in 1 Min."_s;
        QVERIFY(a.statuszeile.contains(pause));
        QVERIFY(a.log.text().contains(pause));
        QCOMPARE(ausgesetzt.size(), 1);
        // The arguments are the minutes of the pause and the number of sign-ins, the same 1 and 4
        // as in the text.
        QCOMPARE(ausgesetzt.first(), (QList<QVariant>{1, 4}));
        QVERIFY(!a.s.EingeLogt);
    }

    void abmeldenDannAnmelden()
    {
        Aufbau a;
        QVERIFY(a.s.LogInGo());
        // A true result from LogInGo() means that the sign-out has begun; EingeLogt follows with
        // status 3.
        QVERIFY(!a.s.EingeLogt);
        QVERIFY(a.navigiert().contains(u"http://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s));
        QCOMPARE(a.statuszeile.last(), u"Ausloggen bei Ebay"_s);
        a.melden(u"Ausgeloggt"_s, 0);
        // The sign-in follows one second after the sign-out, not before.
        a.vor(0.5);
        a.s.Timer1Tick();
        QVERIFY(!a.navigiert().contains(u"https://127.0.0.1:3/ws/eBayISAPI.dll?MyeBay"_s));
        // 0.5 s and 0.6 s make 1.1 s since the sign-out, just past the one second.
        a.vor(0.6);
        a.s.Timer1Tick();
        QVERIFY(a.navigiert().contains(u"https://127.0.0.1:3/ws/eBayISAPI.dll?MyeBay"_s));
        QVERIFY(a.navigiert().contains(u"https://127.0.0.1:4/ws/eBayISAPI.dll?MyeBay"_s));
        QCOMPARE(a.s.IE_Kv1(0).felder().eBaySing, u"https://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s);
        QCOMPARE(a.s.IE_Kv1(0).felder().Pass, a.pass);
        a.melden(u"Eingeloggt"_s, 3);
        QVERIFY(a.s.EingeLogt);
        QVERIFY(!a.log.text().contains(a.pass));
    }

    // Without a session the sign-out's plain http page shows the sign-in form. It gets nothing;
    // the session signs in one second later, and the password goes to the https sign-in page.
    void abmeldenOhneSitzung_anmeldungNurUeberHttps()
    {
        Aufbau a;
        QVERIFY(a.s.LogInGo());
        SkriptMotor &m = *a.motoren.first();
        QCOMPARE(m.adresse(), u"http://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s);
        a.seite(u"Einloggen\nHallo! Einloggen oder anmelden.\nSie sind bereits eBay-Mitglied?"_s);
        QVERIFY(m.aufrufe.filter(u"senden "_s).isEmpty());
        QCOMPARE(a.statuszeile.last(), u"eBay Login Busy...."_s);
        a.vor(1.1);
        a.s.Timer1Tick();
        QCOMPARE(m.adresse(), u"https://127.0.0.1:3/ws/eBayISAPI.dll?MyeBay"_s);

        a.seite(u"Hallo! Einloggen oder anmelden.\nMein eBay"_s);
        QCOMPARE(m.adresse(), u"https://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s);
        a.seite(u"Einloggen\nHallo! Einloggen oder anmelden.\nSie sind bereits eBay-Mitglied?"_s);
        // Comparing the whole list proves that the form was sent exactly once, as well as where to
        // and with what.
        QCOMPARE(m.aufrufe.filter(u"senden "_s),
                 QStringList{u"senden https://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn "
                             "userid=kv_bieter&pass=Ge#heim-7q&keepMeSignInOption=1"_s});
        a.seite(u"Hallo kv_bieter! (Ausloggen.)\nWillkommen bei eBay"_s);
        QVERIFY(a.s.EingeLogt);
        QVERIFY(!a.log.text().contains(a.pass));
    }

    void ohneKonto_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<bool>("meldung");
        // The request to create an account appears when both fields are empty; half an account is
        // refused without it.
        QTest::newRow("nichts") << QString() << QString() << true;
        QTest::newRow("nur Name") << u"kv_bieter"_s << QString() << false;
        QTest::newRow("nur Passwort") << QString() << u"x"_s << false;
    }
    void ohneKonto()
    {
        QFETCH(QString, name);
        QFETCH(QString, pass);
        QFETCH(bool, meldung);
        Aufbau a;
        a.kontoSpeichern(name, pass);
        QVERIFY(!a.s.LogInGo());
        QVERIFY(a.navigiert().isEmpty());
        QCOMPARE(a.statuszeile.contains(u"Bitte Account anlegen."_s), meldung);
    }

    void falschesPasswortNachDemSpeichern_data()
    {
        QTest::addColumn<bool>("geradeGespeichert");
        QTest::newRow("gerade gespeichert") << true;
        QTest::newRow("später") << false;
    }
    void falschesPasswortNachDemSpeichern()
    {
        QFETCH(bool, geradeGespeichert);
        Aufbau a;
        a.s.GeradeGespeichert = geradeGespeichert;
        a.melden(u"Passwort falsch"_s, 11);
        QCOMPARE(a.falsch, geradeGespeichert ? 1 : 0);
        QVERIFY(!a.s.EingeLogt);
        QCOMPARE(a.statuszeile.last(), u"Passwort falsch"_s);
        // The flag is used up by the refusal, so a further one would be handled like the "später"
        // row.
        QVERIFY(!a.s.GeradeGespeichert);
    }

    // Each refusal of the site is reported once, however often the session tries again, until a
    // sign-in succeeds; a refusal of another kind is new.
    void abweisungEinmalBisZurAnmeldung()
    {
        Aufbau a;
        QSignalSpy abgewiesen(&a.s, &Sitzung::anmeldungAbgewiesen);
        a.melden(u"Ihre Zugangsdaten. sind ungültig"_s, 11);
        a.melden(u"Ihre Zugangsdaten. sind ungültig"_s, 11);
        // Status 0 does not clear the memory of a refusal, status 3 does. Of the five refusals
        // with 11 and 12 before the sign-in, the first of each kind is reported; the 11 after it
        // makes three.
        a.melden(u"Ausgeloggt"_s, 0);
        a.melden(u"Ihre Zugangsdaten. sind ungültig"_s, 11);
        a.melden(u"Verifizierungscode eingeben, Einlogdaten prüfen "_s, 12);
        a.melden(u"Verifizierungscode eingeben, Einlogdaten prüfen "_s, 12);
        a.melden(u"Eingeloggt"_s, 3);
        a.melden(u"Ihre Zugangsdaten. sind ungültig"_s, 11);
        QCOMPARE(abgewiesen.size(), 3);
        QCOMPARE(abgewiesen.at(0).at(0).value<Statuscode>(), Statuscode::ZugangUngültig);
        QCOMPARE(abgewiesen.at(1).at(0).value<Statuscode>(), Statuscode::Verifizierung);
        QCOMPARE(abgewiesen.at(2).at(0).value<Statuscode>(), Statuscode::ZugangUngültig);
    }

    void auffrischungWartetAufDieBietphase()
    {
        Aufbau a;
        a.anmelden();
        QVERIFY(a.s.EingeLogt);
        const qsizetype vorher = a.navigiert().size();
        a.bietphase = true;
        // 301 s is just past the five minutes of the refresh, so the bidding phase alone holds it
        // back.
        a.vor(301);
        a.s.Timer1Tick();
        QCOMPARE(a.navigiert().size(), vorher);
        a.bietphase = false;
        a.vor(0.8);
        a.s.Timer1Tick();
        QCOMPARE(a.navigiert().size(), vorher + 1);
        QCOMPARE(a.statuszeile.last(), u"Ebay Login wird aufgefrischt"_s);
        a.melden(u"Eingeloggt"_s, 3);
        QCOMPARE(a.statuszeile.last(), u"eBay Login erfolgreich aktualisiert."_s);
        // The next refresh is five minutes on, not sooner.
        a.vor(299);
        a.s.Timer1Tick();
        QCOMPARE(a.navigiert().size(), vorher + 1);
    }

    // The page process of the session's browser ends during a refresh: the session counts as
    // signed out until its browser, a new one, has loaded "Mein eBay" again and found the member.
    void seitenprozessEndet_sitzungMeldetSichWiederAn()
    {
        Aufbau a;
        a.anmelden();
        a.vor(301);
        a.s.Timer1Tick();
        QCOMPARE(a.statuszeile.last(), u"Ebay Login wird aufgefrischt"_s);
        const qsizetype browser = a.motoren.size();
        a.motoren.first()->rendererBeenden();
        QVERIFY(!a.s.EingeLogt);
        QCOMPARE(a.statuszeile.last(), u"Keine Internetverbindung bitte stellen sie eine Verbindung her"_s);
        QVERIFY(a.log.text().contains(u"Browser-Prozess der Seite beendet"_s));
        // Twelve ticks cover 1.08 s, in which the control gets its new browser and sends it to
        // "Mein eBay".
        for (int tick = 0; tick < 12; ++tick) {
            a.vor(0.09);
            a.s.IE_Kv1(0).TimeOutTick();
        }
        QCOMPARE(a.motoren.size(), browser + 1);
        SkriptMotor &neu = *a.motoren.last();
        QCOMPARE(neu.adresse(), u"https://127.0.0.1:3/ws/eBayISAPI.dll?MyeBay"_s);
        neu.seiteLaden(u"Hallo kv_bieter! (Ausloggen.)\nMein eBay"_s);
        for (int tick = 0; tick < 8; ++tick) {
            a.vor(0.09);
            a.s.IE_Kv1(0).TimeOutTick();
        }
        QVERIFY(a.s.EingeLogt);
        // This is the text of a full sign-in, not that of a refresh, because the lost browser had
        // ended the session.
        QCOMPARE(a.statuszeile.last(), u"eBay Login war erfolgreich."_s);
    }

    void anderesMitgliedMeldetAb()
    {
        Aufbau a;
        a.anmelden();
        const qsizetype vorher = a.navigiert().size();
        a.melden(u"Anderes Mitglied"_s, 14);
        QVERIFY(!a.s.EingeLogt);
        QVERIFY(a.navigiert().size() > vorher);
        // The first browser is the session control's on the chosen site: it signs out.
        QCOMPARE(a.motoren.first()->aufrufe.filter(u"navigieren"_s).last(),
                 u"navigieren http://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s);
    }

    void stoppenUndVerbindungWeg_data()
    {
        QTest::addColumn<bool>("stoppen");
        QTest::newRow("Stoppen") << true;
        QTest::newRow("Verbindung weg") << false;
    }
    void stoppenUndVerbindungWeg()
    {
        QFETCH(bool, stoppen);
        Aufbau a;
        a.s.Timer1Tick(); // opens the session
        a.melden(u"Ausgeloggt"_s, 0);
        a.vor(1.1);
        a.s.Timer1Tick();
        a.melden(u"Eingeloggt"_s, 3);
        QVERIFY(a.s.EingeLogt);
        if (stoppen) {
            a.s.Stoppen();
        } else {
            a.internet = false;
            a.s.Timer1Tick();
        }
        QVERIFY(!a.s.EingeLogt);
        // Stoppen() emits internetVergessen, a lost connection does not.
        QCOMPARE(a.vergessen, stoppen ? 1 : 0);
        QVERIFY(!a.s.IE_Kv1(0).timeOut().isActive());
        // No refresh and no sign-in follow while it is down.
        const qsizetype vorher = a.navigiert().size();
        // Brings both rows to the same state, as the "Stoppen" row still had its connection. The
        // 400 s exceed the five minutes after which a refresh would be due.
        a.internet = false;
        a.vor(400);
        a.s.Timer1Tick();
        QCOMPARE(a.navigiert().size(), vorher);
    }
};

// The browsers are scripted, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstSitzung)
#include "tst_sitzung.moc"
