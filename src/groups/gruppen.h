#pragma once

#include "gruppenbildung.h"
#include "gruppendatenbank.h"
#include "gruppenlauf.h"
#include "gruppenregel.h"
#include "zustand.h"

#include <QObject>

// The bid groups of the running program: kept in the database, formed through one use case,
// and the rule the bid dispatch asks before each confirmation, fed with the members' outcomes;
// the list shows each member's group.
class Gruppen : public QObject
{
    Q_OBJECT
public:
    Gruppen(Datenbank &datenbank, const Uhr &uhr, const Seitenzeit &seitenzeit, AuktionsTabelle &tabelle,
            DebugLog &log, Gruppenlauf::Vorziehen vorziehen, QObject *parent = nullptr);

    Gruppenbildung &bildung() { return m_bildung; }
    Gruppenregel &regel() { return m_regel; }
    // The groups again from the database (opened after the start, or changed by another copy).
    void neuLesen();

    // The site answered a member's bid: outbid or too low, it is lost.
    void gebotsausgang(const QString &nummer, Zustand zustand);
    // A member's item page after its end: won (high bidder) or lost.
    void ausgangNachEnde(const QString &nummer, Zustand zustand);

private:
    void übernehmen(const QList<Gruppe> &gruppen);

    AuktionsTabelle &m_tabelle;
    Gruppendatenbank m_speicher;
    Gruppenbildung m_bildung;
    Gruppenregel m_regel;
    Gruppenlauf m_lauf;
    DebugLog &m_log;
};
