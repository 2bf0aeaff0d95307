/*
 * Finds members of one group whose ends lie close to a given end, and turns their numbers into a
 * warning text. An empty list yields an empty text, so the result of the first function can go
 * straight into the second.
 */
#include "gruppennaehe.h"

#include "auktionstabelle.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

QStringList NaheEnden(const QList<Gruppe> &gruppen, const QString &name, const QString &nummer, const QDateTime &ende,
                      const AuktionsTabelle &tabelle)
{
    QStringList nahe;
    if (!ende.isValid())
        return nahe;
    for (const Gruppe &g : gruppen) {
        if (g.name != name.trimmed())
            continue;
        for (const QString &nr : g.mitglieder) {
            const int zeile = tabelle.zeileVon(nr);
            if (nr == nummer.trimmed() || zeile == 0 || !tabelle.zeile(zeile).EndzeitDatum.isValid())
                continue;
            // The distance counts in both directions and the limit is included: 10 s before or
            // after is close, 11 s is not.
            if (std::abs(tabelle.zeile(zeile).EndzeitDatum.secsTo(ende)) <= AusgangDauerSekunden)
                nahe << nr;
        }
    }
    return nahe;
}

QString Nähewarnung(const QStringList &nahe)
{
    if (nahe.isEmpty())
        return {};
    return u"Achtung: %1 derselben Gruppe endet höchstens %2 s neben dieser Auktion. Ihr Ausgang ist dann noch "
           "nicht bekannt; eine der beiden kann ohne Gebot bleiben."_s
        .arg(nahe.join(u", "_s))
        .arg(AusgangDauerSekunden);
}
