/*
 * Moves the four account values between the settings, where they lie sealed, and a plain struct.
 * One table pairs settings keys with struct fields, so loading, checking and saving walk the same
 * list. Saving first makes sure that the stored values can be opened, then seals what has changed.
 * The encoder may be null: loading then yields empty fields and nothing is written.
 */
#include "kontodaten.h"

#include "kontoschutz.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Each value's settings key and field.
const std::array<std::pair<const Einstellungswert<QString> *, QString Kontodaten::*>, 4> Werte{{
    {&Einstellung::Name, &Kontodaten::name},
    {&Einstellung::Pass, &Kontodaten::pass},
    {&Einstellung::Zeit, &Kontodaten::zeit},
    {&Einstellung::Sockel, &Kontodaten::sockel},
}};

} // namespace

// Keeps a reference and a bare pointer, so the settings and the encoder must outlive this object.
Kontospeicher::Kontospeicher(Einstellungen &einstellungen, const Kontoschutz *schutz)
    : m_einstellungen(einstellungen)
    , m_schutz(schutz)
{
}

QStringList Kontospeicher::versiegelt(const Einstellungen &einstellungen)
{
    QStringList werte;
    for (const auto &w : Werte)
        werte.append(einstellungen.lesen(*w.first));
    return werte;
}

QString Kontospeicher::unlesbarHinweis()
{
    return u"Die gespeicherten Kontodaten lassen sich mit keinem erreichbaren Schlüssel öffnen. Sie bleiben "
           "unverändert, und es wird kein neuer Schlüssel angelegt. Bitte Palvaro erneut starten, sobald der "
           "Schlüsselbund (Secret Service) oder die Schlüsseldatei, womit sie gespeichert wurden, wieder "
           "erreichbar ist."_s;
}

Kontodaten Kontospeicher::laden() const
{
    Kontodaten d;
    if (m_schutz)
        for (const auto &[wert, feld] : Werte)
            d.*feld = m_schutz->entschlüsseln(m_einstellungen.lesen(*wert));
    return d;
}

QStringList Kontospeicher::unlesbar() const
{
    QStringList schlüssel;
    for (const auto &w : Werte)
        if (!lesbar(*w.first))
            schlüssel.append(QLatin1StringView(w.first->schlüssel));
    return schlüssel;
}

Speicherergebnis Kontospeicher::speichern(const Kontodaten &daten)
{
    // Checked for all four before the first write, or a refusal halfway would leave a mixed
    // account. It also precedes the null check, so sealed values without an encoder report
    // Unlesbar, not KeinSchluessel.
    if (!unlesbar().isEmpty())
        return Speicherergebnis::Unlesbar;
    if (!m_schutz)
        return Speicherergebnis::KeinSchluessel;
    // The result of the single save can be dropped: both of its refusals were ruled out above.
    for (const auto &[wert, feld] : Werte)
        speichern(*wert, daten.*feld);
    return Speicherergebnis::Gespeichert;
}

Speicherergebnis Kontospeicher::speichern(const Einstellungswert<QString> &wert, const QString &klartext)
{
    if (!lesbar(wert))
        return Speicherergebnis::Unlesbar;
    if (!m_schutz)
        return Speicherergebnis::KeinSchluessel;
    // An unchanged value keeps its seal: a rewrite would gain nothing and could move it to another key.
    if (m_schutz->entschlüsseln(m_einstellungen.lesen(wert)) != klartext)
        m_einstellungen.schreiben(wert, m_schutz->verschlüsseln(klartext));
    return Speicherergebnis::Gespeichert;
}

bool Kontospeicher::lesbar(const Einstellungswert<QString> &wert) const
{
    const QString gespeichert = m_einstellungen.lesen(wert);
    // Empty has to count as readable, otherwise the first save into blank settings would be
    // refused.
    return gespeichert.isEmpty() || (m_schutz && m_schutz->lesbar(gespeichert));
}
