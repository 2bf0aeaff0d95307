/*
 * Converts twips (1440 to the inch) to pixels and centres windows by their outer frames.
 */
#include "fenster.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

int TwipsZuPixel(int twips)
{
    const QScreen *bildschirm = QGuiApplication::primaryScreen();
    // Without a screen 96 dpi is assumed: 1500 twips then give 100 pixels.
    const double dpi = bildschirm ? bildschirm->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void FormMittig(const QWidget *eltern, QWidget *kind)
{
    const QRect e = eltern->frameGeometry();
    const QRect k = kind->frameGeometry();
    kind->move(e.left() + e.width() / 2 - k.width() / 2, e.top() + e.height() / 2 - k.height() / 2);
}

void FensterZentrieren(QWidget *fenster)
{
    const QScreen *bildschirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    if (!bildschirm)
        return;
    // The screen's own left and top are added below, since on a desktop of several screens they
    // need not be zero.
    const QRect b = bildschirm->geometry();
    const QRect f = fenster->frameGeometry();
    fenster->move(b.left() + b.width() / 2 - f.width() / 2, b.top() + b.height() / 2 - f.height() / 2);
}
