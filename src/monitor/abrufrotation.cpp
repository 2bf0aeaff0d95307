#include "abrufrotation.h"

#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "bietplan.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "loescher.h"
#include "monitorwerte.h"
#include "texthelfer.h"
#include "uhr.h"
#include "verbindungszustand.h"
#include "wincoms.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int Takt = 70;
constexpr qint64 RatenFenster = 10000;
}

Abrufrotation::Abrufrotation(const Uhr &uhr, DebugLog &log, AuktionsTabelle &tabelle, AuktionsSpeicher &speicher,
                             const Kontowerte &konto, const Anzeigeschalter &schalter,
                             const Verbindungszustand &verbindung, const Einstellungen &einstellungen,
                             Löscher &löscher, Monitorwerte &monitor, const QString &tempOrdner, QObject *parent)
    : QObject(parent)
    , auswertung(uhr, tabelle, speicher, konto, schalter, löscher, log)
    , m_uhr(uhr)
    , m_log(log)
    , m_tabelle(tabelle)
    , m_speicher(speicher)
    , m_verbindung(verbindung)
    , m_einstellungen(einstellungen)
    , m_löscher(löscher)
    , m_monitor(monitor)
    , m_temp(tempOrdner)
{
    // Element 0 exists from the start and never fetches.
    m_abrufer.push_back(std::make_unique<WinComS>(m_uhr, m_log, m_temp));
    slotsLeeren(0);
    // The timer does not run until the pool is built. It is switched off and on again at the end
    // of the hand-off, so a long handler never makes ticks pile up; the fetch start that follows
    // on the same tick does not stretch the hand-off's 70 ms.
    m_takt.setTimerType(Qt::PreciseTimer);
    m_takt.setSingleShot(true);
    connect(&m_takt, &QTimer::timeout, this, [this] {
        TimerDateiTakt();
        m_takt.start(nächsterTaktMs());
        TimerInternetTakt();
    });
}

Abrufrotation::~Abrufrotation() = default;

// The lists get one element more than there are fetchers, so that a fetcher's number is also its
// index.
void Abrufrotation::slotsLeeren(int anzahl)
{
    m_abrufDatei = QStringList(anzahl + 1);
    m_abrufZeile = QList<int>(anzahl + 1, 0);
}

void Abrufrotation::Lader(int index)
{
    if (index <= 0)
        return;
    // A running request ends with its fetcher, without an event.
    m_abrufer.resize(1);
    for (int a = 1; a <= index; ++a) {
        auto abrufer = std::make_unique<WinComS>(m_uhr, m_log, m_temp);
        connect(abrufer.get(), &WinComS::Empfangen, this,
                [this, a](const QString &datei, int listeIndex, const QString &tempDatei, const QString &cookieSet) {
                    empfangen(a, datei, listeIndex, tempDatei, cookieSet);
                });
        connect(abrufer.get(), &WinComS::seitenDatum, this, &Abrufrotation::seitenDatum);
        m_abrufer.push_back(std::move(abrufer));
    }
    slotsLeeren(index);
    m_takt.start(Takt);
}

void Abrufrotation::Closer()
{
    for (int a = 1; a <= anzahlAbrufer(); ++a)
        m_abrufer.at(a)->Closer();
    slotsLeeren(anzahlAbrufer());
}

QString Abrufrotation::Artikeladresse(const QString &nummer) const
{
    const std::optional<QString> ziffern = Artikelnummer(nummer);
    if (!ziffern)
        return {};
    return u"http://"_s + m_einstellungen.lesen(Einstellung::ArtikelHost) + u"/aw-cgi/eBayISAPI.dll?ViewItem&item="_s
        + *ziffern;
}

// Only a slot marked "stop" counts: a page that waits for the parser does not keep its row from
// being fetched again.
bool Abrufrotation::imFlug(int zeile) const
{
    for (int a = 1; a <= anzahlAbrufer(); ++a) {
        if (m_abrufDatei.at(a) == Läuft && m_abrufZeile.at(a) == zeile)
            return true;
    }
    return false;
}

qint64 Abrufrotation::ruheMs() const
{
    // A tick's own work (a request sent, a page parsed) takes a few milliseconds; its answer
    // arrives later and costs little, so only a tick that falls into the quiet time waits.
    return m_plan ? m_plan->wartenMs(m_uhr.jetzt().toMSecsSinceEpoch(), 0) : 0;
}

int Abrufrotation::nächsterTaktMs() const
{
    const qint64 ruhe = ruheMs();
    return ruhe > 0 ? int(ruhe) : Takt;
}

void Abrufrotation::TimerInternetTakt()
{
    if (WakeStop > 0 || !m_verbindung.InternetDa || ruheMs() > 0)
        return;
    const int zeilen = m_tabelle.anzahl();
    if (zeilen == 0)
        return;
    int frei = 0;
    for (int a = 1; a <= anzahlAbrufer() && frei == 0; ++a) {
        if (m_abrufDatei.at(a).isEmpty() && m_abrufer.at(a)->State() == 0)
            frei = a;
    }
    if (frei == 0 || vorrangAbrufen(frei))
        return;
    // A row whose request still runs is passed over, so that a page that never answers holds
    // one fetcher and not the pool. With fewer rows than fetchers a row may run twice.
    const bool überspringen = zeilen >= anzahlAbrufer();
    for (int versuch = 0; versuch < zeilen; ++versuch) {
        AbrufPosition = AbrufPosition + 1 > zeilen ? 1 : AbrufPosition + 1;
        if (überspringen && imFlug(AbrufPosition))
            continue;
        abrufen(frei, AbrufPosition);
        return;
    }
}

void Abrufrotation::vorziehen(const QString &nummer)
{
    if (!m_vorrang.contains(nummer))
        m_vorrang.append(nummer);
}

bool Abrufrotation::vorrangAbrufen(int frei)
{
    while (!m_vorrang.isEmpty()) {
        const int zeile = m_tabelle.zeileVon(m_vorrang.takeFirst());
        // A page already on its way comes as soon as any other would.
        if (zeile == 0 || imFlug(zeile))
            continue;
        abrufen(frei, zeile);
        return true;
    }
    return false;
}

void Abrufrotation::abrufen(int frei, int zeile)
{
    m_abrufDatei[frei] = Läuft;
    m_abrufZeile[frei] = zeile;
    m_abrufer.at(frei)->ISender(Artikeladresse(m_tabelle.zeile(zeile).AuktionsNr), zeile, m_speicher.cookie(zeile));
}

void Abrufrotation::empfangen(int a, const QString &datei, int listeIndex, const QString &tempDatei,
                              const QString &cookieSet)
{
    if (a > anzahlAbrufer())
        return;
    const QDateTime jetzt = m_uhr.jetzt();
    const QString zeit = jetzt.time().toString(u"HH:mm:ss"_s);
    // Without a page the slot is freed for a later tick, and neither the last data time nor the
    // page rate changes.
    if (datei.trimmed().isEmpty()) {
        m_löscher.LöscherAdd(tempDatei);
        Q_EMIT status(u"Fehler keine Daten: "_s + zeit + u" Pos.: "_s + QString::number(listeIndex));
        m_abrufDatei[a].clear();
        m_abrufZeile[a] = 0;
        return;
    }
    m_abrufDatei[a] = datei.trimmed();
    m_abrufZeile[a] = listeIndex;
    if (listeIndex >= 1 && listeIndex <= m_tabelle.anzahl() && !cookieSet.trimmed().isEmpty())
        cookieSetzen(listeIndex, cookieSet);
    m_monitor.LetzteDatenZeit = zeit;
    const qint64 ms = jetzt.toMSecsSinceEpoch();
    m_empfangsZeiten.append(ms);
    while (!m_empfangsZeiten.isEmpty() && m_empfangsZeiten.first() < ms - RatenFenster)
        m_empfangsZeiten.removeFirst();
}

QString Abrufrotation::CookieBegrenzen(const QString &cookies)
{
    if (cookies.size() <= CookieGrenze)
        return cookies;
    // Cuts behind the last semicolon within the limit. With semicolons at index 4000 and 4100, the
    // search backwards from 4095 finds 4000 and 4001 characters stay; with none it gives -1, and
    // left(0) is empty.
    return cookies.left(cookies.lastIndexOf(u';', CookieGrenze - 1) + 1);
}

void Abrufrotation::cookieSetzen(int zeile, const QString &cookies)
{
    const QString begrenzt = CookieBegrenzen(cookies);
    if (begrenzt.size() < cookies.size()) {
        const QString nummer = m_tabelle.zeile(zeile).AuktionsNr;
        if (!m_cookieGekürzt.contains(nummer)) {
            m_cookieGekürzt.insert(nummer);
            m_log.DebugKv(u"Cookie der Auktion %1 auf %2 Zeichen gekürzt (%3 empfangen)"_s.arg(
                nummer, QString::number(begrenzt.size()), QString::number(cookies.size())));
        }
    }
    // Not even one piece fits: the row keeps the cookie it had.
    if (!begrenzt.isEmpty())
        m_speicher.setCookie(zeile, begrenzt);
}

void Abrufrotation::TimerDateiTakt()
{
    if (!m_verbindung.InternetDa || anzahlAbrufer() == 0 || ruheMs() > 0)
        return;
    LesePosition = LesePosition + 1 > anzahlAbrufer() ? 1 : LesePosition + 1;
    const QString datei = m_abrufDatei.at(LesePosition);
    if (datei.isEmpty() || datei == Läuft)
        return;
    if (auswertung.SeiteAuswerten(datei, m_abrufZeile.at(LesePosition)))
        m_abrufDatei[LesePosition].clear();
}

double Abrufrotation::seitenProSekunde() const
{
    const qint64 jetzt = m_uhr.jetzt().toMSecsSinceEpoch();
    qsizetype anzahl = 0;
    // Filtered again here, because empfangen drops old times only when a page arrives; otherwise
    // the rate would stand still once pages stop. 25 times in the window give 25 * 1000 / 10000 =
    // 2.5.
    for (const qint64 zeit : m_empfangsZeiten) {
        if (zeit >= jetzt - RatenFenster)
            ++anzahl;
    }
    return anzahl * 1000.0 / RatenFenster;
}

QString Abrufrotation::letzteDatenZeit() const
{
    return m_monitor.LetzteDatenZeit;
}
