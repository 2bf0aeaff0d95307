#include "betrag.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// German number conventions whatever the system locale is; no group separators, as the
// pattern "0.00" writes amounts.
const QLocale &deutsch()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

// The number a text stands for, in euros.
std::optional<double> zahlLesen(const QString &wert)
{
    // "1.234,56" is German with thousands points; anywhere else a point is the decimal point.
    static const QRegularExpression tausender(u"^\\d{1,3}(\\.\\d{3})+,\\d+$"_s);
    QString text = wert.trimmed();
    if (tausender.match(text).hasMatch())
        text.remove(u'.');
    const qsizetype punkt = text.indexOf(u'.');
    if (punkt >= 0)
        text[punkt] = u',';
    bool ok = false;
    const double zahl = deutsch().toDouble(text, &ok);
    // QLocale also reads "nan" and "inf"; neither is an amount anyone can bid.
    if (!ok || !std::isfinite(zahl))
        return std::nullopt;
    return zahl;
}
} // namespace

std::optional<Betrag> Betrag::lesen(const QString &text)
{
    const std::optional<double> zahl = zahlLesen(text);
    if (!zahl)
        return std::nullopt;
    // Through its text with two decimals, so that a third decimal rounds as the pattern "0.00"
    // rounds it.
    QString ziffern = deutsch().toString(*zahl, 'f', 2);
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

QString Betrag::mitTausenderpunkten() const
{
    QString text = anzeige();
    const qsizetype anfang = m_cent < 0 ? 1 : 0;
    for (qsizetype stelle = text.size() - 6; stelle > anfang; stelle -= 3)
        text.insert(stelle, u'.');
    return text;
}

QString Betrag::anzeige(const std::optional<Betrag> &betrag)
{
    return betrag ? betrag->anzeige() : QString();
}

QString Betrag::formular() const
{
    return anzeige().replace(u',', u'.');
}
