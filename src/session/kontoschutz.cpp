/*
 * Finds the secret key for the account values and seals and opens them with it. Set-up reads the
 * key sources in order, tries the keys found on the stored values, and returns an encoder with all
 * those keys, one with a new key, or null. Sealing uses the first key, so set-up may reorder the
 * list; opening picks by the mark in the stored text. Key sources, sealing and opening first make
 * sure that libsodium is initialised.
 */
#include "kontoschutz.h"

#include "anwendungsname.h"
#include "dateischreiber.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const auto Vorsilbe = "kv2:"_L1;
const auto AlteVorsilbe = "kv1:"_L1;
constexpr qsizetype Kennungslänge = 8;
constexpr qsizetype Schlüssellänge = crypto_secretbox_KEYBYTES;

bool sodiumBereit()
{
    // The static runs sodium_init once, on first use. It returns 1 when the library was
    // initialised before, hence the test for >= 0 and not == 0.
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

QByteArray zufallsSchlüssel()
{
    QByteArray s(Schlüssellänge, Qt::Uninitialized);
    randombytes_buf(s.data(), size_t(s.size()));
    return s;
}

// The key's mark: a hash keyed with the key itself, so it names the key without telling anything about it.
QString kennungVon(const QByteArray &schlüssel)
{
    // Part of the stored format: another text here changes the mark of the same key, and values
    // under "kv2:" would then match no key and count as unreadable.
    static constexpr char Zweck[] = "Palvaro Kennung des Kontoschluessels";
    unsigned char h[crypto_generichash_BYTES_MIN];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char *>(Zweck), sizeof Zweck - 1,
                       reinterpret_cast<const unsigned char *>(schlüssel.constData()), size_t(schlüssel.size()));
    // Half of 8 is 4 bytes of the hash, which toHex turns into the 8 characters of the mark.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(h), Kennungslänge / 2).toHex());
}

} // namespace

Schluesselquelle::Gelesen DateiSchluessel::lesen()
{
    if (!sodiumBereit())
        return {Stand::Unerreichbar, {}};
    // Non-blocking, so that a pipe put at the file's place cannot hold the start.
    const int fd = ::open(QFile::encodeName(m_pfad).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // O_NOFOLLOW makes open fail with ELOOP on a link, which counts as no key, so that a new one
    // may be made. Other errors, such as a denied permission, may hide an existing key and must
    // not lead to a new one.
    if (fd < 0)
        return {errno == ENOENT || errno == ELOOP ? Stand::Fehlt : Stand::Unerreichbar, {}};
    struct stat st {};
    // One byte more than a key, so that a file that is too long shows: it reads as 33 bytes and is
    // refused, just as one of 31 is.
    QByteArray inhalt(Schlüssellänge + 1, Qt::Uninitialized);
    ssize_t gelesen = -1;
    // The checks work on the open descriptor, so they concern the very file that is read, even if
    // the path changes meanwhile. A mode of 0644 leaves 044 under the mask and is narrowed first;
    // if that fails, gelesen stays -1 and the key is not used.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ((st.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0))
        gelesen = ::read(fd, inhalt.data(), size_t(inhalt.size()));
    ::close(fd);
    if (gelesen != Schlüssellänge)
        return {Stand::Unerreichbar, {}};
    inhalt.truncate(Schlüssellänge);
    return {Stand::Vorhanden, inhalt};
}

namespace {

// Moves the new file to the key file's name. A key file there is never replaced (another process may
// have sealed with it just now); a link there is replaced itself, never followed.
bool einsetzen(const QString &von, const QString &nach)
{
    const QByteArray alt = QFile::encodeName(von), neu = QFile::encodeName(nach);
    if (::renameat2(AT_FDCWD, alt.constData(), AT_FDCWD, neu.constData(), RENAME_NOREPLACE) == 0)
        return true;
    struct stat st {};
    // errno is compared before lstat runs, since a failing lstat would overwrite it.
    const bool ersetzen = errno == EINVAL // a file system that cannot refuse to replace
                          || (errno == EEXIST && ::lstat(neu.constData(), &st) == 0 && S_ISLNK(st.st_mode));
    return ersetzen && ::rename(alt.constData(), neu.constData()) == 0;
}

} // namespace

QByteArray DateiSchluessel::anlegen()
{
    if (!sodiumBereit())
        return {};
    const QByteArray neu = zufallsSchlüssel();
    // The random suffix of 12 hex digits keeps two processes that start together from writing the
    // same intermediate file.
    const QString zwischen = m_pfad + u".neu"_s + QString::fromLatin1(zufallsSchlüssel().left(6).toHex());
    QString fehler;
    // No model for the mode: a link at the key file's place must not pass on the mode of its target.
    if (ZwischenDateiSchreiben(zwischen, neu, QString(), 0600, &fehler)) {
        if (einsetzen(zwischen, m_pfad)) {
            OrdnerSynchronisieren(m_pfad);
            return neu;
        }
        // The intermediate file holds a key that nothing will use, so it must not stay behind.
        QFile::remove(zwischen);
    }
    // Another process may have made the key file meanwhile: then its key is the one.
    const Gelesen da = lesen();
    return da.stand == Stand::Vorhanden ? da.schlüssel : QByteArray();
}

QString DateiSchluessel::beschreibung() const
{
    return u"Schlüsseldatei "_s + QDir::toNativeSeparators(m_pfad);
}

namespace {

// Runs one keychain job to its end or the time-out; the job deletes itself.
bool jobAusführen(QKeychain::Job *job, int zeitlimitMs)
{
    // Turns the asynchronous job into a blocking call by running a local event loop. Other events
    // of this thread are still handled meanwhile, so callers can be re-entered.
    QEventLoop schleife;
    QTimer frist;
    frist.setSingleShot(true);
    bool fertig = false;
    QObject::connect(job, &QKeychain::Job::finished, &schleife, [&] {
        fertig = true;
        schleife.quit();
    });
    QObject::connect(&frist, &QTimer::timeout, &schleife, &QEventLoop::quit);
    // The caller reads the error and the data after the loop, so the job must survive its finished
    // signal. On true the caller has to delete it; on false it must not touch it again.
    job->setAutoDelete(false);
    job->start();
    frist.start(zeitlimitMs);
    // If the job finished inside start(), quit() came before the loop ran and has no effect;
    // exec() would then wait out the whole time limit.
    if (!fertig)
        schleife.exec();
    if (!fertig) {
        // A late answer must not reach the gone loop: the job is left to delete itself.
        QObject::disconnect(job, nullptr, &schleife, nullptr);
        job->setAutoDelete(true);
        return false;
    }
    return true;
}

// These two names together locate the key in the keychain; changing either leaves an existing key
// unfound.
const QString Dienst = Anwendungsname::Titel;
const QString Eintrag = u"Kontoschlüssel"_s;

} // namespace

Schluesselquelle::Gelesen KeychainSchluessel::lesen()
{
    if (!sodiumBereit())
        return {Stand::Unerreichbar, {}};
    auto *job = new QKeychain::ReadPasswordJob(Dienst);
    job->setKey(Eintrag);
    // Without this fallback QtKeychain reports an error when no secure store is there, instead of
    // turning to plain-text settings.
    job->setInsecureFallback(false);
    if (!jobAusführen(job, m_zeitlimitMs))
        return {Stand::Unerreichbar, {}};
    const auto fehler = job->error();
    const QByteArray gelesen = job->binaryData();
    delete job;
    if (fehler == QKeychain::EntryNotFound)
        return {Stand::Fehlt, {}};
    // An entry of the wrong length falls through to Unerreichbar, not Fehlt, so that no new key is
    // written over it.
    if (fehler == QKeychain::NoError && gelesen.size() == Schlüssellänge)
        return {Stand::Vorhanden, gelesen};
    return {Stand::Unerreichbar, {}};
}

QByteArray KeychainSchluessel::anlegen()
{
    if (!sodiumBereit())
        return {};
    const QByteArray neu = zufallsSchlüssel();
    auto *job = new QKeychain::WritePasswordJob(Dienst);
    job->setKey(Eintrag);
    job->setInsecureFallback(false);
    job->setBinaryData(neu);
    if (!jobAusführen(job, m_zeitlimitMs))
        return {};
    const bool ok = job->error() == QKeychain::NoError;
    delete job;
    return ok ? neu : QByteArray();
}

QString KeychainSchluessel::beschreibung() const
{
    return u"Secret Service"_s;
}

namespace {

// A sealed value taken apart: the mark of its key (empty before the marks) and nonce with sealed text.
struct Versiegelt
{
    QString kennung;
    QByteArray roh;
};

std::optional<Versiegelt> zerlegen(const QString &gespeichert)
{
    Versiegelt v;
    QStringView rest;
    if (gespeichert.startsWith(AlteVorsilbe)) {
        // The old form has no mark; kennung stays empty, which later means that each key is tried.
        rest = QStringView(gespeichert).mid(AlteVorsilbe.size());
    } else if (gespeichert.startsWith(Vorsilbe) && gespeichert.size() > Vorsilbe.size() + Kennungslänge
               && gespeichert.at(Vorsilbe.size() + Kennungslänge) == u':') {
        v.kennung = gespeichert.mid(Vorsilbe.size(), Kennungslänge);
        rest = QStringView(gespeichert).mid(Vorsilbe.size() + Kennungslänge + 1);
    } else {
        return std::nullopt;
    }
    auto dekodiert = QByteArray::fromBase64Encoding(rest.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // 24 bytes of nonce and 16 of authentication code make 40 at least; aufmachen subtracts them
    // without a check and relies on this.
    if (!dekodiert || dekodiert.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    v.roh = std::move(dekodiert.decoded);
    return v;
}

std::optional<QString> aufmachen(const QByteArray &roh, const QByteArray &schlüssel)
{
    const auto *ein = reinterpret_cast<const unsigned char *>(roh.constData());
    // The sealed text is 40 bytes longer than the clear one: 45 bytes in roh give 5 bytes here. A
    // wrong key or a changed byte fails the authentication and gives no value.
    QByteArray klar(roh.size() - qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES),
                    Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(klar.data()), ein + crypto_secretbox_NONCEBYTES,
                                   size_t(roh.size()) - crypto_secretbox_NONCEBYTES, ein,
                                   reinterpret_cast<const unsigned char *>(schlüssel.constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(klar);
}

// What the key sources hold: their keys with where each came from, the sources without one, and a
// finding for each source, for the event log.
struct Quellenbefund
{
    // Runs parallel to herkunft: the same index means the same source, so both lists have to be
    // reordered together.
    QList<QByteArray> schlüssel;
    QStringList herkunft;
    QStringList befunde;
    QList<Schluesselquelle *> ohneSchlüssel;
};

Quellenbefund QuellenLesen(const QList<Schluesselquelle *> &quellen)
{
    Quellenbefund b;
    for (Schluesselquelle *q : quellen) {
        const Schluesselquelle::Gelesen g = q->lesen();
        switch (g.stand) {
        case Schluesselquelle::Stand::Vorhanden:
            b.schlüssel.append(g.schlüssel);
            b.herkunft.append(q->beschreibung() + u" (Schlüssel "_s + kennungVon(g.schlüssel) + u')');
            b.befunde.append(b.herkunft.last());
            break;
        case Schluesselquelle::Stand::Fehlt:
            b.ohneSchlüssel.append(q);
            b.befunde.append(q->beschreibung() + u" ohne Schlüssel"_s);
            break;
        // Not added to ohneSchlüssel: the source may hold a key that just cannot be reached, so
        // none is made there.
        case Schluesselquelle::Stand::Unerreichbar:
            b.befunde.append(q->beschreibung() + u" nicht nutzbar"_s);
            break;
        }
    }
    return b;
}

// Which key opens the stored values: the index of the first key that opens one (-1 for none), how
// many no key opens, and the marks of those, for the event log.
struct Bestandsbefund
{
    qsizetype versiegelnd = -1;
    qsizetype unlesbar = 0;
    QStringList fremdeMarken;
};

Bestandsbefund BestandPrüfen(const QStringList &gespeichert, const QList<QByteArray> &schlüssel)
{
    Bestandsbefund b;
    for (const QString &wert : gespeichert) {
        if (wert.isEmpty())
            continue;
        qsizetype i = 0;
        // Each key is tried in an encoder of its own, because one with all keys would only tell
        // that some key opens the value, not which. With two keys, an empty value, one sealed by
        // the second and one by a foreign key give versiegelnd 1 and unlesbar 1.
        while (i < schlüssel.size() && !Kontoschutz({schlüssel.at(i)}).lesbar(wert))
            ++i;
        if (i < schlüssel.size()) {
            if (b.versiegelnd < 0)
                b.versiegelnd = i;
            continue;
        }
        ++b.unlesbar;
        const auto v = zerlegen(wert);
        b.fremdeMarken.append(!v ? u"unbekannte Form"_s
                                 : v->kennung.isEmpty() ? u"ohne Kennung"_s : u"Schlüssel "_s + v->kennung);
    }
    // Values sealed with the same foreign key would otherwise name its mark several times in the
    // log.
    b.fremdeMarken.removeDuplicates();
    return b;
}

// A new key in the first source without one that keeps it safely; null when none does.
std::unique_ptr<Kontoschutz> NeuerSchlüssel(Quellenbefund &quellen, const Kontoschutz::Protokoll &protokoll)
{
    // Goes on to the next source when one cannot keep the key; the failure joins the findings, so
    // the closing log line explains why nothing is protected.
    for (Schluesselquelle *q : std::as_const(quellen.ohneSchlüssel)) {
        const QByteArray neu = q->anlegen();
        if (!neu.isEmpty()) {
            protokoll(u"Kontodaten geschützt über "_s + q->beschreibung() + u" (neuer Schlüssel "_s + kennungVon(neu)
                      + u')');
            return std::make_unique<Kontoschutz>(QList<QByteArray>{neu});
        }
        quellen.befunde.append(q->beschreibung() + u": neuer Schlüssel nicht sicher abgelegt"_s);
    }
    protokoll(u"Kontodaten nicht geschützt: "_s + quellen.befunde.join(u", "_s));
    return nullptr;
}

} // namespace

Kontoschutz::Kontoschutz(QList<QByteArray> schlüssel)
    : m_schlüssel(std::move(schlüssel))
{
    // libsodium reads 32 bytes from the key pointer whatever the array holds, so other lengths
    // must go. This comes before the marks are made, which keeps both lists index for index.
    m_schlüssel.removeIf([](const QByteArray &s) { return s.size() != Schlüssellänge; });
    for (const QByteArray &s : std::as_const(m_schlüssel))
        m_kennungen.append(kennungVon(s));
}

QString Kontoschutz::schlüsseldateiName()
{
    return u"konto.key"_s;
}

std::unique_ptr<Kontoschutz> Kontoschutz::einrichten(const QString &datenordner, const QStringList &gespeichert,
                                                     const Protokoll &protokoll, bool secretServiceVersuchen)
{
    // Both sources live just for this call; the encoder keeps the keys, not the sources. The
    // Secret Service goes first and so is preferred for a new key.
    KeychainSchluessel dienst;
    DateiSchluessel datei(QDir(datenordner).filePath(schlüsseldateiName()));
    QList<Schluesselquelle *> quellen;
    if (secretServiceVersuchen)
        quellen.append(&dienst);
    quellen.append(&datei);
    return einrichten(quellen, gespeichert, protokoll);
}

std::unique_ptr<Kontoschutz> Kontoschutz::einrichten(const QList<Schluesselquelle *> &quellen,
                                                     const QStringList &gespeichert, const Protokoll &protokoll)
{
    Quellenbefund befund = QuellenLesen(quellen);
    const Bestandsbefund bestand = BestandPrüfen(gespeichert, befund.schlüssel);
    const QString nichtZuÖffnen = u"%1 gespeicherte Werte (%2) öffnet kein Schlüssel (%3)"_s.arg(
        QString::number(bestand.unlesbar), bestand.fremdeMarken.join(u", "_s), befund.befunde.join(u", "_s));

    if (!befund.schlüssel.isEmpty()) {
        // New values go under the key the stored ones were sealed with, so that one key opens them all.
        if (bestand.versiegelnd > 0) {
            befund.schlüssel.move(bestand.versiegelnd, 0);
            befund.herkunft.move(bestand.versiegelnd, 0);
        }
        protokoll(u"Kontodaten geschützt über "_s + befund.herkunft.first()
                  + (bestand.unlesbar > 0 ? u"; "_s + nichtZuÖffnen + u", sie bleiben unverändert"_s : QString()));
        return std::make_unique<Kontoschutz>(befund.schlüssel);
    }
    if (bestand.unlesbar > 0) {
        protokoll(u"Kontodaten nicht lesbar: "_s + nichtZuÖffnen + u"; kein neuer Schlüssel angelegt"_s);
        return nullptr;
    }
    // Without keys every non-empty value counts as unreadable, so this point is reached only when
    // nothing is stored yet.
    return NeuerSchlüssel(befund, protokoll);
}

QString Kontoschutz::verschlüsseln(const QString &klartext) const
{
    // Without a key the result is empty, not the clear text, so a caller cannot store the value
    // unprotected by mistake.
    if (klartext.isEmpty() || m_schlüssel.isEmpty() || !sodiumBereit())
        return {};
    const QByteArray klar = klartext.toUtf8();
    QByteArray aus(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + klar.size(),
                   Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(aus.data());
    // A fresh nonce each time, as reuse under one key would break the encryption. The same text
    // therefore seals differently every time, and changes can be found only by comparing clear
    // texts. "Anna" gives 24 + 16 + 4 = 44 bytes, 60 characters of base64 and 73 in all.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(klar.constData()), size_t(klar.size()), nonce,
                          reinterpret_cast<const unsigned char *>(m_schlüssel.first().constData()));
    return Vorsilbe + m_kennungen.first() + u':' + QString::fromLatin1(aus.toBase64());
}

std::optional<QString> Kontoschutz::öffnen(const QString &gespeichert) const
{
    // An empty string is a valid result here and differs from nullopt, which means that the value
    // could not be opened.
    if (gespeichert.isEmpty())
        return QString();
    const auto v = zerlegen(gespeichert);
    if (!v || !sodiumBereit())
        return std::nullopt;
    for (qsizetype i = 0; i < m_schlüssel.size(); ++i) {
        // The mark only narrows the choice. With 4 bytes two keys could share one, so a failed
        // opening goes on to the next key and the authentication decides.
        if (!v->kennung.isEmpty() && v->kennung != m_kennungen.at(i))
            continue;
        if (auto klar = aufmachen(v->roh, m_schlüssel.at(i)))
            return klar;
    }
    return std::nullopt;
}

QString Kontoschutz::entschlüsseln(const QString &gespeichert) const
{
    // Here "not set" and "cannot be opened" become the same empty text; a caller that must tell
    // them apart has to ask lesbar.
    return öffnen(gespeichert).value_or(QString());
}

bool Kontoschutz::lesbar(const QString &gespeichert) const
{
    return öffnen(gespeichert).has_value();
}
