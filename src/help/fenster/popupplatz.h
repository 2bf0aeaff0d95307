#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the popup beside the pointer stands, in twips of the screen. First choice is beside the
// pointer: right of and below it, or left of / above it where the usable area ends (right and
// bottom edges given). The popup must cover none of the obstacles (open dialogs, menus, the
// control under the pointer) nor the pointer itself; when the first choice does, it moves beside
// the obstacle in its way, inside the usable area. Nothing when no such place is found.
std::optional<QPointF> PopupPlatz(QPointF maus, QSizeF größe, const QRectF &fläche,
                                  const QList<QRectF> &hindernisse);
