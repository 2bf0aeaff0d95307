#pragma once

#include "gruppe.h"

class Datenbank;

// The groups in the program's database (tables gruppen and gruppenmitglieder), by name, the
// members of each by number.
class Gruppendatenbank : public Gruppenspeicher
{
public:
    explicit Gruppendatenbank(Datenbank &datenbank) : m_datenbank(datenbank) {}

    QList<Gruppe> gruppen() const override;
    bool eintragen(const QString &name, int anzahl, const QStringList &nummern) override;
    bool austragen(const QStringList &nummern) override;

private:
    Datenbank &m_datenbank;
};
