#include "wincoms.h"

#include "debuglog.h"
#include "texthelfer.h"
#include "uhr.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QNetworkProxy>
#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
const QByteArray KopfEnde = "\r\n\r\n";

// How early a tick is planned before a deadline, for the rounding of the deadlines' single
// precision and the millisecond clock.
constexpr double Spielraum = 8.0;
// The most ticks slept through at once, so that a clock that is set is seen soon.
constexpr qint64 HöchsterSprung = 5;
constexpr double Mitternacht = 86399.94;

// Milliseconds from now until the deadline counts as passed, or a very large number when
// it cannot pass before the next day.
double RestMs(double frist, double jetzt)
{
    double rest = frist - jetzt;
    if (frist > Mitternacht && jetzt < 1000.0)
        rest -= Mitternacht;
    return std::clamp(rest * 1000.0, -1.0e9, 1.0e9);
}

double Sekunden(const QDateTime &zeit)
{
    return zeit.time().msecsSinceStartOfDay() / 1000.0;
}

// The index of the first character at or after i that is not an ASCII digit.
qsizetype NachZiffern(const QString &text, qsizetype i)
{
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    return i;
}

// The number at the start of a text, as the old Val() read it: blanks, a sign, digits and
// a decimal point; anything after that is ignored.
double ZahlAmAnfang(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype anfang = i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    i = NachZiffern(text, i);
    if (i < text.size() && text.at(i) == u'.')
        i = NachZiffern(text, i + 1);
    bool ok = false;
    const double wert = text.mid(anfang, i - anfang).toDouble(&ok);
    return ok && std::isfinite(wert) ? wert : 0.0;
}

// The nearest whole number, kept inside 64 bits.
qint64 Ganzzahl(double wert)
{
    constexpr double grenze = 9.0e18;
    return static_cast<qint64>(std::nearbyint(std::clamp(wert, -grenze, grenze)));
}

// Only characters that may stand in a request line: no CR, LF or other control character.
bool Druckbar(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// A host or a path goes into the request as one word: no blank, no control character, nothing
// beyond ASCII. A path of another form would end the request line early ("item=777 888").
bool EinWort(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QString OhneSteuerzeichen(QString text)
{
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return text;
}

// Index of the first head line at or after von that begins with name (any letter case).
qsizetype ZeileMit(const QString &kopf, const QString &name, qsizetype von)
{
    qsizetype pos = von;
    while ((pos = FindenOhneFall(kopf, name, pos)) >= 0) {
        if (pos == 0 || kopf.at(pos - 1) == u'\n')
            return pos;
        ++pos;
    }
    return -1;
}
}

WinComS::WinComS(const Uhr &uhr, DebugLog &log, const QString &tempOrdner, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_log(log)
    , m_temp(tempOrdner)
{
    // The pages come straight from the site: no proxy is asked for on every connect.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { taktAusTimer(); });
    // Every event that moves a deadline plans the next tick anew.
    connect(&m_socket, &QTcpSocket::connected, this, [this] { Verbunden(); });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { DatenAnkunft(m_socket.readAll()); });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        if (fristAktiv())
            frist(0.2);
        taktPlanen(taktJetzt() + 1);
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError fehler) {
        socketFehler(fehler);
        taktPlanen(taktJetzt() + 1);
    });
}

WinComS::~WinComS()
{
    // The socket closes as it goes and reports it; the timer it would plan is gone by then.
    m_socket.disconnect(this);
    körperVerwerfen();
}

void WinComS::taktStarten(int intervall)
{
    m_taktIntervall = intervall;
    m_taktAnfang = m_uhr.monotonMs();
    m_taktAktiv = true;
    m_geplanterTakt = 0;
}

void WinComS::taktStoppen()
{
    m_taktAktiv = false;
    m_timer.stop();
}

qint64 WinComS::taktJetzt() const
{
    return std::max<qint64>(0, m_uhr.monotonMs() - m_taktAnfang) / m_taktIntervall;
}

void WinComS::taktAusTimer()
{
    const qint64 takt = std::max(m_geplanterTakt, taktJetzt());
    // Nobody listens to the progress event: the tick that would have raised it has passed
    // while the timer slept, and with it the event.
    if (m_fortschrittOffen && takt > m_fortschrittTakt && !fortschrittGehört())
        m_fortschrittOffen = false;
    Takt();
    taktPlanen(taktJetzt() + 1);
}

void WinComS::taktPlanen(qint64 ab)
{
    if (!m_taktAktiv)
        return;
    qint64 ziel = ab + HöchsterSprung - 1;
    if (m_fortschrittOffen && fortschrittGehört()) {
        ziel = ab;
    } else {
        const double jetzt = m_uhr.sekundenSeitMitternacht();
        const double vergangen = static_cast<double>(m_uhr.monotonMs() - m_taktAnfang);
        for (const double d : {m_verworfen ? 0.0 : m_guthabenFrist, m_verbindenFrist, m_umleitungFrist, m_frist}) {
            if (d <= 0)
                continue;
            // The first tick that lies after the moment the deadline passes, less the margin.
            const double wann = vergangen + RestMs(d, jetzt) - Spielraum;
            const qint64 takt = wann < 0 ? 0 : static_cast<qint64>(std::floor(wann / m_taktIntervall)) + 1;
            ziel = std::min(ziel, std::max(ab, takt));
        }
    }
    m_geplanterTakt = ziel;
    m_timer.start(static_cast<int>(std::max<qint64>(0, ziel * m_taktIntervall - (m_uhr.monotonMs() - m_taktAnfang))));
}

bool WinComS::fortschrittGehört() const
{
    static const QMetaMethod fortschritt = QMetaMethod::fromSignal(&WinComS::Fortschritt);
    return isSignalConnected(fortschritt);
}

void WinComS::fortschrittMelden()
{
    const qint64 jetzt = taktJetzt();
    // An earlier event whose tick has passed unheard is gone; this one waits for the next tick.
    if (!m_fortschrittOffen || (m_fortschrittTakt <= jetzt && !fortschrittGehört()))
        m_fortschrittTakt = jetzt + 1;
    m_fortschrittOffen = true;
}

void WinComS::frist(double sekunden)
{
    m_frist = Frist(m_uhr, sekunden);
}

int WinComS::State() const
{
    return m_beschäftigt || fristAktiv() ? 7 : 0;
}

QTime WinComS::TimeOutState() const
{
    return QTime(0, 0).addMSecs(qRound64(m_frist * 1000.0));
}

void WinComS::ISender(const QString &url, int indexMS, const QString &cookieGetS)
{
    if (m_beschäftigt)
        return;
    m_beschäftigt = true;
    m_cookie = OhneSteuerzeichen(cookieGetS);
    m_listIndex = indexMS;
    m_verworfen = false;
    körperVerwerfen();
    const QDateTime jetzt = m_uhr.jetzt();
    m_guthabenFrist = Sekunden(jetzt) + Zeitguthaben;
    starten(url, jetzt);
    taktPlanen(1);
}

void WinComS::starten(const QString &url, const QDateTime &jetzt)
{
    const double sekunden = Sekunden(jetzt);
    taktStarten(90);
    frist(13, sekunden);
    m_cookieSet.clear();
    m_fertigWache = false;
    m_kopfFertig = false;
    m_körperGesehen = false;
    m_körperBeginn = false;
    m_dateiEnde = 0;
    m_dateiLen = 0;
    m_umleitungFrist = 0;
    m_verbindenFrist = 0;
    m_fortschrittOffen = false;
    m_ausstehend.clear();
    m_startZeit = jetzt;
    if (url.isEmpty()) {
        // Ends as a failure without any traffic.
        taktStarten(80);
        frist(0.5, sekunden);
        return;
    }
    m_kopfText.clear();
    m_ziel = ZielTeilen(url);
    if (!EinWort(m_ziel.host) || !EinWort(m_ziel.pfad)) {
        // Ends as a failure without any traffic, as an empty address does.
        m_log.DebugKv(u"WinComS Anfrage verworfen: Leer- oder Steuerzeichen in \""_s
                      + OhneSteuerzeichen(url).left(200) + u"\" Pos.: "_s + QString::number(m_listIndex));
        taktStarten(80);
        frist(0.5, sekunden);
        return;
    }
    m_verbindenFrist = sekunden + 0.1;
}

void WinComS::Closer()
{
    taktStoppen();
    m_frist = 0;
    m_verbindenFrist = 0;
    m_umleitungFrist = 0;
    m_guthabenFrist = 0;
    m_socket.abort();
    m_beschäftigt = false;
    m_fertigWache = false;
    m_ausstehend.clear();
    körperVerwerfen();
}

WinComS::Ziel WinComS::ZielTeilen(QString url)
{
    if (!url.isEmpty() && url.lastIndexOf(u'/') == url.size() - 1)
        url.chop(1);
    if (url.left(7).toLower() == u"http://"_s)
        url.remove(0, 7);
    Ziel ziel;
    const qsizetype strich = url.indexOf(u'/');
    if (strich < 0) {
        ziel.host = url;
        ziel.pfad = u"/"_s;
    } else {
        ziel.host = url.left(strich);
        ziel.pfad = url.mid(strich);
    }
    const qsizetype doppelpunkt = ziel.host.indexOf(u':');
    if (doppelpunkt >= 0) {
        const qint64 port = Ganzzahl(ZahlAmAnfang(ziel.host.mid(doppelpunkt + 1).trimmed()));
        ziel.port = static_cast<int>(std::clamp<qint64>(port, -1, 1 << 20));
        ziel.host = ziel.host.left(doppelpunkt).trimmed();
    }
    return ziel;
}

QByteArray WinComS::Anfrage(const Ziel &ziel, const QString &cookie)
{
    const QString host = OhneSteuerzeichen(ziel.host);
    QString text = u"GET "_s + OhneSteuerzeichen(ziel.pfad) + u" HTTP/1.1\r\n"_s;
    const QString port = ziel.port == 80 ? QString() : u':' + QString::number(ziel.port);
    text += u"Host: "_s + host + port + u"\r\n"_s;
    text += u"Accept: text/xml,application/xml,application/xhtml+xml,text/html;q=0.9,text/plain;q=0.8,"
            "image/png,*/*;q=0.5\r\n"_s;
    text += u"Accept-Language: de-de,de;q=0.8,en-us;q=0.5,en;q=0.3\r\n"_s;
    const QString keks = OhneSteuerzeichen(cookie);
    if (!keks.isEmpty())
        text += u"Cookie: "_s + keks + u"\r\n"_s;
    text += u"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows 98; Win 9x 4.90; 1&1 Internet AG)\r\n"_s;
    text += u"Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\n"_s;
    text += u"Keep-Alive: 300\r\n"_s;
    text += u"Connection: Keep-Alive\r\n\r\n"_s;
    return text.toLatin1();
}

bool WinComS::KopfWert(const QString &kopf, const QString &name, QString &wert)
{
    const qsizetype zeile = ZeileMit(kopf, name, 0);
    if (zeile < 0)
        return false;
    const qsizetype anfang = zeile + name.size() + 1;
    qsizetype ende = kopf.indexOf(u"\r\n"_s, anfang);
    if (ende < 0)
        ende = kopf.size();
    wert = anfang < ende ? kopf.mid(anfang, ende - anfang).trimmed() : QString();
    return true;
}

bool WinComS::CookiesLesen(const QString &kopf, QString &cookies)
{
    static const QString name = u"Set-Cookie:"_s;
    qsizetype zeile = ZeileMit(kopf, name, 0);
    if (zeile < 0)
        return true;
    cookies.clear();
    while (zeile >= 0) {
        const qsizetype anfang = zeile + name.size() + 1;
        const qsizetype semikolon = kopf.indexOf(u';', anfang);
        if (semikolon < 0)
            return false;
        const QString stück = kopf.mid(anfang, semikolon - anfang + 1).trimmed();
        // A piece that spans lines or carries control characters never goes back to a server.
        if (stück.size() > 6 && Druckbar(stück))
            cookies += stück;
        zeile = ZeileMit(kopf, name, anfang);
    }
    return true;
}

void WinComS::Takt()
{
    const double jetzt = m_uhr.sekundenSeitMitternacht();
    if (m_guthabenFrist > 0 && !m_verworfen && FristAbgelaufen(m_guthabenFrist, jetzt)) {
        m_guthabenFrist = 0;
        abbrechen(u"Seite kommt zu langsam: unter "_s + QString::number(MindestRate) + u" Bytes/s"_s);
        return;
    }
    if (m_fortschrittOffen) {
        m_fortschrittOffen = false;
        Q_EMIT Fortschritt(static_cast<int>(std::min<qint64>(m_dateiEnde, INT_MAX)),
                           static_cast<int>(std::min<qint64>(m_dateiLen, INT_MAX)));
    } else if (m_verbindenFrist > 0 && FristAbgelaufen(m_verbindenFrist, jetzt)) {
        m_verbindenFrist = 0;
        m_socket.abort();
        if (m_ziel.port < 1 || m_ziel.port > 65535) {
            m_log.DebugKv(u"WinComS Verbinden Fehler 0 ungültiger Port "_s + QString::number(m_ziel.port));
            frist(0.3, jetzt);
            return;
        }
        verbinden(m_ziel.host, static_cast<quint16>(m_ziel.port));
        frist(11, jetzt);
    } else if (m_umleitungFrist > 0 && FristAbgelaufen(m_umleitungFrist, jetzt)) {
        m_umleitungFrist = 0;
        m_socket.abort();
        m_listIndex = 0;
        m_cookie.clear();
        starten(m_umleitungZiel, m_uhr.jetzt());
    } else if (fristAktiv() && FristAbgelaufen(m_frist, jetzt)) {
        m_frist = 0;
        fertig();
    }
}

void WinComS::verbinden(const QString &host, quint16 port)
{
    m_socket.connectToHost(host, port);
}

void WinComS::Verbunden()
{
    const auto planen = qScopeGuard([this] { taktPlanen(taktJetzt() + 1); });
    m_dateiLen = 0;
    körperAnlegen();
    m_dateiNummer = static_cast<int>(ZahlAmAnfang(QFileInfo(m_datei).completeBaseName().mid(3)));
    m_gesendetMs = m_uhr.monotonMs();
    if (m_socket.write(Anfrage(m_ziel, m_cookie)) < 0)
        m_log.DebugKv(u"WinComS Verbinden Fehler "_s + QString::number(int(m_socket.error())) + u' '
                      + m_socket.errorString());
    m_kopfFertig = false;
    frist(13);
}

void WinComS::DatenAnkunft(const QByteArray &neu)
{
    const auto planen = qScopeGuard([this] { taktPlanen(taktJetzt() + 1); });
    // Data that arrives while no deadline is armed is ignored.
    if (!fristAktiv() || m_verworfen)
        return;
    const double jetzt = m_uhr.sekundenSeitMitternacht();
    if (!kopfSammeln(neu, jetzt))
        return;
    const qint64 vorher = m_dateiLen;
    körperSchreiben(std::exchange(m_ausstehend, {}), jetzt);
    if (m_verworfen || !fristAktiv())
        return;
    körperGewachsen(m_dateiLen - vorher, jetzt);
}

bool WinComS::kopfSammeln(const QByteArray &neu, double jetzt)
{
    if (!m_körperGesehen && m_kopfText.size() < KopfGrenze)
        m_kopfText += QString::fromLatin1(neu.left(KopfGrenze - m_kopfText.size()));
    m_ausstehend += neu;
    if (!m_kopfFertig) {
        if (fristAktiv())
            frist(12, jetzt);
        if (m_ausstehend.size() > KopfGrenze && !m_kopfText.contains(u"\r\n\r\n"_s)) {
            abbrechen(u"Kopf länger als "_s + QString::number(KopfGrenze) + u" Bytes"_s);
            return false;
        }
    }
    if (!m_körperGesehen && m_kopfText.contains(u"\r\n\r\n"_s) && !kopfLesen(jetzt))
        return false;
    return m_kopfFertig;
}

void WinComS::körperSchreiben(const QByteArray &bytes, double jetzt)
{
    if (m_körperBeginn) {
        if (fristAktiv() && !m_fertigWache)
            anDateiAnhängen(bytes);
        return;
    }
    if (fristAktiv())
        frist(12, jetzt);
    const qsizetype ende = bytes.indexOf(KopfEnde);
    if (ende >= 0) {
        m_körperBeginn = true;
        anDateiAnhängen(bytes.mid(ende + KopfEnde.size()));
    }
}

void WinComS::körperGewachsen(qint64 bytes, double jetzt)
{
    guthabenMehren(bytes, jetzt);
    fortschrittMelden();
    if (m_dateiLen < 0)
        m_dateiLen = 0;
    if (m_dateiLen > SeitenGrenze) {
        abbrechen(u"Seite länger als "_s + QString::number(SeitenGrenze) + u" Bytes"_s);
        return;
    }
    // The whole announced page is in: only a moment for the server to close; else wait for more.
    if (m_dateiEnde > 0 && m_dateiLen >= m_dateiEnde)
        frist(0.3, jetzt);
    else
        frist(10, jetzt);
}

void WinComS::guthabenMehren(qint64 bytes, double jetzt)
{
    if (m_guthabenFrist <= 0 || bytes <= 0)
        return;
    // Counted from now, so that a deadline armed before midnight carries over.
    const double rest = RestMs(m_guthabenFrist, jetzt) / 1000.0;
    m_guthabenFrist = jetzt + std::min(rest + static_cast<double>(bytes) / MindestRate, Zeitguthaben);
}

bool WinComS::kopfLesen(double jetzt)
{
    m_kopfFertig = true;
    const QString kopf = m_kopfText.left(m_kopfText.indexOf(u"\r\n\r\n"_s));
    if (FindenOhneFall(m_kopfText, u"<body", 1) > 0)
        m_körperGesehen = true;
    QString wert;
    if (KopfWert(kopf, u"Location:"_s, wert)) {
        m_umleitungZiel = wert;
        // The page of a redirect is no page: its file goes now, not when the program ends.
        körperVerwerfen();
        m_socket.abort();
        m_frist = 0;
        m_umleitungFrist = jetzt + 1;
        return false;
    }
    // An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") is RFC 2822's form with the zone's old name,
    // which Qt reads only as a number.
    if (KopfWert(kopf, u"Date:"_s, wert) && wert.endsWith(u" GMT"_s)) {
        if (const QDateTime datum = QDateTime::fromString(wert.chopped(3) + u"+0000"_s, Qt::RFC2822Date);
            datum.isValid())
            Q_EMIT seitenDatum(datum, m_gesendetMs, m_uhr.monotonMs());
    }
    m_dateiEnde = KopfWert(kopf, u"Content-Length:"_s, wert) ? Ganzzahl(ZahlAmAnfang(wert)) : 0;
    if (m_dateiEnde > SeitenGrenze) {
        abbrechen(u"angekündigte Länge "_s + QString::number(m_dateiEnde) + u" über "_s
                  + QString::number(SeitenGrenze) + u" Bytes"_s);
        return false;
    }
    if (!CookiesLesen(kopf, m_cookieSet)) {
        m_log.DebugKv(u"feler beim empfang 13Datei Nummer "_s + QString::number(m_dateiNummer)
                      + u" Set-Cookie ohne Semikolon"_s);
        m_cookieSet.clear();
        m_socket.abort();
        if (fristAktiv())
            frist(0.1);
        return false;
    }
    return true;
}

void WinComS::abbrechen(const QString &grund)
{
    m_log.DebugKv(u"WinComS fehler "_s + grund + u" Pos.: "_s + QString::number(m_listIndex));
    m_verworfen = true;
    m_ausstehend.clear();
    m_socket.abort();
    m_verbindenFrist = 0;
    m_umleitungFrist = 0;
    frist(0.1);
}

void WinComS::socketFehler(QAbstractSocket::SocketError fehler)
{
    // The server closing is not an error; the close event handles it.
    if (fehler == QAbstractSocket::RemoteHostClosedError)
        return;
    m_log.DebugKv(u"WinComS Socketfehler "_s + QString::number(int(fehler)) + u' ' + m_socket.errorString());
    if (fristAktiv())
        frist(0.3);
}

void WinComS::fertig()
{
    if (m_fertigWache)
        return;
    m_fertigWache = true;
    taktStoppen();
    m_socket.abort();
    m_guthabenFrist = 0;
    m_körper.close();
    const QString längen = u"IWInDateiLen"_s + QString::number(m_dateiLen) + u"IWInDateiEnde"_s
        + QString::number(m_dateiEnde);

    // A request that ends without a page for the parser leaves no file behind; only one that
    // cannot be deleted goes to the host.
    if (m_verworfen) {
        Q_EMIT Empfangen({}, m_listIndex, körperVerwerfen(), {});
    } else if (m_dateiEnde > 0 && m_dateiLen < m_dateiEnde
               && FindenOhneFall(m_kopfText, u"</html>") < 0) {
        m_kopfText.clear();
        m_log.DebugKv(u"WinComS fehler falsche Datenlenge "_s + längen);
        Q_EMIT Empfangen({}, m_listIndex, körperVerwerfen(), {});
        m_beschäftigt = false;
        m_fertigWache = false;
        return;
    } else if (m_dateiLen <= 0) {
        m_log.DebugKv(u"WinComS fehler keine Daten "_s + längen);
        Q_EMIT Empfangen({}, m_listIndex, körperVerwerfen(), {});
    } else {
        const QString fertig = FreierName(m_temp, u"Aus.txt"_s, &m_log);
        QFile körper(m_datei);
        if (fertig.isEmpty() || !körper.rename(fertig)) {
            m_log.DebugKv(u"WincomS TimeOut Frhlert"_s + körper.errorString());
            m_beschäftigt = false;
            m_frist = 0;
            m_fertigWache = false;
            Q_EMIT Empfangen({}, m_listIndex, körperVerwerfen(), {});
            return;
        }
        m_datei.clear();
        Q_EMIT Empfangen(fertig, m_listIndex, {}, m_cookieSet);
    }
    m_kopfText.clear();
    m_frist = 0;
    m_beschäftigt = false;
    m_fertigWache = false;
}
