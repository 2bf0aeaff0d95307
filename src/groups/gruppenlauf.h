#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

class AuktionsTabelle;
class Gruppenregel;
class Uhr;
struct Seitenzeit;

// A group member's outcome decides the next member's bid: as soon as a member whose confirmation
// went out has ended, its item page is fetched out of turn, and again while the outcome stays open.
class Gruppenlauf : public QObject
{
    Q_OBJECT
public:
    // How often an open outcome's page is fetched out of turn.
    static constexpr qint64 WiederholungMs = 1000;
    static constexpr int TaktMs = 100;

    using Vorziehen = std::function<void(const QString &nummer)>;
    Gruppenlauf(const Uhr &uhr, const Seitenzeit &seitenzeit, const AuktionsTabelle &tabelle,
                const Gruppenregel &regel, Vorziehen vorziehen, QObject *parent = nullptr);

    // One look at the open members; the timer calls it every TaktMs.
    void prüfen();

private:
    const Uhr &m_uhr;
    const Seitenzeit &m_seitenzeit;
    const AuktionsTabelle &m_tabelle;
    const Gruppenregel &m_regel;
    Vorziehen m_vorziehen;
    QHash<QString, qint64> m_angefordert; // auction number -> when its page was last asked for (monotonic ms)
    QTimer m_takt;
};
