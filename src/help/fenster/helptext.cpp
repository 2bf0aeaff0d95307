#include "helptext.h"

#include "fenster.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

Helptext::Helptext(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_label(new QLabel(this))
{
    setObjectName(u"Helptext"_s);
    // It follows the pointer and must never take the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, farben.color(QPalette::ToolTipBase));
    farben.setColor(QPalette::WindowText, farben.color(QPalette::ToolTipText));
    setPalette(farben);
    m_label->setObjectName(u"text"_s);
    m_label->setFont(QFont(u"Times New Roman"_s, 12));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Helptext::größeSetzen(double breite, double höhe)
{
    m_breite = breite;
    m_höhe = höhe;
    anwenden();
}

void Helptext::platzieren(double links, double oben)
{
    m_links = links;
    m_oben = oben;
    move(TwipsZuPixel(links), TwipsZuPixel(oben));
}

void Helptext::anwenden()
{
    if (!offen()) {
        hide();
        return;
    }
    resize(std::max(1, TwipsZuPixel(m_breite)), std::max(1, TwipsZuPixel(m_höhe)));
    m_label->setGeometry(TwipsZuPixel(m_labelTwips.left()), TwipsZuPixel(m_labelTwips.top()),
                         TwipsZuPixel(m_labelTwips.width()), TwipsZuPixel(m_labelTwips.height()));
    show();
    raise();
    update();
}

void Helptext::ini(bool Unterstreichen)
{
    const double w = m_breite;
    const double h = m_höhe;
    const double oben = h > 20 ? 20 : 0;
    const double links = w > 40 ? 40 : 0;
    m_labelTwips = QRectF(links, oben, w > 40 ? w - 80 : w, h > 20 ? h - 40 : h);
    const bool rahmen = w > 20 && h > 20;
    if (rahmen) {
        LineA = {0, 0, w, 0, true};
        LineB = {0, 0, 0, h, true};
        LineC = {w - 20, 0, w - 20, h, true};
        LineD = {0, h - 20, w, h - 20, true};
    }
    LineU = {0, 270, w, 270, Unterstreichen};
    anwenden();
}

void Helptext::textSetzen(const QString &text, Qt::Alignment ausrichtung)
{
    m_text = text;
    QString zeilen = text;
    m_label->setText(zeilen.remove(u'\r'));
    m_label->setAlignment(ausrichtung | Qt::AlignTop);
}

Qt::Alignment Helptext::ausrichtung() const
{
    return m_label->alignment() & Qt::AlignHorizontal_Mask;
}

void Helptext::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter maler(this);
    maler.setPen(palette().color(QPalette::WindowText));
    for (const Linie *linie : {&LineA, &LineB, &LineC, &LineD, &LineU}) {
        if (linie->sichtbar)
            maler.drawLine(TwipsZuPixel(linie->x1), TwipsZuPixel(linie->y1), TwipsZuPixel(linie->x2),
                           TwipsZuPixel(linie->y2));
    }
}
