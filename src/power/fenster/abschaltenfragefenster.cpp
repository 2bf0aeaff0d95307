#include "abschaltenfragefenster.h"

#include "abschaltenfrage.h"
#include "fenster.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr Qt::WindowFlags Rahmen
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

AbschaltenFrageFenster::AbschaltenFrageFenster(AbschaltenFrage &frage, QWidget *hauptfenster)
    : QWidget(hauptfenster, Rahmen)
    , OderformAB(hauptfenster)
    , m_frage(frage)
    , m_hauptfenster(hauptfenster)
{
    setObjectName(u"AbschaltenFrage"_s);
    TextAus = new QLabel(this);
    TextAus->setObjectName(u"TextAus"_s);
    TextAus->setStyleSheet(u"color: #800000"_s);
    StopenKv = new QPushButton(u"&Stoppen"_s, this);
    StopenKv->setObjectName(u"StopenKv"_s);
    auto *alles = new QVBoxLayout(this);
    alles->addWidget(TextAus);
    alles->addWidget(StopenKv, 0, Qt::AlignHCenter);
    alles->setSizeConstraint(QLayout::SetFixedSize);
    TextAus->setMinimumWidth(fontMetrics().horizontalAdvance(u"Der Energiesparmodus wird in 000 Sekunden aktiviert"_s));

    connect(StopenKv, &QPushButton::clicked, this, [this] { m_frage.StopenKlick(); });
    connect(&m_frage, &AbschaltenFrage::zeigen, this, [this] { zeigen(); });
    connect(&m_frage, &AbschaltenFrage::verbergen, this, &QWidget::hide);
    connect(&m_frage, &AbschaltenFrage::geaendert, this, [this] { anzeigen(); });
    anzeigen();
}

void AbschaltenFrageFenster::anzeigen()
{
    setWindowTitle(m_frage.Caption);
    TitelPlatz(this);
    TextAus->setText(m_frage.TextAus);
}

void AbschaltenFrageFenster::zeigen()
{
    anzeigen();
    // With the main window put away in the notification area the countdown stands alone on
    // the screen; otherwise it belongs to the window the user works in.
    if (m_hauptfenster && m_hauptfenster->isMinimized() && !m_hauptfenster->isVisible()) {
        setParent(nullptr, Rahmen);
        adjustSize();
        FensterZentrieren(this);
    } else {
        QWidget *eigner = OderformAB ? OderformAB : m_hauptfenster;
        if (parentWidget() != eigner)
            setParent(eigner, Rahmen);
        adjustSize();
        FormMittig(m_hauptfenster, this);
    }
    show();
    raise();
}

void AbschaltenFrageFenster::closeEvent(QCloseEvent *event)
{
    // Only the user's close box is cancelled; the end of the program closes the window.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    event->ignore();
    m_frage.Schließen();
}
