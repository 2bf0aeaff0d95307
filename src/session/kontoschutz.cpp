#include "kontoschutz.h"

#include "anwendungsname.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const auto Vorsilbe = "kv1:"_L1;
constexpr qsizetype Schlüssellänge = crypto_secretbox_KEYBYTES;

bool sodiumBereit()
{
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

QByteArray zufallsSchlüssel()
{
    QByteArray s(Schlüssellänge, Qt::Uninitialized);
    randombytes_buf(s.data(), size_t(s.size()));
    return s;
}

} // namespace

QByteArray DateiSchluessel::schlüssel()
{
    if (!sodiumBereit())
        return {};
    const QByteArray name = QFile::encodeName(m_pfad);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0600) != 0)
            return {};
        QFile datei(m_pfad);
        if (!datei.open(QIODevice::ReadOnly))
            return {};
        const QByteArray inhalt = datei.readAll();
        return inhalt.size() == Schlüssellänge ? inhalt : QByteArray();
    }
    // Created with its mode in one step, so the key is never readable by others, not even briefly.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    const QByteArray neu = zufallsSchlüssel();
    const bool geschrieben = ::write(fd, neu.constData(), size_t(neu.size())) == neu.size();
    const bool geschlossen = ::close(fd) == 0;
    if (!geschrieben || !geschlossen) {
        ::unlink(name.constData());
        return {};
    }
    return neu;
}

QString DateiSchluessel::beschreibung() const
{
    return u"Schlüsseldatei "_s + QDir::toNativeSeparators(m_pfad);
}

namespace {

// Runs one keychain job to its end or the time-out; the job deletes itself.
bool jobAusführen(QKeychain::Job *job, int zeitlimitMs)
{
    QEventLoop schleife;
    QTimer frist;
    frist.setSingleShot(true);
    bool fertig = false;
    QObject::connect(job, &QKeychain::Job::finished, &schleife, [&] {
        fertig = true;
        schleife.quit();
    });
    QObject::connect(&frist, &QTimer::timeout, &schleife, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->start();
    frist.start(zeitlimitMs);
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

} // namespace

QByteArray KeychainSchluessel::schlüssel()
{
    if (!sodiumBereit())
        return {};
    const QString dienst = Anwendungsname::Titel;
    const QString eintrag = u"Kontoschlüssel"_s;
    auto *lesen = new QKeychain::ReadPasswordJob(dienst);
    lesen->setKey(eintrag);
    lesen->setInsecureFallback(false);
    if (!jobAusführen(lesen, m_zeitlimitMs))
        return {};
    const auto fehler = lesen->error();
    const QByteArray gelesen = lesen->binaryData();
    delete lesen;
    if (fehler == QKeychain::NoError)
        return gelesen.size() == Schlüssellänge ? gelesen : QByteArray();
    if (fehler != QKeychain::EntryNotFound)
        return {};
    const QByteArray neu = zufallsSchlüssel();
    auto *schreiben = new QKeychain::WritePasswordJob(dienst);
    schreiben->setKey(eintrag);
    schreiben->setInsecureFallback(false);
    schreiben->setBinaryData(neu);
    if (!jobAusführen(schreiben, m_zeitlimitMs))
        return {};
    const bool ok = schreiben->error() == QKeychain::NoError;
    delete schreiben;
    return ok ? neu : QByteArray();
}

QString KeychainSchluessel::beschreibung() const
{
    return u"Secret Service"_s;
}

Kontoschutz::Kontoschutz(QByteArray schlüssel)
    : m_schlüssel(std::move(schlüssel))
{
}

QString Kontoschutz::schlüsseldateiName()
{
    return u"konto.key"_s;
}

std::unique_ptr<Kontoschutz> Kontoschutz::einrichten(const QString &datenordner, const Protokoll &protokoll,
                                                     bool secretServiceVersuchen)
{
    if (secretServiceVersuchen) {
        KeychainSchluessel dienst;
        const QByteArray s = dienst.schlüssel();
        if (!s.isEmpty()) {
            protokoll(u"Kontodaten geschützt über "_s + dienst.beschreibung());
            return std::make_unique<Kontoschutz>(s);
        }
    }
    DateiSchluessel datei(QDir(datenordner).filePath(schlüsseldateiName()));
    const QByteArray s = datei.schlüssel();
    if (s.isEmpty()) {
        protokoll(u"Kontodaten nicht geschützt: "_s + datei.beschreibung() + u" nicht nutzbar"_s);
        return nullptr;
    }
    protokoll(u"Kontodaten geschützt über "_s + datei.beschreibung());
    return std::make_unique<Kontoschutz>(s);
}

QString Kontoschutz::verschlüsseln(const QString &klartext) const
{
    if (klartext.isEmpty() || m_schlüssel.size() != Schlüssellänge || !sodiumBereit())
        return {};
    const QByteArray klar = klartext.toUtf8();
    QByteArray aus(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + klar.size(),
                   Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(aus.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(klar.constData()), size_t(klar.size()), nonce,
                          reinterpret_cast<const unsigned char *>(m_schlüssel.constData()));
    return Vorsilbe + QString::fromLatin1(aus.toBase64());
}

QString Kontoschutz::entschlüsseln(const QString &gespeichert) const
{
    if (!gespeichert.startsWith(Vorsilbe) || m_schlüssel.size() != Schlüssellänge || !sodiumBereit())
        return {};
    const auto dekodiert = QByteArray::fromBase64Encoding(gespeichert.mid(Vorsilbe.size()).toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype kopf = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!dekodiert || dekodiert.decoded.size() < kopf)
        return {};
    const auto *ein = reinterpret_cast<const unsigned char *>(dekodiert.decoded.constData());
    QByteArray klar(dekodiert.decoded.size() - kopf, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(klar.data()), ein + crypto_secretbox_NONCEBYTES,
                                   size_t(dekodiert.decoded.size() - crypto_secretbox_NONCEBYTES), ein,
                                   reinterpret_cast<const unsigned char *>(m_schlüssel.constData()))
        != 0)
        return {};
    return QString::fromUtf8(klar);
}
