/*
 * Decodes time answers, splits host settings, and builds and reads the summer-time table exchange.
 * The functions keep no state and work only on their arguments. Bad input mostly shows in the
 * result, as a default port, an empty body, an invalid date or false.
 */
#include "zeitprotokoll.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

QDateTime Epoche1990()
{
    return QDateTime(QDate(1990, 1, 1), QTime(0, 0), QTimeZone::utc());
}

qint64 ServerSekundenAus(const QByteArray &vierBytes)
{
    // Unsigned first, so a byte of 255 does not become -1, then 64 bits wide, so the shift by 24
    // cannot overflow. The bytes 169, 73, 28, 0 give exactly 0. The caller has to pass at least
    // four bytes.
    const auto b = [&](int i) { return qint64(quint8(vierBytes.at(i))); };
    return (b(0) << 24) + (b(1) << 16) + (b(2) << 8) + b(3) - Sekunden1900Bis1990;
}

HostUndPort HostUndPortLesen(const QString &wert, quint16 standardPort)
{
    const QString w = wert.trimmed();
    QString host = w;
    QString port;
    if (w.startsWith(u'[')) {
        const qsizetype ende = w.indexOf(u']');
        if (ende > 0) {
            host = w.mid(1, ende - 1);
            if (w.mid(ende + 1).startsWith(u':'))
                port = w.mid(ende + 2);
        }
    } else if (w.count(u':') == 1) {
        const qsizetype stelle = w.indexOf(u':');
        host = w.left(stelle);
        port = w.mid(stelle + 1);
    }
    bool ok = false;
    const uint nummer = port.toUInt(&ok);
    // A port that is missing, not a number, 0 or above 65535, such as 70000, gives standardPort.
    return {host, ok && nummer > 0 && nummer <= 65535 ? quint16(nummer) : standardPort};
}

HostUndPort TabellenHost(const QString &adresse)
{
    const QString rest = adresse.mid(7);
    const qsizetype schrägstrich = rest.indexOf(u'/');
    return HostUndPortLesen(schrägstrich < 0 ? rest : rest.left(schrägstrich), 80);
}

QByteArray TabellenAnfrage(const QString &adresse)
{
    return "GET " + adresse.toUtf8() + " HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n";
}

QByteArray AntwortKörper(const QByteArray &antwort)
{
    const qsizetype kopfEnde = antwort.indexOf("\r\n\r\n");
    return kopfEnde < 0 ? QByteArray() : antwort.mid(kopfEnde + 4);
}

bool TabelleGültig(const QByteArray &körper)
{
    // Ten characters are the length of dd.MM.yyyy, so the first date fills the text before the
    // star. Without a star indexOf gives -1, which fails as well.
    return körper.indexOf('*') == 10;
}

namespace {
QDate DatumLesen(QByteArrayView text)
{
    // The length check comes first, as the fixed positions below need all ten characters.
    if (text.size() != 10 || text.at(2) != '.' || text.at(5) != '.')
        return {};
    bool ok[3] = {};
    const int tag = text.sliced(0, 2).toInt(&ok[0]);
    const int monat = text.sliced(3, 2).toInt(&ok[1]);
    const int jahr = text.sliced(6, 4).toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return {};
    return QDate(jahr, monat, tag);
}
}

bool SommerzeitAm(const QByteArray &tabelle, const QDate &tag)
{
    // The stored table stays whole; the walk reads it through a view.
    QByteArrayView rest(tabelle);
    for (;;) {
        const qsizetype stern1 = rest.indexOf('*');
        if (stern1 < 0)
            return false;
        // Counted from behind the first star. In "31.03.2024*27.10.2024*" both positions are 10,
        // and the walk moves on by 22. The end date needs its own closing star.
        const qsizetype stern2 = rest.sliced(stern1 + 1).indexOf('*');
        if (stern2 < 0)
            return false;
        const QDate start = DatumLesen(rest.first(stern1));
        const QDate ende = DatumLesen(rest.sliced(stern1 + 1, stern2));
        if (!start.isValid() || !ende.isValid())
            return false;
        if (start <= tag && tag < ende)
            return true;
        // Drops at least the two stars each round, so the loop comes to an end.
        rest = rest.sliced(stern1 + 1 + stern2 + 1);
    }
}
