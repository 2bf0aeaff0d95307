#include "monitorlauf.h"

#include "anzeigeschalter.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "debuglog.h"
#include "energiewerte.h"
#include "gebotsannahme.h"
#include "kontowerte.h"
#include "monitorwerte.h"
#include "texthelfer.h"
#include "uhr.h"
#include "verbindungszustand.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 Tag = 86400;
// The bid window opens this long plus the bid lead before the end ...
constexpr qint64 Vorlauf = 180;
// ... hands the bid over until this long after the end ...
constexpr qint64 Nachlauf = 10;
// ... and withdraws a disarmed bid until this long after it.
constexpr qint64 RückzugNachlauf = 30;
// A row whose end is unknown counts as long over.
constexpr qint64 Unbekannt = std::numeric_limits<qint64>::min() / 2;

QString zweistellig(qint64 wert)
{
    return QString::number(wert).rightJustified(2, u'0');
}

QString zustandsMeldung(Zustand zustand)
{
    switch (zustand) {
    case Zustand::Setzen: return u" Gebot     Setzen "_s;
    case Zustand::Warten: return u" Zeit    abwarten "_s;
    case Zustand::Bieten: return u" bestätige  Gebot "_s;
    case Zustand::Überboten: return u" Gebot zu niedrig "_s;
    case Zustand::Höchstbieter: return u" Höchst Bietender "_s;
    default: return {};
    }
}

// The current price: the amount before the first blank of the "Gebote" column.
std::optional<double> aktuellerPreis(const QString &preisText)
{
    return BetragWert(preisText.left(preisText.indexOf(u' ')));
}
}

QString CountdownText(qint64 s)
{
    const qint64 tage = s > Tag - 1 ? s / Tag : 0;
    s -= tage * Tag;
    const QString uhrzeit = zweistellig(s / 3600) + u':' + zweistellig(s / 60 % 60) + u':' + zweistellig(s % 60);
    if (tage == 0)
        return uhrzeit;
    return QString::number(tage) + (tage == 1 ? u" Tag  "_s : u" Tage "_s) + uhrzeit;
}

int WakeupKvFür(qint64 nächste)
{
    if (nächste > 480)
        return static_cast<int>(nächste - 480);
    if (nächste > 350)
        return static_cast<int>(nächste - 350);
    if (nächste > 250)
        return static_cast<int>(nächste - 250);
    if (nächste > 150)
        return static_cast<int>(nächste - 150);
    if (nächste >= 1)
        return 20;
    return 0;
}

Monitorlauf::Monitorlauf(const Uhr &uhr, DebugLog &log, AuktionsTabelle &tabelle, AuktionsSpeicher &speicher,
                         const Verbindungszustand &verbindung, Energiewerte &energie, Monitorwerte &werte,
                         Gebotsannahme &gebote, const Anzeigeschalter &schalter, const Kontowerte &konto,
                         QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_log(log)
    , m_tabelle(tabelle)
    , m_speicher(speicher)
    , m_verbindung(verbindung)
    , m_energie(energie)
    , m_werte(werte)
    , m_gebote(gebote)
    , m_schalter(schalter)
    , m_konto(konto)
{
    TimerLesen.setInterval(140);
    Anzeige_Timer.setInterval(60);
    connect(&TimerLesen, &QTimer::timeout, this, [this] { TimerLesenTakt(); });
    connect(&Anzeige_Timer, &QTimer::timeout, this, [this] { Anzeige_TimerTakt(); });
}

void Monitorlauf::starten()
{
    TimerLesen.start();
    Anzeige_Timer.start();
}

void Monitorlauf::TimerLesenTakt()
{
    if (m_speicher.Belegt)
        return;
    // A pass that outlasts the interval must not be followed at once by the next one.
    const bool lief = TimerLesen.isActive();
    TimerLesen.stop();
    Durchlauf();
    if (lief)
        TimerLesen.start();
}

void Monitorlauf::Anzeige_TimerTakt()
{
    if (SchläferI > 0 && FristAbgelaufen(SchläferI, m_uhr))
        SchläferI = 0;
}

QString Monitorlauf::TimeAbE(int zeile) const
{
    if (zeile < 1 || zeile > m_tabelle.anzahl())
        return {};
    const QDateTime &ende = m_tabelle.zeile(zeile).EndzeitDatum;
    return ende.isValid() ? ende.toString(u"dd.MM.yy HH:mm:ss"_s) : QString();
}

qint64 Monitorlauf::endeSekunden(Zeilenstand &stand, const QDateTime &ende)
{
    const qint64 wandzeit = DatumZahl(ende);
    if (stand.wandzeit != wandzeit) {
        stand.wandzeit = wandzeit;
        stand.endeSekunden = ende.toSecsSinceEpoch();
    }
    return stand.endeSekunden;
}

const QString &Monitorlauf::countdown(Zeilenstand &stand, qint64 sek)
{
    if (stand.countdownSekunden != sek) {
        stand.countdownSekunden = sek;
        stand.countdown = CountdownText(sek);
    }
    return stand.countdown;
}

void Monitorlauf::beträge(Zeilenstand &stand, const QString &preisText, const QString &gebot)
{
    if (stand.preisText != preisText) {
        stand.preisText = preisText;
        stand.preis = aktuellerPreis(preisText);
    }
    if (stand.gebot != gebot) {
        stand.gebot = gebot;
        stand.gebotWert = BetragWert(gebot);
    }
}

void Monitorlauf::Durchlauf()
{
    const int n = m_tabelle.anzahl();
    if (n > 0)
        m_zeilenGesehen = true;
    if (!m_zeilenGesehen)
        return;

    const qint64 jetzt = m_uhr.jetzt().toSecsSinceEpoch();
    const QString zeitText = m_konto.Zeit.trimmed();
    bool zeitOk = false;
    qint64 zeit = zeitText.toLongLong(&zeitOk);
    if (!zeitOk)
        zeit = 0;
    const bool countdownAn = m_schalter.CountdownAn;
    const bool infoEndetBald = m_schalter.InfoEndetBaldAn;

    bool abgegeben = false;
    QStringList bietAuktionen;
    double gesamt = 0;
    qint64 nächste = 0;
    QStringList meldungen;
    if (m_stände.size() < static_cast<std::size_t>(n))
        m_stände.resize(n);

    for (int r = 1; r <= n && r <= m_tabelle.anzahl(); ++r) {
        const AuctionEntry &e = m_tabelle.zeile(r);
        Zeilenstand &stand = m_stände[r - 1];
        const QString nr = e.AuktionsNr;
        const QString gebot = e.MeinGebot.trimmed();
        const QString preisText = e.Gebote.trimmed();
        const qint64 sek = e.EndzeitDatum.isValid() ? endeSekunden(stand, e.EndzeitDatum) - jetzt : Unbekannt;
        const qint64 fenster = sek - (zeit + Vorlauf);
        Zustand zustand = e.zustand;
        const int z = static_cast<int>(zustand);

        const bool mitPreis = !preisText.isEmpty() && !gebot.isEmpty() && preisText.contains(u' ');
        if (mitPreis)
            beträge(stand, preisText, gebot);
        const std::optional<double> &preis = stand.preis;
        const std::optional<double> &gebotWert = stand.gebotWert;
        const bool überPreis = mitPreis && preis && gebotWert && *gebotWert > *preis;
        const bool zuNiedrig = mitPreis && z <= static_cast<int>(Zustand::Überboten) && !überPreis;

        int farbe;
        QString countdown;
        QString meldung;
        if (sek >= 0) {
            if (mitPreis && z >= 2 && überPreis)
                gesamt += e.HBPreis != 0 ? e.HBPreis : *gebotWert;
            if (z >= 2 && (nächste == 0 || nächste >= sek))
                nächste = sek;
            countdown = this->countdown(stand, sek);
            if (z < 2 || fenster > 0) {
                farbe = sek >= OrangeAb ? Schwarz : Orange;
                if (farbe == Orange && infoEndetBald)
                    meldung = nr + u" Endet "_s + countdown + u' ';
            } else {
                farbe = Rot;
                const QString text = zustandsMeldung(zustand);
                if (!text.isEmpty())
                    meldung = nr + text;
            }
            if (zuNiedrig)
                meldung = nr + u" Gebot zu niedrig "_s;
        } else {
            farbe = AuctionEntry::GrauText;
            countdown = u"Auktion beendet"_s;
            gesamt += e.HBPreis;
        }

        // Only a value that changed reaches the list, so unchanged rows are not redrawn.
        const bool endzeitNeu = countdownAn && e.Endzeit != countdown;
        const bool statusNeu = zuNiedrig && (e.Status != u"Ü. B."_s || zustand != Zustand::Überboten);
        if (zuNiedrig)
            zustand = Zustand::Überboten;
        if (e.Farbe != farbe || endzeitNeu || statusNeu) {
            m_tabelle.ändern(r, [&](AuctionEntry &zeile) {
                zeile.Farbe = farbe;
                if (endzeitNeu)
                    zeile.Endzeit = countdown;
                if (statusNeu) {
                    zeile.Status = u"Ü. B."_s;
                    zeile.zustand = Zustand::Überboten;
                }
            });
        }

        const AuctionEntry &jetztZeile = m_tabelle.zeile(r);
        if (IstScharf(zustand) && fenster <= 0 && sek >= -Nachlauf) {
            Abgegeben.insert(nr);
            if (!jetztZeile.Sofortkauf) {
                const QDateTime biettermin = zeitText.isEmpty() ? jetztZeile.EndzeitDatum
                                                                : jetztZeile.EndzeitDatum.addSecs(-(zeit % Tag));
                m_gebote.GebotSet(gebot, nr, biettermin, r, false);
                abgegeben = true;
                bietAuktionen << nr;
            }
        }
        if (!IstScharf(zustand) && fenster <= 0 && sek >= -RückzugNachlauf && Abgegeben.contains(nr)
            && !jetztZeile.Sofortkauf)
            m_gebote.GebotSet(u"0"_s, nr, QDateTime(), r, false);

        if (!meldung.isEmpty())
            meldungen.append(meldung);
    }
    m_werte.BietAuktionen = bietAuktionen.join(u", "_s);
    nachDenZeilen(abgegeben, gesamt, nächste, meldungen);
}

void Monitorlauf::nachDenZeilen(bool abgegeben, double gesamt, qint64 nächste, const QStringList &meldungen)
{
    Q_EMIT gesamtPreis(gesamt);

    m_werte.BietphaseAktiv = abgegeben;
    if (abgegeben && !ZeitSyncAngefordert) {
        ZeitSyncAngefordert = true;
        Q_EMIT zeitabgleichAnfordern(Frist(m_uhr, 2));
        m_log.DebugKv(u"Bietphase: Zeitabgleich angefordert"_s);
    } else if (!abgegeben) {
        ZeitSyncAngefordert = false;
    }

    m_energie.WakeupKv = WakeupKvFür(nächste);

    if (m_energie.SchläferAktiv && SchläferI == 0 && (nächste == 0 || nächste > 680)) {
        if (nächste == 0)
            m_energie.WiederSchlafenAus = true;
        SchläferI = Frist(m_uhr, 60);
        TrennSperre = true;
        if (SleepTimerStart)
            SleepTimerStart(30);
        else
            m_log.DebugKv(u"Monitor: Schlaf-Countdown ohne Energieverwaltung"_s);
    }

    const bool einwahl = m_verbindung.VerbindungsArt == Verbindungszustand::AnalogIsdn;
    if (!TrennSperre && m_verbindung.RasVerbunden && einwahl && (nächste == 0 || nächste > 540)) {
        TrennSperre = true;
        if (VerbindungTrennen)
            VerbindungTrennen(25);
        else
            m_log.DebugKv(u"Monitor: Trenn-Countdown ohne Energieverwaltung"_s);
    }
    if (TrennSperre && !m_verbindung.RasVerbunden)
        TrennSperre = false;

    if (!WahlAngestoßen && !m_verbindung.RasVerbunden && einwahl && nächste >= 1 && nächste <= 359) {
        WahlAngestoßen = true;
        m_log.DebugKv(u"Monitor: Einwahl für die nächste Auktion in "_s + QString::number(nächste) + u" s"_s);
        if (VerbindungWahl)
            VerbindungWahl(true);
    }
    if (WahlAngestoßen && m_verbindung.RasVerbunden)
        WahlAngestoßen = false;

    m_werte.Meldungsliste = meldungen.join(FeldTrenner);

    if (m_speicher.ListeNeu) {
        m_speicher.ListeNeu = false;
        m_gebote.GebotRE();
    }
}
