#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Where the key of the account data comes from: the Secret Service or a file only this user may read.
class Schluesselquelle
{
public:
    enum class Stand { Vorhanden, Fehlt, Unerreichbar };
    struct Gelesen
    {
        Stand stand;
        QByteArray schlüssel; // 32 bytes when Vorhanden
    };

    virtual ~Schluesselquelle() = default;
    // The key kept here; never makes one. Fehlt: the source answers and holds none.
    virtual Gelesen lesen() = 0;
    // Makes a random key and keeps it; empty when it is not surely kept.
    virtual QByteArray anlegen() = 0;
    virtual QString beschreibung() const = 0;
};

// A random key in a file of mode 0600; a file others may read is narrowed to 0600 before use. A link
// at the file's place is never followed: it holds no key, and a new key file replaces the link itself.
class DateiSchluessel : public Schluesselquelle
{
public:
    explicit DateiSchluessel(const QString &pfad) : m_pfad(pfad) {}
    Gelesen lesen() override;
    // Written to a new file beside it, flushed and renamed into place, so a crash leaves no key file
    // or the whole key, never a part. A key file another process put there meanwhile is kept and returned.
    QByteArray anlegen() override;
    QString beschreibung() const override;

private:
    QString m_pfad;
};

// A random key kept by the Secret Service; gives up after the time-out when no service answers.
class KeychainSchluessel : public Schluesselquelle
{
public:
    explicit KeychainSchluessel(int zeitlimitMs = 1500) : m_zeitlimitMs(zeitlimitMs) {}
    Gelesen lesen() override;
    // A write that times out may still land later: that key then seals nothing, and the marks of the
    // stored values keep it apart from the key that does.
    QByteArray anlegen() override;
    QString beschreibung() const override;

private:
    int m_zeitlimitMs;
};

// Encoder and decoder of the account values: authenticated encryption with the user's key.
//
// Stored form: "kv2:" + the key's mark (8 hex digits) + ":" + base64 of nonce and sealed text. The mark
// is a keyed hash of the key: it names the key a value was sealed with and tells nothing about it.
// Values stored before the marks ("kv1:" + base64 of nonce and sealed text) are tried with every key.
class Kontoschutz
{
public:
    using Protokoll = std::function<void(const QString &)>;

    // Every key opens; the first one seals.
    explicit Kontoschutz(QList<QByteArray> schlüssel);

    // Asks the Secret Service (when asked to) and the key file in the data folder; writes one
    // event-log line saying what it found and chose. See the other overload.
    static std::unique_ptr<Kontoschutz> einrichten(const QString &datenordner, const QStringList &gespeichert,
                                                   const Protokoll &protokoll, bool secretServiceVersuchen = true);
    // Takes every key the sources hold; the one that opens the stored values seals, else the first
    // source's. A new key is made only when no source holds one and no stored value is left that no
    // key opens: a key store that is only late (a keyring still locked, a start without the desktop)
    // must find its values as it left them. Null when no key is at hand.
    static std::unique_ptr<Kontoschutz> einrichten(const QList<Schluesselquelle *> &quellen,
                                                   const QStringList &gespeichert, const Protokoll &protokoll);
    static QString schlüsseldateiName();

    // An empty value stays empty ("not set").
    QString verschlüsseln(const QString &klartext) const;
    // Empty for an empty value and for one that cannot be decoded (other key, damaged, foreign).
    QString entschlüsseln(const QString &gespeichert) const;
    // Whether the value is empty or one of the keys opens it.
    bool lesbar(const QString &gespeichert) const;

private:
    // The value in the clear; none when no key opens it.
    std::optional<QString> öffnen(const QString &gespeichert) const;

    QList<QByteArray> m_schlüssel;
    QStringList m_kennungen;
};
