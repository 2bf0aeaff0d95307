#pragma once

#include "verlaufseintrag.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Datenbank;
class Uhr;

// The history in the program's database: one row per auction number.
class Verlaufsdatenbank : public QObject
{
    Q_OBJECT
public:
    Verlaufsdatenbank(Datenbank &datenbank, const Uhr &uhr, QObject *parent = nullptr);

    // Inserts the row, or replaces the one with the same number. False when it could not be
    // written (the database says why in the event log); the history is then as it was.
    bool schreiben(const Verlaufseintrag &eintrag);
    std::optional<Verlaufseintrag> eintrag(const QString &nummer) const;
    // Newest end first; rows without a known end last.
    QList<Verlaufseintrag> alle() const;
    // Whether the history keeps the auction as deleted from the list.
    bool gelöscht(const QString &nummer) const;
    // Takes the auction out of the history (it is back in the list).
    bool entfernen(const QString &nummer);

Q_SIGNALS:
    // A row was written or taken out.
    void geaendert(const QString &nummer);

private:
    Datenbank &m_datenbank;
    const Uhr &m_uhr;
};
