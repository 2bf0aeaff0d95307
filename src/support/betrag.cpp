#include "betrag.h"

#include "texthelfer.h"

using namespace Qt::StringLiterals;

std::optional<Betrag> Betrag::lesen(const QString &text)
{
    const std::optional<double> zahl = BetragWert(text);
    if (!zahl)
        return std::nullopt;
    // Through the display form, so that a third decimal rounds as the list shows it.
    QString ziffern = BetragFormat(*zahl);
    ziffern.remove(u',');
    bool ok = false;
    const qint64 cent = ziffern.toLongLong(&ok);
    return ok ? std::optional<Betrag>(Betrag(cent)) : std::nullopt;
}

QString Betrag::anzeige() const
{
    const quint64 betrag = m_cent < 0 ? 0 - quint64(m_cent) : quint64(m_cent);
    return (m_cent < 0 ? u"-"_s : QString()) + QString::number(betrag / 100) + u','
        + QString::number(betrag % 100).rightJustified(2, u'0');
}

QString Betrag::formular() const
{
    return anzeige().replace(u',', u'.');
}
