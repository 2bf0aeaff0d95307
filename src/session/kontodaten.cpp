#include "kontodaten.h"

#include "einstellungen.h"
#include "kontoschutz.h"

Kontospeicher::Kontospeicher(Einstellungen &einstellungen, const Kontoschutz *schutz)
    : m_einstellungen(einstellungen)
    , m_schutz(schutz)
{
}

Kontodaten Kontospeicher::laden() const
{
    if (!m_schutz)
        return {};
    const auto lesen = [this](const Einstellungswert<QString> &e) {
        return m_schutz->entschlüsseln(m_einstellungen.lesen(e));
    };
    return {lesen(Einstellung::Name), lesen(Einstellung::Pass), lesen(Einstellung::Zeit), lesen(Einstellung::Sockel)};
}

bool Kontospeicher::speichern(const Kontodaten &daten)
{
    if (!m_schutz)
        return false;
    m_einstellungen.schreiben(Einstellung::Name, m_schutz->verschlüsseln(daten.name));
    m_einstellungen.schreiben(Einstellung::Pass, m_schutz->verschlüsseln(daten.pass));
    m_einstellungen.schreiben(Einstellung::Zeit, m_schutz->verschlüsseln(daten.zeit));
    m_einstellungen.schreiben(Einstellung::Sockel, m_schutz->verschlüsseln(daten.sockel));
    return true;
}
