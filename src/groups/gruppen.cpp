/*
 * Connects the stored groups with the bid rule and the auction list. Each new set of groups,
 * whether read from the database or announced after a change, passes through übernehmen, and the
 * outcomes of members' auctions go to the same rule.
 */
#include "gruppen.h"

#include "auktionstabelle.h"
#include "debuglog.h"

using namespace Qt::StringLiterals;

Gruppen::Gruppen(Datenbank &datenbank, const Uhr &uhr, const Seitenzeit &seitenzeit, AuktionsTabelle &tabelle,
                 DebugLog &log, Gruppenlauf::Vorziehen vorziehen, QObject *parent)
    : QObject(parent)
    , m_tabelle(tabelle)
    , m_speicher(datenbank)
    , m_bildung(m_speicher, log)
    , m_lauf(uhr, seitenzeit, tabelle, m_regel, std::move(vorziehen))
    , m_log(log)
{
    connect(&m_bildung, &Gruppenbildung::gruppenNeu, this, &Gruppen::übernehmen);
    neuLesen();
}

void Gruppen::neuLesen()
{
    übernehmen(m_speicher.gruppen());
}

void Gruppen::übernehmen(const QList<Gruppe> &gruppen)
{
    // The rule takes the groups first, because the assignment shown in the table is derived from
    // it.
    m_regel.setGruppen(gruppen);
    m_tabelle.gruppenSetzen(m_regel.zuordnung());
}

void Gruppen::gebotsausgang(const QString &nummer, Zustand zustand)
{
    // Being high bidder right after a bid is no win yet; that counts only through ausgangNachEnde.
    if (zustand == Zustand::Überboten)
        ausgangNachEnde(nummer, zustand);
}

void Gruppen::ausgangNachEnde(const QString &nummer, Zustand zustand)
{
    const QString gruppe = m_regel.gruppeVon(nummer);
    if (gruppe.isEmpty() || (zustand != Zustand::Höchstbieter && zustand != Zustand::Überboten))
        return;
    const bool gewonnen = zustand == Zustand::Höchstbieter;
    m_regel.ausgang(nummer, gewonnen);
    m_log.DebugKv(u"Gruppe %1: Auktion %2 %3"_s.arg(gruppe, nummer, gewonnen ? u"gewonnen"_s : u"verloren"_s));
}
