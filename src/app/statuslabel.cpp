/*
 * A label that cuts its text only when painting, so text() stays whole. Painting, the test for a
 * cut and the tooltip all rest on sichtbarerText, which measures against the current width on each
 * call.
 */
#include "statuslabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

Statuslabel::Statuslabel(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TranslucentBackground);
    // The label takes the width the window gives it, whatever its text.
    setMinimumWidth(1);
}

QString Statuslabel::sichtbarerText() const
{
    // The margin comes off both sides, matching the rectangle paintEvent draws into.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

bool Statuslabel::abgeschnitten() const
{
    return sichtbarerText() != text();
}

bool Statuslabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *hilfe = static_cast<QHelpEvent *>(event);
        if (abgeschnitten())
            QToolTip::showText(hilfe->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled in both cases, so QLabel's own tooltip handling does not run.
        return true;
    }
    return QLabel::event(event);
}

void Statuslabel::paintEvent(QPaintEvent *event)
{
    // Draws the frame alone; QLabel's paintEvent would also draw the uncut text.
    QFrame::paintEvent(event);
    QPainter maler(this);
    style()->drawItemText(&maler, contentsRect().adjusted(margin(), margin(), -margin(), -margin()),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                          sichtbarerText(), foregroundRole());
}
