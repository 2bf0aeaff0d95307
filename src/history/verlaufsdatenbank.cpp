/*
 * Keeps the history in the table verlauf and converts between its columns and Verlaufseintrag.
 * Writing and deleting hand a lambda to Datenbank::schreiben, and geaendert follows only when that
 * reports success; reading runs its own query on the shared connection. Numbers are trimmed both
 * when stored and when looked up, so blanks around them cannot split one auction into two rows.
 */
#include "verlaufsdatenbank.h"

#include "datenbank.h"
#include "uhr.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The order is binding: zeileLesen reads these fourteen columns by index 0 to 13, and schreiben
// binds them in the same order before adding geschrieben as the fifteenth. A new column has to be
// added in all three places, along with a placeholder.
const QString Spalten = QStringLiteral(
    "nummer, titel, ende, mein_gebot_cent, endpreis_cent, gebote, hoechstbieter, ausgang, bestaetigt_um, "
    "vor_ende_ms, antwort, grund, gruppe, gruppen_grund");

// A text column is never NULL: Qt binds a null string as NULL.
QString text(const QString &wert)
{
    return wert.isNull() ? QStringLiteral("") : wert;
}

// Times are stored as UTC text of one fixed form, such as "2026-12-31T22:59:58.000Z", so comparing
// the strings compares the times; the ORDER BY in alle relies on that. An invalid time becomes
// NULL.
QVariant zeitWert(const QDateTime &zeit)
{
    return zeit.isValid() ? QVariant(zeit.toUTC().toString(Qt::ISODateWithMs)) : QVariant(QMetaType::fromType<QString>());
}

QDateTime zeitLesen(const QVariant &wert)
{
    if (wert.isNull())
        return {};
    return QDateTime::fromString(wert.toString(), Qt::ISODateWithMs).toUTC();
}

QVariant betragWert(const std::optional<Betrag> &betrag)
{
    return betrag ? QVariant(betrag->cent()) : QVariant(QMetaType::fromType<qint64>());
}

// NULL stays apart from 0 cents: an amount nobody knows must not come back as a price of zero.
std::optional<Betrag> betragLesen(const QVariant &wert)
{
    if (wert.isNull())
        return std::nullopt;
    return Betrag(wert.toLongLong());
}

Verlaufseintrag zeileLesen(const QSqlQuery &q)
{
    Verlaufseintrag e;
    e.nummer = q.value(0).toString();
    e.titel = q.value(1).toString();
    e.ende = zeitLesen(q.value(2));
    e.meinGebot = betragLesen(q.value(3));
    e.endpreis = betragLesen(q.value(4));
    e.gebote = q.value(5).toLongLong();
    e.hoechstbieter = q.value(6).toString();
    // A word this version does not know reads as the most cautious outcome.
    e.ausgang = AusgangLesen(q.value(7).toString()).value_or(Ausgang::Fehler);
    e.bestätigtUm = zeitLesen(q.value(8));
    if (!q.value(9).isNull())
        e.vorEndeMs = q.value(9).toLongLong();
    e.antwort = q.value(10).toString();
    e.grund = q.value(11).toString();
    e.gruppe = q.value(12).toString();
    e.gruppenGrund = q.value(13).toString();
    return e;
}

} // namespace

Verlaufsdatenbank::Verlaufsdatenbank(Datenbank &datenbank, const Uhr &uhr, QObject *parent)
    : QObject(parent)
    , m_datenbank(datenbank)
    , m_uhr(uhr)
{
}

bool Verlaufsdatenbank::schreiben(const Verlaufseintrag &e)
{
    const bool gut = m_datenbank.schreiben(QStringLiteral("Verlauf %1").arg(e.nummer), [&](QSqlQuery &q) {
        // A replaced row is written anew in full, so a caller who wants to keep old values must
        // first read them into e.
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO verlauf (") + Spalten
                  + QStringLiteral(", geschrieben) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(text(e.nummer.trimmed()));
        q.addBindValue(text(e.titel));
        q.addBindValue(zeitWert(e.ende));
        q.addBindValue(betragWert(e.meinGebot));
        q.addBindValue(betragWert(e.endpreis));
        q.addBindValue(e.gebote);
        q.addBindValue(text(e.hoechstbieter));
        q.addBindValue(AusgangWort(e.ausgang));
        q.addBindValue(zeitWert(e.bestätigtUm));
        q.addBindValue(e.vorEndeMs ? QVariant(*e.vorEndeMs) : QVariant(QMetaType::fromType<qint64>()));
        q.addBindValue(text(e.antwort));
        q.addBindValue(text(e.grund));
        q.addBindValue(text(e.gruppe));
        q.addBindValue(text(e.gruppenGrund));
        // The time of writing is only stored; it is not in Spalten, so reading does not return it.
        q.addBindValue(zeitWert(m_uhr.jetzt()));
        return q.exec();
    });
    if (gut)
        Q_EMIT geaendert(e.nummer);
    return gut;
}

std::optional<Verlaufseintrag> Verlaufsdatenbank::eintrag(const QString &nummer) const
{
    QSqlQuery q(m_datenbank.verbindung());
    q.prepare(QStringLiteral("SELECT ") + Spalten + QStringLiteral(" FROM verlauf WHERE nummer = ?"));
    q.addBindValue(nummer.trimmed());
    // A failed query and an unknown number look the same to the caller: no entry.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return zeileLesen(q);
}

QList<Verlaufseintrag> Verlaufsdatenbank::alle() const
{
    QList<Verlaufseintrag> zeilen;
    QSqlQuery q(m_datenbank.verbindung());
    q.setForwardOnly(true);
    // "ende IS NULL" is 0 for a known end and 1 for an unknown one, which puts unknown ends last;
    // equal ends are ordered by number. A failed query gives an empty list.
    if (!q.exec(QStringLiteral("SELECT ") + Spalten
                + QStringLiteral(" FROM verlauf ORDER BY ende IS NULL, ende DESC, nummer")))
        return zeilen;
    while (q.next())
        zeilen.append(zeileLesen(q));
    return zeilen;
}

bool Verlaufsdatenbank::gelöscht(const QString &nummer) const
{
    const auto e = eintrag(nummer);
    return e && e->ausgang == Ausgang::Gelöscht;
}

bool Verlaufsdatenbank::entfernen(const QString &nummer)
{
    const QString n = nummer.trimmed();
    const bool gut = m_datenbank.schreiben(QStringLiteral("Verlauf %1 entfernen").arg(n), [&](QSqlQuery &q) {
        // Deleting a number that has no row is not an SQL error, so success does not prove that a
        // row was there.
        q.prepare(QStringLiteral("DELETE FROM verlauf WHERE nummer = ?"));
        q.addBindValue(n);
        return q.exec();
    });
    if (gut)
        Q_EMIT geaendert(n);
    return gut;
}
