/*
 * Turns history rows into CSV text and sends it to a device. The header and each row get their
 * line end here, are encoded as UTF-8 and collect in one block, which goes out once it reaches 64
 * KiB; the remainder follows at the end. A short write stops the export, so the device may already
 * hold part of it.
 */
#include "verlaufcsv.h"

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

QString betrag(const std::optional<Betrag> &b)
{
    return b ? b->mitTausenderpunkten() : QString();
}

QString sekunden(const std::optional<qint64> &ms)
{
    if (!ms)
        return {};
    // The magnitude is formed in unsigned arithmetic because negating the smallest qint64 would
    // overflow. For -3998 it is 3998, giving "-3,998"; for 50 the padding gives "0,050".
    const quint64 betrag = *ms < 0 ? 0 - quint64(*ms) : quint64(*ms);
    return (*ms < 0 ? u"-"_s : QString()) + QString::number(betrag / 1000) + u','
        + QString::number(betrag % 1000).rightJustified(3, u'0');
}

} // namespace

QString VerlaufCsv::kopf()
{
    return u"Auktions Nr.;Titel;Ende;Mein Gebot;Endpreis;Ausgang;Bestätigt vor Ende"_s;
}

QString VerlaufCsv::zeile(const Verlaufseintrag &e)
{
    const QString ende = e.ende.isValid() ? e.ende.toLocalTime().toString(u"dd.MM.yyyy HH:mm:ss"_s) : QString();
    return QStringList{feld(e.nummer),      feld(e.titel),          ende, betrag(e.meinGebot), betrag(e.endpreis),
                       AusgangWort(e.ausgang), sekunden(e.vorEndeMs)}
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
