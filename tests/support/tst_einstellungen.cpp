#include "anwendungsname.h"
#include "einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
// Reads and writes one key of the table through the typed interface, by the key's name.
struct Zugriff
{
    std::function<QVariant(const Einstellungen &)> lesen;
    std::function<void(Einstellungen &, const QVariant &)> schreiben;
};

template <typename T>
Zugriff zugriff(const Einstellungswert<T> &e)
{
    // Both closures hold a reference to e, so the descriptor must outlive the table; a temporary
    // passed here would dangle. Reading wraps the value with the exact type T, which the tests
    // compare later, and writing converts the QVariant back to T.
    return {[&e](const Einstellungen &s) { return QVariant::fromValue(s.lesen(e)); },
            [&e](Einstellungen &s, const QVariant &v) { s.schreiben(e, v.value<T>()); }};
}

const QHash<QString, Zugriff> &alleSchlüssel()
{
    // Built on the first call and then shared. Returning a reference to this one object is also
    // what makes cbegin() and cend() from separate calls a valid iterator pair.
    static const QHash<QString, Zugriff> tabelle = {
        {u"CondDown"_s, zugriff(Einstellung::CondDown)},
        {u"SofortNachricht"_s, zugriff(Einstellung::SofortNachricht)},
        {u"DirectHilfe"_s, zugriff(Einstellung::DirectHilfe)},
        {u"AutoStart"_s, zugriff(Einstellung::AutoStart)},
        {u"HelpInfoEndet"_s, zugriff(Einstellung::HelpInfoEndet)},
        {u"VerbindugsModus"_s, zugriff(Einstellung::VerbindugsModus)},
        {u"Verbindung"_s, zugriff(Einstellung::Verbindung)},
        {u"Energie"_s, zugriff(Einstellung::Energie)},
        {u"Ruhemodus"_s, zugriff(Einstellung::Ruhemodus)},
        {u"Auktion"_s, zugriff(Einstellung::Auktion)},
        {u"RuheTimer"_s, zugriff(Einstellung::RuheTimer)},
        {u"FAQ"_s, zugriff(Einstellung::FAQ)},
    };
    return tabelle;
}
}

class EinstellungenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void missingKeys_readAsDefaults_data();
    void missingKeys_readAsDefaults();
    void writtenValue_readsBackInANewObject_data();
    void writtenValue_readsBackInANewObject();
    void store_liesUnderVendorAndTitle();
    void write_underUmask000_folderAndFileForTheUserAlone();

private:
    QTemporaryDir m_config;
    QString dateiPfad() const
    {
        // Directory named after the vendor, file named after the title with ".conf": the layout
        // QSettings uses on Unix below the user's configuration directory.
        return m_config.path() + u'/' + Anwendungsname::Hersteller + u'/' + Anwendungsname::Titel + u".conf"_s;
    }
};

void EinstellungenTest::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Must come before any settings object is created, so that the tests work in the temporary
    // directory and not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void EinstellungenTest::init()
{
    // The result is ignored on purpose: when no file exists yet, remove() just returns false.
    QFile::remove(dateiPfad());
}

void EinstellungenTest::missingKeys_readAsDefaults_data()
{
    QTest::addColumn<QString>("schlüssel");
    QTest::addColumn<QVariant>("standard");

    QTest::newRow("CondDown") << u"CondDown"_s << QVariant(true);
    QTest::newRow("SofortNachricht") << u"SofortNachricht"_s << QVariant(true);
    QTest::newRow("DirectHilfe") << u"DirectHilfe"_s << QVariant(1);
    QTest::newRow("AutoStart") << u"AutoStart"_s << QVariant(false);
    QTest::newRow("HelpInfoEndet") << u"HelpInfoEndet"_s << QVariant(true);
    QTest::newRow("VerbindugsModus") << u"VerbindugsModus"_s << QVariant(0);
    QTest::newRow("Verbindung") << u"Verbindung"_s << QVariant(0);
    // This row and the next three expect text, not a bool or a number: the default is the string
    // "False" or "0", and a typed false or 0 would fail the type check.
    QTest::newRow("Energie") << u"Energie"_s << QVariant(u"False"_s);
    QTest::newRow("Ruhemodus") << u"Ruhemodus"_s << QVariant(u"False"_s);
    QTest::newRow("Auktion") << u"Auktion"_s << QVariant(u"False"_s);
    QTest::newRow("RuheTimer") << u"RuheTimer"_s << QVariant(u"0"_s);
    QTest::newRow("FAQ") << u"FAQ"_s << QVariant(1);
}

void EinstellungenTest::missingKeys_readAsDefaults()
{
    QFETCH(QString, schlüssel);
    QFETCH(QVariant, standard);

    // An unknown name would make value() return a Zugriff with empty functions, and calling one of
    // those throws.
    QVERIFY(alleSchlüssel().contains(schlüssel));
    const Einstellungen einstellungen;
    const QVariant wert = alleSchlüssel().value(schlüssel).lesen(einstellungen);
    // Types are compared first because QVariant equality promotes between numeric types:
    // QVariant(true) equals QVariant(1), so the value check alone would accept a bool key read as
    // int.
    QCOMPARE(wert.metaType(), standard.metaType());
    QCOMPARE(wert, standard);
    // Reading defaults must not create the file as a side effect.
    QVERIFY(!QFile::exists(dateiPfad()));
}

void EinstellungenTest::writtenValue_readsBackInANewObject_data()
{
    QTest::addColumn<QString>("schlüssel");
    QTest::addColumn<QVariant>("wert");

    // Each row's value differs from the default of its key, for example 7 against 0 for
    // Verbindung, so a write that got lost cannot pass by falling back to the default.
    QTest::newRow("CondDown") << u"CondDown"_s << QVariant(false);
    QTest::newRow("SofortNachricht") << u"SofortNachricht"_s << QVariant(false);
    QTest::newRow("DirectHilfe") << u"DirectHilfe"_s << QVariant(0);
    QTest::newRow("AutoStart") << u"AutoStart"_s << QVariant(true);
    QTest::newRow("HelpInfoEndet") << u"HelpInfoEndet"_s << QVariant(false);
    QTest::newRow("VerbindugsModus") << u"VerbindugsModus"_s << QVariant(3);
    QTest::newRow("Verbindung") << u"Verbindung"_s << QVariant(7);
    QTest::newRow("Energie") << u"Energie"_s << QVariant(u"True"_s);
    QTest::newRow("Ruhemodus") << u"Ruhemodus"_s << QVariant(u"True"_s);
    QTest::newRow("Auktion") << u"Auktion"_s << QVariant(u"True"_s);
    QTest::newRow("RuheTimer") << u"RuheTimer"_s << QVariant(u"42"_s);
    QTest::newRow("FAQ") << u"FAQ"_s << QVariant(0);
}

void EinstellungenTest::writtenValue_readsBackInANewObject()
{
    QFETCH(QString, schlüssel);
    QFETCH(QVariant, wert);

    const Zugriff z = alleSchlüssel().value(schlüssel);
    {
        // The writer lives only in this scope and is gone before the reading object is created.
        Einstellungen einstellungen;
        z.schreiben(einstellungen, wert);
        // Written to disk at once, not only when the object goes away.
        QVERIFY(QFile::exists(dateiPfad()));
    }
    const Einstellungen neu;
    const QVariant gelesen = z.lesen(neu);
    QCOMPARE(gelesen.metaType(), wert.metaType());
    QCOMPARE(gelesen, wert);

    // The other keys keep their defaults.
    for (auto it = alleSchlüssel().cbegin(); it != alleSchlüssel().cend(); ++it) {
        // The key just written is expected to differ from its default, so it is left out of the
        // comparison.
        if (it.key() == schlüssel)
            continue;
        Einstellungen leer;
        QFile::remove(dateiPfad());
        QCOMPARE(it.value().lesen(neu), it.value().lesen(leer));
    }
}

void EinstellungenTest::store_liesUnderVendorAndTitle()
{
    {
        Einstellungen einstellungen;
        einstellungen.schreiben(Einstellung::VerbindugsModus, 2);
    }
    // Opens the same file by its path, past the typed interface, so the location, the format and
    // the spelling of the key are all checked.
    QSettings roh(dateiPfad(), QSettings::IniFormat);
    QCOMPARE(roh.value(u"VerbindugsModus"_s).toInt(), 2);

    // A value written by hand as text still reads typed.
    roh.setValue(u"CondDown"_s, u"false"_s);
    roh.setValue(u"FAQ"_s, u"0"_s);
    // Pushes the hand-made changes to disk before the new settings object below reads them.
    roh.sync();
    const Einstellungen einstellungen;
    // Both texts stand for values other than the defaults, which are true and 1, so a failed
    // conversion that fell back to the default would show.
    QCOMPARE(einstellungen.lesen(Einstellung::CondDown), false);
    QCOMPARE(einstellungen.lesen(Einstellung::FAQ), 0);
}

// The settings name the hosts the password goes to: whatever the umask, nobody but the user may
// read or change them. Folders that the store makes are 0700, the file 0600, and it stays so
// when it is written again.
void EinstellungenTest::write_underUmask000_folderAndFileForTheUserAlone()
{
    const QString basis = m_config.filePath(u"neu/config"_s);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, basis);
    const auto modus = [](const QString &pfad) {
        struct stat info {};
        return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    const mode_t maske = ::umask(0);
    Einstellungen einstellungen;
    einstellungen.schreiben(Einstellung::VerbindugsModus, 3);
    const QString datei = basis + u'/' + Anwendungsname::Hersteller + u'/' + Anwendungsname::Titel + u".conf"_s;
    const int ordnerModus = modus(QFileInfo(datei).absolutePath());
    const int konfigModus = modus(basis);
    const int dateiModus = modus(datei);
    einstellungen.schreiben(Einstellung::VerbindugsModus, 2);
    const int nachZweitem = modus(datei);
    ::umask(maske);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    QCOMPARE(konfigModus, 0700);
    QCOMPARE(ordnerModus, 0700);
    QCOMPARE(dateiModus, 0600);
    QCOMPARE(nachZweitem, 0600);
    QCOMPARE(QSettings(datei, QSettings::IniFormat).value(u"VerbindugsModus"_s).toInt(), 2);
}

QTEST_GUILESS_MAIN(EinstellungenTest)
#include "tst_einstellungen.moc"
