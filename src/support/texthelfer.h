#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// Text helpers shared by the store, the page parser and the lists of auction numbers.

// The field separator of the data files and of lists of auction numbers.
inline const QString FeldTrenner = QStringLiteral("<S>");

// Takes the part before the first "<S>" out of text (with the separator); without a
// separator returns the whole text and leaves it empty.
QString FeldNehmen(QString &text);

// Where was first occurs in text at or after ab, letter case ignored as QString::indexOf
// ignores it; -1 when it does not. Pages and heads are single-byte text, which this reads
// several times faster than the general search.
qsizetype FindenOhneFall(QStringView text, QStringView was, qsizetype ab = 0);

// The same with the letter case counting, as QString::indexOf finds it.
qsizetype Finden(QStringView text, QStringView was, qsizetype ab = 0);

// Searches (any letter case) the start marker from the 1-based position start (0 counts as 1
// and is set to 1), then the end marker behind it. When both are found, returns what lies
// between and cuts text so that it begins at the end marker; otherwise returns "" and leaves
// text alone.
QString TextZwischen(QString &text, const QString &startMarke, const QString &endMarke, int &start);

// The text between the last occurrence of suchText before marke (any letter case) and marke.
QString TextVor(const QString &text, const QString &marke, const QString &suchText);

// A field as a message quotes it: at most 40 characters, "…" where it was longer.
QString Zitat(const QString &text);

// The first run of the characters "1234567890,." in text.
QString ZahlFiltern(const QString &text);

// The auction number a text stands for: the text without the blanks around it, when that is
// ASCII digits and nothing else; nothing otherwise. Every number that comes in (typed, read from
// a file, a window title or a page) passes here before it is stored or fetched.
std::optional<QString> Artikelnummer(QStringView text);

// The text with "&", "<" and ">" written as entities, so that a reader of markup (HTML, the
// body of a desktop notification) shows it as it stands.
QString MarkupSchutz(const QString &text);

// Removes every zero character and trims blanks at both ends; text is empty afterwards.
QString NullenEntfernen(QString &text);

// A date in German form, day.month.year with optional hours:minutes[:seconds]; a two-digit
// year is 20yy.
std::optional<QDateTime> DatumLesen(QStringView text);

// The moment a date and a wall-clock time name in zone (local time when none is given). A time
// that the clock skips when it is put forward is read on the clock as it ran before: 02:30 of
// the night the summer time begins is 03:30 summer time, one hour of the gap and never more.
QDateTime Ortszeit(QDate datum, QTime zeit, const QTimeZone &zone = {});

// The same, as its parts; false when the text is no such date.
bool DatumZerlegen(QStringView text, QDate &datum, QTime &zeit);

// The same date as a plain number of milliseconds of wall-clock time, for ordering end times:
// comparing these needs no time-zone lookup, which costs a system call per date.
std::optional<qint64> DatumZahl(QStringView text);
qint64 DatumZahl(const QDateTime &wert);
