#include "stoerung.h"

#include <array>
#include <utility>

namespace {
using namespace Qt::StringLiterals;

const std::array<std::pair<Stoerung::Art, QStringView>, 9> Namen{{
    {Stoerung::Art::Keine, u"keine"},
    {Stoerung::Art::OhneLaenge, u"ohne-laenge"},
    {Stoerung::Art::ZuKurz, u"zu-kurz"},
    {Stoerung::Art::Tropfen, u"tropfen"},
    {Stoerung::Art::Schweigen, u"schweigen"},
    {Stoerung::Art::Abbruch, u"abbruch"},
    {Stoerung::Art::Umleitung, u"umleitung"},
    {Stoerung::Art::Fehlerseite, u"fehlerseite"},
    {Stoerung::Art::OhneMarken, u"ohne-marken"},
}};
}

Stoerung Stoerung::verbrauchen()
{
    const Stoerung jetzt = *this;
    if (anzahl == 1)
        art = Art::Keine;
    if (anzahl > 0)
        --anzahl;
    return jetzt;
}

QString Stoerung::name(Art art)
{
    for (const auto &[a, n] : Namen) {
        if (a == art)
            return n.toString();
    }
    return {};
}

std::optional<Stoerung::Art> Stoerung::ausName(const QString &name)
{
    for (const auto &[a, n] : Namen) {
        if (n == name)
            return a;
    }
    return std::nullopt;
}
