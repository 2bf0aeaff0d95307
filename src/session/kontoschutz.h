#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Where the key of the account data comes from: the Secret Service or a file only this user may read.
class Schluesselquelle
{
public:
    virtual ~Schluesselquelle() = default;
    // The 32-byte key, created on first use; empty when it cannot be had.
    virtual QByteArray schlüssel() = 0;
    virtual QString beschreibung() const = 0;
};

// A random key in a file of mode 0600; a file others may read is narrowed to 0600 before use.
class DateiSchluessel : public Schluesselquelle
{
public:
    explicit DateiSchluessel(const QString &pfad) : m_pfad(pfad) {}
    QByteArray schlüssel() override;
    QString beschreibung() const override;

private:
    QString m_pfad;
};

// A random key kept by the Secret Service; gives up after the time-out when no service answers.
class KeychainSchluessel : public Schluesselquelle
{
public:
    explicit KeychainSchluessel(int zeitlimitMs = 1500) : m_zeitlimitMs(zeitlimitMs) {}
    QByteArray schlüssel() override;
    QString beschreibung() const override;

private:
    int m_zeitlimitMs;
};

// Encoder and decoder of the account values: authenticated encryption with the user's key.
// Stored form: "kv1:" followed by base64 of nonce and sealed text.
class Kontoschutz
{
public:
    using Protokoll = std::function<void(const QString &)>;

    explicit Kontoschutz(QByteArray schlüssel);

    // Uses the Secret Service when asked to and it answers, else the key file in the data folder;
    // writes one event-log line saying which. Null when neither yields a key.
    static std::unique_ptr<Kontoschutz> einrichten(const QString &datenordner, const Protokoll &protokoll,
                                                   bool secretServiceVersuchen = true);
    static QString schlüsseldateiName();

    // An empty value stays empty ("not set").
    QString verschlüsseln(const QString &klartext) const;
    // Empty for an empty value and for one that cannot be decoded (other key, damaged, foreign).
    QString entschlüsseln(const QString &gespeichert) const;

private:
    QByteArray m_schlüssel;
};
