#include "meldungsboxen.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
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
    return art + titel + QChar(0) + text;
}

QMessageBox::Icon bild(Meldungen::Symbol symbol)
{
    switch (symbol) {
    case Meldungen::Symbol::Information:
        return QMessageBox::Information;
    case Meldungen::Symbol::Warnung:
        return QMessageBox::Warning;
    case Meldungen::Symbol::Keins:
        break;
    }
    return QMessageBox::NoIcon;
}
}

Meldungsboxen::Meldungsboxen() = default;

Meldungsboxen::~Meldungsboxen() = default;

void Meldungsboxen::hinweis(QWidget *eltern, Symbol symbol, const QString &titel, const QString &text)
{
    const QString s = schlüssel(u'H', titel, text);
    if (m_offen.contains(s))
        return;
    auto *box = new QMessageBox(bild(symbol), titel, text, QMessageBox::Ok, eltern);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_offen.insert(s);
    // Closed by OK or the close box, or gone with its window.
    QObject::connect(box, &QDialog::finished, &m_kontext, [this, s] { m_offen.remove(s); });
    QObject::connect(box, &QObject::destroyed, &m_kontext, [this, s] { m_offen.remove(s); });
    if (eltern)
        box->open();
    else
        box->show();
}

bool Meldungsboxen::frage(QWidget *eltern, const QString &titel, const QString &text, Antwort vorgabe)
{
    const Offen offen(m_offen, schlüssel(u'F', titel, text));
    if (!offen.neu())
        return false;
    QMessageBox box(QMessageBox::Question, titel, text, QMessageBox::Yes | QMessageBox::No, eltern);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(vorgabe == Antwort::Ja ? QMessageBox::Yes : QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

bool QtDeutschLaden()
{
    auto *übersetzung = new QTranslator(QCoreApplication::instance());
    if (übersetzung->load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(übersetzung))
        return true;
    delete übersetzung;
    return false;
}
