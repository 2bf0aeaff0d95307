#include "auktionswerte.h"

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
