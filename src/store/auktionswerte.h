#pragma once

#include <QHash>
#include <QStringList>
#include <QString>

#include <optional>

class AuktionsTabelle;
class Datenbank;
class DebugLog;

// The lead of one auction, "Bieten … s vor Ende": its bid is confirmed so many seconds before
// its end, and its bid window opens 180 s before that, instead of by the account's "Zeit".
struct Vorlaufeingabe
{
    static constexpr int Mindestens = 1;
    static constexpr int Höchstens = 170;

    // Whole seconds; none for an empty field: the account's "Zeit".
    std::optional<int> sekunden;
    // "" when the text is a lead, else what the user is told.
    QString fehler;

    // The dialog's field as the user typed it; blanks around it do not count.
    static Vorlaufeingabe lesen(const QString &text);
    // The field's text for a lead: "" for none.
    static QString text(std::optional<qint64> sekunden);
};

// What the program keeps per auction beside the auction file, in the database's table
// auktionswerte: the leads of their own. The list's rows get them after every load and change.
class Auktionswerte
{
public:
    Auktionswerte(Datenbank &datenbank, AuktionsTabelle &tabelle, DebugLog &log);

    // Reads the leads from the database; at start, once it is open. A stored lead out of range
    // counts as none (one event-log line).
    void laden();
    // Gives the list's rows their leads; after every load of the list.
    void anwenden();

    // The lead of auction `nummer`: none for the account's "Zeit". False when it could not be
    // kept (the event log says why); the auction keeps the lead it had.
    bool vorlaufSetzen(const QString &nummer, std::optional<int> sekunden);
    std::optional<qint64> vorlauf(const QString &nummer) const;
    // The auctions left the list: what was kept for them goes too, so that one taken in anew
    // starts as the account says.
    void entfernt(const QStringList &nummern);

private:
    Datenbank &m_datenbank;
    AuktionsTabelle &m_tabelle;
    DebugLog &m_log;
    QHash<QString, qint64> m_vorläufe; // by trimmed auction number
};
