#pragma once

#include "gebotsauftrag.h"

// Where the monitor hands the automatic bids of the armed rows.
class Gebotsannahme
{
public:
    virtual ~Gebotsannahme() = default;

    // Arms or changes the bid of the auction shown in row ListIndex; an order without an amount
    // withdraws it. Called on every monitor pass while the row is in its bid window, with the
    // same values each time.
    virtual void GebotSet(const Gebotsauftrag &auftrag, int ListIndex) = 0;
    // The list was rebuilt: every armed bid must find its row again.
    virtual void GebotRE() = 0;
};
