#include "monitorlauf.h"

#include "anzeigeschalter.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "debuglog.h"
#include "energiewerte.h"
#include "gebotsannahme.h"
#include "kontowerte.h"
#include "monitorwerte.h"
#include "seitenzeit.h"
#include "texthelfer.h"
#include "uhr.h"
#include "verbindungszustand.h"

#include <QMetaMethod>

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
// A bid the site would not take is told this long before its bid window opens.
constexpr qint64 MindestgebotWarnung = 600;
// A row whose end is unknown counts as long over.
constexpr qint64 Unbekannt = std::numeric_limits<qint64>::min() / 2;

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

// Whether the bid is above the price; nothing until the page has told the price and what kind
// of listing it is, or while no bid is set.
std::optional<bool> gebotÜberPreis(const AuctionEntry &e)
{
    if (!e.Preis || e.Angebot == Angebotsart::Keine || !e.MeinGebot)
        return std::nullopt;
    return *e.MeinGebot > *e.Preis;
}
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
                         const Seitenzeit &seitenzeit, QObject *parent)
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
    , m_seitenzeit(seitenzeit)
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
    if (m_speicher.belegt())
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
    return EndzeitVierstellig(m_tabelle.zeile(zeile).Endzeit);
}

struct Monitorlauf::Pass
{
    qint64 jetzt = 0;    // seconds since the epoch, by the site's clock
    qint64 zeit = 0;     // the bid lead in seconds
    bool zeitLeer = true; // no bid lead given: bids are timed to the end itself
    bool infoEndetBald = true;
    bool abgegeben = false;
    QStringList bietAuktionen;
    Betrag gesamt{0};
    qint64 nächste = 0;
    // The running row that ends first: its seconds left and its number and title.
    qint64 erstesEnde = -1;
    QString erstesEndeName;
    QStringList meldungen;
};

struct Monitorlauf::Zeilenbild
{
    qint64 sek = Unbekannt; // seconds left
    qint64 vorlauf = 0;     // the bid lead in seconds: the auction's own or the account's
    qint64 fenster = 0;     // seconds until the bid window opens; <= 0 inside it
    Zeilenfarbe farbe = Zeilenfarbe::Grau;
    bool zuNiedrig = false; // the price has reached the bid
    // The bid is above the price, but below the lowest bid the site takes, and no bid runs.
    std::optional<Betrag> mindestgebot;
};

// The line of a running row for the message list; "" when it has none.
QString Monitorlauf::zeilenMeldung(const AuctionEntry &e, const Zeilenbild &bild, bool infoEndetBald)
{
    if (bild.zuNiedrig)
        return e.AuktionsNr + u" Gebot zu niedrig "_s;
    if (bild.farbe == Zeilenfarbe::Rot) {
        const QString text = zustandsMeldung(e.zustand);
        return text.isEmpty() ? QString() : e.AuktionsNr + text;
    }
    if (bild.farbe == Zeilenfarbe::Orange && infoEndetBald)
        return e.AuktionsNr + u" Endet "_s + CountdownText(bild.sek) + u' ';
    return {};
}

void Monitorlauf::Durchlauf()
{
    const int n = m_tabelle.anzahl();
    if (n > 0)
        m_zeilenGesehen = true;
    if (!m_zeilenGesehen)
        return;

    Pass pass;
    pass.jetzt = m_seitenzeit.jetzt(m_uhr).toSecsSinceEpoch();
    const QString zeitText = m_konto.Zeit.trimmed();
    pass.zeitLeer = zeitText.isEmpty();
    bool zeitOk = false;
    pass.zeit = zeitText.toLongLong(&zeitOk);
    if (!zeitOk)
        pass.zeit = 0;
    const bool countdownAn = m_schalter.CountdownAn;
    pass.infoEndetBald = m_schalter.InfoEndetBaldAn;

    for (int r = 1; r <= n && r <= m_tabelle.anzahl(); ++r) {
        const Zeilenbild bild = zeileSehen(m_tabelle.zeile(r), pass);
        zeileZeigen(r, bild, countdownAn);
        mindestgebotMelden(m_tabelle.zeile(r), bild);
        gebotWeitergeben(r, bild, pass);
    }
    m_werte.BietAuktionen = pass.bietAuktionen.join(u", "_s);
    nachDenZeilen(pass);
}

// The colour of the row, its line for the message list, and what it adds to the total and to
// the nearest armed end.
Monitorlauf::Zeilenbild Monitorlauf::zeileSehen(const AuctionEntry &e, Pass &pass) const
{
    Zeilenbild bild;
    bild.sek = e.EndzeitDatum.isValid() ? e.EndzeitDatum.toSecsSinceEpoch() - pass.jetzt : Unbekannt;
    bild.vorlauf = e.Vorlauf.value_or(pass.zeit);
    bild.fenster = bild.sek - (bild.vorlauf + Vorlauf);
    const std::optional<bool> überPreis = gebotÜberPreis(e);
    bild.zuNiedrig = überPreis && !*überPreis && e.zustand <= Zustand::Überboten;
    if (überPreis.value_or(false) && e.Angebot == Angebotsart::Gebote && e.zustand <= Zustand::Auto && bild.sek >= 0) {
        const Betrag mindestgebot = Schritte.mindestgebot(*e.Preis, e.GeboteAnzahl);
        if (*e.MeinGebot < mindestgebot)
            bild.mindestgebot = mindestgebot;
    }
    if (bild.sek < 0) {
        pass.gesamt += e.HBPreis;
        return bild;
    }
    if (pass.erstesEnde < 0 || bild.sek < pass.erstesEnde) {
        pass.erstesEnde = bild.sek;
        pass.erstesEndeName = QString(e.AuktionsNr + u' ' + e.Titel.left(40)).trimmed();
    }
    const bool scharf = IstScharf(e.zustand);
    if (scharf && überPreis.value_or(false))
        pass.gesamt += e.HBPreis != Betrag(0) ? e.HBPreis : *e.MeinGebot;
    if (scharf && (pass.nächste == 0 || pass.nächste >= bild.sek))
        pass.nächste = bild.sek;
    if (scharf && bild.fenster <= 0)
        bild.farbe = Zeilenfarbe::Rot;
    else
        bild.farbe = bild.sek >= OrangeAb ? Zeilenfarbe::Schwarz : Zeilenfarbe::Orange;
    const QString meldung = zeilenMeldung(e, bild, pass.infoEndetBald);
    if (!meldung.isEmpty())
        pass.meldungen.append(meldung);
    return bild;
}

// Only a value that changed reaches the list, so unchanged rows are not redrawn.
void Monitorlauf::zeileZeigen(int zeile, const Zeilenbild &bild, bool countdownAn)
{
    const AuctionEntry &e = m_tabelle.zeile(zeile);
    const qint64 restzeit = bild.sek >= 0 ? bild.sek : -1;
    const bool endzeitNeu = countdownAn && e.Restzeit != restzeit;
    const bool statusNeu = bild.zuNiedrig && (e.Status != u"Ü. B."_s || e.zustand != Zustand::Überboten);
    if (e.UnterMindestgebot != bild.mindestgebot.has_value())
        m_tabelle.mindestgebotGesehen(e.AuktionsNr, bild.mindestgebot.has_value());
    if (e.Farbe == bild.farbe && !endzeitNeu && !statusNeu)
        return;
    m_tabelle.durchlaufGesehen(e.AuktionsNr, bild.farbe, endzeitNeu ? std::optional(restzeit) : std::nullopt,
                               statusNeu);
}

// Why a row inside its running bid window gets no bid: the text of its status cell ("" when it
// shows its state) and of the event log; nothing when it is bid on.
struct Monitorlauf::Hindernis
{
    QString zelle;
    QString grund;
};

std::optional<Monitorlauf::Hindernis> Monitorlauf::hindernis(const AuctionEntry &e)
{
    if (!IstScharf(e.zustand))
        return Hindernis{{}, e.zustand == Zustand::Manuell ? u"Manuell, die Auktion wird nur beobachtet"_s
                                                            : u"kein Auto-Bieten"_s};
    if (e.Sofortkauf)
        return Hindernis{u"Sofort-Kauf"_s, u"Sofort-Kauf-Angebot, das nicht automatisch gekauft wird"_s};
    if (!e.MeinGebot)
        return Hindernis{u"kein Gebot"_s, u"kein Maximalgebot eingetragen"_s};
    return std::nullopt;
}

// Said when the bid window opens, once per auction and reason; the status cell keeps it.
void Monitorlauf::hindernisZeigen(const AuctionEntry &e, const Zeilenbild &bild)
{
    const std::optional<Hindernis> h = bild.fenster <= 0 && bild.sek >= 0 ? hindernis(e) : std::nullopt;
    const QString zelle = h ? h->zelle : QString();
    if (e.KeinGebot != zelle)
        m_tabelle.ohneGebot(e.AuktionsNr, zelle);
    if (!h)
        return;
    const QString schlüssel = e.AuktionsNr + u' ' + h->grund;
    if (m_hindernisGemeldet.contains(schlüssel))
        return;
    m_hindernisGemeldet.insert(schlüssel);
    m_log.DebugKv(u"Auktion %1 wird nicht geboten: %2"_s.arg(e.AuktionsNr, h->grund));
}

// Early enough for the user to raise the bid, once per auction and bid.
void Monitorlauf::mindestgebotMelden(const AuctionEntry &e, const Zeilenbild &bild)
{
    if (!bild.mindestgebot || !IstScharf(e.zustand) || bild.fenster > MindestgebotWarnung)
        return;
    const QString schlüssel = e.AuktionsNr + u' ' + e.MeinGebot->anzeige();
    if (m_mindestGemeldet.contains(schlüssel))
        return;
    m_mindestGemeldet.insert(schlüssel);
    m_log.DebugKv(u"Auktion %1: Gebot %2 unter dem Mindestgebot %3"_s.arg(e.AuktionsNr, e.MeinGebot->anzeige(),
                                                                            bild.mindestgebot->anzeige()));
    Q_EMIT gebotZuNiedrig(e.AuktionsNr, e.Titel, *e.MeinGebot, *bild.mindestgebot);
}

// An armed row inside its bid window goes to the bid dispatch; a row disarmed there is withdrawn.
void Monitorlauf::gebotWeitergeben(int zeile, const Zeilenbild &bild, Pass &pass)
{
    const AuctionEntry &e = m_tabelle.zeile(zeile);
    if (bild.fenster > 0)
        return;
    hindernisZeigen(e, bild);
    const AuctionEntry &z = m_tabelle.zeile(zeile);
    const QString nr = z.AuktionsNr; // a copy: the dispatch may change the list
    if (IstScharf(z.zustand) && z.MeinGebot && bild.sek >= -Nachlauf) {
        Abgegeben.insert(nr);
        if (z.Sofortkauf)
            return;
        // The end is the site's; the bid's control times it on the PC's clock.
        const bool ohneVorlauf = pass.zeitLeer && !z.Vorlauf;
        const QDateTime biettermin = m_seitenzeit.aufPcUhr(ohneVorlauf ? z.EndzeitDatum
                                                                       : z.EndzeitDatum.addSecs(-(bild.vorlauf % Tag)));
        m_gebote.GebotSet({nr, z.MeinGebot, biettermin, false}, zeile);
        pass.abgegeben = true;
        pass.bietAuktionen << nr;
    } else if ((!IstScharf(z.zustand) || !z.MeinGebot) && bild.sek >= -RückzugNachlauf && Abgegeben.contains(nr)
               && !z.Sofortkauf) {
        m_gebote.GebotSet(Gebotsauftrag::Rückzug(nr), zeile);
    }
}

void Monitorlauf::nachDenZeilen(const Pass &pass)
{
    Q_EMIT gesamtPreis(pass.gesamt);
    zeitabgleich(pass.abgegeben);
    m_energie.WakeupKv = WakeupKvFür(pass.nächste);
    schlafen(pass.nächste);
    trennen(pass.nächste);
    einwählen(pass.nächste);
    m_werte.Meldungsliste = pass.meldungen.join(FeldTrenner);
    m_werte.NächstesEnde = pass.erstesEnde < 0 ? QString()
                                               : u"Nächstes Ende: %1 in %2"_s.arg(pass.erstesEndeName,
                                                                                  CountdownText(pass.erstesEnde));

    if (m_speicher.ListeNeu) {
        m_speicher.ListeNeu = false;
        m_gebote.GebotRE();
    }
}

void Monitorlauf::zeitabgleich(bool abgegeben)
{
    m_werte.BietphaseAktiv = abgegeben;
    if (abgegeben && !ZeitSyncAngefordert) {
        ZeitSyncAngefordert = true;
        Q_EMIT zeitabgleichAnfordern(Frist(m_uhr, 2));
        m_log.DebugKv(u"Bietphase: Zeitabgleich angefordert"_s);
    } else if (!abgegeben) {
        ZeitSyncAngefordert = false;
    }
}

void Monitorlauf::schlafen(qint64 nächste)
{
    if (!m_energie.SchläferAktiv || SchläferI != 0 || (nächste != 0 && nächste <= 680))
        return;
    if (nächste == 0)
        m_energie.WiederSchlafenAus = true;
    SchläferI = Frist(m_uhr, 60);
    TrennSperre = true;
    if (isSignalConnected(QMetaMethod::fromSignal(&Monitorlauf::schlafCountdownAnfordern)))
        Q_EMIT schlafCountdownAnfordern(30);
    else
        m_log.DebugKv(u"Monitor: Schlaf-Countdown ohne Energieverwaltung"_s);
}

void Monitorlauf::trennen(qint64 nächste)
{
    const bool einwahl = m_verbindung.VerbindungsArt == Verbindungszustand::AnalogIsdn;
    if (!TrennSperre && m_verbindung.RasVerbunden && einwahl && (nächste == 0 || nächste > 540)) {
        TrennSperre = true;
        if (isSignalConnected(QMetaMethod::fromSignal(&Monitorlauf::trennCountdownAnfordern)))
            Q_EMIT trennCountdownAnfordern(25);
        else
            m_log.DebugKv(u"Monitor: Trenn-Countdown ohne Energieverwaltung"_s);
    }
    if (TrennSperre && !m_verbindung.RasVerbunden)
        TrennSperre = false;
}

void Monitorlauf::einwählen(qint64 nächste)
{
    const bool einwahl = m_verbindung.VerbindungsArt == Verbindungszustand::AnalogIsdn;
    if (!WahlAngestoßen && !m_verbindung.RasVerbunden && einwahl && nächste >= 1 && nächste <= 359) {
        WahlAngestoßen = true;
        m_log.DebugKv(u"Monitor: Einwahl für die nächste Auktion in "_s + QString::number(nächste) + u" s"_s);
        Q_EMIT verbindungWahlAnfordern(true);
    }
    if (WahlAngestoßen && m_verbindung.RasVerbunden)
        WahlAngestoßen = false;
}
