/*
 * Signs in to a sandbox marketplace and reads the pages that depend on the session: the sign-in
 * page, the greeting on "Mein eBay" and the watch list. Account settings are changed directly on
 * the marketplace object, the request follows, and the answer is judged by its text and its
 * cookie. The account is reset before each test, but the sandbox keeps running, so a test that
 * needs a session signs in for itself. Plain HTTP and TLS use the same port.
 */
#include "sandbox.h"
#include "testhilfe.h"
#include "texthelfer.h"

#include <QSignalSpy>
#include <QSslSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QByteArray Anmelden = "/ws2/eBayISAPI.dll?SignIn";
const QByteArray Abschicken = "/ws2/eBayISAPI.dll?SignInWelcome";
const QByteArray MeinEbay = "/ws/eBayISAPI.dll?MyeBay";
// The member name in this address does not sign anybody in; without the cookie the page greets a
// stranger, as the watch list test shows at its end.
const QByteArray Beobachten =
    "/ws/eBayISAPI.dll?MyeBay&LogUID=palvaro_tester&CurrentPage=MyeBayWatching&SessionId=0&Watching.Page=1"
    "&Watching.Filter=Active";
}

// Sign-in, session cookie, "Mein eBay" and the watch list, as the browser control reads them.
class TstKonto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.starten()); }

    // Resets what a test changed on the account, such as the verification code or the blocked
    // cookies, which would keep the next sign-in from working.
    void init()
    {
        m_sandbox.marktplatz().konto() = Konto();
    }

    // Connects twice to the same port and changes only the list of trusted certificates, so the
    // different outcome must come from that list.
    void signInPage_overTls_isTrustedThroughTheCertificate()
    {
        QSslSocket socket;
        socket.setSslConfiguration(vertrauen({Sandbox::zertifikat()}));
        // The peer name is checked as well, so the certificate has to be valid for 127.0.0.1.
        socket.connectToHostEncrypted(u"127.0.0.1"_s, m_sandbox.httpPort());
        // The connection call returns at once; this keeps the event loop running until the
        // handshake is done.
        QTRY_VERIFY(socket.isEncrypted());
        const RohAntwort a = RohAbrufen(socket, Get(Anmelden, m_sandbox.httpPort()));
        QCOMPARE(a.status(), 200);
        for (const char *teil : {"Sie sind bereits eBay-Mitglied?", "name=\"SignInForm\"", "name=\"userid\"",
                                 "name=\"pass\"", "name=\"keepMeSignInOption\""})
            QVERIFY2(a.koerper.contains(teil), teil);

        // Without the certificate among the trusted ones, the handshake fails.
        QSslSocket fremd;
        fremd.setSslConfiguration(vertrauen({}));
        // Has to listen before the connection starts, or the signal could be missed.
        QSignalSpy fehler(&fremd, &QSslSocket::sslErrors);
        fremd.connectToHostEncrypted(u"127.0.0.1"_s, m_sandbox.httpPort());
        QTRY_VERIFY(!fehler.isEmpty());
        // Nobody tells the socket to ignore the errors, so Qt gives up the connection.
        QVERIFY(!fremd.isEncrypted());
    }

    void signIn_answersBySituation_data()
    {
        QTest::addColumn<QByteArray>("formular");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("cookiesGesperrt");
        QTest::addColumn<QString>("phrase"); // in the page text, lower case
        QTest::addColumn<bool>("sitzung");

        // The name is written with capitals on purpose: the sign-in must accept it regardless of
        // case.
        const QByteArray richtig = "userid=Palvaro_Tester&pass=geheim&keepMeSignInOption=1";
        QTest::newRow("right") << richtig << "" << false << "sie sind jetzt eingeloggt." << true;
        QTest::newRow("wrong password") << QByteArray("userid=palvaro_tester&pass=falsch") << "" << false
                                        << "zum einloggen sind ungültig." << false;
        // Name and password are right, yet no session may start until the code comes with the
        // form, as in the next row.
        QTest::newRow("verification asked") << richtig << "4711" << false << "bitte den verifizierungscode" << false;
        QTest::newRow("verification given") << richtig + "&code=4711" << "4711" << false << "sie sind jetzt eingeloggt." << true;
        QTest::newRow("cookies blocked") << richtig << "" << true << "keine cookies" << false;
    }

    // Judges a sign-in three ways: by the phrase, by whether a session cookie was set, and by
    // whether that cookie is then accepted on "Mein eBay".
    void signIn_answersBySituation()
    {
        QFETCH(QByteArray, formular);
        QFETCH(QString, code);
        QFETCH(bool, cookiesGesperrt);
        QFETCH(QString, phrase);
        QFETCH(bool, sitzung);
        m_sandbox.marktplatz().konto().verifizierungscode = code;
        m_sandbox.marktplatz().konto().cookiesGesperrt = cookiesGesperrt;

        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(), Post(Abschicken, m_sandbox.httpPort(), formular));
        // The page is lowered before the search, so a phrase in the data containing a capital
        // letter would never be found.
        QVERIFY2(a.text().toLower().contains(phrase), qPrintable(a.text()));
        const QByteArray cookie = GesetztesCookie(a);
        QCOMPARE(cookie.startsWith("ebaysitzung="), sitzung);
        if (sitzung) {
            // An expiry date makes the cookie outlast the browser session. The rows that get this
            // far all send keepMeSignInOption=1.
            QVERIFY(a.wert("Set-Cookie").contains("expires="));
            const RohAntwort mein = RohAbrufen(m_sandbox.httpPort(), Get(MeinEbay, m_sandbox.httpPort(), cookie));
            QVERIFY(mein.text().contains(u">Ausloggen</a>.)"_s));
        }
    }

    void meinEbay_greetsBySession_data()
    {
        QTest::addColumn<bool>("angemeldet");
        QTest::addColumn<QString>("fremd");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("signed in") << true << "" << "Hallo <b>palvaro_tester</b>! (<a";
        QTest::newRow("signed out") << false << "" << "Hallo! <a";
        // The name of another member appears although no cookie is sent, so a name in the greeting
        // alone does not prove a session.
        QTest::newRow("another member") << false << "nachbar99" << "Hallo <b>nachbar99</b>! (Nicht Ihr Mitgliedsname? <a";
    }

    void meinEbay_greetsBySession()
    {
        QFETCH(bool, angemeldet);
        QFETCH(QString, fremd);
        QFETCH(QString, phrase);
        m_sandbox.marktplatz().konto().fremdesMitglied = fremd;
        const QByteArray cookie = angemeldet ? sitzung() : QByteArray();
        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(), Get(MeinEbay, m_sandbox.httpPort(), cookie));
        QVERIFY2(a.text().contains(phrase), qPrintable(a.text()));
        // The link to sign out is what sets the member's own session apart from the other two
        // greetings.
        QCOMPARE(a.text().contains(u"Ausloggen</a>.)"_s), angemeldet);
    }

    // The address of the sign-in page has two effects: with a live session it signs out, without
    // one it shows the form. The same request is therefore sent twice with different results.
    void signInPageOverHttp_signsOut()
    {
        m_sandbox.marktplatz().konto().fremdesMitglied = u"nachbar99"_s;
        const QByteArray cookie = sitzung();
        const RohAntwort ab = RohAbrufen(m_sandbox.httpPort(), Get(Anmelden, m_sandbox.httpPort(), cookie));
        QVERIFY(ab.text().contains(u"Sie haben sich ausgeloggt."_s));
        // A date in the past tells the browser to drop the cookie.
        QVERIFY(ab.wert("Set-Cookie").contains("expires=Thu, 01-Jan-1970"));
        QVERIFY(m_sandbox.marktplatz().konto().fremdesMitglied.isEmpty());

        // Sends the old cookie on purpose: the session must have ended on the server, not just in
        // the browser.
        const RohAntwort mein = RohAbrufen(m_sandbox.httpPort(), Get(MeinEbay, m_sandbox.httpPort(), cookie));
        QVERIFY(mein.text().contains(u"Hallo! <a"_s));
        // Signed out, the same page shows the form.
        const RohAntwort form = RohAbrufen(m_sandbox.httpPort(), Get(Anmelden, m_sandbox.httpPort(), cookie));
        QVERIFY(form.text().contains(u"SignInForm"_s));
    }

    void watchList_listsRunningWatchedItemsBetweenItsMarkers()
    {
        const QDateTime jetzt = m_uhr.zeit;
        // Two items that belong in the list, one watched but ended five seconds ago, and one
        // running but not watched.
        for (const auto &[nummer, sekunden, beobachtet] :
             {std::tuple{"3001", 600, true}, std::tuple{"3002", 900, true}, std::tuple{"3003", -5, true},
              std::tuple{"3004", 600, false}}) {
            AuktionsDaten d;
            d.nummer = QString::fromLatin1(nummer);
            d.ende = jetzt.addSecs(sekunden);
            d.beobachtet = beobachtet;
            m_sandbox.marktplatz().anlegen(d);
        }
        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(), Get(Beobachten, m_sandbox.httpPort(), sitzung()));
        QString html = a.text();
        int start = 1;
        // Cuts out the part between the two markers first, so that item links elsewhere on the
        // page are not counted.
        QString abschnitt = TextZwischen(html, u"Nächster Schritt"_s, u"Löschen"_s, start);
        QStringList nummern;
        // Ends when no further item is found. This relies on TextZwischen moving s past each hit;
        // otherwise it would find the same one forever.
        for (int s = 1;;) {
            const QString n = TextZwischen(abschnitt, u"item="_s, u"&"_s, s);
            if (n.isEmpty())
                break;
            // An item may be linked more than once in its row, so repeats are skipped.
            if (!nummern.contains(n))
                nummern.append(n);
        }
        // Compares the order as well: the item that ends sooner comes first.
        QCOMPARE(nummern, (QStringList{u"3001"_s, u"3002"_s}));

        const RohAntwort ohne = RohAbrufen(m_sandbox.httpPort(), Get(Beobachten, m_sandbox.httpPort()));
        QVERIFY(!ohne.text().contains(u"Nächster Schritt"_s));
        QVERIFY(ohne.text().contains(u"Hallo! <a"_s));
    }

private:
    // Replaces the system's trusted certificates instead of adding to them, so an empty list
    // trusts nobody.
    static QSslConfiguration vertrauen(const QList<QSslCertificate> &zertifikate)
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setCaCertificates(zertifikate);
        return c;
    }

    // Signs in anew with each call and returns the cookie. It sends no verification code, so it
    // gives no session while the account asks for one.
    QByteArray sitzung()
    {
        return GesetztesCookie(RohAbrufen(m_sandbox.httpPort(),
                                          Post(Abschicken, m_sandbox.httpPort(), "userid=palvaro_tester&pass=geheim")));
    }

    // Declared before the sandbox because that is built with it, and so also destroyed after it.
    StellUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
};

QTEST_GUILESS_MAIN(TstKonto)
#include "tst_konto.moc"
