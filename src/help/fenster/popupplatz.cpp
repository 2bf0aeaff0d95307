/*
 * Looks for a place for a popup near the mouse where it covers neither the pointer nor an
 * obstacle. It tries the usual place first, then searches outwards from blocked places, and
 * returns nothing if the search runs dry.
 */
#include "popupplatz.h"

namespace {
// Room left between the popup and what it gives way to.
constexpr double Abstand = 60;

bool frei(const QRectF &r, QPointF maus, const QList<QRectF> &hindernisse)
{
    if (r.contains(maus))
        return false;
    for (const QRectF &h : hindernisse) {
        if (r.intersects(h))
            return false;
    }
    return true;
}
}

std::optional<QPointF> PopupPlatz(QPointF maus, QSizeF größe, const QRectF &fläche,
                                  const QList<QRectF> &hindernisse)
{
    const double w = größe.width();
    const double h = größe.height();
    // Right of the mouse if that fits, else left: with width 3000 and a right edge of 15000, a
    // mouse at 1000 gives 1900, one at 12000 gives 8100.
    const double links = maus.x() + w + 900 < fläche.right() ? maus.x() + 900 : maus.x() - w - 900;
    const double oben = maus.y() + h + 600 < fläche.bottom() ? maus.y() + 600 : maus.y() - h - 800;
    QList<QPointF> kandidaten = {QPointF(links, oben)};
    if (frei(QRectF(kandidaten.first(), größe), maus, hindernisse))
        return kandidaten.first();
    // Beside each obstacle in the way, then beside the next one in the way of that place.
    for (qsizetype i = 0; i < kandidaten.size() && kandidaten.size() < 64; ++i) {
        const QRectF r(kandidaten.at(i), größe);
        for (const QRectF &hd : hindernisse) {
            if (!r.intersects(hd))
                continue;
            for (const QPointF &p : {QPointF(hd.right() + Abstand, r.top()), QPointF(hd.left() - w - Abstand, r.top()),
                                     QPointF(r.left(), hd.bottom() + Abstand), QPointF(r.left(), hd.top() - h - Abstand)}) {
                const QRectF neu(p, größe);
                if (fläche.contains(neu) && frei(neu, maus, hindernisse))
                    return p;
                // A blocked place is kept as a new starting point, even outside the area. Skipping
                // known places stops the search from circling between two obstacles.
                if (!kandidaten.contains(p))
                    kandidaten.append(p);
            }
        }
    }
    return std::nullopt;
}
