#include "stoerung.h"

#include "namenstabelle.h"

#include <array>
#include <utility>

namespace {
using namespace Qt::StringLiterals;

const Namenstabelle<Stoerung::Art, 10> Namen{{
    {Stoerung::Art::Keine, u"keine"},
    {Stoerung::Art::OhneLaenge, u"ohne-laenge"},
    {Stoerung::Art::ZuKurz, u"zu-kurz"},
    {Stoerung::Art::Tropfen, u"tropfen"},
    {Stoerung::Art::Schweigen, u"schweigen"},
    {Stoerung::Art::Abbruch, u"abbruch"},
    {Stoerung::Art::Umleitung, u"umleitung"},
    {Stoerung::Art::Fehlerseite, u"fehlerseite"},
    {Stoerung::Art::OhneMarken, u"ohne-marken"},
    {Stoerung::Art::Aufblaehen, u"aufblaehen"},
}};

const Namenstabelle<Seitenart, SeitenartAnzahl> SeitenartNamen{{
    {Seitenart::Anmeldung, u"anmeldung"},
    {Seitenart::Gebotsformular, u"gebotsformular"},
    {Seitenart::Pruefen, u"pruefen"},
    {Seitenart::Bestaetigung, u"bestaetigung"},
}};
}

bool Stoerung::wirkt(const QDateTime &jetzt) const
{
    // The end is exclusive: with bis at 12:00:10, a request at exactly that time is spared.
    return aktiv() && (!ab.isValid() || jetzt >= ab) && (!bis.isValid() || jetzt < bis);
}

Stoerung Stoerung::verbrauchen()
{
    const Stoerung jetzt = *this;
    // A count that reached 0 would mean every request, so the last use switches the fault off; the
    // copy returned still carries it.
    if (anzahl == 1)
        art = Art::Keine;
    if (anzahl > 0)
        --anzahl;
    return jetzt;
}

QString Stoerung::name(Art art)
{
    return NameVon(Namen, art);
}

std::optional<Stoerung::Art> Stoerung::ausName(const QString &name)
{
    return WertVon(Namen, name);
}

QString SeitenartName(Seitenart art)
{
    return NameVon(SeitenartNamen, art);
}

std::optional<Seitenart> SeitenartAusName(const QString &name)
{
    return WertVon(SeitenartNamen, name);
}
