#include "browserfenster.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

Browserfenster::Browserfenster(QWebEnginePage *seite)
    : m_seite(seite)
    , m_adresse(new QLineEdit(this))
    , m_ansicht(new QWebEngineView(this))
{
    m_adresse->setReadOnly(true);
    m_adresse->setAccessibleName(QStringLiteral("Adresse"));
    m_ansicht->setPage(seite);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(m_adresse);
    spalte->addWidget(m_ansicht, 1);
    resize(1000, 750);

    connect(seite, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        m_adresse->setText(url.toDisplayString());
        m_adresse->setCursorPosition(0);
        titelSetzen();
    });
    connect(seite, &QWebEnginePage::titleChanged, this, &Browserfenster::titelSetzen);
    m_adresse->setText(seite->url().toDisplayString());
    titelSetzen();
}

QString Browserfenster::adresszeile() const
{
    return m_adresse->text();
}

void Browserfenster::titelSetzen()
{
    // Without a title of its own a page is named by its address, never by the program's name.
    const QString titel = m_seite->title().trimmed();
    setWindowTitle(titel.isEmpty() ? m_adresse->text() : titel);
}
