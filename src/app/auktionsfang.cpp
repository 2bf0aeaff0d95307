#include "auktionsfang.h"

#include "auktionstabelle.h"
#include "doppelton.h"
#include "texthelfer.h"
#include "uhr.h"

using namespace Qt::StringLiterals;

Auktionsfang::Auktionsfang(const Uhr &uhr, Fangquelle &quelle, const AuktionsTabelle &tabelle, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_quelle(quelle)
    , m_tabelle(tabelle)
{
}

void Auktionsfang::Fangen()
{
    if (m_quelle.Mittelknopf()) {
        Fangfrist = Frist(m_uhr, 1);
        // Press, release, press, release runs 0, 1, 2, 3, 0. Each step that sees the button renews
        // the deadline.
        if (Fangzustand == 0 || Fangzustand == 1) {
            Fangzustand = 1;
        } else {
            Fangzustand = 3;
            AuktionAusTitel(m_quelle.Vordertitel());
        }
    } else if (Fangzustand == 1) {
        Fangzustand = 2;
    } else if (Fangzustand == 3) {
        Fangzustand = 0;
    }
    // Too long a pause after a press drops the half-finished gesture, so a later press counts as a
    // first one.
    if (FristAbgelaufen(Fangfrist, m_uhr)) {
        Fangfrist = 0;
        Fangzustand = 0;
    }
}

void Auktionsfang::AuktionAusTitel(const QString &titel)
{
    if (!titel.startsWith(u"eBay:"_s, Qt::CaseSensitive))
        return;
    QString rest = titel;
    int start = 1;
    const QString zwischen = TextZwischen(rest, u"Artikel"_s, u"endet"_s, start);
    // Only digits between the two words make a number to fetch ("1.234" does not).
    const std::optional<QString> ziffern = Artikelnummer(ZahlFiltern(zwischen));
    if (!ziffern) {
        Q_EMIT status(u"Auktion nicht gefunden"_s);
        return;
    }
    const QString &nummer = *ziffern;
    Doppelton(this, [this] { m_quelle.Piepen(); });
    Q_EMIT status(u"Auktion gefunden"_s);
    QString liste;
    for (int zeile = 1; zeile <= m_tabelle.anzahl(); ++zeile)
        liste += m_tabelle.zeile(zeile).AuktionsNr + u' ';
    if (liste.contains(nummer)) {
        Q_EMIT status(u"Auktionen schon vorhanden."_s);
        return;
    }
    Q_EMIT gefunden(nummer);
    Q_EMIT status(u"eBay Daten Verarbeiten"_s);
}
