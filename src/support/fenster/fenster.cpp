#include "fenster.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {
double twipsJePixel()
{
    const QScreen *bildschirm = QGuiApplication::primaryScreen();
    return 1440.0 / (bildschirm ? bildschirm->logicalDotsPerInchX() : 96.0);
}
}

int TwipsZuPixel(double twips)
{
    return static_cast<int>(std::lround(twips / twipsJePixel()));
}

double PixelZuTwips(int pixel)
{
    return pixel * twipsJePixel();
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
    const QRect b = bildschirm->geometry();
    const QRect f = fenster->frameGeometry();
    fenster->move(b.left() + b.width() / 2 - f.width() / 2, b.top() + b.height() / 2 - f.height() / 2);
}
