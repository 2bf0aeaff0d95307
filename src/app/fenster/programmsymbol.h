#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon at one size; the desktop's icon theme gets the same pictures at install.
QPixmap ProgrammsymbolBild(int größe);

// The program's icon: window, task bar and notification area.
QIcon Programmsymbol();
