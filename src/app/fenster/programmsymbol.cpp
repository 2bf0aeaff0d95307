/*
 * Paints the program's icon in code, a white bold P on a blue rounded square, and bundles three
 * sizes of it into one QIcon.
 */
#include "programmsymbol.h"

#include <QFont>
#include <QPainter>

using namespace Qt::StringLiterals;

QPixmap ProgrammsymbolBild(int größe)
{
    QPixmap bild(größe, größe);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setBrush(QColor(0, 84, 166));
    maler.setPen(Qt::NoPen);
    maler.drawRoundedRect(QRectF(0, 0, größe, größe), größe / 6.0, größe / 6.0);
    QFont schrift;
    schrift.setBold(true);
    schrift.setPixelSize(größe * 3 / 4);
    maler.setFont(schrift);
    maler.setPen(Qt::white);
    maler.drawText(QRect(0, 0, größe, größe), Qt::AlignCenter, u"P"_s);
    // Painting has to end before the pixmap is returned, since the painter refers to it until
    // then.
    maler.end();
    return bild;
}

QIcon Programmsymbol()
{
    QIcon symbol;
    for (const int größe : {16, 32, 64})
        symbol.addPixmap(ProgrammsymbolBild(größe));
    return symbol;
}
