/*
 * Checks, without opening a port, how the settings turn into a plan for listening, and then how
 * the password is hashed and stored. WebPlanen gets address, hash, certificate and key as texts
 * and returns either where to listen or a reason for staying off. The password tests go from the
 * hash itself to the command that writes it into the settings. Both parts meet in one rule:
 * without a stored hash the interface stays off.
 */
#include "einstellungen.h"
#include "testeinstellungen.h"
#include "webpasswort.h"
#include "webplan.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

// Whether and how the web interface listens, from its settings; and its password, kept only as
// its hash.
class TestWebplan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planen_data()
    {
        // The two bool columns say only whether a password hash and a certificate with its key are
        // set; the test fills in the texts. An empty reason means that none may be given.
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("passwort");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QString>("grund");
        const int aus = int(Webplan::Art::Aus);
        const int http = int(Webplan::Art::Http);
        const int https = int(Webplan::Art::Https);
        // An empty address is the ordinary way to switch the interface off, so it gives no reason,
        // even with a password set.
        QTest::newRow("leer: aus ohne Wort") << u""_s << true << false << aus << u""_s << u""_s;
        QTest::newRow("ohne Passwort") << u"127.0.0.1:8080"_s << false << false << aus << u""_s
                                       << u"kein Passwort gesetzt"_s;
        QTest::newRow("Loopback") << u"127.0.0.1:8080"_s << true << false << http << u"127.0.0.1"_s << u""_s;
        // A name that is accepted, and it becomes the IPv4 loopback address. Other names are
        // refused, as the row with palvaro.example shows.
        QTest::newRow("localhost") << u"localhost:8080"_s << true << false << http << u"127.0.0.1"_s << u""_s;
        QTest::newRow("IPv6-Loopback") << u"[::1]:8080"_s << true << false << http << u"::1"_s << u""_s;
        QTest::newRow("alle Adressen ohne TLS") << u"0.0.0.0:8443"_s << true << false << aus << u""_s
                                                << u"braucht TLS"_s;
        QTest::newRow("Netzadresse ohne TLS") << u"192.168.1.20:8443"_s << true << false << aus << u""_s
                                              << u"braucht TLS"_s;
        QTest::newRow("alle Adressen mit TLS") << u"0.0.0.0:8443"_s << true << true << https << u"0.0.0.0"_s << u""_s;
        // Password and TLS are both there, so only the name can be the reason.
        QTest::newRow("Name statt Adresse") << u"palvaro.example:8080"_s << true << true << aus << u""_s
                                            << u"nicht IP-Adresse:Port"_s;
        QTest::newRow("ohne Port") << u"127.0.0.1"_s << true << false << aus << u""_s << u"nicht IP-Adresse:Port"_s;
        QTest::newRow("Port 0") << u"127.0.0.1:0"_s << true << false << aus << u""_s << u"nicht IP-Adresse:Port"_s;
        // One above the largest port. Cut to 16 bits it would become 0, so the range must be
        // checked before the number is narrowed.
        QTest::newRow("Port zu groß") << u"127.0.0.1:65536"_s << true << false << aus << u""_s
                                      << u"nicht IP-Adresse:Port"_s;
    }

    void planen()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, passwort);
        QFETCH(bool, tls);
        QFETCH(int, art);
        QFETCH(QString, ziel);
        QFETCH(QString, grund);
        // The hash is a mere placeholder: planning asks whether there is one, not whether a
        // password fits it.
        const Webplan plan = WebPlanen(adresse, passwort ? u"$argon2id$v=19$m=65536,t=2,p=1$x$y"_s : QString(),
                                       tls ? u":/sandbox/sandbox.crt"_s : QString(),
                                       tls ? u":/sandbox/sandbox.key"_s : QString());
        QCOMPARE(int(plan.art), art);
        if (art != int(Webplan::Art::Aus)) {
            QCOMPARE(plan.adresse, QHostAddress(ziel));
            // The last part after a colon, so the colons inside [::1]:8080 do no harm and 8080 is
            // left.
            QCOMPARE(plan.port, adresse.section(u':', -1).toUShort());
            QCOMPARE(plan.schlüssel.isNull(), art == int(Webplan::Art::Http));
        }
        // With no reason expected the plan's text must be empty; otherwise a part of it is enough,
        // and the check below covers its beginning.
        QVERIFY2(grund.isEmpty() ? plan.grund.isEmpty() : plan.grund.contains(grund), qPrintable(plan.grund));
        if (!grund.isEmpty())
            QVERIFY(plan.grund.startsWith(u"Weboberfläche aus: "_s));
    }

    // Password and address are in order here, so the files alone keep the interface off. The
    // reason must name the setting at fault, because there are two of them.
    void planen_unlesbarerSchluessel_data()
    {
        QTest::addColumn<QString>("zertifikat");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("grund");
        QTest::newRow("Zertifikat fehlt") << u"/nirgends/web.crt"_s << u":/sandbox/sandbox.key"_s
                                          << u"WebZertifikat „/nirgends/web.crt“"_s;
        // The file can be read but holds no key; that must be noticed while planning and not at
        // the first connection.
        QTest::newRow("Schlüssel ist ein Zertifikat") << u":/sandbox/sandbox.crt"_s << u":/sandbox/sandbox.crt"_s
                                                      << u"WebSchluessel"_s;
    }

    void planen_unlesbarerSchluessel()
    {
        QFETCH(QString, zertifikat);
        QFETCH(QString, schluessel);
        QFETCH(QString, grund);
        const Webplan plan = WebPlanen(u"0.0.0.0:8443"_s, u"h"_s, zertifikat, schluessel);
        QCOMPARE(plan.art, Webplan::Art::Aus);
        QVERIFY2(plan.grund.contains(grund), qPrintable(plan.grund));
    }

    void passwort_nurAlsArgon2idHash()
    {
        const QString hash = Webpasswort::hashen(u"Grüne Tür 42"_s);
        QVERIFY2(hash.startsWith(u"$argon2id$"_s), qPrintable(hash));
        QVERIFY(!hash.contains(u"Grüne"_s));
        QVERIFY(Webpasswort::passt(hash, u"Grüne Tür 42"_s));
        QVERIFY(!Webpasswort::passt(hash, u"Grune Tur 42"_s));
        // No hash stored and no password entered are equal as texts, but must not count as a
        // match.
        QVERIFY(!Webpasswort::passt(QString(), QString()));
        // Salted: the same password gives another hash each time.
        QVERIFY(Webpasswort::hashen(u"Grüne Tür 42"_s) != hash);
    }

    // An empty input ends with code 2, leaves a message and stores nothing.
    void befehl_speichertDenHash_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("code");
        QTest::newRow("Passwort") << u"geheim 1"_s << 0;
        QTest::newRow("leer") << u""_s << 2;
    }

    void befehl_speichertDenHash()
    {
        QFETCH(QString, eingabe);
        QFETCH(int, code);
        QTemporaryDir dir;
        // Must come before the settings are created, so that they use the temporary folder and not
        // the user's own.
        EinstellungenIsolieren(dir.path());
        Einstellungen einstellungen;
        QString ausText;
        QString fehlerText;
        QTextStream aus(&ausText);
        QTextStream fehler(&fehlerText);
        // The password comes from a function, so the test can answer in place of a prompt.
        QCOMPARE(Webpasswort::befehl([&] { return eingabe; }, einstellungen, aus, fehler), code);
        // Read through a new object, to show that the hash was really stored and not just
        // remembered by the first one.
        const QString gespeichert = Einstellungen().lesen(Einstellung::WebPasswort);
        QCOMPARE(Webpasswort::passt(gespeichert, eingabe), code == 0);
        QCOMPARE(gespeichert.isEmpty(), code != 0);
        QCOMPARE(fehlerText.isEmpty(), code == 0);
    }
};

QTEST_MAIN(TestWebplan)
#include "tst_webplan.moc"
