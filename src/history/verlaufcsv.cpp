#include "verlaufcsv.h"

#include "dateischreiber.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString Ende = u"\r\n"_s;

QString feld(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

} // namespace

QString VerlaufCsv::kopf()
{
    return u"Auktions Nr.;Titel;Ende;Mein Gebot;Endpreis;Ausgang;Bestätigt vor Ende"_s;
}

QString VerlaufCsv::zeile(const Verlaufseintrag &e)
{
    return QStringList{feld(e.nummer),         feld(e.titel),         VerlaufEndeText(e.ende),
                       BetragText(e.meinGebot), BetragText(e.endpreis), AusgangWort(e.ausgang),
                       VorEndeText(e.vorEndeMs)}
        .join(u';');
}

bool VerlaufCsv::schreiben(const QList<Verlaufseintrag> &zeilen, QIODevice &ziel)
{
    QByteArray block = (kopf() + Ende).toUtf8();
    for (const Verlaufseintrag &e : zeilen) {
        block += (zeile(e) + Ende).toUtf8();
        if (block.size() >= 64 * 1024) {
            if (ziel.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return ziel.write(block) == block.size();
}

QString VerlaufCsv::dateiSchreiben(const QList<Verlaufseintrag> &zeilen, const QString &pfad)
{
    QByteArray inhalt;
    QBuffer puffer(&inhalt);
    puffer.open(QIODevice::WriteOnly);
    schreiben(zeilen, puffer);
    QString fehler;
    return DateiErsetzen(pfad, pfad + u".neu"_s, inhalt, &fehler) ? QString() : fehler;
}
