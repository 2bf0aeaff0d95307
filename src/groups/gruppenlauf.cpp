/*
 * Polls the open group members on a timer and asks through a callback for the page of each one
 * whose end has passed. The end is compared with the site's time, the pause between requests with
 * the monotonic clock.
 */
#include "gruppenlauf.h"

#include "auktionstabelle.h"
#include "gruppenregel.h"
#include "seitenzeit.h"
#include "uhr.h"

Gruppenlauf::Gruppenlauf(const Uhr &uhr, const Seitenzeit &seitenzeit, const AuktionsTabelle &tabelle,
                         const Gruppenregel &regel, Vorziehen vorziehen, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_seitenzeit(seitenzeit)
    , m_tabelle(tabelle)
    , m_regel(regel)
    , m_vorziehen(std::move(vorziehen))
{
    connect(&m_takt, &QTimer::timeout, this, &Gruppenlauf::prüfen);
    m_takt.start(TaktMs);
}

void Gruppenlauf::prüfen()
{
    const QDateTime jetzt = m_seitenzeit.jetzt(m_uhr);
    const qint64 monoton = m_uhr.monotonMs();
    const QStringList offen = m_regel.offen();
    // A member no longer open loses its entry, so if it opens again it is not held up by an old
    // request.
    for (auto a = m_angefordert.begin(); a != m_angefordert.end();)
        a = offen.contains(a.key()) ? std::next(a) : m_angefordert.erase(a);
    for (const QString &nr : offen) {
        const int zeile = m_tabelle.zeileVon(nr);
        if (zeile == 0)
            continue;
        const QDateTime ende = m_tabelle.zeile(zeile).EndzeitDatum;
        if (!ende.isValid() || jetzt < ende)
            continue;
        const auto a = m_angefordert.constFind(nr);
        // After a request at 5000 ms, the next can go out from 6000 ms.
        if (a != m_angefordert.cend() && monoton - *a < WiederholungMs)
            continue;
        m_angefordert.insert(nr, monoton);
        m_vorziehen(nr);
    }
}
