/*
 * Checks when an extra certificate from a PEM file may stand in for the normal verification of a
 * server certificate. A table of rows drives the static decision Zusatzvertrauen::gilt with two
 * certificates and an address. A second test builds objects from files, calls annehmen in a fixed
 * order and compares the exact text of each message. Both take their certificates from the same
 * helpers, so a row and an object can speak of the same certificate.
 */
#include "sandbox.h"
#include "zusatzvertrauen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// Self-signed for auktion.test and 192.0.2.7: a certificate other than the simulated site's.
const QByteArray AndererPem = "-----BEGIN CERTIFICATE-----\n"
                              "MIIB0zCCAXigAwIBAgIUe4wFJFKCFQbt2vOn2NUtouUJxYkwCgYIKoZIzj0EAwIw\n"
                              "LjEVMBMGA1UECgwMUGFsdmFybyBUZXN0MRUwEwYDVQQDDAxhdWt0aW9uLnRlc3Qw\n"
                              "IBcNMjYxMjE1MjEzNzQ1WhgPMjEyNjExMjEyMTM3NDVaMC4xFTATBgNVBAoMDFBh\n"
                              "bHZhcm8gVGVzdDEVMBMGA1UEAwwMYXVrdGlvbi50ZXN0MFkwEwYHKoZIzj0CAQYI\n"
                              "KoZIzj0DAQcDQgAEQxwd7Wtq3oMtsJyRxWpzTZ4Qst+hO1SePZhvRobC6x8xD17/\n"
                              "tW7j62s06Jioqc5TMyWE+2OwRxlewJKifjo1W6NyMHAwHQYDVR0OBBYEFH0zn0TW\n"
                              "ZUltQ5c2Hddge8I91fliMB8GA1UdIwQYMBaAFH0zn0TWZUltQ5c2Hddge8I91fli\n"
                              "MA8GA1UdEwEB/wQFMAMBAf8wHQYDVR0RBBYwFIIMYXVrdGlvbi50ZXN0hwTAAAIH\n"
                              "MAoGCCqGSM49BAMCA0kAMEYCIQDP2+0pnOJtq+1rcrK6D7hgKUF9Gejz4lLNq3xM\n"
                              "sarL2wIhAIuQefLBCnOgpkSp2mS9d5PV0Te369MlgUEqx5WIzhbN\n"
                              "-----END CERTIFICATE-----\n";

// Maps a word to a certificate, so the data rows can stay plain strings. A word other than the two
// known ones gives a null certificate, which the rows use for "none".
QSslCertificate Zertifikat(const QString &welches)
{
    if (welches == u"Sandbox"_s)
        return Sandbox::zertifikat();
    if (welches == u"anderes"_s)
        return QSslCertificate(AndererPem, QSsl::Pem);
    return QSslCertificate();
}
}

// The extra trusted certificate (setting "ZusatzZertifikat") stands only for the hosts it names
// and for loopback, and only when the server presents exactly it.
class TstZusatzvertrauen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Runs before the other tests. QSslCertificate turns null on text it cannot parse, and a
        // null certificate would let the rows that expect a refusal pass for the wrong reason. The
        // rows with mismatched certificates also need the two to differ.
        QVERIFY(!Zertifikat(u"Sandbox"_s).isNull());
        QVERIFY(!Zertifikat(u"anderes"_s).isNull());
        QVERIFY(Zertifikat(u"Sandbox"_s) != Zertifikat(u"anderes"_s));
    }

    // Qt Test runs gilt once for each row added here. The column names and types must match the
    // QFETCH lines there.
    void gilt_data()
    {
        QTest::addColumn<QString>("zusatz"); // the extra certificate: "Sandbox", "anderes" or none
        QTest::addColumn<QString>("server"); // what the server presented
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("gilt");
        const QString s = u"Sandbox"_s;
        const QString a = u"anderes"_s;
        QTest::newRow("IP-Name") << s << s << u"https://127.0.0.1:8443/ws2/x"_s << true;
        QTest::newRow("DNS-Name") << s << s << u"https://localhost:8443/"_s << true;
        QTest::newRow("DNS-Name, Großbuchstaben") << s << s << u"https://LocalHost/"_s << true;
        QTest::newRow("Loopback, nicht genannt") << s << s << u"https://127.0.0.2/"_s << true;
        QTest::newRow("Loopback IPv6") << s << s << u"https://[::1]:8443/"_s << true;
        // The presented certificate is exactly the extra one, yet the host is neither named nor
        // loopback, so the match alone is not enough.
        QTest::newRow("fremder Host") << s << s << u"https://signin.ebay.de/ws2/eBayISAPI.dll?SignIn"_s << false;
        QTest::newRow("fremde Adresse") << s << s << u"https://192.0.2.7/"_s << false;
        // The host has to match as a whole. A comparison of beginnings would take
        // localhost.example for localhost, and 127.0.0.1.example for a loopback address.
        QTest::newRow("Name als Anfang eines fremden") << s << s << u"https://localhost.example/"_s << false;
        QTest::newRow("Adresse als Anfang eines Namens") << s << s << u"https://127.0.0.1.example/"_s << false;
        // The part before the @ is the user name; the host of this address is fremd.example.
        QTest::newRow("Name als Benutzerteil") << s << s << u"https://localhost@fremd.example/"_s << false;
        QTest::newRow("genannter Name") << a << a << u"https://auktion.test/"_s << true;
        // The address is one of the names in the certificate, and the port plays no part in the
        // decision.
        QTest::newRow("genannte Adresse") << a << a << u"https://192.0.2.7:443/"_s << true;
        QTest::newRow("nicht genannt") << a << a << u"https://signin.test/"_s << false;
        QTest::newRow("Unterhost des genannten") << a << a << u"https://www.auktion.test/"_s << false;
        QTest::newRow("Loopback mit anderem Zusatz") << a << a << u"https://127.0.0.1/"_s << true;
        // Here the host would do in both rows, but the server presents something other than the
        // extra certificate.
        QTest::newRow("Server zeigt ein anderes") << s << a << u"https://127.0.0.1/"_s << false;
        QTest::newRow("Server zeigt ein anderes, genannter Host") << a << s << u"https://auktion.test/"_s << false;
        QTest::newRow("Server zeigt keines") << s << QString() << u"https://127.0.0.1/"_s << false;
        QTest::newRow("kein Zusatzzertifikat") << QString() << s << u"https://127.0.0.1/"_s << false;
        // An empty address has no host, so matching certificates do not help.
        QTest::newRow("keine Adresse") << s << s << QString() << false;
    }
    void gilt()
    {
        QFETCH(QString, zusatz);
        QFETCH(QString, server);
        QFETCH(QString, url);
        QFETCH(bool, gilt);
        // The local variable gilt hides the slot of the same name, so the decision is called with
        // its class name.
        QCOMPARE(Zusatzvertrauen::gilt(Zertifikat(zusatz), Zertifikat(server), QUrl(url)), gilt);
    }

    // The decisions go to the event log; that the extra certificate is in use is said once a run.
    void annehmen_meldetDenGebrauchEinmal()
    {
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        QFile datei(ordner.filePath(u"zusatz.pem"_s));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(Sandbox::zertifikat().toPem());
        // Closed before the object is built from the file name, since written bytes may still sit
        // in the buffer until then.
        datei.close();
        Zusatzvertrauen vertrauen(datei.fileName());
        const QSslCertificate sandbox = Sandbox::zertifikat();
        const QString grund = u"Das Zertifikat ist nicht vertrauenswürdig."_s;

        QString meldung;
        // The order of the calls matters from here on: the two refusals come first to show that
        // they do not use up the message given once.
        QVERIFY(!vertrauen.annehmen(sandbox, QUrl(u"https://signin.ebay.de/ws2/eBayISAPI.dll?SignIn&x=1"_s), grund,
                                    meldung));
        // The expected address ends after the path, so "?SignIn&x=1" stays out of the log. The
        // remark in brackets appears because the right certificate came from the wrong host.
        QCOMPARE(meldung, u"Zertifikat abgelehnt: https://signin.ebay.de/ws2/eBayISAPI.dll "_s + grund
                              + u" (das Zusatzzertifikat gilt nicht für diesen Host)"_s);
        QVERIFY(!vertrauen.annehmen(Zertifikat(u"anderes"_s), QUrl(u"https://127.0.0.1:8443/"_s), grund, meldung));
        // With a different certificate the refusal carries only the reason, without a remark about
        // the host.
        QCOMPARE(meldung, u"Zertifikat abgelehnt: https://127.0.0.1:8443/ "_s + grund);

        QVERIFY(vertrauen.annehmen(sandbox, QUrl(u"https://127.0.0.1:8443/ws/x?userid=a"_s), grund, meldung));
        QCOMPARE(meldung, u"Zusatzzertifikat in Gebrauch, Zertifikat angenommen: https://127.0.0.1:8443/ws/x "_s
                              + grund);
        QVERIFY(vertrauen.annehmen(sandbox, QUrl(u"https://localhost:8443/"_s), grund, meldung));
        // The same object has already reported the use, so even another host now gets the short
        // text.
        QCOMPARE(meldung, u"Zertifikat angenommen (Zusatzzertifikat): https://localhost:8443/ "_s + grund);

        // Without an extra certificate, or with one that cannot be read, every error is refused.
        Zusatzvertrauen ohne{QString()};
        QVERIFY(!ohne.annehmen(sandbox, QUrl(u"https://127.0.0.1:8443/"_s), grund, meldung));
        QCOMPARE(meldung, u"Zertifikat abgelehnt: https://127.0.0.1:8443/ "_s + grund);
        // The file was never created. The refusal then names its path, which tells this case from
        // the one with no extra certificate set.
        Zusatzvertrauen unlesbar(ordner.filePath(u"fehlt.pem"_s));
        QVERIFY(!unlesbar.annehmen(sandbox, QUrl(u"https://127.0.0.1:8443/"_s), grund, meldung));
        QCOMPARE(meldung, u"Zertifikat abgelehnt: https://127.0.0.1:8443/ "_s + grund
                              + u" (Zusatzzertifikat nicht lesbar: "_s + ordner.filePath(u"fehlt.pem"_s) + u')');
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstZusatzvertrauen)
#include "tst_zusatzvertrauen.moc"
