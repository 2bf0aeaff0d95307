/*
 * Turns command-line words into group actions and answers with an exit code and a text. aus picks
 * the group command out of the full command line, and ausführen parses it and hands it to
 * Gruppenbildung, which checks the name and numbers.
 */
#include "gruppenbefehl.h"

#include "gruppenbildung.h"

using namespace Qt::StringLiterals;

namespace Gruppenbefehl {

std::optional<QStringList> aus(const QStringList &argumente)
{
    QStringList befehl;
    bool gruppe = false;
    // Starts at 1 to skip the program's name, and drops --data-dir with its value: "palvaro
    // --data-dir x --gruppe A 12" leaves "--gruppe A 12".
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        if (argumente.at(i) == u"--data-dir"_s) {
            ++i;
            continue;
        }
        gruppe = gruppe || argumente.at(i) == u"--gruppe"_s || argumente.at(i) == u"--gruppen"_s;
        befehl << argumente.at(i);
    }
    return gruppe ? std::optional(befehl) : std::nullopt;
}

namespace {
Antwort liste(const Gruppenbildung &bildung)
{
    QString text;
    for (const Gruppe &g : bildung.gruppen())
        text += u"%1 (%2 gewünscht): %3\n"_s.arg(g.name).arg(g.anzahl).arg(g.mitglieder.join(u", "_s));
    return {0, text.isEmpty() ? u"Keine Gruppen.\n"_s : text};
}

Antwort falsch(const QString &warum)
{
    return {2, u"palvaro: "_s + warum + u"\nAufruf: palvaro --gruppe NAME [--anzahl K] NR... | palvaro --gruppen\n"_s};
}
}

Antwort ausführen(const QStringList &befehl, Gruppenbildung &bildung)
{
    // Only the lone word matches; "--gruppen" with anything after it ends as not understood, code
    // 2.
    if (befehl == QStringList{u"--gruppen"_s})
        return liste(bildung);
    if (befehl.size() < 2 || befehl.first() != u"--gruppe"_s)
        return falsch(u"unbekannter Gruppenbefehl „%1“"_s.arg(befehl.join(u' ')));
    const QString name = befehl.at(1);
    std::optional<int> anzahl;
    QStringList nummern;
    for (qsizetype i = 2; i < befehl.size(); ++i) {
        if (befehl.at(i) != u"--anzahl"_s) {
            nummern << befehl.at(i);
            continue;
        }
        bool zahl = false;
        // With --anzahl as the last word, value() gives an empty string, which fails the
        // conversion like any other non-number.
        anzahl = befehl.value(++i).toInt(&zahl);
        if (!zahl)
            return falsch(u"--anzahl braucht eine Zahl"_s);
    }
    // Without --anzahl a group keeps the count it has; a new one wants one.
    if (!anzahl) {
        anzahl = 1;
        for (const Gruppe &g : bildung.gruppen()) {
            // Trimmed because bilden stores the name trimmed; otherwise " A " would miss group A
            // and reset its count to 1.
            if (g.name == name.trimmed())
                anzahl = g.anzahl;
        }
    }
    const Gruppenergebnis e = bildung.bilden(name, *anzahl, nummern);
    return {e.ok() ? 0 : 1, e.text + u'\n'};
}

} // namespace Gruppenbefehl
