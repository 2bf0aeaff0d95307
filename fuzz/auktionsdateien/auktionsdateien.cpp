// Feeds arbitrary bytes to the loader of the auction file and the cookie file (the input is the
// auction file, then "<TXC>" and the cookie file when it has one), saves a record into them and
// removes it again, and stops when a line the files held went missing or changed, or a cookie
// moved away from its record.
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "datenordner.h"
#include "debuglog.h"
#include "meldungen.h"
#include "uhr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
struct Umgebung
{
    Umgebung()
        : dir(QDir(QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QDir::tempPath())
                  .filePath(QStringLiteral("palvaro-fuzz-XXXXXX")))
        , ordner(dir.path())
        , log(uhr, ordner.datei(QStringLiteral("fehlerM.txt")))
    {
        log.setAusgabe(false);
    }
    QTemporaryDir dir;
    Datenordner ordner;
    Uhr uhr;
    DebugLog log;
    StilleMeldungen meldungen;
};

Umgebung *umgebung = nullptr;

const QByteArray Bom = "\xEF\xBB\xBF";
const QByteArray Nummer = "8765432109876543210";
const QByteArray Neu = Nummer + "<S>Neu<S>31.12.99 23:59:59<S>5<S>Auto";

[[noreturn]] void fehler(const char *was)
{
    std::fprintf(stderr, "store lost data: %s\n", was);
    std::abort();
}

// The lines of a data file as its bytes say: CR LF, LF and CR end a line. A byte-order mark
// at the start is taken off when bom says the file has one, so a written file is read with the
// mark its input had.
QByteArrayList zeilen(QByteArray bytes, bool *bom)
{
    const bool mitBom = bytes.startsWith(Bom) && *bom;
    if (mitBom)
        bytes.remove(0, Bom.size());
    QByteArrayList ergebnis;
    QByteArray zeile;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            ergebnis << zeile;
            zeile.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            zeile += bytes[i];
        }
    }
    if (!zeile.isEmpty())
        ergebnis << zeile;
    return ergebnis;
}

bool leer(const QByteArray &zeile)
{
    for (const char c : zeile) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

bool satz(const QByteArray &zeile)
{
    return !leer(zeile) && !zeile.startsWith("<SPR>");
}

QByteArray nummer(const QByteArray &zeile)
{
    const qsizetype ende = zeile.indexOf("<S>");
    return ende < 0 ? zeile : zeile.left(ende);
}

QByteArray lesen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        fehler("a file cannot be read back");
    return datei.readAll();
}

void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(inhalt) != inhalt.size())
        std::abort();
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    umgebung = new Umgebung;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t größe)
{
    const QByteArray eingabe(reinterpret_cast<const char *>(daten), qsizetype(größe));
    const qsizetype trenner = eingabe.indexOf("<TXC>");
    const QByteArray dat = trenner < 0 ? eingabe : eingabe.left(trenner);
    const bool mitTxc = trenner >= 0;
    const QByteArray txc = mitTxc ? eingabe.mid(trenner + 5) : QByteArray();

    const Datenordner &ordner = umgebung->ordner;
    for (const QString &name : QDir(ordner.pfad()).entryList(QDir::Files))
        QFile::remove(ordner.datei(name));
    schreiben(ordner.datei(QStringLiteral("DataBas.dat")), dat);
    if (mitTxc)
        schreiben(ordner.datei(QStringLiteral("DataBas.txc")), txc);

    // The log lives for the whole run; the program trims it by timer, which does not run here.
    umgebung->log.kürzen();
    AuktionsTabelle tabelle;
    AuktionsSpeicher speicher(tabelle, ordner, umgebung->uhr, umgebung->log, umgebung->meldungen);
    speicher.AuktionenLaden();
    if (speicher.belegt() || speicher.ladenAktiv())
        fehler("flags left set by the load");

    // What the save must keep: every line but blank and bare header lines and the record it
    // replaces, in order; every record's cookie line ("Leer" for none), then the lines beyond.
    // Only the auction file knows a byte-order mark, and only before "<SPR>" or alone.
    bool datBom = dat.startsWith(QByteArray(Bom + "<SPR>")) || dat == Bom;
    bool txcBom = false;
    const QByteArrayList alt = zeilen(dat, &datBom);
    const QByteArrayList altCookies = zeilen(txc, &txcBom);
    QByteArrayList bleiben;
    QByteArrayList cookies;
    int sätze = 0;
    for (const QByteArray &zeile : alt) {
        if (leer(zeile) || (zeile.startsWith("<SPR>") && leer(zeile.mid(5))))
            continue;
        if (!satz(zeile)) {
            bleiben << zeile;
            continue;
        }
        const QByteArray cookie = altCookies.value(sätze++);
        if (nummer(zeile) == Nummer)
            continue;
        bleiben << zeile;
        cookies << (cookie.isEmpty() ? QByteArray("Leer") : cookie);
    }
    const QByteArrayList rest = altCookies.mid(sätze);

    if (!speicher.AuktionSpeichern(QString::fromLatin1(Neu)).has_value())
        fehler("the save was refused");
    const QByteArray datNeu = lesen(ordner.datei(QStringLiteral("DataBas.dat")));
    const QByteArray txcNeu = lesen(ordner.datei(QStringLiteral("DataBas.txc")));
    if (datNeu.startsWith(Bom) != datBom)
        fehler("byte-order mark lost");
    QByteArrayList neu = zeilen(datNeu, &datBom);
    if (neu.value(0) != "<SPR>" || neu.count(Neu) != 1)
        fehler("header or the new record wrong");
    neu.removeFirst();
    QByteArrayList neueCookies = zeilen(txcNeu, &txcBom);
    // The new record's cookie line is the one at its place among the records.
    qsizetype stelle = 0;
    for (const QByteArray &zeile : std::as_const(neu)) {
        if (zeile == Neu)
            break;
        stelle += satz(zeile) ? 1 : 0;
    }
    if (neueCookies.value(stelle) != "Leer")
        fehler("the new record's cookie");
    neu.removeAll(Neu);
    neueCookies.removeAt(stelle);
    if (neu != bleiben)
        fehler("a line of the auction file was lost or changed");
    if (neueCookies != cookies + rest)
        fehler("a cookie was lost or moved to another record");

    // A removal after the reload gives the same files without the new record.
    speicher.AuktionenLaden();
    speicher.AuktionenEntfernen(QString::fromLatin1(Nummer + "<S>"));
    QByteArrayList ohne = zeilen(lesen(ordner.datei(QStringLiteral("DataBas.dat"))), &datBom);
    if (ohne.value(0) != "<SPR>")
        fehler("header after the removal");
    ohne.removeFirst();
    if (ohne != bleiben || zeilen(lesen(ordner.datei(QStringLiteral("DataBas.txc"))), &txcBom) != cookies + rest)
        fehler("the removal lost or changed a line");

    // The cookies written at shutdown change nothing.
    speicher.AuktionenLaden();
    speicher.CookiesSpeichern();
    if (zeilen(lesen(ordner.datei(QStringLiteral("DataBas.txc"))), &txcBom) != cookies + rest)
        fehler("CookiesSpeichern changed the cookie file");
    return 0;
}
