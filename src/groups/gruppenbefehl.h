#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Gruppenbildung;

// The command line of the groups: "--gruppe NAME [--anzahl K] NR..." puts the auctions into a
// group, "--gruppen" lists the groups with their members. Carried out by the running copy (it
// comes over the single-instance socket) or, when none runs, on the database directly.
namespace Gruppenbefehl {

struct Antwort
{
    int code = 0; // the exit status: 0 done, 1 refused, 2 not understood
    QString text; // for standard output (code 0) or standard error
};

// The words of the command out of a command line (the program's name and --data-dir left
// out); nothing when it holds no group command.
std::optional<QStringList> aus(const QStringList &argumente);

Antwort ausführen(const QStringList &befehl, Gruppenbildung &bildung);

} // namespace Gruppenbefehl
