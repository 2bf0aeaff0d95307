#pragma once

#include <QString>

// A pair of markers that TextZwischen cuts between.
struct Markenpaar
{
    QString start;
    QString ende;
};

// The markers for reading an item page, in the order they are read, front to back.
struct SeitenMarken
{
    Markenpaar EndeMarken;   // the end time in the page title, up to the time zone "ME…"
    Markenpaar TitelMarken;
    Markenpaar NummerMarken; // the item number
    Markenpaar PreisMarken;  // the current price

    // Filled once, at the first use.
    static const SeitenMarken &standard();
};
