#pragma once

#include "gebotsannahme.h"

#include <QList>
#include <QMap>

class AuktionsTabelle;
class DebugLog;

// Takes the bids of the monitor until bids are placed: records every call and keeps the armed
// bids by auction number, so that a rebuilt list cannot move a bid onto another auction.
class Gebotsprotokoll : public Gebotsannahme
{
public:
    struct Auftrag
    {
        Gebotsauftrag gebot;
        int ListIndex = 0;
    };

    Gebotsprotokoll(const AuktionsTabelle &tabelle, DebugLog &log);

    void GebotSet(const Gebotsauftrag &auftrag, int ListIndex) override;
    // Looks every armed bid's number up in the rebuilt list; a number no longer listed is dropped.
    void GebotRE() override;

    // Every GebotSet call, in order.
    QList<Auftrag> aufrufe;
    // The armed bids by auction number, with the row that shows the auction now.
    QMap<QString, Auftrag> aufträge;
    int GebotREAnzahl = 0;

private:
    const AuktionsTabelle &m_tabelle;
    DebugLog &m_log;
};
