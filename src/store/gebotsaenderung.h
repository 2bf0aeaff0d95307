#pragma once

#include "betrag.h"

#include <QString>

#include <optional>

class AuktionsSpeicher;
class AuktionsTabelle;

// How changing the bid of a listed auction ended.
struct Gebotsänderung
{
    enum class Art : quint8 {
        Gespeichert,      // the record and the row hold the new bid
        NichtGelistet,    // no row shows the auction: nothing changed
        NichtGespeichert, // the store did not take the record: the row keeps what the file keeps
    };
    Art art = Art::Gespeichert;
    // The record moved to another place in the file: the list is to be read anew.
    bool platzGewechselt = false;
};

// Changes the bid of the auction as the change dialog does: its record in the auction file, then
// its row. Without Auto the auction is watched only and keeps no bid.
Gebotsänderung GebotSpeichern(AuktionsSpeicher &speicher, AuktionsTabelle &tabelle, const QString &nummer,
                              std::optional<Betrag> gebot, bool autoBieten);
