#include "kvaufbau.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString Formular = u"Einloggen\nHallo! Einloggen oder anmelden.\nSie sind bereits eBay-Mitglied?"_s;
const QString Verifizierung = u"Bitte den Verifizierungscode eingeben, der im Bild steht."_s;
const QString Seite = u"https://my.test/ws/eBayISAPI.dll?MyeBay"_s;
const QString AnmeldungHttp = u"http://signin.test/ws2/eBayISAPI.dll?SignIn"_s;

bool Eingetragen(const QStringList &aufrufe)
{
    return std::any_of(aufrufe.cbegin(), aufrufe.cend(), [](const QString &a) {
        return a.startsWith(u"wert userid="_s) || a.startsWith(u"wert pass="_s) || a.startsWith(u"kreuz "_s)
            || a.startsWith(u"senden "_s);
    });
}
}

// The member name and password go into a form only on the configured sign-in page, over https:
// a page elsewhere, or over plain http, that looks like a sign-in form gets nothing.
class TstIeKvAnmeldeschutz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nurAufDerAnmeldeseite_data()
    {
        QTest::addColumn<QString>("seite");   // the sign-in form or the verification page
        QTest::addColumn<QString>("adresse"); // where the page came from
        QTest::addColumn<bool>("eingetragen");
        const QString pfad = u"/ws2/eBayISAPI.dll?SignIn"_s;
        const struct
        {
            const char *name;
            QString adresse;
            bool eingetragen;
        } zeilen[] = {
            {"https, Anmeldehost", KvAufbau::Anmeldung, true},
            {"https, Anmeldehost in Großbuchstaben", u"HTTPS://SIGNIN.TEST"_s + pfad, true},
            {"https, Anmeldehost mit Port 443", u"https://signin.test:443"_s + pfad, true},
            {"https, Anmeldehost, anderer Pfad", u"https://signin.test/ws2/eBayISAPI.dll?SignInWelcome"_s, true},
            {"http, Anmeldehost", AnmeldungHttp, false},
            {"https, anderer Host", u"https://my.test"_s + pfad, false},
            {"https, Anmeldehost als Anfang eines anderen", u"https://signin.test.example"_s + pfad, false},
            {"https, Anmeldehost als Benutzerteil", u"https://signin.test@fremd.example"_s + pfad, false},
            {"https, anderer Port", u"https://signin.test:8443"_s + pfad, false},
            {"ftp, Anmeldehost", u"ftp://signin.test"_s + pfad, false},
        };
        for (const auto &z : zeilen) {
            QTest::addRow("Formular, %s", z.name) << Formular << z.adresse << z.eingetragen;
            QTest::addRow("Verifizierung, %s", z.name) << Verifizierung << z.adresse << z.eingetragen;
        }
    }
    void nurAufDerAnmeldeseite()
    {
        QFETCH(QString, seite);
        QFETCH(QString, adresse);
        QFETCH(bool, eingetragen);
        KvAufbau a;
        a.kv.HtmlSet(Seite, false, false, true);
        const qsizetype ab = a.motor().aufrufe.size();
        a.seiteAuswerten(seite, adresse);
        QCOMPARE(Eingetragen(a.aufrufeAb(ab)), eingetragen);
        const bool verweigert = std::any_of(a.debug.cbegin(), a.debug.cend(), [&](const QString &z) {
            return z.startsWith(u"Anmeldedaten nicht eingetragen: "_s);
        });
        QCOMPARE(verweigert, !eingetragen);
        // The verification page is shown to the user only where the code may be typed in.
        QCOMPARE(a.motor().sichtbar(), eingetragen && seite == Verifizierung);
        for (const QString &z : a.debug) {
            QVERIFY2(!z.contains(KvAufbau::Pass), qPrintable(z));
            QVERIFY2(!z.contains(KvAufbau::Name, Qt::CaseInsensitive), qPrintable(z));
        }
    }

    // On the sign-in page the form itself must send there too: its action, resolved against the
    // page, is https on the sign-in host and port. Anything else gets nothing, and the log names
    // only the target's scheme and host, never its path or query.
    void formularZiel_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("ziel"); // where the sign-in goes; empty: nowhere
        QTest::addColumn<QString>("geloggt");
        const QString welcome = u"https://signin.test/ws2/eBayISAPI.dll?SignInWelcome"_s;
        const struct
        {
            const char *name;
            QString aktion, ziel, geloggt;
        } zeilen[] = {
            {"relativ", u"/ws2/eBayISAPI.dll?SignInWelcome"_s, welcome, {}},
            {"relativ zum Pfad", u"eBayISAPI.dll?SignInWelcome"_s, welcome, {}},
            {"absolut, Anmeldehost über https", welcome, welcome, {}},
            {"leer: die Seite selbst", u""_s, KvAufbau::Anmeldung, {}},
            {"keine", QString(), KvAufbau::Anmeldung, {}},
            {"anderer Host", u"https://fremd.example/sammeln?u=Palvaro_Tester"_s, {}, u"https://fremd.example"_s},
            {"ohne Schema zu anderem Host", u"//fremd.example/sammeln"_s, {}, u"https://fremd.example"_s},
            {"http", u"http://signin.test/ws2/eBayISAPI.dll?SignInWelcome"_s, {}, u"http://signin.test"_s},
            {"anderer Port", u"https://signin.test:8443/ws2/eBayISAPI.dll"_s, {}, u"https://signin.test:8443"_s},
            {"javascript:", u"javascript:fetch('//fremd.example/'+pass.value)"_s, {}, u"javascript:"_s},
        };
        for (const auto &z : zeilen) {
            QTest::addRow("Formular, %s", z.name) << Formular << z.aktion << z.ziel << z.geloggt;
            QTest::addRow("Verifizierung, %s", z.name) << Verifizierung << z.aktion << z.ziel << z.geloggt;
        }
    }
    void formularZiel()
    {
        QFETCH(QString, seite);
        QFETCH(QString, aktion);
        QFETCH(QString, ziel);
        QFETCH(QString, geloggt);
        KvAufbau a;
        a.kv.HtmlSet(Seite, false, false, true);
        a.motor().formularAktion = aktion;
        const qsizetype ab = a.motor().aufrufe.size();
        a.seiteAuswerten(seite, KvAufbau::Anmeldung);
        const QStringList aufrufe = a.aufrufeAb(ab);
        QCOMPARE(Eingetragen(aufrufe), !ziel.isEmpty());
        if (seite == Formular) {
            QCOMPARE(aufrufe.filter(u"senden "_s),
                     ziel.isEmpty() ? QStringList()
                                    : QStringList{u"senden "_s + ziel + u" userid="_s + KvAufbau::Name + u"&pass="_s
                                                  + KvAufbau::Pass + u"&keepMeSignInOption=1"_s});
        } else {
            // The page stays open for the user: the password is not put into it.
            QVERIFY(aufrufe.filter(u"pass"_s).isEmpty());
            QCOMPARE(a.motor().sichtbar(), !ziel.isEmpty());
        }
        QCOMPARE(a.debug.contains(u"Anmeldedaten nicht eingetragen: das Formular sendet an "_s + geloggt
                                  + u", nicht an die Anmeldeseite über https"_s),
                 !geloggt.isEmpty());
        // Refused, the form leads where any refused form leads: the member counts as signed out.
        const QStringList folge = ziel.isEmpty() ? QStringList{u"S0"_s, u"C"_s}
                                                 : QStringList{seite == Formular ? u"S2"_s : u"S12"_s};
        QCOMPARE(a.folge, folge);
        for (const QString &z : a.debug) {
            QVERIFY2(!z.contains(KvAufbau::Pass), qPrintable(z));
            QVERIFY2(!z.contains(KvAufbau::Name, Qt::CaseInsensitive), qPrintable(z));
            QVERIFY2(!z.contains(u"sammeln"_s) && !z.contains(u"SignInWelcome"_s), qPrintable(z));
        }
    }

    // A refused form never ends a job in silence: without automatic sign-in it reports the member
    // signed out (a sign-out then goes on to the sign-in) and the job ends; with it the control
    // asks for the configured sign-in page instead, once; a bid in hand asks for its page again.
    void abgelehntesFormular_data()
    {
        QTest::addColumn<QString>("anmeldung"); // the configured sign-in page
        QTest::addColumn<bool>("autoEinloggen");
        QTest::addColumn<bool>("gebot");
        QTest::addColumn<bool>("nochmals"); // the page the control went to shows the form again
        QTest::addColumn<QStringList>("folge");
        QTest::addColumn<QStringList>("navigiert"); // after the first page, up to 1.5 s later
        QTest::addColumn<bool>("beschäftigt");
        QTest::newRow("ohne automatische Anmeldung, Formular über http")
            << KvAufbau::Anmeldung << false << false << false << QStringList{u"S0"_s, u"C"_s} << QStringList()
            << false;
        QTest::newRow("mit automatischer Anmeldung: zur Anmeldeseite")
            << KvAufbau::Anmeldung << true << false << false << QStringList{u"S1"_s}
            << QStringList{KvAufbau::Anmeldung} << true;
        QTest::newRow("Anmeldeseite selbst über http: nur einmal hin")
            << AnmeldungHttp << true << false << true << QStringList{u"S1"_s, u"C"_s} << QStringList{AnmeldungHttp}
            << false;
        QTest::newRow("Gebot: Gebotsseite neu angefordert")
            << AnmeldungHttp << true << true << true << QStringList{u"S1"_s}
            << QStringList{AnmeldungHttp, KvAufbau::Bieten + u"5001"_s} << true;
    }
    void abgelehntesFormular()
    {
        QFETCH(QString, anmeldung);
        QFETCH(bool, autoEinloggen);
        QFETCH(bool, gebot);
        QFETCH(bool, nochmals);
        QFETCH(QStringList, folge);
        QFETCH(QStringList, navigiert);
        QFETCH(bool, beschäftigt);
        KvAufbau a;
        a.kv.LoginDaten(u"ebay.test"_s, anmeldung, KvAufbau::Name, KvAufbau::Pass);
        if (gebot)
            a.kv.GebotSet(u"5001"_s, u"30,00"_s, a.uhr.jetzt().addSecs(60), false, 4);
        else
            a.kv.HtmlSet(AnmeldungHttp, autoEinloggen, false, true);
        const qsizetype ab = a.motor().aufrufe.size();
        a.seiteAuswerten(Formular);
        if (nochmals)
            a.seiteAuswerten(Formular);
        a.laufen(1.5);
        QCOMPARE(a.folge, folge);
        QStringList ziele;
        for (const QString &z : a.aufrufeAb(ab))
            if (z.startsWith(u"navigieren "_s))
                ziele.append(z.mid(11));
        QCOMPARE(ziele, navigiert);
        QCOMPARE(a.kv.LadeStatus(), beschäftigt);
        QVERIFY(!Eingetragen(a.aufrufeAb(ab)));
    }

    // Sent to the sign-in page by a form it may not fill in, the control fills in the one there.
    void zurAnmeldeseite_dortWirdEingetragen()
    {
        KvAufbau a;
        a.kv.HtmlSet(Seite, true, false, true);
        a.seiteAuswerten(Formular, u"http://my.test/ws2/eBayISAPI.dll?SignIn"_s);
        QCOMPARE(a.motor().aufrufe.last(), u"navigieren "_s + KvAufbau::Anmeldung);
        a.seiteAuswerten(Formular);
        QCOMPARE(a.folge, (QStringList{u"S1"_s, u"S2"_s}));
        QCOMPARE(a.motor().aufrufe.filter(u"pass="_s),
                 QStringList{u"senden "_s + KvAufbau::Anmeldung + u" userid="_s + KvAufbau::Name + u"&pass="_s
                             + KvAufbau::Pass + u"&keepMeSignInOption=1"_s});
        a.seiteAuswerten(u"Hallo Palvaro_Tester! (Ausloggen.)\nWillkommen bei eBay"_s);
        a.laufen(0.5);
        QCOMPARE(a.motor().aufrufe.last(), u"navigieren "_s + Seite);
        // Back on the page asked for, the same form again: signing in did not help, the job ends
        // rather than going round.
        const qsizetype ab = a.motor().aufrufe.size();
        a.seiteAuswerten(Formular, u"http://my.test/ws2/eBayISAPI.dll?SignIn"_s);
        a.laufen(1);
        QCOMPARE(a.aufrufeAb(ab), QStringList{u"ruhen"_s});
        QCOMPARE(a.folge, (QStringList{u"S1"_s, u"S2"_s, u"S3"_s, u"C"_s}));
        QVERIFY(!a.kv.LadeStatus());
        // A new job may go to the sign-in page once more.
        a.kv.HtmlSet(Seite, true, false, true);
        a.seiteAuswerten(Formular, u"http://my.test/ws2/eBayISAPI.dll?SignIn"_s);
        QCOMPARE(a.motor().aufrufe.last(), u"navigieren "_s + KvAufbau::Anmeldung);
    }
};

QTEST_GUILESS_MAIN(TstIeKvAnmeldeschutz)
#include "tst_ie_kv_anmeldeschutz.moc"
