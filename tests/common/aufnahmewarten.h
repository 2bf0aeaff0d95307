#pragma once

#include "auktionsaufnahme.h"
#include "testuhr.h"
#include "wincoms.h"

#include <QTest>

// Moves the clock on in small steps, letting the take-in's fetchers work, until they are all
// idle; false when they are still busy after a minute of the clock.
inline bool AufnahmeAbwarten(TestUhr &uhr, Auktionsaufnahme &aufnahme)
{
    for (int runde = 0; runde < 600; ++runde) {
        bool beschäftigt = false;
        for (std::size_t i = 1; i < aufnahme.WinComM.size(); ++i)
            beschäftigt = beschäftigt || aufnahme.WinComM.at(i)->State() != 0;
        if (!beschäftigt)
            return true;
        QTest::qWait(2);
        uhr.stellen(uhr.jetzt().addMSecs(100));
        for (std::size_t i = 1; i < aufnahme.WinComM.size(); ++i)
            aufnahme.WinComM.at(i)->Takt();
    }
    return false;
}
