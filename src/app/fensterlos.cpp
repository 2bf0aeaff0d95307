/*
 * Turns what a window would show into lines of text and answers a question with its default
 * instead of waiting. The reporting methods word their line and hand it to zeile for the log and
 * the error device.
 */
#include "fensterlos.h"

#include "debuglog.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

Fensterlos::Fensterlos(QIODevice &fehler)
    : m_fehler(fehler)
{
}

void Fensterlos::hinweis(QWidget *, Symbol, const QString &titel, const QString &text)
{
    zeile(u"Meldung „"_s + titel + u"“: "_s + text);
}

bool Fensterlos::frage(QWidget *, const QString &titel, const QString &text, Antwort vorgabe)
{
    const bool ja = vorgabe == Antwort::Ja;
    zeile(u"Frage „"_s + titel + u"“: "_s + text + u" – ohne Fenster gilt die Vorgabe: "_s
          + (ja ? u"Ja"_s : u"Nein"_s));
    return ja;
}

void Fensterlos::status(const QString &text)
{
    if (text == m_status)
        return;
    // An empty status is remembered though not written, so the same text after a blank is told
    // again.
    m_status = text;
    if (!text.isEmpty())
        zeile(u"Status: "_s + text);
}

void Fensterlos::mitteilung(const QString &überschrift, const QString &text)
{
    zeile(u"Benachrichtigung: "_s + überschrift + u" – "_s + text);
}

void Fensterlos::fehlt(const QString &text)
{
    zeile(u"Ohne Fenster: "_s + text);
}

void Fensterlos::zeile(const QString &text)
{
    // The log gets the text with its line breaks; only the copy below is flattened.
    if (m_log)
        m_log->DebugKv(text);
    // One line each, whatever a page or a file put into the text.
    QString einzeilig = text;
    einzeilig.replace(u'\r', u' ').replace(u'\n', u' ');
    m_fehler.write((einzeilig + u'\n').toUtf8());
}
