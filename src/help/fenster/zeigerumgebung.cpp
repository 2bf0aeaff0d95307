/*
 * Answers quick help's questions about the desktop directly from Qt and keeps no state, so each
 * answer holds only for the moment of the call.
 */
#include "zeigerumgebung.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>

QPoint QtZeigerumgebung::zeiger() const
{
    return QCursor::pos();
}

QWidget *QtZeigerumgebung::widgetUnter(QPoint punkt) const
{
    return QApplication::widgetAt(punkt);
}

QWidget *QtZeigerumgebung::aktivesFenster() const
{
    return QApplication::activeWindow();
}

QRect QtZeigerumgebung::nutzbareFläche(QPoint punkt) const
{
    const QScreen *bildschirm = QGuiApplication::screenAt(punkt);
    // A point in a gap between screens belongs to none; the primary screen stands in.
    if (!bildschirm)
        bildschirm = QGuiApplication::primaryScreen();
    return bildschirm ? bildschirm->availableGeometry() : QRect();
}

QList<QRect> QtZeigerumgebung::hindernisse() const
{
    QList<QRect> rahmen;
    for (const QWidget *fenster : QApplication::topLevelWidgets()) {
        const Qt::WindowType art = fenster->windowType();
        // Ordinary windows are not obstacles, otherwise the popup could not appear over the window
        // it explains.
        const bool offen = art == Qt::Dialog || art == Qt::Sheet || art == Qt::Popup || art == Qt::Tool;
        if (offen && fenster->isVisible())
            rahmen.append(fenster->frameGeometry());
    }
    return rahmen;
}
