#pragma once

#include "anwendungsname.h"
#include "meldungen.h"
#include "uhr.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTime>

#include <optional>

// A clock that stands still until the test moves it.
class TestUhr : public Uhr
{
public:
    QDateTime jetzt() const override { return m_jetzt; }
    void vor(double sekunden) { m_jetzt = m_jetzt.addMSecs(qint64(sekunden * 1000)); }

private:
    QDateTime m_jetzt{QDate(2024, 3, 14), QTime(12, 0)};
};

// Message boxes answered by the test: each one is recorded, a message with its icon, a question
// with its first button.
class MeldungenProtokoll : public Meldungen
{
public:
    struct Meldung
    {
        QString titel;
        QString text;
        std::optional<Antwort> vorgabe; // only a question has one
        std::optional<Symbol> symbol;   // only a message has one
        const QWidget *eltern = nullptr;
    };

    void hinweis(QWidget *eltern, Symbol symbol, const QString &titel, const QString &text) override
    {
        gezeigt.append({titel, text, std::nullopt, symbol, eltern});
    }
    bool frage(QWidget *, const QString &titel, const QString &text, Antwort vorgabe) override
    {
        gezeigt.append({titel, text, vorgabe, std::nullopt});
        return antwortJa;
    }

    QList<Meldung> gezeigt;
    bool antwortJa = true;
};

// Settings of this test only: a fresh configuration folder, emptied by leeren().
class TestEinstellungsOrdner
{
public:
    TestEinstellungsOrdner() { qputenv("XDG_CONFIG_HOME", m_ordner.path().toLocal8Bit()); }

    static void leeren()
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, Anwendungsname::Hersteller, Anwendungsname::Titel)
            .clear();
    }

    QString pfad() const { return m_ordner.path(); }

private:
    QTemporaryDir m_ordner;
};
