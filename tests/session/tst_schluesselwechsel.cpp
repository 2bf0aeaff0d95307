#include "einstellungen.h"
#include "kontodaten.h"
#include "kontoschutz.h"
#include "schluesselbund.h"
#include "testdateien.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

// The account stays readable when the key store changes between runs: "palvaro --konto" without the
// desktop's Secret Service, a start with it, and the reverse. The Secret Service is a keyring of the
// test's own on a private bus; this process takes that bus as its session bus.
class TstSchluesselwechsel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;
    Schluesselbund m_bund;

    QString daten() const { return m_ordner.filePath(u"daten"_s); }
    QString schlüsseldatei() const { return QDir(daten()).filePath(Kontoschutz::schlüsseldateiName()); }
    QString einstellungsdatei() const
    {
        return m_ordner.filePath(u"config/Ombrix Software/Ombrix Palvaro 2.2.conf"_s);
    }

    struct Lauf
    {
        int rückgabe;
        QString fehler;
    };
    // "palvaro --konto NAME" as its own program, with the keyring or with no session bus at all.
    Lauf konto(bool mitSchlüsselbund, const QString &name, const QByteArray &passwort)
    {
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(u"DISPLAY"_s);
        umgebung.remove(u"WAYLAND_DISPLAY"_s);
        umgebung.insert(u"QT_QPA_PLATFORM"_s, u"nicht-vorhanden"_s);
        umgebung.insert(u"DBUS_SESSION_BUS_ADDRESS"_s,
                        mitSchlüsselbund ? m_bund.adresse() : u"unix:path="_s + m_ordner.filePath(u"kein-bus"_s));
        umgebung.insert(u"PALVARO_DATA"_s, daten());
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral(PALVARO_PROGRAMM), {u"--konto"_s, name});
        if (!p.waitForStarted())
            return {-1, p.errorString()};
        p.write(passwort + '\n');
        p.closeWriteChannel();
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return {-1, u"palvaro --konto endet nicht"_s};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    // What a start of the program with the keyring reads.
    Kontodaten öffnen(QStringList &protokoll) const
    {
        Einstellungen einstellungen;
        const auto schutz = Kontoschutz::einrichten(daten(), Kontospeicher::versiegelt(einstellungen),
                                                    [&](const QString &z) { protokoll << z; });
        return Kontospeicher(einstellungen, schutz.get()).laden();
    }

    static Schluesselquelle::Stand imSchlüsselbund() { return KeychainSchluessel(10000).lesen().stand; }

private Q_SLOTS:
    void initTestCase()
    {
        const QString fehler = m_bund.starten();
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bund.adresse().toUtf8());
        // The keyring speaks the Secret Service protocol, whatever desktop the test runs on.
        qputenv("QTKEYCHAIN_BACKEND", "libsecret");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_ordner.filePath(u"config"_s)));
        QDir().mkpath(daten());
    }

    void init()
    {
        QFile::remove(einstellungsdatei());
        QFile::remove(schlüsseldatei());
        // Each case begins without a key in the keyring.
        auto *löschen = new QKeychain::DeletePasswordJob(u"Ombrix Palvaro 2.2"_s);
        löschen->setKey(u"Kontoschlüssel"_s);
        const auto fertig = std::make_shared<bool>(false);
        connect(löschen, &QKeychain::Job::finished, this, [fertig] { *fertig = true; });
        löschen->start();
        QVERIFY(QTest::qWaitFor([&] { return *fertig; }, 10000));
        QCOMPARE(imSchlüsselbund(), Schluesselquelle::Stand::Fehlt);
    }

    void dateiDannSchluesselbund()
    {
        // Stored over a remote shell: no Secret Service, so the key file seals.
        QCOMPARE(konto(false, u"kv_bieter"_s, "Kv-Geheim#7").rückgabe, 0);
        const QByteArray schlüssel = dateiBytes(schlüsseldatei());
        QCOMPARE(schlüssel.size(), 32);

        // The next desktop start finds the Secret Service: the account opens, no key is made there.
        QStringList protokoll;
        const Kontodaten d = öffnen(protokoll);
        QCOMPARE(d.name, u"kv_bieter"_s);
        QCOMPARE(d.pass, u"Kv-Geheim#7"_s);
        QCOMPARE(imSchlüsselbund(), Schluesselquelle::Stand::Fehlt);
        QVERIFY2(protokoll.value(0).contains(u"Schlüsseldatei"_s), qPrintable(protokoll.join(u'\n')));

        // Storing again with the Secret Service there keeps the account under the file's key.
        QCOMPARE(konto(true, u"kv_zweiter"_s, "Kv-Neu#8").rückgabe, 0);
        QCOMPARE(imSchlüsselbund(), Schluesselquelle::Stand::Fehlt);
        QCOMPARE(dateiBytes(schlüsseldatei()), schlüssel);
        protokoll.clear();
        QCOMPARE(öffnen(protokoll).pass, u"Kv-Neu#8"_s);
    }

    void schluesselbundDannDatei()
    {
        QCOMPARE(konto(true, u"kv_bieter"_s, "Kv-Geheim#7").rückgabe, 0);
        QCOMPARE(imSchlüsselbund(), Schluesselquelle::Stand::Vorhanden);
        QVERIFY(!QFile::exists(schlüsseldatei()));
        const QByteArray gespeichert = dateiBytes(einstellungsdatei());

        // Without the Secret Service no key opens the account: nothing is stored, no key file made.
        const Lauf ohne = konto(false, u"kv_anderer"_s, "Kv-Anders#9");
        QCOMPARE(ohne.rückgabe, 1);
        QVERIFY2(ohne.fehler.contains(u"Nichts gespeichert."_s), qPrintable(ohne.fehler));
        QVERIFY(!QFile::exists(schlüsseldatei()));
        QCOMPARE(dateiBytes(einstellungsdatei()), gespeichert);

        // Back on the desktop the account opens as it was stored.
        QStringList protokoll;
        const Kontodaten d = öffnen(protokoll);
        QCOMPARE(d.name, u"kv_bieter"_s);
        QCOMPARE(d.pass, u"Kv-Geheim#7"_s);
        QVERIFY(!QFile::exists(schlüsseldatei()));
        QVERIFY2(protokoll.value(0).contains(u"Secret Service"_s), qPrintable(protokoll.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TstSchluesselwechsel)
#include "tst_schluesselwechsel.moc"
