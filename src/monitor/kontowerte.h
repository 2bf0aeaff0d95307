#pragma once

#include <QString>

// The account values that the monitor and the page evaluation read, as the account window hands
// them over: it sets them on every edit of the bid lead and whenever it loads or saves the account.
struct Kontowerte
{
    // The bid lead "Zeit" in seconds, trimmed; empty counts as no lead.
    QString Zeit = QStringLiteral("4");
    // The stored member name; the item pages' high bidder is compared with it.
    QString AuktionsUser;
};
