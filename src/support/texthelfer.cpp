#include "texthelfer.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

QString FeldNehmen(QString &text)
{
    const qsizetype pos = text.indexOf(FeldTrenner);
    if (pos < 0) {
        QString ganz;
        ganz.swap(text);
        return ganz;
    }
    const QString feld = text.left(pos);
    text.remove(0, pos + FeldTrenner.size());
    return feld;
}

QString TextZwischen(QString &text, const QString &startMarke, const QString &endMarke, int &start)
{
    if (start <= 0)
        start = 1;
    const qsizetype anfang = text.indexOf(startMarke, start - 1, Qt::CaseInsensitive);
    if (anfang < 0)
        return {};
    const qsizetype inhalt = anfang + startMarke.size();
    const qsizetype ende = text.indexOf(endMarke, inhalt, Qt::CaseInsensitive);
    if (ende < 0)
        return {};
    const QString zwischen = text.mid(inhalt, ende - inhalt);
    text.remove(0, ende);
    return zwischen;
}

QString TextVor(const QString &text, const QString &marke, const QString &suchText)
{
    if (marke.isEmpty() || suchText.isEmpty())
        return {};
    const qsizetype markenPos = text.indexOf(marke, 0, Qt::CaseInsensitive);
    if (markenPos <= 0)
        return {};
    // The occurrence must lie wholly before the marker, not reach into it.
    const qsizetype spätestens = markenPos - suchText.size();
    if (spätestens < 0)
        return {};
    const qsizetype fund = text.lastIndexOf(suchText, spätestens);
    if (fund < 0)
        return {};
    const qsizetype anfang = fund + suchText.size();
    return text.mid(anfang, markenPos - anfang);
}

QString ZahlFiltern(const QString &text)
{
    static const QRegularExpression zahl(u"[0-9,.]+"_s);
    return zahl.match(text).captured(0);
}

std::optional<double> BetragWert(const QString &wert)
{
    QString text = wert.trimmed();
    const qsizetype punkt = text.indexOf(u'.');
    if (punkt >= 0)
        text[punkt] = u',';
    bool ok = false;
    const double zahl = QLocale(QLocale::German, QLocale::Germany).toDouble(text, &ok);
    // QLocale also reads "nan" and "inf"; neither is an amount anyone can bid.
    if (!ok || !std::isfinite(zahl))
        return std::nullopt;
    return zahl;
}

QString BetragFormat(double wert)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(wert, 'f', 2).remove(u'.');
}

QString BetragFormat(const QString &wert, bool *ok)
{
    if (ok)
        *ok = true;
    if (wert.isEmpty())
        return {};
    const std::optional<double> zahl = BetragWert(wert);
    if (!zahl) {
        if (ok)
            *ok = false;
        return {};
    }
    return BetragFormat(*zahl);
}

QString NullenEntfernen(QString &text)
{
    QString ohne = text;
    ohne.remove(QChar(u'\0'));
    text.clear();
    qsizetype von = 0;
    qsizetype bis = ohne.size();
    while (von < bis && ohne.at(von) == u' ')
        ++von;
    while (bis > von && ohne.at(bis - 1) == u' ')
        --bis;
    return ohne.mid(von, bis - von);
}

std::optional<QDateTime> DatumLesen(const QString &text)
{
    static const QRegularExpression muster(
        uR"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"_s);
    const QRegularExpressionMatch treffer = muster.match(text);
    if (!treffer.hasMatch())
        return std::nullopt;
    int jahr = treffer.captured(3).toInt();
    if (treffer.captured(3).size() == 2)
        jahr += 2000;
    const QDate datum(jahr, treffer.captured(2).toInt(), treffer.captured(1).toInt());
    const QTime zeit(treffer.captured(4).toInt(), treffer.captured(5).toInt(), treffer.captured(6).toInt());
    if (!datum.isValid() || !zeit.isValid())
        return std::nullopt;
    return QDateTime(datum, zeit);
}
