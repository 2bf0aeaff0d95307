#pragma once

#include <QIcon>

// The program's icon: window, task bar and notification area.
QIcon Programmsymbol();
