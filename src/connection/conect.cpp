/*
 * Starts a dial and turns the progress reports that follow into WählStatus, the shared InternetDa
 * flag and a deadline for hanging up.
 */
#include "conect.h"

#include "debuglog.h"
#include "uhr.h"
#include "verbindungszustand.h"
#include "einwahl.h"

using namespace Qt::StringLiterals;

Conect::Conect(Einwahl &netz, Verbindungszustand &zustand, const Uhr &uhr, DebugLog &log, QObject *parent)
    : QObject(parent)
    , m_netz(netz)
    , m_zustand(zustand)
    , m_uhr(uhr)
    , m_log(log)
{
    connect(&m_netz, &Einwahl::schritt, this, [this](int s) { WählRückruf(s); });
}

bool Conect::EintragWählen(const QString &name)
{
    return m_netz.wählen(name);
}

void Conect::WählRückruf(int schritt)
{
    switch (schritt) {
    case Einwahl::Verbunden:
        WählStatus = Einwahl::Verbunden;
        // Disarms the deadline of an earlier failed attempt, which would otherwise still be
        // pending for the new connection. InternetDa is not set here: a connected line alone does
        // not prove it.
        AuflegeFrist = 0;
        break;
    case Einwahl::LeitungSteht:
    case Einwahl::Anmeldung:
        WählStatus = schritt;
        m_zustand.InternetDa = false;
        break;
    default:
        // The failed line is hung up a second later.
        m_zustand.InternetDa = false;
        WählStatus = Einwahl::Fehler;
        AuflegeFrist = Frist(m_uhr, 1);
        m_log.DebugKv(u"Wahl fehlgeschlagen, Auflegen in 1 s"_s);
        break;
    }
}
