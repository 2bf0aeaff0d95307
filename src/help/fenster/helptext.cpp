#include "helptext.h"

#include "fenster.h"

#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

Helptext::Helptext(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , m_label(new QLabel(this))
{
    setObjectName(u"Helptext"_s);
    // It follows the pointer and must never take the focus, a click or a key from the window
    // the user works in: input goes through it to what lies below.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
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
    const QSize größe = maß(m_breite, m_höhe);
    resize(größe);
    const int x = TwipsZuPixel(m_labelTwips.left());
    const int y = TwipsZuPixel(m_labelTwips.top());
    m_label->setGeometry(x, y, größe.width() - 2 * x, größe.height() - 2 * y);
    if (m_verdrängt) {
        hide();
        return;
    }
    show();
    raise();
    update();
}

QSize Helptext::maß(double breite, double höhe) const
{
    if (breite <= 0 || höhe <= 0)
        return {};
    // The sizes were made for one font on one screen; the text decides where the font in use
    // needs more: no word is split, and every line is shown.
    const int randX = TwipsZuPixel(breite > 40 ? 40 : 0);
    const int randY = TwipsZuPixel(höhe > 20 ? 20 : 0);
    const QFontMetrics maße(m_label->font());
    int w = std::max(1, TwipsZuPixel(breite));
    static const QRegularExpression leer(u"\\s+"_s);
    for (const QString &wort : m_label->text().split(leer, Qt::SkipEmptyParts))
        w = std::max(w, maße.horizontalAdvance(wort) + 2 * randX + 1);
    const int h = std::max(TwipsZuPixel(höhe), m_label->heightForWidth(w - 2 * randX) + 2 * randY);
    return {w, std::max(1, h)};
}

void Helptext::verdrängen(bool verdrängt)
{
    if (m_verdrängt == verdrängt)
        return;
    m_verdrängt = verdrängt;
    anwenden();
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
    if (offen())
        anwenden();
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
    // The frame runs along the edges of the popup as sized for its text; the underline under
    // the first line of text, wherever the font puts it.
    const auto x = [this](double twips) { return twips >= m_breite - 20 ? width() - 1 : TwipsZuPixel(twips); };
    const auto y = [this](double twips) { return twips >= m_höhe - 20 ? height() - 1 : TwipsZuPixel(twips); };
    for (const Linie *linie : {&LineA, &LineB, &LineC, &LineD}) {
        if (linie->sichtbar)
            maler.drawLine(x(linie->x1), y(linie->y1), x(linie->x2), y(linie->y2));
    }
    if (LineU.sichtbar) {
        const int unter = m_label->y() + QFontMetrics(m_label->font()).lineSpacing() + 1;
        maler.drawLine(0, unter, width() - 1, unter);
    }
}
