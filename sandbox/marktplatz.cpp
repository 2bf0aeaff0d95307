/*
 * Holds the simulated site's state in memory. Times come from jetzt(), the PC's clock plus an
 * offset, and an auction is brought up to that moment when it is looked up. Sessions are a table
 * from token to member. Auction pointers lead into a vector, so they last only until anlegen()
 * adds another auction.
 */
#include "marktplatz.h"

#include "uhr.h"

#include <QRandomGenerator>

namespace {
// The request log is for tests and short demos; a long run keeps the newest requests.
constexpr std::size_t AnfragenHoechstens = 20000;
}

QString Gebotseingang::artName(Art art)
{
    switch (art) {
    case Art::Gebotsformular:
        return QStringLiteral("gebotsformular");
    case Art::Bestaetigung:
        return QStringLiteral("bestaetigung");
    case Art::Sofortkauf:
        return QStringLiteral("sofortkauf");
    }
    return {};
}

Marktplatz::Marktplatz(const Uhr &uhr)
    : m_uhr(uhr)
{
}

QDateTime Marktplatz::jetzt() const
{
    // With m_versatzMs at -2000 the site's clock runs two seconds behind the PC's.
    return m_uhr.jetzt().addMSecs(m_versatzMs);
}

Auktion &Marktplatz::anlegen(AuktionsDaten daten)
{
    for (Auktion &a : m_auktionen) {
        if (a.daten().nummer == daten.nummer) {
            // Assigning in place keeps the auction's position and address, so pointers to it stay
            // usable.
            a = Auktion(std::move(daten));
            return a;
        }
    }
    return m_auktionen.emplace_back(std::move(daten));
}

Auktion *Marktplatz::auktion(const QString &nummer)
{
    for (Auktion &a : m_auktionen) {
        if (a.daten().nummer == nummer) {
            a.fortschreiben(jetzt());
            return &a;
        }
    }
    return nullptr;
}

QList<Auktion *> Marktplatz::auktionen()
{
    QList<Auktion *> alle;
    for (Auktion &a : m_auktionen) {
        a.fortschreiben(jetzt());
        alle.append(&a);
    }
    return alle;
}

QString Marktplatz::sitzungBeginnen(const QString &mitglied)
{
    const QString token = QString::number(QRandomGenerator::global()->generate64(), 16);
    m_sitzungen.insert(token, mitglied);
    return token;
}

void Marktplatz::sitzungBeenden(const QString &token)
{
    m_sitzungen.remove(token);
}

int Marktplatz::alleSitzungenBeenden()
{
    const int anzahl = int(m_sitzungen.size());
    m_sitzungen.clear();
    return anzahl;
}

QString Marktplatz::mitglied(const QString &token) const
{
    // value() yields an empty string for an unknown or ended token.
    return m_sitzungen.value(token);
}

void Marktplatz::aufzeichnen(Gebotseingang eingang)
{
    m_eingaenge.append(std::move(eingang));
}

void Marktplatz::protokollieren(Anfrage anfrage)
{
    m_anfragen.push_back(std::move(anfrage));
    // One in, at most one out: request 20001 pushes out the oldest.
    if (m_anfragen.size() > AnfragenHoechstens)
        m_anfragen.pop_front();
}
