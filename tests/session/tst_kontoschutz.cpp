/*
 * Checks how account values are sealed, where the key comes from and when stored values may be
 * replaced. Kontoschutz turns text into a marked, sealed string and back; Kontospeicher passes the
 * four account values through it into Einstellungen. Most cases take a real key file in a
 * temporary directory through schutzAusDatei(), while the choice between several sources is played
 * through with Ablage objects in memory. Stored values have to be handed to einrichten() at setup,
 * because they decide which key seals and whether a new one may be made. The log callback fills
 * m_protokoll, which the cases examine afterwards.
 */
#include "einstellungen.h"
#include "kontodaten.h"
#include "kontoschutz.h"
#include "testdateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Mixes letters, digits, punctuation and two characters outside ASCII, so that its UTF-8, Latin-1
// and percent forms differ from one another.
const QString Passwort = u"Geheim-Pass_42äß"_s;

// Returns the permission bits without the file type. The struct starts zeroed, so a missing file
// gives 0 and fails a comparison with 0600. stat() follows links, which is why the link case also
// asks isSymLink().
mode_t dateiModus(const QString &pfad)
{
    struct stat st {};
    ::stat(QFile::encodeName(pfad).constData(), &st);
    return st.st_mode & 0777;
}

// The three keys the cases below are made of.
QByteArray testschlüssel(const QString &name)
{
    // A name other than "K1" and "K2" gives the third key, so a misspelt name in a row would
    // silently act as "K3".
    return QByteArray(32, name == u"K1"_s ? '\x11' : name == u"K2"_s ? '\x22' : '\x33');
}

// The mark a key puts in front of what it seals.
QString marke(const QByteArray &schlüssel)
{
    // A sealed value has the form "kv2:", eight characters of mark, a colon and the content.
    // Skipping four characters and taking eight turns "kv2:0123abcd:..." into "0123abcd". The
    // sealed text itself does not matter.
    return Kontoschutz({schlüssel}).verschlüsseln(u"x"_s).mid(4, 8);
}

// A key source in memory: "K1".."K3" holds that key, "leer" none, "stumm" does not answer, "spät"
// holds none and takes a new key only after the write has been given up on.
class Ablage : public Schluesselquelle
{
public:
    // "spät" starts out like "leer"; the difference shows up only in anlegen(). A state that is
    // none of the three special words is taken as a key name.
    Ablage(const QString &name, const QString &zustand)
        : m_name(name)
        , m_spät(zustand == u"spät"_s)
    {
        if (zustand == u"stumm"_s) {
            stand = Stand::Unerreichbar;
        } else if (zustand == u"leer"_s || m_spät) {
            stand = Stand::Fehlt;
        } else {
            stand = Stand::Vorhanden;
            schlüssel = testschlüssel(zustand);
        }
    }
    Gelesen lesen() override { return {stand, stand == Stand::Vorhanden ? schlüssel : QByteArray()}; }
    QByteArray anlegen() override
    {
        // The new keys differ between the two sources and from K1 to K3, so the mark of a sealed
        // value tells which key was used.
        schlüssel = QByteArray(32, m_name == u"Dienst"_s ? '\x44' : '\x46');
        stand = Stand::Vorhanden;
        // For "spät" the caller gets an empty array, which means failure, although the source now
        // holds the key. This is how both sources can end up with a new key in schluesselwahl().
        return m_spät ? QByteArray() : schlüssel;
    }
    QString beschreibung() const override { return m_name; }

    // Public so that a test can look after einrichten() at what the source now holds.
    Stand stand;
    QByteArray schlüssel;

private:
    QString m_name;
    bool m_spät;
};

// Shifts ASCII letters by 13 and leaves digits, punctuation and the bytes of the umlauts alone.
// 'G' is 6, plus 13 is 19, hence 'T'; 't' is 19, plus 13 is 32, modulo 26 is 6, hence 'g'.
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

// Qt Test calls init() before each data row, so a row starts without key file, link target and
// settings. The directory itself lives as long as the test object.
class TstKontoschutz : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;
    QStringList m_protokoll;
    // Clears the log first, so m_protokoll afterwards holds the lines of this call alone. Calling
    // it a second time in one test acts as a restart: the key file is still there and is read
    // again. The false leaves the Secret Service out.
    std::unique_ptr<Kontoschutz> schutzAusDatei(const QStringList &gespeichert = {})
    {
        m_protokoll.clear();
        return Kontoschutz::einrichten(m_ordner.path(), gespeichert, [this](const QString &z) { m_protokoll << z; },
                                       false);
    }
    QString schlüsselPfad() const { return QDir(m_ordner.path()).filePath(Kontoschutz::schlüsseldateiName()); }
    QString einstellungsdatei() const
    {
        return m_ordner.filePath(u"config/Ombrix Software/Ombrix Palvaro 2.2.conf"_s);
    }

private Q_SLOTS:
    void init()
    {
        // Removes a link itself, not its target, so the leftovers of schluesseldateiVerweis() are
        // cleared in two separate steps.
        QFile::remove(schlüsselPfad());
        QFile::remove(m_ordner.filePath(u"fremd"_s));
        QFile::remove(einstellungsdatei());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_ordner.filePath(u"config"_s)));
    }

    void hinUndZurueck_data()
    {
        QTest::addColumn<QString>("klartext");
        QTest::newRow("Name") << u"kv_bieter"_s;
        QTest::newRow("Umlaute") << Passwort;
        QTest::newRow("Zahl") << u"4"_s;
        // Contains the colon that divides a sealed value into its parts, along with characters
        // that have a meaning in settings files.
        QTest::newRow("Zeichen") << u"a:b=c;\"d'\\e%f\n"_s;
        QTest::newRow("lang") << QString(500, u'x');
    }
    void hinUndZurueck()
    {
        QFETCH(QString, klartext);
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        const QString gespeichert = schutz->verschlüsseln(klartext);
        QVERIFY(gespeichert.startsWith(u"kv2:"_s));
        // Single digits may turn up in base64 by chance; longer values must not.
        if (klartext.size() > 3)
            QVERIFY(!gespeichert.contains(klartext));
        QCOMPARE(schutz->entschlüsseln(gespeichert), klartext);
        // A fresh nonce each time: the same value never looks the same twice.
        QVERIFY(schutz->verschlüsseln(klartext) != gespeichert);
    }

    // Empty text is not sealed but stays empty in both directions, so an unset value looks the
    // same with any key.
    void leerBleibtLeer()
    {
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        QCOMPARE(schutz->verschlüsseln(QString()), QString());
        QCOMPARE(schutz->entschlüsseln(QString()), QString());
    }

    // "kippen" and "umbenennen" are not stored values but orders to nichtLesbar(), which builds
    // the real value from a fresh seal. The other texts are passed on as they are.
    void nichtLesbar_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<bool>("fremderSchlüssel");
        QTest::newRow("Klartext") << Passwort << false;
        QTest::newRow("nur Vorsilbe") << u"kv1:"_s << false;
        QTest::newRow("nur Kennung") << u"kv2:0123abcd:"_s << false;
        QTest::newRow("ohne Kennung") << u"kv2:"_s << false;
        QTest::newRow("kein base64") << u"kv1:!!!***"_s << false;
        QTest::newRow("zu kurz") << (u"kv1:"_s + QString::fromLatin1(QByteArray(20, 'A').toBase64())) << false;
        QTest::newRow("verändert") << u"kippen"_s << false;
        QTest::newRow("fremde Kennung") << u"umbenennen"_s << false;
        QTest::newRow("anderer Schlüssel") << QString() << true;
    }
    void nichtLesbar()
    {
        QFETCH(QString, wert);
        QFETCH(bool, fremderSchlüssel);
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        const QString echt = schutz->verschlüsseln(Passwort);
        // The content starts after the last colon. That is unambiguous because base64 has no
        // colon.
        const qsizetype inhalt = echt.lastIndexOf(u':') + 1;
        if (wert == u"kippen"_s) {
            QByteArray roh = QByteArray::fromBase64(echt.mid(inhalt).toLatin1());
            // Flips the lowest bit of the last byte while length and mark stay right, so the
            // refusal has to come from the check of the content.
            roh[roh.size() - 1] = char(roh.at(roh.size() - 1) ^ 1);
            wert = echt.left(inhalt) + QString::fromLatin1(roh.toBase64());
        }
        // The right key under another key's mark: the mark decides which key is tried.
        if (wert == u"umbenennen"_s)
            wert = u"kv2:00000000:"_s + echt.mid(inhalt);
        if (fremderSchlüssel)
            wert = Kontoschutz({QByteArray(32, '\x5a')}).verschlüsseln(Passwort);
        // Failure shows as an empty string, the same result as for an empty value. Code that has
        // to tell the two apart needs lesbar().
        QCOMPARE(schutz->entschlüsseln(wert), QString());
    }

    // Each row is one way in which the password could show through in the file: plain in several
    // character sets, or in a simple recoding that needs no key.
    void passwortNichtInDenEinstellungen_data()
    {
        QTest::addColumn<QByteArray>("form");
        const QByteArray utf8 = Passwort.toUtf8();
        QTest::newRow("klar") << utf8;
        QTest::newRow("latin1") << Passwort.toLatin1();
        // Views the UTF-16 units as raw bytes in the machine's byte order, two bytes for each
        // unit.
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
        // The ASCII start alone also catches a file in which just the umlauts were written
        // differently.
        QTest::newRow("Teil") << QByteArray("Geheim-Pass");
    }
    void passwortNichtInDenEinstellungen()
    {
        QFETCH(QByteArray, form);
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        {
            // The block destroys store and settings before the file is read, so whatever they
            // write out at the end of their life is included.
            Einstellungen einstellungen;
            Kontospeicher speicher(einstellungen, schutz.get());
            QCOMPARE(speicher.speichern({u"kv_bieter"_s, Passwort, u"4"_s, u"8"_s}), Speicherergebnis::Gespeichert);
        }
        const QByteArray inhalt = dateiBytes(einstellungsdatei());
        // Proves first that something was stored. Without it, the checks for absence below would
        // also pass on an empty or missing file.
        QVERIFY2(inhalt.contains("Pass="), inhalt.constData());
        QVERIFY(!inhalt.contains(form));
        // The name is sealed as well, not just the password.
        QVERIFY(!inhalt.contains("kv_bieter"));
        // The key file is beside the settings, never in them.
        QVERIFY(!inhalt.contains(dateiBytes(schlüsselPfad()).toBase64()));
    }

    void speicherLiestZurueck()
    {
        const auto schutz = schutzAusDatei();
        Einstellungen einstellungen;
        Kontospeicher speicher(einstellungen, schutz.get());
        QCOMPARE(speicher.speichern({u"kv_bieter"_s, Passwort, u"6"_s, u"12"_s}), Speicherergebnis::Gespeichert);
        // A second start finds the same key in the file and reads the values back.
        const auto zweiter = schutzAusDatei(Kontospeicher::versiegelt(einstellungen));
        // The store gets a plain pointer from get(), so zweiter keeps ownership and has to outlive
        // the call.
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

    // With neither a key nor stored values the result is KeinSchluessel; once closed values exist,
    // unlesbaresBleibt() expects Unlesbar instead.
    void ohneSchutzWirdNichtsGespeichert()
    {
        Einstellungen einstellungen;
        Kontospeicher speicher(einstellungen, nullptr);
        QCOMPARE(speicher.speichern({u"kv_bieter"_s, Passwort, u"4"_s, u"8"_s}), Speicherergebnis::KeinSchluessel);
        QVERIFY(!dateiBytes(einstellungsdatei()).contains(Passwort.toUtf8()));
        QCOMPARE(einstellungen.lesen(Einstellung::Pass), QString());
    }

    // A modusVorher of 0 means that no file is put there beforehand. A file of the wrong size
    // counts as unusable, not as missing: setup fails, and no new key takes its place.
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
            // Sets the mode explicitly, since the mode of a newly created file depends on the
            // umask of the process.
            QVERIFY(::chmod(QFile::encodeName(schlüsselPfad()).constData(), mode_t(modusVorher)) == 0);
        }
        const auto schutz = schutzAusDatei();
        QCOMPARE(bool(schutz), nutzbar);
        // Setup reports in a single line that names the path, and the word "nicht" appears in it
        // exactly when the file is unusable.
        QCOMPARE(m_protokoll.size(), 1);
        QVERIFY2(m_protokoll.first().contains(schlüsselPfad()), qPrintable(m_protokoll.first()));
        QCOMPARE(m_protokoll.first().contains(u"nicht"_s), !nutzbar);
        if (!nutzbar)
            return;
        // A file that was 0644 before must end up as 0600 while its key stays the same, so older
        // values still open.
        QCOMPARE(dateiModus(schlüsselPfad()), mode_t(0600));
        QCOMPARE(dateiBytes(schlüsselPfad()).size(), 32);
        if (!vorher.isEmpty())
            QCOMPARE(dateiBytes(schlüsselPfad()), vorher);
        // The pattern asks for at least one character after "konto.key", so it skips the key file
        // and finds temporary files left over from writing it.
        QCOMPARE(QDir(m_ordner.path()).entryList({u"konto.key?*"_s}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A link at the key file's place is never followed: the new key file replaces the link itself.
    void schluesseldateiVerweis_data()
    {
        QTest::addColumn<bool>("zielDa");
        QTest::newRow("auf eine Datei mit Schlüsselgröße") << true;
        QTest::newRow("ins Leere") << false;
    }
    void schluesseldateiVerweis()
    {
        QFETCH(bool, zielDa);
        const QString ziel = m_ordner.filePath(u"fremd"_s);
        // Has exactly the size of a key, so code that followed the link would accept it.
        const QByteArray fremd(32, 'f');
        if (zielDa)
            QVERIFY(dateiSchreiben(ziel, fremd));
        QVERIFY(QFile::link(ziel, schlüsselPfad()));
        const auto schutz = schutzAusDatei();
        QVERIFY(schutz);
        QVERIFY(!QFileInfo(schlüsselPfad()).isSymLink());
        QCOMPARE(dateiModus(schlüsselPfad()), mode_t(0600));
        QCOMPARE(dateiBytes(schlüsselPfad()).size(), 32);
        // In the row "ins Leere" the target must still be missing, which shows that nothing was
        // written through the link.
        QCOMPARE(QFile::exists(ziel), zielDa);
        if (zielDa)
            QCOMPARE(dateiBytes(ziel), fremd);
        // A value sealed with the bytes of the link target must stay closed, which shows that they
        // were not taken over as the key.
        QCOMPARE(schutz->entschlüsseln(Kontoschutz({fremd}).verschlüsseln(Passwort)), QString());
        QCOMPARE(QDir(m_ordner.path()).entryList({u"konto.key?*"_s}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Values stored before the marks open with whichever key sealed them; marked ones with the key named.
    void alteWerteOhneKennung()
    {
        const QByteArray k1 = testschlüssel(u"K1"_s), k2 = testschlüssel(u"K2"_s);
        const QString neu = Kontoschutz({k2}).verschlüsseln(Passwort);
        QVERIFY(neu.startsWith(u"kv2:"_s + marke(k2) + u':'));
        // Builds the older form from the newer one by dropping the mark: "kv2:<mark>:<content>"
        // becomes "kv1:<content>". Both share the same content, so a difference in opening can
        // come only from the choice of key.
        const QString alt = u"kv1:"_s + neu.mid(neu.lastIndexOf(u':') + 1);
        QCOMPARE(Kontoschutz({k1, k2}).entschlüsseln(alt), Passwort);
        QCOMPARE(Kontoschutz({k1, k2}).entschlüsseln(neu), Passwort);
        QCOMPARE(Kontoschutz({k1}).entschlüsseln(alt), QString());
        // With k1 alone, the mark of k2 names a key that is not at hand. An empty value counts as
        // readable, because there is nothing to open.
        QVERIFY(!Kontoschutz({k1}).lesbar(neu));
        QVERIFY(Kontoschutz({k1}).lesbar(QString()));
    }

    // Which key seals, whether one is made and whether the stored values open, by what the Secret
    // Service ("Dienst") and the key file ("Datei") hold at a start.
    void schluesselwahl_data()
    {
        QTest::addColumn<QString>("dienst");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("versiegelt"); // the key of the stored values; "alt": before the marks
        QTest::addColumn<QString>("siegel");     // the key that seals from now on; "Dienst"/"Datei": made there
        QTest::addColumn<QStringList>("neu");    // the sources that hold a new key afterwards
        QTest::addColumn<bool>("lesbar");
        const QStringList keiner;
        QTest::newRow("erster Start") << u"leer"_s << u"leer"_s << QString() << u"Dienst"_s << QStringList{u"Dienst"_s} << true;
        QTest::newRow("erster Start ohne Dienst") << u"stumm"_s << u"leer"_s << QString() << u"Datei"_s << QStringList{u"Datei"_s} << true;
        // The service reports failure and yet keeps the key, so the file gets one too and seals.
        // At the next start both hold keys, which is the case of the following row.
        QTest::newRow("Schreiben in den Dienst kommt zu spät") << u"spät"_s << u"leer"_s << QString() << u"Datei"_s
                                                           << QStringList{u"Dienst"_s, u"Datei"_s} << true;
        QTest::newRow("danach beide, Werte der Datei") << u"K1"_s << u"K2"_s << u"K2"_s << u"K2"_s << keiner << true;
        QTest::newRow("beide, Werte des Dienstes") << u"K1"_s << u"K2"_s << u"K1"_s << u"K1"_s << keiner << true;
        QTest::newRow("mit der Datei gespeichert, jetzt mit Dienst") << u"leer"_s << u"K2"_s << u"K2"_s << u"K2"_s << keiner << true;
        QTest::newRow("alte Werte der Datei, Dienst mit Schlüssel") << u"K1"_s << u"K2"_s << u"K2alt"_s << u"K2"_s << keiner << true;
        // The file source could take a new key, but the values belong to a key that is out of
        // reach for now. The result is no protection at all, not a second key.
        QTest::newRow("im Dienst gespeichert, Dienst stumm") << u"stumm"_s << u"leer"_s << u"K1"_s << QString() << keiner << false;
        QTest::newRow("alte Werte, Dienst stumm") << u"stumm"_s << u"leer"_s << u"K1alt"_s << QString() << keiner << false;
        // The file holds a usable key, so protection exists and seals with K2, although the stored
        // value remains closed.
        QTest::newRow("im Dienst gespeichert, Dienst stumm, Datei mit anderem")
            << u"stumm"_s << u"K2"_s << u"K1"_s << u"K2"_s << keiner << false;
        QTest::newRow("Dienst hält einen anderen Schlüssel") << u"K3"_s << u"leer"_s << u"K1"_s << u"K3"_s << keiner << false;
        QTest::newRow("keine Quelle nutzbar") << u"stumm"_s << u"stumm"_s << QString() << QString() << keiner << true;
    }
    void schluesselwahl()
    {
        QFETCH(QString, dienst);
        QFETCH(QString, datei);
        QFETCH(QString, versiegelt);
        QFETCH(QString, siegel);
        QFETCH(QStringList, neu);
        QFETCH(bool, lesbar);
        Ablage d(u"Dienst"_s, dienst), f(u"Datei"_s, datei);
        QStringList gespeichert;
        if (!versiegelt.isEmpty()) {
            // The first two characters name the key and the ending "alt" picks the form without
            // mark: "K2alt" is sealed with K2 and then stored as "kv1:...".
            const QString wert = Kontoschutz({testschlüssel(versiegelt.left(2))}).verschlüsseln(Passwort);
            gespeichert = {versiegelt.endsWith(u"alt"_s) ? u"kv1:"_s + wert.mid(wert.lastIndexOf(u':') + 1) : wert,
                           QString()};
        }
        m_protokoll.clear();
        const auto schutz =
            Kontoschutz::einrichten({&d, &f}, gespeichert, [this](const QString &z) { m_protokoll << z; });
        QCOMPARE(m_protokoll.size(), 1);
        const QString zeile = m_protokoll.first();

        // Counts a source as newly filled only if it started without a key and has one now; a
        // source that began with K1 or K2 is also Vorhanden but made nothing.
        QStringList gemacht;
        if (dienst == u"leer"_s || dienst == u"spät"_s) {
            if (d.stand == Schluesselquelle::Stand::Vorhanden)
                gemacht << u"Dienst"_s;
        }
        if (datei == u"leer"_s && f.stand == Schluesselquelle::Stand::Vorhanden)
            gemacht << u"Datei"_s;
        QCOMPARE(gemacht, neu);

        QCOMPARE(bool(schutz), !siegel.isEmpty());
        if (schutz) {
            // "Dienst" and "Datei" stand for the key made during this run, which is known only
            // after setup; other names lead to the fixed test keys.
            const QByteArray erwartet = siegel == u"Dienst"_s ? d.schlüssel
                                        : siegel == u"Datei"_s ? f.schlüssel
                                                               : testschlüssel(siegel);
            // The key is recognised by its mark: a fresh seal must carry the same eight characters
            // as a seal made directly with the expected key.
            QCOMPARE(schutz->verschlüsseln(Passwort).mid(4, 8), marke(erwartet));
        }
        if (!gespeichert.isEmpty())
            QCOMPARE(schutz && schutz->entschlüsseln(gespeichert.first()) == Passwort, lesbar);
        if (!lesbar) {
            // The event log names the key the values were sealed with, and that none was made.
            QVERIFY2(zeile.contains(u"öffnet kein Schlüssel"_s), qPrintable(zeile));
            // Values from before the marks do not say which key sealed them, so the log cannot
            // name one.
            if (!versiegelt.endsWith(u"alt"_s))
                QVERIFY2(zeile.contains(marke(testschlüssel(versiegelt))), qPrintable(zeile));
            // The log says that no key was made exactly when setup returned nothing. In the row
            // with K3 in the service, a key is at hand and the remark must be missing.
            QCOMPARE(zeile.contains(u"kein neuer Schlüssel"_s), !schutz);
        }
    }

    void nurGeaendertesWirdGeschrieben()
    {
        const auto schutz = schutzAusDatei();
        Einstellungen einstellungen;
        Kontospeicher speicher(einstellungen, schutz.get());
        QCOMPARE(speicher.speichern({u"kv_bieter"_s, Passwort, u"4"_s, u"8"_s}), Speicherergebnis::Gespeichert);
        // versiegelt() gives the stored strings in the order name, password, time, socket, so
        // index 3 is the one value that changes from "8" to "12".
        const QStringList vorher = Kontospeicher::versiegelt(einstellungen);
        QCOMPARE(speicher.speichern({u"kv_bieter"_s, Passwort, u"4"_s, u"12"_s}), Speicherergebnis::Gespeichert);
        const QStringList nachher = Kontospeicher::versiegelt(einstellungen);
        // Each seal has a fresh nonce, so a value written again would not look the same.
        QCOMPARE(nachher.mid(0, 3), vorher.mid(0, 3));
        QVERIFY(nachher.at(3) != vorher.at(3));
        QCOMPARE(speicher.laden().sockel, u"12"_s);
    }

    // A stored value that no key at hand opens is never written over.
    void unlesbaresBleibt_data()
    {
        QTest::addColumn<int>("fremd"); // which value is sealed with a key not at hand: 1 "Pass", 3 "Sockel"
        QTest::addColumn<bool>("alleVier");
        QTest::addColumn<bool>("mitSchlüssel");
        QTest::addColumn<Speicherergebnis>("ergebnis");
        QTest::newRow("alle vier, Pass fremd") << 1 << true << true << Speicherergebnis::Unlesbar;
        QTest::newRow("nur Sockel, Pass fremd") << 1 << false << true << Speicherergebnis::Gespeichert;
        QTest::newRow("nur Sockel, Sockel fremd") << 3 << false << true << Speicherergebnis::Unlesbar;
        // Closed values are present, so the result is Unlesbar and not KeinSchluessel.
        QTest::newRow("ohne Schlüssel") << 1 << false << false << Speicherergebnis::Unlesbar;
    }
    void unlesbaresBleibt()
    {
        QFETCH(int, fremd);
        QFETCH(bool, alleVier);
        QFETCH(bool, mitSchlüssel);
        QFETCH(Speicherergebnis, ergebnis);
        const auto schutz = mitSchlüssel ? schutzAusDatei() : nullptr;
        const Kontoschutz fremderSchutz({testschlüssel(u"K3"_s)});
        Einstellungen einstellungen;
        Kontospeicher speicher(einstellungen, schutz.get());
        const QStringList klar{u"kv_bieter"_s, Passwort, u"4"_s, u"8"_s};
        // The order has to match klar and the list from versiegelt(), because the index fremd is
        // used on all three.
        const Einstellungswert<QString> *werte[] = {&Einstellung::Name, &Einstellung::Pass, &Einstellung::Zeit,
                                                     &Einstellung::Sockel};
        for (int i = 0; i < 4; ++i) {
            // Seals the value at fremd with the key that is not at hand and the rest with the
            // usable one. Without protection all four get the foreign key, which explains the 4
            // expected from unlesbar() below.
            const Kontoschutz &siegel = schutz && i != fremd ? *schutz : fremderSchutz;
            einstellungen.schreiben(*werte[i], siegel.verschlüsseln(klar.at(i)));
        }
        const QStringList vorher = Kontospeicher::versiegelt(einstellungen);
        QVERIFY(speicher.unlesbar().contains(QLatin1StringView(werte[fremd]->schlüssel)));
        QCOMPARE(speicher.unlesbar().size(), schutz ? 1 : 4);

        const Speicherergebnis e = alleVier ? speicher.speichern({u"anderer"_s, u"Neu#1"_s, u"9"_s, u"20"_s})
                                            : speicher.speichern(Einstellung::Sockel, u"20"_s);
        QCOMPARE(e, ergebnis);
        const QStringList nachher = Kontospeicher::versiegelt(einstellungen);
        QCOMPARE(nachher.at(fremd), vorher.at(fremd));
        // Besides being unchanged, the value still opens with its own key, so it would be readable
        // again once that key is back.
        QCOMPARE(fremderSchutz.entschlüsseln(nachher.at(fremd)), klar.at(fremd));
        if (e == Speicherergebnis::Gespeichert) {
            QCOMPARE(speicher.laden().sockel, u"20"_s);
            // Saving the socket by itself leaves the other three strings as they were, including
            // the closed one.
            QCOMPARE(nachher.mid(0, 3), vorher.mid(0, 3));
        } else {
            // A refusal is complete: the values that could have been replaced are left alone too,
            // so no mix of old and new account data arises.
            QCOMPARE(nachher, vorher);
        }
    }

    void ohneSecretServiceDieDatei()
    {
        // No session bus answers here: the Secret Service path must give way to the key file.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_ordner.filePath(u"kein-bus"_s)));
        m_protokoll.clear();
        // Leaves out the last argument that schutzAusDatei() sets to false, so the Secret Service
        // is tried first. The failed attempt must still end in one log line, and that line names
        // the key file.
        const auto schutz =
            Kontoschutz::einrichten(m_ordner.path(), {}, [this](const QString &z) { m_protokoll << z; });
        QVERIFY(schutz);
        QCOMPARE(m_protokoll.size(), 1);
        QVERIFY2(m_protokoll.first().contains(u"Schlüsseldatei"_s), qPrintable(m_protokoll.first()));
        QCOMPARE(dateiModus(schlüsselPfad()), mode_t(0600));
        QCOMPARE(schutz->entschlüsseln(schutz->verschlüsseln(Passwort)), Passwort);
    }
};

QTEST_GUILESS_MAIN(TstKontoschutz)
#include "tst_kontoschutz.moc"
