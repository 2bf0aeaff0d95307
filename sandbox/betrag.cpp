/*
 * Converts cents to and from the text of the pages with whole-number arithmetic, and writes end
 * times with their zone.
 */
#include "betrag.h"

#include <QRegularExpression>

namespace {
QString Betrag(Cent betrag, QChar tausender, QChar dezimal)
{
    QString euro = QString::number(betrag / 100);
    // Separators go in from the right, so the earlier positions stay valid: 1234567 euros becomes
    // 1234.567, then 1.234.567.
    for (qsizetype i = euro.size() - 3; i > 0; i -= 3)
        euro.insert(i, tausender);
    return euro + dezimal + QStringLiteral("%1").arg(betrag % 100, 2, 10, QLatin1Char('0'));
}
}

QString BetragDeutsch(Cent betrag)
{
    return Betrag(betrag, u'.', u',');
}

QString BetragEnglisch(Cent betrag)
{
    return Betrag(betrag, u',', u'.');
}

std::optional<Cent> BetragLesen(QString text)
{
    text.remove(QStringLiteral("EUR")).remove(u' ');
    // The separator further right is the decimal one when both occur.
    const qsizetype komma = text.lastIndexOf(u',');
    const qsizetype punkt = text.lastIndexOf(u'.');
    // A lone separator counts as the decimal one, so "12.50" is 1250 cents, while "1.234" fails
    // the pattern for its three digits.
    const QChar dezimal = komma > punkt ? u',' : u'.';
    const QChar tausender = dezimal == u',' ? u'.' : u',';
    if (text.lastIndexOf(tausender) > text.lastIndexOf(dezimal) && text.contains(dezimal))
        return std::nullopt;
    text.remove(tausender);
    static const QRegularExpression form(QStringLiteral("^(\\d+)(?:[.,](\\d{1,2}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Padding on the right makes "5" 50 cents and a missing part 00.
    const QString cent = m.captured(2).leftJustified(2, u'0');
    return m.captured(1).toLongLong() * 100 + cent.toLongLong();
}

QString EndzeitDeutsch(const QDateTime &zeit)
{
    const QDateTime lokal = zeit.toLocalTime();
    return lokal.toString(QStringLiteral("dd.MM.yy HH:mm:ss"))
        + (lokal.isDaylightTime() ? QStringLiteral(" MESZ") : QStringLiteral(" MEZ"));
}
