#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

// What quick help asks the desktop: where the pointer is, which of the program's widgets lies
// directly under it, which window is active and which part of the screen is free of panels.
// Positions in pixels of the virtual desktop.
class Zeigerumgebung
{
public:
    virtual ~Zeigerumgebung() = default;
    virtual QPoint zeiger() const = 0;
    // The innermost widget directly under the point; none when another program's window covers it.
    virtual QWidget *widgetUnter(QPoint punkt) const = 0;
    virtual QWidget *aktivesFenster() const = 0;
    // The usable area of the screen that holds the point.
    virtual QRect nutzbareFläche(QPoint punkt) const = 0;
    // What the popup beside the pointer must not cover: the frames of the open dialogs and menus.
    virtual QList<QRect> hindernisse() const { return {}; }
};

// The desktop as Qt sees it.
class QtZeigerumgebung : public Zeigerumgebung
{
public:
    QPoint zeiger() const override;
    QWidget *widgetUnter(QPoint punkt) const override;
    QWidget *aktivesFenster() const override;
    QRect nutzbareFläche(QPoint punkt) const override;
    QList<QRect> hindernisse() const override;
};
