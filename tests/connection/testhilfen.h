#pragma once

#include "anwendungsname.h"
#include "meldungen.h"
#include "uhr.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTime>

// A clock that stands still until the test moves it.
class TestUhr : public Uhr
{
public:
    QDateTime jetzt() const override { return m_jetzt; }
    void vor(double sekunden) { m_jetzt = m_jetzt.addMSecs(qint64(sekunden * 1000)); }

private:
    QDateTime m_jetzt{QDate(2024, 3, 14), QTime(12, 0)};
};

// Message boxes answered by the test: each one is recorded.
class MeldungenProtokoll : public Meldungen
{
public:
    struct Meldung
    {
        QString titel;
        QString text;
    };

    void hinweis(QWidget *, const QString &titel, const QString &text) override { gezeigt.append({titel, text}); }
    void warnung(QWidget *, const QString &titel, const QString &text) override { gezeigt.append({titel, text}); }
    bool frage(QWidget *, const QString &titel, const QString &text) override
    {
        gezeigt.append({titel, text});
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
