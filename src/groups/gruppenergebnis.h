#pragma once

#include <QString>

// How forming or changing a group went, with the message the caller shows.
struct Gruppenergebnis
{
    enum class Art { Gebildet, Gelöst, OhneName, AnzahlUngültig, KeineNummer, NichtGespeichert };
    Art art = Art::Gebildet;
    QString text;

    bool ok() const { return art == Art::Gebildet || art == Art::Gelöst; }
};
