#include "auktionsspeicher.h"

#include "auktionstabelle.h"
#include "dateischreiber.h"
#include "datenordner.h"
#include "debuglog.h"
#include "meldungen.h"
#include "texthelfer.h"
#include "uhr.h"
#include "windows1252.h"
#include "zeilentext.h"

#include <QFile>
#include <QTimeZone>

#include <algorithm>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr QByteArrayView Kopfzeile = "<SPR>";
constexpr QByteArrayView Trenner = "<S>";
const QByteArray KeinCookie = QByteArrayLiteral("Leer");
constexpr QByteArrayView Bom = "\xEF\xBB\xBF";

// A data file as the lines it holds, each as its bytes without the line end (views into
// `bytes`). An auction file that begins with a UTF-8 byte-order mark before "<SPR>" (or that
// holds nothing else) is UTF-8
// text and keeps the mark; other files are Windows-1252. The cookie file knows no mark: its
// lines are bytes, so none can come to look like one.
struct Textdatei
{
    QByteArray bytes;
    QList<QByteArrayView> zeilen;
    bool utf8 = false;
};

enum class Gelesen { Ja, Fehlt, Unlesbar };

bool allesLesen(int fd, QByteArray &bytes)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        bytes.reserve(qsizetype(info.st_size));
    for (;;) {
        if (bytes.capacity() - bytes.size() < 65536)
            bytes.reserve(bytes.size() * 2 + 65536);
        const qsizetype alt = bytes.size();
        bytes.resize(bytes.capacity());
        const ssize_t gelesen = ::read(fd, bytes.data() + alt, size_t(bytes.size() - alt));
        bytes.resize(alt + qMax<ssize_t>(gelesen, 0));
        if (gelesen < 0 && errno == EINTR)
            continue;
        if (gelesen <= 0)
            return gelesen == 0;
    }
}

Gelesen bytesLesen(const QString &pfad, QByteArray &bytes, QString &grund)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int nummer = errno;
        grund = qt_error_string(nummer);
        // A data folder that could not be made holds no file, like a folder without it.
        return nummer == ENOENT || nummer == ENOTDIR ? Gelesen::Fehlt : Gelesen::Unlesbar;
    }
    const bool ok = allesLesen(fd, bytes);
    const int nummer = errno;
    ::close(fd);
    if (!ok) {
        grund = qt_error_string(nummer);
        bytes.clear();
        return Gelesen::Unlesbar;
    }
    return Gelesen::Ja;
}

// CR LF, LF and CR alike end a line. The next of each is searched with memchr, which a title
// of megabytes passes quickly.
QList<QByteArrayView> zeilenTeilen(QByteArrayView rest)
{
    QList<QByteArrayView> zeilen;
    const char *const anfang = rest.data();
    const char *const ende = anfang + rest.size();
    const auto nächstes = [ende](const char *ab, char zeichen) {
        const void *fund = ab < ende ? std::memchr(ab, zeichen, size_t(ende - ab)) : nullptr;
        return fund ? static_cast<const char *>(fund) : ende;
    };
    const char *lf = nächstes(anfang, '\n');
    const char *cr = nächstes(anfang, '\r');
    for (const char *zeile = anfang; zeile < ende;) {
        if (lf < zeile)
            lf = nächstes(zeile, '\n');
        if (cr < zeile)
            cr = nächstes(zeile, '\r');
        const char *schluss = std::min(lf, cr);
        zeilen.append(QByteArrayView(zeile, schluss));
        if (schluss < ende && *schluss == '\r' && schluss + 1 < ende && schluss[1] == '\n')
            ++schluss;
        zeile = schluss + 1;
    }
    return zeilen;
}

Gelesen dateiLesen(const QString &pfad, Textdatei &datei, QString &grund, bool auktionsdatei)
{
    datei = {};
    const Gelesen ergebnis = bytesLesen(pfad, datei.bytes, grund);
    if (ergebnis != Gelesen::Ja)
        return ergebnis;
    QByteArrayView rest(datei.bytes);
    if (auktionsdatei && rest.startsWith(Bom)
        && (rest.size() == Bom.size() || rest.sliced(Bom.size()).startsWith(Kopfzeile))) {
        datei.utf8 = true;
        rest = rest.sliced(Bom.size());
    }
    datei.zeilen = zeilenTeilen(rest);
    return Gelesen::Ja;
}

template <typename Zeilen>
QByteArray dateiInhalt(const Zeilen &zeilen, bool utf8)
{
    qsizetype länge = utf8 ? Bom.size() : 0;
    for (const auto &zeile : zeilen)
        länge += zeile.size() + 2;
    QByteArray bytes;
    bytes.reserve(länge);
    if (utf8)
        bytes += Bom;
    for (const auto &zeile : zeilen) {
        bytes += zeile;
        bytes += "\r\n";
    }
    return bytes;
}

QString alsText(QByteArrayView bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : ausWindows1252(bytes);
}

// The start of a field as the list shows it: only as many bytes are decoded as it can need.
QString sichtbarerText(QByteArrayView bytes, bool utf8)
{
    return alsText(bytes.first(qMin(bytes.size(), 4 * SichtbareZeichen)), utf8).left(SichtbareZeichen);
}

QByteArray alsBytes(const QString &text, bool utf8)
{
    return utf8 ? text.toUtf8() : zuWindows1252(text);
}

// Blank: nothing but blanks and tabs.
bool istLeer(QByteArrayView zeile)
{
    for (const char c : zeile) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

bool istSatzzeile(QByteArrayView zeile)
{
    return !istLeer(zeile) && !zeile.startsWith(Kopfzeile);
}

// A header line and nothing else; any other text behind "<SPR>" is kept.
bool istKopfzeile(QByteArrayView zeile)
{
    return zeile.startsWith(Kopfzeile) && istLeer(zeile.sliced(Kopfzeile.size()));
}

// Field `index` (from 0) of a record line, taken as FeldNehmen would take it, without copying.
QByteArrayView feld(QByteArrayView zeile, int index)
{
    qsizetype anfang = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype trenner = zeile.indexOf(Trenner, anfang);
        if (trenner < 0)
            return {};
        anfang = trenner + Trenner.size();
    }
    const qsizetype ende = zeile.indexOf(Trenner, anfang);
    return zeile.sliced(anfang, ende < 0 ? zeile.size() - anfang : ende - anfang);
}

// The five fields of a record line in one pass; missing ones are empty.
std::array<QByteArrayView, 5> felder(QByteArrayView zeile)
{
    std::array<QByteArrayView, 5> ergebnis;
    qsizetype anfang = 0;
    for (std::size_t i = 0; i < ergebnis.size() && anfang <= zeile.size(); ++i) {
        const qsizetype trenner = zeile.indexOf(Trenner, anfang);
        const qsizetype ende = trenner < 0 ? zeile.size() : trenner;
        ergebnis[i] = zeile.sliced(anfang, ende - anfang);
        anfang = trenner < 0 ? zeile.size() + 1 : trenner + Trenner.size();
    }
    return ergebnis;
}

// End times are digits, dots, blanks and colons: the same bytes in both encodings.
std::optional<qint64> endzeitVon(QByteArrayView zeile)
{
    return DatumZahl(QString::fromLatin1(feld(zeile, 2)));
}

// Whether a line ends strictly after the end time ende; false when either is no date.
bool endetNach(QByteArrayView zeile, const std::optional<qint64> &ende)
{
    if (zeile.isEmpty() || !ende)
        return false;
    const std::optional<qint64> eigenes = endzeitVon(zeile);
    return eigenes && *eigenes > *ende;
}

int satzAnzahl(const Textdatei &datei)
{
    return static_cast<int>(std::count_if(datei.zeilen.cbegin(), datei.zeilen.cend(), istSatzzeile));
}

QString ohneZeilenumbruch(QString text)
{
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

QString feldBereinigt(const QString &feld)
{
    return ohneZeilenumbruch(feld).replace(FeldTrenner, u" "_s);
}

// A record line has five fields. A title, the one field taken from a web page, may bring its
// own "<S>": what lies between the number and the last three fields is the title.
QString satzBereinigt(const QString &zeile)
{
    const QStringList felder = ohneZeilenumbruch(zeile).split(FeldTrenner);
    if (felder.size() <= 5)
        return felder.join(FeldTrenner);
    const QStringList titel = felder.mid(1, felder.size() - 4);
    return AuktionsSpeicher::Satzzeile(felder.first(), titel.join(u' '), felder.at(felder.size() - 3),
                                       felder.at(felder.size() - 2), felder.last());
}
}

AuktionsSpeicher::AuktionsSpeicher(AuktionsTabelle &tabelle, const Datenordner &ordner, const Uhr &uhr,
                                   DebugLog &log, Meldungen &meldungen, QObject *parent)
    : QObject(parent)
    , m_tabelle(tabelle)
    , m_ordner(ordner)
    , m_uhr(uhr)
    , m_log(log)
    , m_meldungen(meldungen)
    , m_paar(ordner)
{
}

// The end time of each row is made in the system's time zone taken once per load: a date in
// local time costs a look at /etc/localtime per date (glibc without TZ set), 10,000 of them
// more than the whole rest of the load.
struct AuktionsSpeicher::LadeStand
{
    QTimeZone zone;
    qint64 jetzt; // wall-clock time as DatumZahl gives it
    bool utf8;
};

void AuktionsSpeicher::fehler(const QString &text)
{
    m_log.DebugKv(text);
    Q_EMIT status(text);
}

QByteArray AuktionsSpeicher::gespeichertesCookie(int satz) const
{
    const QByteArray cookie = m_cookies.value(satz);
    return cookie.isEmpty() ? KeinCookie : cookie;
}

bool AuktionsSpeicher::cookiesLesen(int sätze)
{
    Textdatei datei;
    QString grund;
    const Gelesen ergebnis = dateiLesen(m_paar.txc(), datei, grund, false);
    m_cookies.clear();
    m_cookieRest.clear();
    m_cookiesGelesen = true;
    if (ergebnis == Gelesen::Unlesbar) {
        m_cookieFehler = grund;
        return false;
    }
    m_cookieFehler.clear();
    for (qsizetype i = 0; i < datei.zeilen.size(); ++i)
        (i < sätze ? m_cookies : m_cookieRest).append(datei.zeilen.at(i).toByteArray());
    m_cookies.resize(sätze);
    return true;
}

// Before a rewrite of an auction file of `sätze` records: the cookies in memory must be those
// of the file, or the rewrite would put empty cookies in place of ones it could not read. When
// the auction file has changed since the load, the cookie file is read again.
bool AuktionsSpeicher::cookiesBereit(const QString &schritt, int sätze)
{
    const bool neuLesen = !m_cookiesGelesen || !m_cookieFehler.isEmpty() || m_cookies.size() != sätze;
    if (neuLesen && !cookiesLesen(sätze)) {
        fehler(u"%1: DataBas.txc nicht lesbar (%2), nicht gespeichert"_s.arg(schritt, m_cookieFehler));
        return false;
    }
    return true;
}

void AuktionsSpeicher::AuktionenLaden()
{
    if (m_ladenAktiv)
        return;
    m_ladenAktiv = true;
    m_belegt = true;
    m_paar.aufräumen(m_log);

    Textdatei datei;
    QString grund;
    if (dateiLesen(m_paar.dat(), datei, grund, true) == Gelesen::Unlesbar)
        fehler(u"DataBas.dat nicht lesbar: "_s + grund);

    QList<AuctionEntry> zeilen;
    zeilen.reserve(datei.zeilen.size());
    const LadeStand stand{QTimeZone::systemTimeZone(), DatumZahl(m_uhr.jetzt()), datei.utf8};
    QStringList schäden;
    QByteArrayList beschädigt;
    int satz = 0;
    for (int i = 0; i < datei.zeilen.size(); ++i) {
        const QByteArrayView zeile = datei.zeilen.at(i);
        if (!istSatzzeile(zeile))
            continue;
        if (const std::optional<QString> schaden = ZeileAnfügen(zeile, satz, stand, zeilen)) {
            schäden.append(u"Zeile %1: %2"_s.arg(i + 1).arg(*schaden));
            beschädigt.append(zeile.toByteArray());
        }
        ++satz;
    }
    // Every record keeps its cookie line, also a damaged one; the lines beyond stay as they are.
    if (!cookiesLesen(satz))
        fehler(u"DataBas.txc nicht lesbar: %1. Änderungen werden nicht gespeichert."_s.arg(m_cookieFehler));
    m_tabelle.neuGeladen(std::move(zeilen));

    Q_EMIT geladen();
    ListeNeu = true;
    m_ladenAktiv = false;
    m_belegt = false;
    // After the flags: while the message box waits for the user, the monitor and saves go on.
    beschädigteMelden(schäden, beschädigt);
}

void AuktionsSpeicher::beschädigteMelden(const QStringList &schäden, const QByteArrayList &zeilen)
{
    if (schäden.isEmpty())
        return;
    for (const QString &schaden : schäden)
        m_log.DebugKv(u"DataBas.dat beschädigt, "_s + schaden);
    Q_EMIT status(u"DataBas.dat beschädigt, "_s + schäden.join(u", "_s));

    QStringList neu;
    for (int i = 0; i < zeilen.size(); ++i) {
        if (!m_gemeldet.contains(zeilen.at(i))) {
            m_gemeldet.insert(zeilen.at(i));
            neu.append(schäden.at(i));
        }
    }
    if (neu.isEmpty())
        return;
    const QString text = neu.size() == 1
        ? u"Die Datei DataBas.dat ist beschädigt, %1.\nDiese Auktion wird nicht überwacht. "
          "Die Zeile bleibt unverändert in der Datei."_s.arg(neu.first())
        : u"Die Datei DataBas.dat ist beschädigt:\n%1\nDiese Auktionen werden nicht überwacht. "
          "Die Zeilen bleiben unverändert in der Datei."_s.arg(neu.join(u'\n'));
    m_meldungen.hinweis(nullptr, Meldungen::Symbol::Warnung, u"Palvaro: Fehler"_s, text);
}

std::optional<QString> AuktionsSpeicher::ZeileAnfügen(QByteArrayView zeile, int satz, const LadeStand &stand,
                                                      QList<AuctionEntry> &zeilen) const
{
    const std::array<QByteArrayView, 5> feld = felder(zeile);
    // Only a number of digits is ever fetched or bid on.
    const QString nummer = alsText(feld[0], stand.utf8);
    const std::optional<QString> ziffern = Artikelnummer(nummer);
    if (!ziffern)
        return u"Auktionsnummer \"%1\" ist keine Zahl"_s.arg(Zitat(nummer));
    const QString endzeit = alsText(feld[2], stand.utf8);
    QDate endDatum;
    QTime endZeit;
    if (!DatumZerlegen(endzeit, endDatum, endZeit))
        return u"Endzeit \"%1\" ist kein Datum"_s.arg(Zitat(endzeit));
    AuctionEntry eintrag;
    const QString gebot = alsText(feld[3], stand.utf8);
    if (!gebot.isEmpty()) {
        eintrag.MeinGebot = Betrag::lesen(gebot);
        if (!eintrag.MeinGebot)
            return u"Gebot \"%1\" ist kein Betrag"_s.arg(Zitat(gebot));
    }

    // Ended when the end time, as a plain wall-clock time, is not after now.
    if (BeendeteAusblenden && *DatumZahl(endzeit) <= stand.jetzt)
        return std::nullopt;

    eintrag.AuktionsNr = *ziffern;
    eintrag.Titel = sichtbarerText(feld[1], stand.utf8);
    eintrag.Status = sichtbarerText(feld[4], stand.utf8);
    eintrag.Endzeit = endzeit.trimmed();
    eintrag.EndzeitDatum = Ortszeit(endDatum, endZeit, stand.zone).toUTC();
    eintrag.zustand = ZustandAusStatus(eintrag.Status);
    eintrag.satz = satz;
    zeilen.append(eintrag);
    return std::nullopt;
}

bool AuktionsSpeicher::dateienSchreiben(const QList<QByteArrayView> &auktionen, bool utf8, const QByteArrayList &cookies,
                                        const QString &schritt)
{
    QString grund;
    if (!m_paar.ersetzen(dateiInhalt(auktionen, utf8), dateiInhalt(cookies + m_cookieRest, false), &grund)) {
        fehler(u"%1: nicht geschrieben, %2"_s.arg(schritt, grund));
        return false;
    }
    if (!grund.isEmpty())
        m_log.DebugKv(u"%1: %2"_s.arg(schritt, grund));
    // The cookies in memory follow the new record order at once, so that a further save or
    // CookiesSpeichern before the next reload does not give cookies to the wrong records.
    m_cookies = cookies;
    return true;
}

std::optional<bool> AuktionsSpeicher::AuktionSpeichern(const QString &zeile)
{
    if (m_belegt) {
        m_log.DebugKv(u"AuktionSpeichern: Liste belegt, nicht gespeichert"_s);
        return std::nullopt;
    }
    const QString bereinigt = satzBereinigt(zeile);
    const QStringView satzNummer = QStringView(bereinigt).left(bereinigt.indexOf(FeldTrenner));
    if (!Artikelnummer(satzNummer)) {
        if (!satzNummer.trimmed().isEmpty())
            m_log.DebugKv(u"AuktionSpeichern: Auktionsnummer \"%1\" ist keine Zahl, nicht gespeichert"_s.arg(
                Zitat(satzNummer.toString())));
        return std::nullopt;
    }
    const Sperre sperre(*this);
    m_paar.aufräumen(m_log);

    Textdatei datei;
    QString grund;
    if (dateiLesen(m_paar.dat(), datei, grund, true) == Gelesen::Unlesbar) {
        fehler(u"AuktionSpeichern: DataBas.dat nicht lesbar (%1), nicht gespeichert"_s.arg(grund));
        return std::nullopt;
    }
    if (!cookiesBereit(u"AuktionSpeichern"_s, satzAnzahl(datei)))
        return std::nullopt;

    const QByteArray neu = alsBytes(bereinigt, datei.utf8);
    const QByteArrayView nummer = feld(neu, 0);
    const std::optional<qint64> neuesEnde = endzeitVon(neu);
    QList<QByteArrayView> auktionen{Kopfzeile};
    QByteArrayList cookies;
    std::optional<qsizetype> ersetztAn;
    std::optional<qsizetype> neuAn;
    const auto neuSchreiben = [&] {
        neuAn = cookies.size();
        auktionen.append(neu);
        cookies.append(KeinCookie);
    };
    int satz = 0;
    for (const QByteArrayView alt : std::as_const(datei.zeilen)) {
        if (istLeer(alt) || istKopfzeile(alt))
            continue;
        if (!istSatzzeile(alt)) {
            auktionen.append(alt);
            continue;
        }
        const int eigener = satz++;
        // The same number, blanks around it aside.
        if (feld(alt, 0).trimmed() == nummer.trimmed()) {
            ersetztAn = cookies.size();
            continue;
        }
        if (!neuAn && endetNach(alt, neuesEnde))
            neuSchreiben();
        auktionen.append(alt);
        cookies.append(gespeichertesCookie(eigener));
    }
    if (!neuAn)
        neuSchreiben();

    if (!dateienSchreiben(auktionen, datei.utf8, cookies, u"AuktionSpeichern"_s))
        return std::nullopt;
    return ersetztAn.has_value() && ersetztAn == neuAn;
}

void AuktionsSpeicher::AuktionenEntfernen(const QString &nummernListe)
{
    const Sperre sperre(*this);
    m_paar.aufräumen(m_log);

    Textdatei datei;
    QString grund;
    const Gelesen ergebnis = dateiLesen(m_paar.dat(), datei, grund, true);
    if (ergebnis == Gelesen::Fehlt)
        return;
    if (ergebnis == Gelesen::Unlesbar) {
        fehler(u"AuktionenEntfernen: DataBas.dat nicht lesbar (%1), nichts entfernt"_s.arg(grund));
        return;
    }
    if (!cookiesBereit(u"AuktionenEntfernen"_s, satzAnzahl(datei)))
        return;
    QSet<QByteArray> nummern;
    for (QString rest = nummernListe; !rest.isEmpty();)
        nummern.insert(alsBytes(FeldNehmen(rest).trimmed(), datei.utf8));

    QList<QByteArrayView> auktionen;
    QByteArrayList cookies;
    QStringList entfernt;
    int satz = 0;
    for (const QByteArrayView zeile : std::as_const(datei.zeilen)) {
        if (istLeer(zeile))
            continue;
        if (!istSatzzeile(zeile)) {
            auktionen.append(zeile);
            continue;
        }
        const int eigener = satz++;
        const QByteArray nummer = feld(zeile, 0).trimmed().toByteArray();
        if (!nummern.contains(nummer)) {
            auktionen.append(zeile);
            cookies.append(gespeichertesCookie(eigener));
        } else if (const QString text = alsText(nummer, datei.utf8); !entfernt.contains(text)) {
            entfernt.append(text);
        }
    }
    if (dateienSchreiben(auktionen, datei.utf8, cookies, u"AuktionenEntfernen"_s) && !entfernt.isEmpty())
        Q_EMIT this->entfernt(entfernt);
}

void AuktionsSpeicher::CookiesSpeichern()
{
    if (m_cookies.isEmpty())
        return;
    m_paar.aufräumen(m_log);
    if (!m_cookieFehler.isEmpty()) {
        m_log.DebugKv(u"CookiesSpeichern: DataBas.txc nicht lesbar (%1), nicht überschrieben"_s.arg(m_cookieFehler));
        return;
    }
    QByteArrayList zeilen;
    for (int satz = 0; satz < m_cookies.size(); ++satz)
        zeilen.append(gespeichertesCookie(satz));
    QString grund;
    if (!DateiErsetzen(m_paar.txc(), m_ordner.datei(u"DataBas.tx2"_s), dateiInhalt(zeilen + m_cookieRest, false),
                       &grund, 0600))
        m_log.DebugKv(u"CookiesSpeichern: DataBas.txc nicht geschrieben: "_s + grund);
}

bool AuktionsSpeicher::EndetSpäter(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return endetNach(zuWindows1252(a), endzeitVon(zuWindows1252(b)));
}

QString AuktionsSpeicher::Satzzeile(const QString &auktionsNr, const QString &titel, const QString &endzeit,
                                    const QString &meinGebot, const QString &status)
{
    return QStringList{feldBereinigt(auktionsNr), feldBereinigt(titel), feldBereinigt(endzeit),
                       feldBereinigt(meinGebot), feldBereinigt(status)}
        .join(FeldTrenner);
}

QString AuktionsSpeicher::Satzzeile(const AuctionEntry &e)
{
    return Satzzeile(e.AuktionsNr, e.Titel, e.Endzeit, Betrag::anzeige(e.MeinGebot), e.Status);
}

QString AuktionsSpeicher::cookie(int zeile) const
{
    const QByteArray gespeichert = m_cookies.value(m_tabelle.zeile(zeile).satz);
    return gespeichert == KeinCookie ? QString() : ausWindows1252(gespeichert);
}

void AuktionsSpeicher::setCookie(int zeile, const QString &cookie)
{
    const int satz = m_tabelle.zeile(zeile).satz;
    if (satz < m_cookies.size())
        m_cookies[satz] = zuWindows1252(ohneZeilenumbruch(cookie));
}
