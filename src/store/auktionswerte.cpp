#include "auktionswerte.h"

#include "auktionstabelle.h"
#include "debuglog.h"

using namespace Qt::StringLiterals;

Vorlaufeingabe Vorlaufeingabe::lesen(const QString &text)
{
    const QString feld = text.trimmed();
    if (feld.isEmpty())
        return {};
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

Auktionswerte::Auktionswerte(AuktionsTabelle &tabelle, DebugLog &log)
    : m_tabelle(tabelle)
    , m_log(log)
{
}

void Auktionswerte::anwenden()
{
    m_tabelle.vorläufeSetzen(m_vorläufe);
}

bool Auktionswerte::vorlaufSetzen(const QString &nummer, std::optional<int> sekunden)
{
    const QString nr = nummer.trimmed();
    if (vorlauf(nr) == (sekunden ? std::optional<qint64>(*sekunden) : std::nullopt))
        return true;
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
