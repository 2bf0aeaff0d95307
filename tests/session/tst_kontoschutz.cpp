#include "einstellungen.h"
#include "kontodaten.h"
#include "kontoschutz.h"
#include "testdateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString Passwort = u"Geheim-Pass_42äß"_s;

mode_t dateiModus(const QString &pfad)
{
    struct stat st {};
    ::stat(QFile::encodeName(pfad).constData(), &st);
    return st.st_mode & 0777;
}

QByteArray rot13(QByteArray s)
{
    for (char &c : s) {
        if (c >= 'a' && c <= 'z')
            c = char('a' + (c - 'a' + 13) % 26);
        else if (c >= 'A' && c <= 'Z')
            c = char('A' + (c - 'A' + 13) % 26);
    }
    return s;
}

} // namespace

class TstKontoschutz : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;
    QStringList m_protokoll;
    std::unique_ptr<Kontoschutz> schutzAusDatei()
    {
        m_protokoll.clear();
        return Kontoschutz::einrichten(m_ordner.path(), [this](const QString &z) { m_protokoll << z; }, false);
    }
    QString schlüsselPfad() const { return QDir(m_ordner.path()).filePath(Kontoschutz::schlüsseldateiName()); }
    QString einstellungsdatei() const
    {
        return m_ordner.filePath(u"config/Ombrix Software/Ombrix Palvaro 2.2.conf"_s);
    }

private Q_SLOTS:
    void init()
    {
        QFile::remove(schlüsselPfad());
        QFile::remove(einstellungsdatei());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_ordner.filePath(u"config"_s)));
    }

    void hinUndZurueck_data()
    {
        QTest::addColumn<QString>("klartext");
        QTest::newRow("Name") << u"kv_bieter"_s;
        QTest::newRow("Umlaute") << Passwort;
        QTest::newRow("Zahl") << u"4"_s;
        QTest::newRow("Zeichen") << u"a:b=c;\"d'\\e%f\n"_s;
        QTest::newRow("lang") << QString(500, u'x');
    }
    void hinUndZurueck()
    {
        QFETCH(QString, klartext);
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        const QString gespeichert = schutz->verschlüsseln(klartext);
        QVERIFY(gespeichert.startsWith(u"kv1:"_s));
        // Single digits may turn up in base64 by chance; longer values must not.
        if (klartext.size() > 3)
            QVERIFY(!gespeichert.contains(klartext));
        QCOMPARE(schutz->entschlüsseln(gespeichert), klartext);
        // A fresh nonce each time: the same value never looks the same twice.
        QVERIFY(schutz->verschlüsseln(klartext) != gespeichert);
    }

    void leerBleibtLeer()
    {
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        QCOMPARE(schutz->verschlüsseln(QString()), QString());
        QCOMPARE(schutz->entschlüsseln(QString()), QString());
    }

    void nichtLesbar_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<bool>("fremderSchlüssel");
        QTest::newRow("Klartext") << Passwort << false;
        QTest::newRow("nur Vorsilbe") << u"kv1:"_s << false;
        QTest::newRow("kein base64") << u"kv1:!!!***"_s << false;
        QTest::newRow("zu kurz") << (u"kv1:"_s + QString::fromLatin1(QByteArray(20, 'A').toBase64())) << false;
        QTest::newRow("verändert") << u"kippen"_s << false;
        QTest::newRow("anderer Schlüssel") << QString() << true;
    }
    void nichtLesbar()
    {
        QFETCH(QString, wert);
        QFETCH(bool, fremderSchlüssel);
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        if (wert == u"kippen"_s) {
            QByteArray roh = QByteArray::fromBase64(schutz->verschlüsseln(Passwort).mid(4).toLatin1());
            roh[roh.size() - 1] = char(roh.at(roh.size() - 1) ^ 1);
            wert = u"kv1:"_s + QString::fromLatin1(roh.toBase64());
        }
        if (fremderSchlüssel)
            wert = Kontoschutz(QByteArray(32, '\x5a')).verschlüsseln(Passwort);
        QCOMPARE(schutz->entschlüsseln(wert), QString());
    }

    void passwortNichtInDenEinstellungen_data()
    {
        QTest::addColumn<QByteArray>("form");
        const QByteArray utf8 = Passwort.toUtf8();
        QTest::newRow("klar") << utf8;
        QTest::newRow("latin1") << Passwort.toLatin1();
        QTest::newRow("utf16") << QByteArray(reinterpret_cast<const char *>(Passwort.utf16()), Passwort.size() * 2);
        QTest::newRow("base64") << utf8.toBase64();
        QTest::newRow("base64url") << utf8.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        QTest::newRow("hex") << utf8.toHex();
        QTest::newRow("HEX") << utf8.toHex().toUpper();
        QTest::newRow("prozent") << utf8.toPercentEncoding();
        QTest::newRow("rot13") << rot13(utf8);
        QByteArray umgekehrt = utf8;
        std::reverse(umgekehrt.begin(), umgekehrt.end());
        QTest::newRow("rückwärts") << umgekehrt;
        QTest::newRow("Teil") << QByteArray("Geheim-Pass");
    }
    void passwortNichtInDenEinstellungen()
    {
        QFETCH(QByteArray, form);
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        {
            Einstellungen einstellungen;
            Kontospeicher speicher(einstellungen, schutz.get());
            QVERIFY(speicher.speichern({u"kv_bieter"_s, Passwort, u"4"_s, u"8"_s}));
        }
        const QByteArray inhalt = dateiBytes(einstellungsdatei());
        QVERIFY2(inhalt.contains("Pass="), inhalt.constData());
        QVERIFY(!inhalt.contains(form));
        QVERIFY(!inhalt.contains("kv_bieter"));
        // The key file is beside the settings, never in them.
        QVERIFY(!inhalt.contains(dateiBytes(schlüsselPfad()).toBase64()));
    }

    void speicherLiestZurueck()
    {
        const auto schutz = schutzAusDatei();
        Einstellungen einstellungen;
        Kontospeicher speicher(einstellungen, schutz.get());
        QVERIFY(speicher.speichern({u"kv_bieter"_s, Passwort, u"6"_s, u"12"_s}));
        // A second start finds the same key in the file and reads the values back.
        const auto zweiter = schutzAusDatei();
        const Kontodaten d = Kontospeicher(einstellungen, zweiter.get()).laden();
        QCOMPARE(d.name, u"kv_bieter"_s);
        QCOMPARE(d.pass, Passwort);
        QCOMPARE(d.zeit, u"6"_s);
        QCOMPARE(d.sockel, u"12"_s);
        // A value written by hand in the clear counts as not set; the others stay readable.
        einstellungen.schreiben(Einstellung::Pass, Passwort);
        const Kontodaten h = Kontospeicher(einstellungen, zweiter.get()).laden();
        QCOMPARE(h.pass, QString());
        QCOMPARE(h.name, u"kv_bieter"_s);
    }

    void ohneSchutzWirdNichtsGespeichert()
    {
        Einstellungen einstellungen;
        Kontospeicher speicher(einstellungen, nullptr);
        QVERIFY(!speicher.speichern({u"kv_bieter"_s, Passwort, u"4"_s, u"8"_s}));
        QVERIFY(!dateiBytes(einstellungsdatei()).contains(Passwort.toUtf8()));
        QCOMPARE(einstellungen.lesen(Einstellung::Pass), QString());
    }

    void schluesseldatei_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<int>("modusVorher");
        QTest::addColumn<bool>("nutzbar");
        QTest::newRow("neu") << QByteArray() << 0 << true;
        QTest::newRow("für andere lesbar") << QByteArray(32, '\x11') << 0644 << true;
        QTest::newRow("zu kurz") << QByteArray(31, '\x11') << 0600 << false;
        QTest::newRow("leer") << QByteArray("") << 0600 << false;
    }
    void schluesseldatei()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(int, modusVorher);
        QFETCH(bool, nutzbar);
        if (modusVorher) {
            QVERIFY(dateiSchreiben(schlüsselPfad(), vorher));
            QVERIFY(::chmod(QFile::encodeName(schlüsselPfad()).constData(), mode_t(modusVorher)) == 0);
        }
        const auto schutz = schutzAusDatei();
        QCOMPARE(bool(schutz), nutzbar);
        QCOMPARE(m_protokoll.size(), 1);
        QVERIFY2(m_protokoll.first().contains(schlüsselPfad()), qPrintable(m_protokoll.first()));
        QCOMPARE(m_protokoll.first().contains(u"nicht"_s), !nutzbar);
        if (!nutzbar)
            return;
        QCOMPARE(dateiModus(schlüsselPfad()), mode_t(0600));
        QCOMPARE(dateiBytes(schlüsselPfad()).size(), 32);
        if (!vorher.isEmpty())
            QCOMPARE(dateiBytes(schlüsselPfad()), vorher);
    }

    void ohneSecretServiceDieDatei()
    {
        // No session bus answers here: the Secret Service path must give way to the key file.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_ordner.filePath(u"kein-bus"_s)));
        m_protokoll.clear();
        const auto schutz = Kontoschutz::einrichten(m_ordner.path(), [this](const QString &z) { m_protokoll << z; });
        QVERIFY(schutz);
        QCOMPARE(m_protokoll.size(), 1);
        QVERIFY2(m_protokoll.first().contains(u"Schlüsseldatei"_s), qPrintable(m_protokoll.first()));
        QCOMPARE(dateiModus(schlüsselPfad()), mode_t(0600));
        QCOMPARE(schutz->entschlüsseln(schutz->verschlüsseln(Passwort)), Passwort);
    }
};

QTEST_GUILESS_MAIN(TstKontoschutz)
#include "tst_kontoschutz.moc"
