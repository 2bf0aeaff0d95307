/*
 * Picks the visible message boxes out of the application's top-level widgets, leaving out hidden
 * boxes and other windows.
 */
#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>

// The real message boxes showing now.
inline QList<QMessageBox *> OffeneBoxen()
{
    QList<QMessageBox *> boxen;
    for (QWidget *fenster : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(fenster); box && box->isVisible())
            boxen.append(box);
    return boxen;
}
