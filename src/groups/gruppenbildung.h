#pragma once

#include "gruppe.h"
#include "gruppenergebnis.h"

#include <QObject>

class DebugLog;

// Puts auctions into a group or takes them out: the one use case behind the dialog, the command
// line and the web interface. Every change is logged; input that is refused changes nothing.
class Gruppenbildung : public QObject
{
    Q_OBJECT
public:
    // The longest group name; it has to fit a column of the list.
    static constexpr qsizetype NameHöchstens = 60;

    Gruppenbildung(Gruppenspeicher &speicher, DebugLog &log, QObject *parent = nullptr);

    // Group `name` (blanks around it aside) wants `anzahl` of its members; the numbers join it.
    Gruppenergebnis bilden(const QString &name, int anzahl, const QStringList &nummern);
    // The numbers leave their groups.
    Gruppenergebnis lösen(const QStringList &nummern);

    QList<Gruppe> gruppen() const { return m_speicher.gruppen(); }

Q_SIGNALS:
    // The groups as they now are.
    void gruppenNeu(const QList<Gruppe> &gruppen);

private:
    // The numbers as digits; nothing when one of them is none (its text goes to `falsch`).
    std::optional<QStringList> nummernLesen(const QStringList &nummern, QString &falsch) const;
    Gruppenergebnis ergebnis(Gruppenergebnis::Art art, const QString &text);

    Gruppenspeicher &m_speicher;
    DebugLog &m_log;
};
