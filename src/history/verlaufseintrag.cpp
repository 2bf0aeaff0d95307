#include "verlaufseintrag.h"

#include <array>
#include <utility>

namespace {
const std::array<std::pair<Ausgang, const char *>, 5> Wörter{{
    {Ausgang::Gewonnen, "gewonnen"},
    {Ausgang::Überboten, "überboten"},
    {Ausgang::Fehler, "Fehler"},
    {Ausgang::NichtGeboten, "nicht geboten"},
    {Ausgang::Gelöscht, "gelöscht"},
}};
} // namespace

QString AusgangWort(Ausgang ausgang)
{
    for (const auto &[art, wort] : Wörter) {
        if (art == ausgang)
            return QString::fromUtf8(wort);
    }
    return {};
}

std::optional<Ausgang> AusgangLesen(const QString &wort)
{
    for (const auto &[art, text] : Wörter) {
        if (wort == QString::fromUtf8(text))
            return art;
    }
    return std::nullopt;
}
