#include "gebotsschritte.h"

using namespace Qt::StringLiterals;

const Gebotsschritte &Gebotsschritte::standard()
{
    static const Gebotsschritte tabelle{{
        {Betrag(0), Betrag(5)},
        {Betrag(100), Betrag(25)},
        {Betrag(500), Betrag(50)},
        {Betrag(2500), Betrag(100)},
        {Betrag(10000), Betrag(250)},
        {Betrag(25000), Betrag(500)},
        {Betrag(50000), Betrag(1000)},
        {Betrag(100000), Betrag(2500)},
        {Betrag(250000), Betrag(5000)},
        {Betrag(500000), Betrag(10000)},
    }};
    return tabelle;
}

std::optional<Gebotsschritte> Gebotsschritte::lesen(const QString &text)
{
    QList<std::pair<Betrag, Betrag>> stufen;
    for (const QString &stufe : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList teile = stufe.split(u'=');
        if (teile.size() != 2)
            return std::nullopt;
        const std::optional<Betrag> ab = Betrag::lesen(teile.at(0));
        const std::optional<Betrag> schritt = Betrag::lesen(teile.at(1));
        if (!ab || !schritt || *schritt <= Betrag(0))
            return std::nullopt;
        if (stufen.isEmpty() ? *ab != Betrag(0) : *ab <= stufen.last().first)
            return std::nullopt;
        stufen.append({*ab, *schritt});
    }
    if (stufen.isEmpty())
        return std::nullopt;
    return Gebotsschritte(std::move(stufen));
}

QString Gebotsschritte::text() const
{
    QStringList stufen;
    for (const auto &[ab, schritt] : m_stufen)
        stufen.append(ab.anzeige() + u'=' + schritt.anzeige());
    return stufen.join(u';');
}

Betrag Gebotsschritte::schritt(Betrag preis) const
{
    Betrag gilt = m_stufen.first().second;
    for (const auto &[ab, schritt] : m_stufen) {
        if (preis < ab)
            break;
        gilt = schritt;
    }
    return gilt;
}

Betrag Gebotsschritte::mindestgebot(Betrag preis, qint64 gebote) const
{
    if (gebote <= 0)
        return preis;
    Betrag mindest = preis;
    mindest += schritt(preis);
    return mindest;
}
