/*
 * Translates outcomes to their words and back, and formats times, amounts and lead times for
 * display, with an empty string for a missing value. Both translations search the same table, so
 * they cannot drift apart.
 */
#include "verlaufseintrag.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// These words are also stored in the database; after a changed spelling, existing rows would no
// longer be recognised and would read as Fehler.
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

QString VerlaufEndeText(const QDateTime &ende)
{
    return ende.isValid() ? ende.toLocalTime().toString(u"dd.MM.yyyy HH:mm:ss"_s) : QString();
}

QString BetragText(const std::optional<Betrag> &betrag)
{
    return betrag ? betrag->mitTausenderpunkten() : QString();
}

QString VorEndeText(const std::optional<qint64> &ms)
{
    if (!ms)
        return {};
    // Unsigned arithmetic keeps the smallest qint64 from overflowing; -50 becomes 50 and then
    // "-0,050".
    const quint64 betrag = *ms < 0 ? 0 - quint64(*ms) : quint64(*ms);
    return (*ms < 0 ? u"-"_s : QString()) + QString::number(betrag / 1000) + u','
        + QString::number(betrag % 1000).rightJustified(3, u'0');
}
