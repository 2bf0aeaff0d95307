#include "skriptmotor.h"

#include <QUrl>

using namespace Qt::StringLiterals;

void SkriptMotor::navigieren(const QString &url)
{
    aufrufe.append(u"navigieren "_s + url);
    m_adresse = url;
}

void SkriptMotor::stoppen()
{
    aufrufe.append(u"stoppen"_s);
}

void SkriptMotor::neuLaden()
{
    aufrufe.append(u"neuLaden"_s);
}

void SkriptMotor::setSichtbar(bool sichtbar)
{
    aufrufe.append(u"sichtbar "_s + (sichtbar ? u'1' : u'0'));
    m_sichtbar = sichtbar;
}

void SkriptMotor::lesen(Gelesen fertig)
{
    if (leseStumm)
        return;
    if (lesefehler > 0) {
        --lesefehler;
        fertig(false, u"Seite nicht lesbar"_s);
        return;
    }
    fertig(true, {});
}

void SkriptMotor::abfragen(const QString &url, Abgefragt fertig)
{
    aufrufe.append(u"abfragen "_s + url);
    // Null and empty differ here: an empty but non-null text counts as a successful answer.
    if (abfrageAntwort.isNull())
        fertig(false, u"keine Antwort"_s);
    else
        fertig(true, abfrageAntwort);
}

void SkriptMotor::element(const QString &name, const QString &aufruf)
{
    // A missing element leaves no entry in the list, only the signal.
    if (fehlendeElemente.contains(name)) {
        Q_EMIT schrittFehler(u"Element fehlt: "_s + name);
        return;
    }
    aufrufe.append(aufruf);
}

void SkriptMotor::wertSetzen(const QString &element, const QString &wert)
{
    // The parameter hides the method of the same name, hence this->.
    this->element(element, u"wert "_s + element + u'=' + wert);
}

void SkriptMotor::ankreuzen(const QString &element)
{
    this->element(element, u"kreuz "_s + element);
}

void SkriptMotor::absenden(const QString &formular)
{
    element(formular, u"absenden "_s + formular);
}

void SkriptMotor::formularLesen(const QString &formular, FormularGelesen fertig)
{
    aufrufe.append(u"formular "_s + formular);
    if (fehlendeElemente.contains(formular)) {
        fertig(false, {});
        return;
    }
    fertig(true, {QUrl(m_adresse).resolved(QUrl(formularAktion)).toString(), formularFelder});
}

void SkriptMotor::formularSenden(const QString &ziel, const QList<std::pair<QString, QString>> &felder)
{
    QStringList teile;
    for (const auto &[name, wert] : felder)
        teile.append(name + u'=' + wert);
    aufrufe.append(u"senden "_s + ziel + u' ' + teile.join(u'&'));
    m_adresse = ziel;
}

void SkriptMotor::loslassen()
{
    aufrufe.append(u"loslassen"_s);
    m_lebt = false;
}

// The default frame alone is longer than 100 characters, so even a short text passes the size
// check that IE_Kv makes on the HTML.
void SkriptMotor::seiteZeigen(const QString &text, const QString &html)
{
    m_text = text;
    // Pages of the site carry far more markup than text; a page of its own HTML is given.
    m_html = html.isNull() ? u"<body>\n<div class=\"kopf\"><a href=\"/\">Startseite</a></div>\n<div class=\"inhalt\">"_s
            + text.toHtmlEscaped() + u"</div>\n<div class=\"fuss\">Copyright 1995-2006 eBay Inc.</div>\n</body>"_s
                           : html;
}

void SkriptMotor::seiteLaden(const QString &text, const QString &adresse)
{
    if (!adresse.isEmpty())
        m_adresse = adresse;
    // Address and page must be in place before the event, because its receivers may read them at
    // once.
    seiteZeigen(text);
    ereignisSenden(u"DocumentComplete"_s);
}

void SkriptMotor::ereignisSenden(const QString &name, const QVariantList &argumente)
{
    Q_EMIT ereignis(name, argumente);
}

void SkriptMotor::rendererBeenden(int status, int code)
{
    m_lebt = false;
    ereignisSenden(RendererBeendet, {status, code});
}
