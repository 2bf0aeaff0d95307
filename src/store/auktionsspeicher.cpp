#include "auktionsspeicher.h"

#include "auktionstabelle.h"
#include "dateischreiber.h"
#include "datenordner.h"
#include "debuglog.h"
#include "meldungen.h"
#include "anwendungsname.h"
#include "texthelfer.h"
#include "uhr.h"
#include "windows1252.h"

#include <QFile>
#include <QSet>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {
const QString Kopfzeile = u"<SPR>"_s;
const QString KeinCookie = u"Leer"_s;
const QString ZeilenEnde = u"\r\n"_s;

QStringList zeilenLesen(const QString &pfad, bool *gefunden)
{
    QFile datei(pfad);
    *gefunden = datei.open(QIODevice::ReadOnly);
    if (!*gefunden)
        return {};
    QStringList zeilen = ausWindows1252(datei.readAll()).split(u'\n');
    if (!zeilen.isEmpty() && zeilen.constLast().isEmpty())
        zeilen.removeLast();
    for (QString &zeile : zeilen) {
        if (zeile.endsWith(u'\r'))
            zeile.chop(1);
    }
    return zeilen;
}

bool istSatzzeile(const QString &zeile)
{
    return !zeile.trimmed().isEmpty() && !zeile.startsWith(Kopfzeile);
}

// Field `index` (from 0) of a record line, taken as FeldNehmen would take it, without copying.
QStringView feld(const QString &zeile, int index)
{
    qsizetype anfang = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype trenner = zeile.indexOf(FeldTrenner, anfang);
        if (trenner < 0)
            return {};
        anfang = trenner + FeldTrenner.size();
    }
    const qsizetype ende = zeile.indexOf(FeldTrenner, anfang);
    return QStringView(zeile).mid(anfang, ende < 0 ? zeile.size() - anfang : ende - anfang);
}

QStringView nummerVon(const QString &zeile)
{
    return feld(zeile, 0);
}

std::optional<qint64> endzeitVon(const QString &zeile)
{
    return DatumZahl(feld(zeile, 2));
}

// Whether a line ends strictly after the end time ende; false when either is no date.
bool endetNach(const QString &zeile, const std::optional<qint64> &ende)
{
    if (zeile.isEmpty() || !ende)
        return false;
    const std::optional<qint64> eigenes = endzeitVon(zeile);
    return eigenes && *eigenes > *ende;
}

QByteArray dateiInhalt(const QStringList &zeilen)
{
    QString text;
    for (const QString &zeile : zeilen)
        text += zeile + ZeilenEnde;
    return zuWindows1252(text);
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
{
}

// The end time of each row is made in the system's time zone taken once per load: a date in
// local time costs a look at /etc/localtime per date (glibc without TZ set), 10,000 of them
// more than the whole rest of the load.
struct AuktionsSpeicher::LadeStand
{
    QTimeZone zone;
    qint64 jetzt; // wall-clock time as DatumZahl gives it
};

QString AuktionsSpeicher::datPfad() const
{
    return m_ordner.datei(u"DataBas.dat"_s);
}

QString AuktionsSpeicher::cookiePfad() const
{
    return m_ordner.datei(u"DataBas.txc"_s);
}

QList<AuktionsSpeicher::Satzzeile> AuktionsSpeicher::satzzeilenLesen(bool *gefunden) const
{
    const QStringList zeilen = zeilenLesen(datPfad(), gefunden);
    QList<Satzzeile> sätze;
    for (int i = 0; i < zeilen.size(); ++i) {
        if (istSatzzeile(zeilen.at(i)))
            sätze.append({zeilen.at(i), i + 1});
    }
    return sätze;
}

QStringList AuktionsSpeicher::cookieZeilenLesen() const
{
    bool gefunden = false;
    return zeilenLesen(cookiePfad(), &gefunden);
}

QString AuktionsSpeicher::gespeichertesCookie(int satz) const
{
    const QString cookie = m_cookies.value(satz);
    return cookie.isEmpty() ? KeinCookie : cookie;
}

void AuktionsSpeicher::fehler(const QString &text)
{
    m_log.DebugKv(text);
    Q_EMIT status(text);
}

void AuktionsSpeicher::AuktionenLaden()
{
    if (LadenAktiv)
        return;
    LadenAktiv = true;
    Belegt = true;

    bool gefunden = false;
    const QList<Satzzeile> sätze = satzzeilenLesen(&gefunden);
    if (!gefunden && QFile::exists(datPfad()))
        fehler(u"DataBas.dat nicht lesbar"_s);
    const QStringList cookieZeilen = gefunden ? cookieZeilenLesen() : QStringList();

    // Every cookie is kept, also those of records after a damaged one, so that the next
    // rewrite of the files loses none of them.
    m_cookies.clear();
    QList<AuctionEntry> zeilen;
    zeilen.reserve(sätze.size());
    const LadeStand stand{QTimeZone::systemTimeZone(), DatumZahl(m_uhr.jetzt())};
    bool beschädigt = false;
    for (int satz = 0; satz < sätze.size(); ++satz) {
        const QString cookie = cookieZeilen.value(satz, KeinCookie);
        m_cookies.append(cookie == KeinCookie ? QString() : cookie);
        if (beschädigt)
            continue;
        if (const std::optional<QString> grund = ZeileAnfügen(sätze.at(satz).text, satz, stand, zeilen)) {
            beschädigt = true;
            fehler(u"DataBas.dat Zeile %1 beschädigt: %2. Die Liste endet davor."_s
                       .arg(sätze.at(satz).zeilenNr)
                       .arg(*grund));
        }
    }
    m_tabelle.setzen(std::move(zeilen));

    Q_EMIT geladen();
    ListeNeu = true;
    LadenAktiv = false;
    Belegt = false;
}

std::optional<QString> AuktionsSpeicher::ZeileAnfügen(const QString &zeile, int satz, const LadeStand &stand,
                                                      QList<AuctionEntry> &zeilen) const
{
    AuctionEntry eintrag;
    eintrag.AuktionsNr = feld(zeile, 0).toString();
    eintrag.Titel = feld(zeile, 1).toString();
    eintrag.Endzeit = feld(zeile, 2).toString();
    const QString gebot = feld(zeile, 3).toString();
    eintrag.Status = feld(zeile, 4).toString();

    QDate endDatum;
    QTime endZeit;
    if (!DatumZerlegen(eintrag.Endzeit, endDatum, endZeit))
        return u"Endzeit \"%1\" ist kein Datum"_s.arg(eintrag.Endzeit);
    bool betragOk = false;
    eintrag.MeinGebot = BetragFormat(gebot, &betragOk);
    if (!betragOk)
        return u"Gebot \"%1\" ist kein Betrag"_s.arg(gebot);

    // Ended when the end time, as a plain wall-clock time, is not after now.
    if (BeendeteAusblenden && *DatumZahl(eintrag.Endzeit) <= stand.jetzt)
        return std::nullopt;

    eintrag.EndzeitDatum = stand.zone.isValid() ? QDateTime(endDatum, endZeit, stand.zone) : QDateTime(endDatum, endZeit);
    eintrag.zustand = ZustandAusStatus(eintrag.Status);
    eintrag.satz = satz;
    zeilen.append(eintrag);
    return std::nullopt;
}

bool AuktionsSpeicher::dateienSchreiben(const QStringList &auktionen, const QStringList &cookies, const QString &schritt)
{
    QString grund;
    if (!DateiErsetzen(datPfad(), m_ordner.datei(u"DataBas.da2"_s), dateiInhalt(auktionen), &grund)) {
        fehler(u"%1: DataBas.dat nicht geschrieben: %2"_s.arg(schritt, grund));
        return false;
    }
    if (!DateiErsetzen(cookiePfad(), m_ordner.datei(u"DataBas.tx2"_s), dateiInhalt(cookies), &grund))
        m_log.DebugKv(u"%1: DataBas.txc nicht geschrieben: %2"_s.arg(schritt, grund));
    // The cookies in memory follow the new record order at once, so that a further save or
    // CookiesSpeichern before the next reload does not give cookies to the wrong records.
    m_cookies.clear();
    for (const QString &cookie : cookies)
        m_cookies.append(cookie == KeinCookie ? QString() : cookie);
    return true;
}

std::optional<bool> AuktionsSpeicher::AuktionSpeichern(const QString &zeile)
{
    if (Belegt) {
        m_log.DebugKv(u"AuktionSpeichern: Liste belegt, nicht gespeichert"_s);
        return std::nullopt;
    }
    const QStringView nummer = nummerVon(zeile);
    if (nummer.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<qint64> neuesEnde = endzeitVon(zeile);
    Belegt = true;

    bool gefunden = false;
    const QList<Satzzeile> sätze = satzzeilenLesen(&gefunden);
    if (!gefunden && QFile::exists(datPfad())) {
        fehler(u"AuktionSpeichern: DataBas.dat nicht lesbar, nicht gespeichert"_s);
        Belegt = false;
        return std::nullopt;
    }
    QStringList auktionen{Kopfzeile};
    QStringList cookies;
    std::optional<qsizetype> ersetztAn;
    std::optional<qsizetype> neuAn;
    const auto neuSchreiben = [&] {
        neuAn = cookies.size();
        auktionen.append(zeile);
        cookies.append(KeinCookie);
    };
    for (int satz = 0; satz < sätze.size(); ++satz) {
        const QString &alt = sätze.at(satz).text;
        if (nummerVon(alt) == nummer) {
            ersetztAn = cookies.size();
            continue;
        }
        if (!neuAn && endetNach(alt, neuesEnde))
            neuSchreiben();
        auktionen.append(alt);
        cookies.append(gespeichertesCookie(satz));
    }
    if (!neuAn)
        neuSchreiben();

    const bool geschrieben = dateienSchreiben(auktionen, cookies, u"AuktionSpeichern"_s);
    Belegt = false;
    if (!geschrieben)
        return std::nullopt;
    return ersetztAn.has_value() && ersetztAn == neuAn;
}

void AuktionsSpeicher::AuktionenEntfernen(const QString &nummernListe)
{
    if (!QFile::exists(datPfad()))
        return;
    QSet<QString> nummern;
    for (QString rest = nummernListe; !rest.isEmpty();)
        nummern.insert(FeldNehmen(rest));

    Belegt = true;
    bool gefunden = false;
    const QStringList zeilen = zeilenLesen(datPfad(), &gefunden);
    QStringList auktionen;
    QStringList cookies;
    int satz = 0;
    for (const QString &zeile : zeilen) {
        if (zeile.trimmed().isEmpty())
            continue;
        if (!istSatzzeile(zeile)) {
            auktionen.append(zeile);
            continue;
        }
        if (!nummern.contains(nummerVon(zeile).toString())) {
            auktionen.append(zeile);
            cookies.append(gespeichertesCookie(satz));
        }
        ++satz;
    }
    if (gefunden)
        dateienSchreiben(auktionen, cookies, u"AuktionenEntfernen"_s);
    Belegt = false;
}

void AuktionsSpeicher::AuktionEntfernenFrage(int zeile, QWidget *eltern)
{
    if (zeile <= 0 || zeile > m_tabelle.anzahl()) {
        m_meldungen.hinweis(eltern, Anwendungsname::Titel, u"Bitte erst eine Auktion auswählen."_s);
        return;
    }
    const QString nummer = m_tabelle.zeile(zeile).AuktionsNr;
    if (m_meldungen.frage(eltern, u"Auktion Nr."_s + nummer, u"Auktion wirklich Löschen ?"_s))
        AuktionenEntfernen(nummer + FeldTrenner);
}

void AuktionsSpeicher::CookiesSpeichern()
{
    if (m_cookies.isEmpty())
        return;
    QStringList zeilen;
    for (int satz = 0; satz < m_cookies.size(); ++satz)
        zeilen.append(gespeichertesCookie(satz));
    QString grund;
    if (!DateiErsetzen(cookiePfad(), m_ordner.datei(u"DataBas.tx2"_s), dateiInhalt(zeilen), &grund))
        m_log.DebugKv(u"CookiesSpeichern: DataBas.txc nicht geschrieben: "_s + grund);
}

bool AuktionsSpeicher::EndetSpäter(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return endetNach(a, endzeitVon(b));
}

QString AuktionsSpeicher::cookie(int zeile) const
{
    return m_cookies.value(m_tabelle.zeile(zeile).satz);
}

void AuktionsSpeicher::setCookie(int zeile, const QString &cookie)
{
    const int satz = m_tabelle.zeile(zeile).satz;
    if (satz < m_cookies.size())
        m_cookies[satz] = cookie;
}
