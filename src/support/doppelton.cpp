#include "doppelton.h"

#include <QTimer>

namespace {
// A beep of 50 ms and a pause of 60 ms.
constexpr int AbstandMs = 110;
}

void Doppelton(QObject *kontext, const std::function<void()> &piepen)
{
    piepen();
    QTimer::singleShot(AbstandMs, kontext, piepen);
}
