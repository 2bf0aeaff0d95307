/*
 * Reads, checks and stores the bid leads that single auctions have of their own, and hands them to
 * the rows of the list. The hash in memory mirrors the database table: laden fills it, and later
 * changes are written to the database first and reach the hash only if that succeeded. The rows
 * hold copies, which anwenden renews from the hash, so it has to follow laden and each reload of
 * the list.
 */
#include "auktionswerte.h"

#include "auktionstabelle.h"
#include "datenbank.h"
#include "debuglog.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

Vorlaufeingabe Vorlaufeingabe::lesen(const QString &text)
{
    const QString feld = text.trimmed();
    if (feld.isEmpty())
        return {};
    // At most three ASCII digits pass, so toInt cannot overflow and signs are refused. Other text
    // becomes 0, which lies below Mindestens and so ends in the same message as a number out of
    // range: " 45 " gives 45, while "0", "171" and "+5" are refused.
    bool zahl = feld.size() <= 3;
    for (const QChar zeichen : feld)
        zahl = zahl && zeichen >= u'0' && zeichen <= u'9';
    const int sekunden = zahl ? feld.toInt() : 0;
    if (sekunden < Mindestens || sekunden > Höchstens)
        return {std::nullopt, u"„Bieten … s vor Ende“ muss eine ganze Zahl von %1 bis %2 Sekunden sein. Bleibt das "
                              "Feld leer, gilt die Zeit aus „Mein Account“."_s.arg(Mindestens)
                                  .arg(Höchstens)};
    return {sekunden, {}};
}

QString Vorlaufeingabe::text(std::optional<qint64> sekunden)
{
    return sekunden ? QString::number(*sekunden) : QString();
}

Auktionswerte::Auktionswerte(Datenbank &datenbank, AuktionsTabelle &tabelle, DebugLog &log)
    : m_datenbank(datenbank)
    , m_tabelle(tabelle)
    , m_log(log)
{
}

void Auktionswerte::laden()
{
    // Emptied first, so after a failed query no auction has a lead of its own.
    m_vorläufe.clear();
    QSqlQuery q(m_datenbank.verbindung());
    if (!q.exec(u"SELECT nummer, vorlauf_s FROM auktionswerte WHERE vorlauf_s IS NOT NULL"_s)) {
        m_log.DebugKv(u"Auktionswerte nicht gelesen: "_s + q.lastError().text());
        return;
    }
    while (q.next()) {
        const QString nummer = q.value(0).toString().trimmed();
        // Text that is no number reads as 0 and is thus out of range; the log line quotes the
        // value as stored.
        const qint64 sekunden = q.value(1).toLongLong();
        if (sekunden < Vorlaufeingabe::Mindestens || sekunden > Vorlaufeingabe::Höchstens)
            m_log.DebugKv(u"Auktion %1: gespeicherter Vorlauf %2 s ungültig, es gilt die Zeit aus Mein Account"_s.arg(
                nummer, q.value(1).toString()));
        else
            m_vorläufe.insert(nummer, sekunden);
    }
}

void Auktionswerte::anwenden()
{
    m_tabelle.vorläufeSetzen(m_vorläufe);
}

// The range is not checked here: the caller passes a value that Vorlaufeingabe::lesen accepts,
// since laden would drop another one at the next start.
bool Auktionswerte::vorlaufSetzen(const QString &nummer, std::optional<int> sekunden)
{
    const QString nr = nummer.trimmed();
    // An unchanged lead counts as success without a write.
    if (vorlauf(nr) == (sekunden ? std::optional<qint64>(*sekunden) : std::nullopt))
        return true;
    const bool gut = m_datenbank.schreiben(u"Vorlauf "_s + nr, [&](QSqlQuery &q) {
        q.prepare(u"INSERT INTO auktionswerte (nummer, vorlauf_s) VALUES (?, ?) "
                  "ON CONFLICT (nummer) DO UPDATE SET vorlauf_s = excluded.vorlauf_s"_s);
        q.addBindValue(nr);
        // A QVariant with only a type is null, so clearing a lead keeps the record with NULL,
        // which the query in laden passes over.
        q.addBindValue(sekunden ? QVariant(*sekunden) : QVariant(QMetaType::fromType<int>()));
        return q.exec();
    });
    if (!gut)
        return false;
    if (sekunden)
        m_vorläufe.insert(nr, *sekunden);
    else
        m_vorläufe.remove(nr);
    m_log.DebugKv(sekunden ? u"Auktion %1: Bieten %2 s vor Ende"_s.arg(nr).arg(*sekunden)
                           : u"Auktion %1: Bieten nach der Zeit aus Mein Account"_s.arg(nr));
    anwenden();
    return true;
}

std::optional<qint64> Auktionswerte::vorlauf(const QString &nummer) const
{
    const auto gefunden = m_vorläufe.constFind(nummer.trimmed());
    return gefunden == m_vorläufe.cend() ? std::nullopt : std::optional(*gefunden);
}

void Auktionswerte::entfernt(const QStringList &nummern)
{
    QStringList mitVorlauf;
    for (const QString &nummer : nummern)
        if (vorlauf(nummer))
            mitVorlauf.append(nummer.trimmed());
    // Without a lead among the removed auctions the database is not touched.
    if (mitVorlauf.isEmpty())
        return;
    const bool gut = m_datenbank.schreiben(u"Vorlauf entfernter Auktionen"_s, [&](QSqlQuery &q) {
        q.prepare(u"DELETE FROM auktionswerte WHERE nummer = ?"_s);
        // Prepared once and run per number: after exec, addBindValue starts again at the first
        // placeholder. The first failure ends the loop, and the hash then keeps all its leads.
        for (const QString &nummer : std::as_const(mitVorlauf)) {
            q.addBindValue(nummer);
            if (!q.exec())
                return false;
        }
        return true;
    });
    if (!gut)
        return;
    for (const QString &nummer : std::as_const(mitVorlauf))
        m_vorläufe.remove(nummer);
}
