#pragma once

#include <functional>

class QObject;

// Two beeps that a person hears as two: the bell rung twice at once sounds only once, so the
// second beep follows after a pause. It is dropped when kontext is gone by then.
void Doppelton(QObject *kontext, const std::function<void()> &piepen);
