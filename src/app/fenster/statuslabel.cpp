#include "statuslabel.h"

#include "texthelfer.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
// A tooltip takes a text that looks like markup for markup; as markup of its own, the text shows
// as it stands, its double blanks too.
QString AlsTip(const QString &text)
{
    return u"<p style=\"white-space:pre-wrap\">"_s + MarkupSchutz(text) + u"</p>"_s;
}
}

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
            QToolTip::showText(hilfe->globalPos(), AlsTip(text()), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void Statuslabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter maler(this);
    style()->drawItemText(&maler, contentsRect().adjusted(margin(), margin(), -margin(), -margin()),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                          sichtbarerText(), foregroundRole());
}
