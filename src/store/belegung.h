#pragma once

// Whether a pass over the auction files or a reload of the list runs; the item page parser and
// the monitor pass skip their turn while it does.
class Belegung
{
public:
    virtual ~Belegung() = default;
    virtual bool belegt() const = 0;
};
