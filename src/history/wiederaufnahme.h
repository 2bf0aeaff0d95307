#pragma once

#include "auktionsaufnahme.h"
#include "verlaufseintrag.h"

#include <QHash>
#include <QObject>

#include <functional>

class AuktionsTabelle;
class DebugLog;
class Uhr;

// How putting one auction of the history back in the list ended.
struct Wiederaufnahmeergebnis
{
    enum class Art : quint8 {
        Aufgenommen,  // back in the list, with the bid it had
        SchonInListe, // the list holds it: nothing was changed
        Beendet,      // it has ended and was not deleted: nothing to watch
        Laeuft,       // asked for already, its page is on its way
        Fehlgeschlagen, // the take-in did not store it; grund says why
    };
    QString nummer;
    Art art = Art::Aufgenommen;
    QString text; // what the user reads

    bool aufgenommen() const { return art == Art::Aufgenommen; }
};
Q_DECLARE_METATYPE(Wiederaufnahmeergebnis)

// Puts an auction of the history back in the list: one the user deleted, or one that has not
// ended. It is taken in anew through its item page, with the bid the history kept (bid on
// automatically) or watched only; a deleted one loses its deleted mark, so the import may bring
// it again.
class Wiederaufnahme : public QObject
{
    Q_OBJECT
public:
    // gelöschtAufheben: takes the deleted mark of an auction number away.
    Wiederaufnahme(const Uhr &uhr, DebugLog &log, const AuktionsTabelle &tabelle, Auktionsaufnahme &aufnahme,
                   std::function<void(const QString &nummer)> gelöschtAufheben, QObject *parent = nullptr);

    // Whether the row can go back: deleted, or its end not passed (or never known).
    static bool möglich(const Verlaufseintrag &e, const QDateTime &jetzt);

    // The result follows as `beendet`, at once when nothing is fetched.
    void aufnehmen(const Verlaufseintrag &e);

Q_SIGNALS:
    void beendet(const Wiederaufnahmeergebnis &ergebnis);

private:
    void aufgenommen(const Aufnahmeergebnis &ergebnis);
    void melden(const QString &nummer, Wiederaufnahmeergebnis::Art art, const QString &text);

    const Uhr &m_uhr;
    DebugLog &m_log;
    const AuktionsTabelle &m_tabelle;
    Auktionsaufnahme &m_aufnahme;
    std::function<void(const QString &)> m_gelöschtAufheben;
    struct Offen
    {
        bool gelöscht = false;
        std::optional<Betrag> gebot;
    };
    // The auctions asked for and not yet answered.
    QHash<QString, Offen> m_offen;
};
