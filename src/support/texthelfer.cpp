#include "texthelfer.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Simple case folding of one UTF-16 unit, the single-byte range from a table.
class Faltung
{
public:
    Faltung()
    {
        for (char16_t c = 0; c < 256; ++c)
            m_latin1[c] = static_cast<char16_t>(QChar::toCaseFolded(char32_t(c)));
    }
    char16_t operator()(QChar c) const
    {
        const char16_t u = c.unicode();
        return u < 256 ? m_latin1[u] : static_cast<char16_t>(QChar::toCaseFolded(char32_t(u)));
    }

private:
    char16_t m_latin1[256];
};

// Where a search may start, or -1 when was cannot fit behind it.
qsizetype Suchbeginn(QStringView text, QStringView was, qsizetype ab)
{
    if (ab < 0)
        ab = std::max<qsizetype>(0, ab + text.size());
    return ab + was.size() > text.size() ? -1 : ab;
}

// Walks the places of was's first character with the fast search for one character and
// compares what stands there.
qsizetype AmErstenZeichenSuchen(QStringView text, QStringView was, qsizetype ab, Qt::CaseSensitivity fall)
{
    for (qsizetype i = text.indexOf(was.front(), ab); i >= 0 && i + was.size() <= text.size();
         i = text.indexOf(was.front(), i + 1)) {
        if (text.sliced(i, was.size()).compare(was, fall) == 0)
            return i;
    }
    return -1;
}
}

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

qsizetype FindenOhneFall(QStringView text, QStringView was, qsizetype ab)
{
    // A surrogate pair folds as one character; the general search knows how. Without one in
    // was, no match can include one of text, since such characters fold within their plane.
    for (const QChar c : was) {
        if (c.isSurrogate())
            return text.indexOf(was, ab, Qt::CaseInsensitive);
    }
    ab = Suchbeginn(text, was, ab);
    if (ab < 0 || was.isEmpty())
        return ab;
    // No other character folds to an ASCII one that is not a letter ("<", "&"): such a first
    // character is found by the fast search for one character.
    const QChar erstesZeichen = was.front();
    if (erstesZeichen.unicode() < 128 && !erstesZeichen.isLetter())
        return AmErstenZeichenSuchen(text, was, ab, Qt::CaseInsensitive);
    static const Faltung falten;
    const char16_t erstes = falten(erstesZeichen);
    const qsizetype n = was.size();
    for (qsizetype i = ab; i + n <= text.size(); ++i) {
        if (falten(text[i]) != erstes)
            continue;
        qsizetype k = 1;
        while (k < n && falten(text[i + k]) == falten(was[k]))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

qsizetype Finden(QStringView text, QStringView was, qsizetype ab)
{
    ab = Suchbeginn(text, was, ab);
    if (ab < 0 || was.isEmpty())
        return ab;
    return AmErstenZeichenSuchen(text, was, ab, Qt::CaseSensitive);
}

QString TextZwischen(QString &text, const QString &startMarke, const QString &endMarke, int &start)
{
    if (start <= 0)
        start = 1;
    const qsizetype anfang = FindenOhneFall(text, startMarke, start - 1);
    if (anfang < 0)
        return {};
    const qsizetype inhalt = anfang + startMarke.size();
    const qsizetype ende = FindenOhneFall(text, endMarke, inhalt);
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
    const qsizetype markenPos = FindenOhneFall(text, marke);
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

QString Zitat(const QString &text)
{
    constexpr qsizetype Länge = 40;
    return text.size() > Länge ? text.left(Länge) + u'…' : text;
}

QString ZahlFiltern(const QString &text)
{
    static const QRegularExpression zahl(u"[0-9,.]+"_s);
    return zahl.match(text).captured(0);
}

std::optional<QString> Artikelnummer(QStringView text)
{
    const QStringView nummer = text.trimmed();
    if (nummer.isEmpty())
        return std::nullopt;
    for (const QChar c : nummer) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return nummer.toString();
}

QString MarkupSchutz(const QString &text)
{
    QString geschützt;
    geschützt.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            geschützt += u"&amp;"_s;
        else if (c == u'<')
            geschützt += u"&lt;"_s;
        else if (c == u'>')
            geschützt += u"&gt;"_s;
        else
            geschützt += c;
    }
    return geschützt;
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

namespace {
// Reads 1 to maxStellen ASCII digits at pos; the number of digits read goes to stellen.
int ziffernLesen(QStringView text, qsizetype &pos, int maxStellen, int &stellen)
{
    int wert = 0;
    stellen = 0;
    while (pos < text.size() && stellen < maxStellen && text[pos] >= u'0' && text[pos] <= u'9') {
        wert = wert * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++stellen;
    }
    return wert;
}

bool zeichen(QStringView text, qsizetype &pos, char16_t erwartet)
{
    if (pos >= text.size() || text[pos] != erwartet)
        return false;
    ++pos;
    return true;
}

void leerUeberspringen(QStringView text, qsizetype &pos)
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
}

// One or two digits at pos and the separator after them.
bool feldLesen(QStringView text, qsizetype &pos, int &wert, char16_t trenner)
{
    int stellen = 0;
    wert = ziffernLesen(text, pos, 2, stellen);
    return stellen > 0 && zeichen(text, pos, trenner);
}

// day.month.year at pos, with a year of two digits (20yy) or four.
bool tagLesen(QStringView text, qsizetype &pos, int &tag, int &monat, int &jahr)
{
    if (!feldLesen(text, pos, tag, u'.') || !feldLesen(text, pos, monat, u'.'))
        return false;
    int stellen = 0;
    jahr = ziffernLesen(text, pos, 5, stellen);
    if (stellen == 2)
        jahr += 2000;
    return stellen == 2 || stellen == 4;
}

// hours:minutes[:seconds] at pos, and nothing but blanks after it.
bool uhrzeitLesen(QStringView text, qsizetype &pos, int &stunde, int &minute, int &sekunde)
{
    if (!feldLesen(text, pos, stunde, u':'))
        return false;
    int stellen = 0;
    minute = ziffernLesen(text, pos, 2, stellen);
    if (stellen != 2)
        return false;
    if (zeichen(text, pos, u':')) {
        sekunde = ziffernLesen(text, pos, 2, stellen);
        if (stellen != 2)
            return false;
    }
    leerUeberspringen(text, pos);
    return pos >= text.size();
}

}

// day.month.year [hours:minutes[:seconds]], blanks around allowed.
bool DatumZerlegen(QStringView text, QDate &datum, QTime &zeit)
{
    qsizetype pos = 0;
    leerUeberspringen(text, pos);
    int tag = 0;
    int monat = 0;
    int jahr = 0;
    if (!tagLesen(text, pos, tag, monat, jahr))
        return false;
    int stunde = 0;
    int minute = 0;
    int sekunde = 0;
    const qsizetype nachJahr = pos;
    leerUeberspringen(text, pos);
    // After the date comes nothing, or a blank and the time.
    if (pos < text.size() && (pos == nachJahr || !uhrzeitLesen(text, pos, stunde, minute, sekunde)))
        return false;
    datum = QDate(jahr, monat, tag);
    zeit = QTime(stunde, minute, sekunde);
    return datum.isValid() && zeit.isValid();
}

std::optional<QDateTime> DatumLesen(QStringView text)
{
    QDate datum;
    QTime zeit;
    if (!DatumZerlegen(text, datum, zeit))
        return std::nullopt;
    return Ortszeit(datum, zeit);
}

QDateTime Ortszeit(QDate datum, QTime zeit, const QTimeZone &zone)
{
    const auto inZone = [&zone](QDate d, QTime t) { return zone.isValid() ? QDateTime(d, t, zone) : QDateTime(d, t); };
    const QDateTime wert = inZone(datum, zeit);
    if (wert.isValid() || !datum.isValid() || !zeit.isValid())
        return wert;
    // Qt leaves such a time invalid, and its UTC value is the wall-clock time itself, two hours
    // off in Central Europe. The day before has the offset the clock ran on before the change.
    const int vorher = inZone(datum.addDays(-1), zeit).offsetFromUtc();
    const QDateTime utc = QDateTime(datum, zeit, QTimeZone::utc()).addSecs(-vorher);
    return zone.isValid() ? utc.toTimeZone(zone) : utc.toLocalTime();
}

std::optional<qint64> DatumZahl(QStringView text)
{
    QDate datum;
    QTime zeit;
    if (!DatumZerlegen(text, datum, zeit))
        return std::nullopt;
    return datum.toJulianDay() * qint64(86400000) + zeit.msecsSinceStartOfDay();
}

qint64 DatumZahl(const QDateTime &wert)
{
    return wert.date().toJulianDay() * qint64(86400000) + wert.time().msecsSinceStartOfDay();
}
