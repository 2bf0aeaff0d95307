/*
 * Turns the raw bytes of a connection into requests, and answers into bytes to send. AnfrageLesen
 * cuts one request off the caller's buffer; the request's methods then work out path, parameters,
 * command and cookies anew on each call from the stored target, head and body. Answers start in
 * html, text or umleitung, and kopfBytes writes the head apart from the body, so that the sender
 * can vary length and closing. aufgeblaeht returns a gzip copy.
 */
#include "http.h"

#include "windows1252.h"

#include <array>

#include <QNetworkCookie>

namespace {
constexpr QByteArrayView KopfEnde = "\r\n\r\n";
constexpr qsizetype KopfHoechstens = 64 * 1024;
}

QByteArray HttpAnfrage::kopfWert(QByteArrayView name) const
{
    for (const auto &[n, w] : kopf) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    return {};
}

QString HttpAnfrage::pfad() const
{
    QByteArray z = ziel;
    if (const qsizetype schema = z.indexOf("://"); schema >= 0) {
        const qsizetype pfadBeginn = z.indexOf('/', schema + 3);
        z = pfadBeginn < 0 ? QByteArray("/") : z.mid(pfadBeginn);
    }
    return QString::fromLatin1(z.left(z.indexOf('?') < 0 ? z.size() : z.indexOf('?')));
}

QUrlQuery HttpAnfrage::parameter() const
{
    const qsizetype frage = ziel.indexOf('?');
    QUrlQuery q(frage < 0 ? QString() : QString::fromLatin1(ziel.mid(frage + 1)));
    if (kopfWert("Content-Type").startsWith("application/x-www-form-urlencoded")) {
        QByteArray formular = koerper;
        // QUrlQuery leaves a plus sign as it is, so blanks are rewritten before decoding: "a+b"
        // becomes "a b", while a typed plus arrives as %2B. Form fields go behind the query's, so
        // queryItemValue finds the query's value first when both carry a name.
        formular.replace('+', "%20");
        const QUrlQuery f(QString::fromLatin1(formular));
        for (const auto &[name, wert] : f.queryItems(QUrl::FullyDecoded))
            q.addQueryItem(name, wert);
    }
    return q;
}

QString HttpAnfrage::befehl() const
{
    const QUrlQuery q = parameter();
    if (q.hasQueryItem(QStringLiteral("MfcISAPICommand")))
        return q.queryItemValue(QStringLiteral("MfcISAPICommand"));
    const qsizetype frage = ziel.indexOf('?');
    if (frage < 0)
        return {};
    // Only the first item is looked at: "?ViewItem&item=1" gives "ViewItem", "?item=1&ViewItem"
    // gives nothing.
    const QByteArray erstes = ziel.mid(frage + 1).split('&').constFirst();
    return erstes.contains('=') ? QString() : QString::fromLatin1(erstes);
}

QString HttpAnfrage::cookie(const QString &name) const
{
    for (const auto &[n, w] : kopf) {
        if (n.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &teil : w.split(';')) {
            const QByteArray t = teil.trimmed();
            const qsizetype gleich = t.indexOf('=');
            if (gleich > 0 && QString::fromLatin1(t.left(gleich)) == name)
                return QString::fromLatin1(t.mid(gleich + 1));
        }
    }
    return {};
}

bool HttpAnfrage::verbindungHalten() const
{
    const QByteArray verbindung = kopfWert("Connection").toLower();
    if (version == "HTTP/1.0")
        return verbindung == "keep-alive";
    return verbindung != "close";
}

QString HttpAnfrage::basis() const
{
    return (verschluesselt ? QStringLiteral("https://") : QStringLiteral("http://"))
        + QString::fromLatin1(kopfWert("Host"));
}

std::optional<HttpAnfrage> AnfrageLesen(QByteArray &puffer, bool &fehlerhaft)
{
    fehlerhaft = false;
    const qsizetype ende = puffer.indexOf(KopfEnde);
    // Without the blank line the head is still arriving. The buffer stays untouched and the next
    // call searches it from the start; past 64 KiB the head counts as malformed.
    if (ende < 0) {
        fehlerhaft = puffer.size() > KopfHoechstens;
        return std::nullopt;
    }
    const QList<QByteArray> zeilen = puffer.left(ende).split('\n');
    const QList<QByteArray> erste = zeilen.constFirst().trimmed().split(' ');
    if (erste.size() != 3 || !erste[2].startsWith("HTTP/")) {
        fehlerhaft = true;
        return std::nullopt;
    }
    HttpAnfrage a;
    a.methode = erste[0];
    a.ziel = erste[1];
    a.version = erste[2];
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const qsizetype doppelpunkt = zeilen[i].indexOf(':');
        if (doppelpunkt > 0)
            a.kopf.append({zeilen[i].left(doppelpunkt).trimmed(), zeilen[i].mid(doppelpunkt + 1).trimmed()});
    }
    // A missing Content-Length reads as 0, so such a request ends with its head. With the blank
    // line at 120 and a length of 30 the body starts at 124, and nothing is taken before 154 bytes
    // are there. Bytes behind that stay in the buffer for the next request.
    const qsizetype laenge = a.kopfWert("Content-Length").toLongLong();
    const qsizetype koerperBeginn = ende + KopfEnde.size();
    if (puffer.size() < koerperBeginn + laenge)
        return std::nullopt;
    a.koerper = puffer.mid(koerperBeginn, laenge);
    puffer.remove(0, koerperBeginn + laenge);
    return a;
}

HttpAntwort HttpAntwort::html(const QString &seite, int status, const QByteArray &grund)
{
    return text(zuWindows1252(seite), "text/html; charset=ISO-8859-1", status, grund);
}

HttpAntwort HttpAntwort::text(const QByteArray &koerper, const QByteArray &typ, int status,
                              const QByteArray &grund)
{
    HttpAntwort a;
    a.status = status;
    a.grund = grund;
    a.kopf.append({"Content-Type", typ});
    a.koerper = koerper;
    return a;
}

HttpAntwort HttpAntwort::umleitung(const QString &ort)
{
    HttpAntwort a = html(QStringLiteral("<html><body>Weiter: <a href=\"%1\">%1</a></body></html>").arg(ort),
                         302, "Found");
    a.kopf.append({"Location", ort.toLatin1()});
    return a;
}

QByteArray HttpAntwort::kopfBytes(bool mitLaenge, bool schliessen) const
{
    QByteArray k = "HTTP/1.1 " + QByteArray::number(status) + ' ' + grund + "\r\n";
    k += "Server: Microsoft-IIS/5.0\r\n";
    for (const auto &[n, w] : kopf)
        k += n + ": " + w + "\r\n";
    if (mitLaenge)
        k += "Content-Length: " + QByteArray::number(koerper.size()) + "\r\n";
    k += schliessen ? "Connection: close\r\n" : "Connection: Keep-Alive\r\n";
    return k + "\r\n";
}

namespace {
quint32 Crc32(const QByteArray &daten)
{
    static const auto Tabelle = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : daten)
        c = Tabelle[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Klein32(QByteArray &ziel, quint32 wert)
{
    // Low byte first, as gzip stores its numbers: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        ziel += char((wert >> (8 * i)) & 0xFF);
}

// A gzip member of the data: qCompress gives a zlib stream behind a length, whose deflate part
// gzip wraps in a header of its own and the CRC and length of the data.
QByteArray Gzip(const QByteArray &daten)
{
    const QByteArray zlib = qCompress(daten, 9);
    QByteArray gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
    // Dropped are the 4 length bytes of qCompress, the 2-byte zlib header and the 4-byte zlib
    // checksum: of 100 bytes, 90 are kept from offset 6.
    gz += zlib.mid(4 + 2, zlib.size() - 4 - 2 - 4);
    Klein32(gz, Crc32(daten));
    Klein32(gz, quint32(daten.size()));
    return gz;
}
}

HttpAntwort HttpAntwort::aufgeblaeht(int mib) const
{
    // Made once for each page and size: the next request of a reload gets the same bytes at once.
    static QByteArray seite;
    static int groesse = 0;
    static QByteArray gepackt;
    if (seite != koerper || groesse != mib) {
        const QByteArray fuellung = "<div class=\"zeile\">Mein eBay</div>\n";
        QByteArray voll = koerper;
        const qsizetype ziel = qsizetype(mib) << 20;
        voll.reserve(ziel);
        // Filler is added only while a whole line of 35 bytes still fits, so it never passes the
        // target. A page already that large is packed as it is.
        while (voll.size() + fuellung.size() <= ziel)
            voll += fuellung;
        gepackt = Gzip(voll);
        seite = koerper;
        groesse = mib;
    }
    HttpAntwort a = *this;
    // kopfBytes on this copy counts the packed body, so Content-Length is the compressed size.
    a.kopf.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
    a.koerper = gepackt;
    return a;
}
