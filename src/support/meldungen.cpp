/*
 * Shows modal message boxes and keeps a box of the same kind, title and text from opening a second
 * time. The box methods put a key into the shared set m_offen through an Offen guard, which holds
 * it while the box runs its event loop. QtDeutschLaden works apart from this and installs Qt's
 * German texts.
 */
#include "meldungen.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {
// Marks a box as showing for as long as it lives.
class Offen
{
public:
    Offen(QSet<QString> &offen, const QString &schlüssel)
        : m_offen(offen)
        , m_schlüssel(schlüssel)
        , m_neu(!offen.contains(schlüssel))
    {
        m_offen.insert(m_schlüssel);
    }
    ~Offen()
    {
        // Only the guard that added the key takes it out; a nested duplicate would otherwise clear
        // it while the first box is still showing.
        if (m_neu)
            m_offen.remove(m_schlüssel);
    }
    Offen(const Offen &) = delete;
    Offen &operator=(const Offen &) = delete;

    bool neu() const { return m_neu; }

private:
    QSet<QString> &m_offen;
    QString m_schlüssel;
    bool m_neu;
};

QString schlüssel(QChar art, const QString &titel, const QString &text)
{
    // The null character keeps title and text apart: "ab" with "c" and "a" with "bc" give
    // different keys.
    return art + titel + QChar(0) + text;
}
}

void Meldungen::hinweis(QWidget *eltern, const QString &titel, const QString &text)
{
    const Offen offen(m_offen, schlüssel(u'H', titel, text));
    if (offen.neu())
        QMessageBox::information(eltern, titel, text);
}

void Meldungen::warnung(QWidget *eltern, const QString &titel, const QString &text)
{
    const Offen offen(m_offen, schlüssel(u'W', titel, text));
    if (offen.neu())
        QMessageBox::warning(eltern, titel, text);
}

bool Meldungen::frage(QWidget *eltern, const QString &titel, const QString &text)
{
    const Offen offen(m_offen, schlüssel(u'F', titel, text));
    return offen.neu()
        && QMessageBox::question(eltern, titel, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtDeutschLaden()
{
    // installTranslator takes no ownership, so the application is the parent; on failure the
    // object is deleted at once.
    auto *übersetzung = new QTranslator(QCoreApplication::instance());
    if (übersetzung->load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(übersetzung))
        return true;
    delete übersetzung;
    return false;
}
