#include "gebotsverteilung.h"

#include "auktionstabelle.h"
#include "debuglog.h"
#include "uhr.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct Spalteneintrag
{
    QString text; // empty: the column stays
    Zustand zustand;
};

// What the status column and the state of a live row become on a code of the control.
struct Spaltenwechsel
{
    Statuscode code;
    Spalteneintrag eintrag;
};

const Spaltenwechsel Wechseltabelle[] = {
    {Statuscode::GebotGesetzt, {u"Setzen"_s, Zustand::Setzen}},
    {Statuscode::WartenAufBietzeit, {u"Warten"_s, Zustand::Warten}},
    {Statuscode::GebotBestätigen, {u"Bieten"_s, Zustand::Bieten}},
    {Statuscode::Höchstbieter, {u"H. B."_s, Zustand::Höchstbieter}},
    {Statuscode::Überboten, {u"Ü. B."_s, Zustand::Überboten}},
    {Statuscode::GebotBeendet, {QString(), Zustand::Auto}},
    {Statuscode::AuktionBeendet, {QString(), Zustand::Auto}},
};

Spalteneintrag SpalteNach(Statuscode code, Zustand vorher)
{
    for (const auto &wechsel : Wechseltabelle) {
        if (wechsel.code == code)
            return wechsel.eintrag;
    }
    return {QString(), vorher};
}

bool MitErgebnis(Statuscode code)
{
    return code == Statuscode::Höchstbieter || code == Statuscode::Überboten;
}

bool Beendet(Statuscode code)
{
    return code == Statuscode::GebotBeendet || code == Statuscode::AuktionBeendet;
}

// The control is under way with the bid: an earlier failure no longer holds.
bool Unterwegs(Statuscode code)
{
    return code == Statuscode::GebotGesetzt || code == Statuscode::WartenAufBietzeit
        || code == Statuscode::GebotBestätigen;
}

// An end without a result from the site: the bid was not placed, whatever the row showed.
bool OhneErgebnis(const Statusbericht &bericht, bool ergebnis)
{
    return (bericht.code == Statuscode::AuktionBeendet && !ergebnis)
        || (bericht.code == Statuscode::GebotBeendet && bericht.meldung != Statusmeldung::GebotGestoppt);
}

} // namespace

Gebotsverteilung::Gebotsverteilung(const Uhr &uhr, IE_Kv::MotorFabrik fabrik, AuktionsTabelle &tabelle, DebugLog &log,
                                   Anbindung &anbindung, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_fabrik(std::move(fabrik))
    , m_tabelle(tabelle)
    , m_log(log)
    , m_anbindung(anbindung)
{
    m_fristen.setInterval(1000);
    connect(&m_fristen, &QTimer::timeout, this, &Gebotsverteilung::fristenPrüfen);
    m_fristen.start();
}

Gebotsverteilung::~Gebotsverteilung() = default;

int Gebotsverteilung::platzNeu()
{
    Platz platz;
    platz.kv = std::make_unique<IE_Kv>(m_uhr, m_fabrik);
    platz.kv->setAnmeldetakt(m_takt);
    platz.kv->setBietplan(&m_plan);
    platz.kv->setWegmessung(&m_messung);
    const int nummer = int(m_plätze.size()) + 1;
    platz.kv->setFreigabe([this](const QString &nr) { return freigeben(nr); });
    connect(platz.kv.get(), &IE_Kv::gelandet, this, &Gebotsverteilung::gelandet);
    connect(platz.kv.get(), &IE_Kv::gemeldet, this, [this, nummer](const Statusbericht &b) { statusGeb(nummer, b); });
    connect(platz.kv.get(), &IE_Kv::DebugSend, &m_log, &DebugLog::DebugKv);
    const Zugang z = m_anbindung.zugang();
    platz.kv->LoginDaten(z.eBayH, z.eBaySing, z.Name, z.Pass);
    platz.kv->GebotDaten(z.EbayBiten, z.EbaySofort);
    m_plätze.push_back(std::move(platz));
    return nummer;
}

bool Gebotsverteilung::freigeben(const QString &nummer)
{
    const std::optional<QString> grund = m_freigabe ? m_freigabe->zurückhalten(nummer) : std::nullopt;
    if (!grund)
        return true;
    std::optional<Betrag> betrag;
    for (const Platz &p : m_plätze) {
        if (p.AuktionsNr == nummer)
            betrag = p.MaxGebot;
    }
    m_zurückgehalten.insert(nummer, {betrag, *grund});
    m_tabelle.zurückgehalten(nummer, *grund);
    m_log.DebugKv(u"Gebot auf Auktion %1 nicht bestätigt: %2"_s.arg(nummer, *grund));
    return false;
}

void Gebotsverteilung::GebotSet(const Gebotsauftrag &auftrag, int ListIndex)
{
    if (!m_anbindung.eingeloggt()) {
        ohneSitzung(auftrag, ListIndex);
        return;
    }
    const QString &nummer = auftrag.AuktionsNr;
    if (schonErledigt(nummer, auftrag.MaxGebot))
        return;
    // Long after its bid time a bid can only fail again; the failure is shown already.
    const QDateTime &zeit = auftrag.Gebottime;
    if (zeit.isValid() && m_uhr.jetzt() >= zeit.addSecs(NachlaufSekunden) && auftrag.MaxGebot)
        return;
    Platz &p = m_plätze[size_t(platzFür(nummer) - 1)];
    if (p.AuktionsNr == nummer && p.MaxGebot == auftrag.MaxGebot && p.ListIndex == ListIndex && p.Gebotszeit == zeit)
        return;
    if (p.AuktionsNr != nummer || p.MaxGebot != auftrag.MaxGebot)
        p.ergebnis = false;
    p.AuktionsNr = nummer;
    p.MaxGebot = auftrag.MaxGebot;
    p.ListIndex = ListIndex;
    p.Gebotszeit = zeit;
    p.kv->GebotSet(auftrag, ListIndex);
}

void Gebotsverteilung::ohneSitzung(const Gebotsauftrag &auftrag, int listIndex)
{
    // The monitor repeats the request, so it goes out once signed in; a bid time that passes
    // meanwhile must not go unnoticed.
    const QString &nummer = auftrag.AuktionsNr;
    if (!auftrag.MaxGebot || !auftrag.Gebottime.isValid() || m_uhr.jetzt() < auftrag.Gebottime
        || m_ohneSitzungGemeldet.contains(nummer))
        return;
    m_ohneSitzungGemeldet.insert(nummer);
    const int zeile = zeileDerAuktion(nummer, listIndex);
    fehlschlagZeigen(zeile != 0 && IstScharf(m_tabelle.zeile(zeile).zustand) ? zeile : 0, nummer, auftrag.MaxGebot,
                     u"nicht bei eBay eingeloggt"_s);
}

bool Gebotsverteilung::schonErledigt(const QString &nummer, const std::optional<Betrag> &betrag)
{
    if (!betrag)
        return false;
    const auto erledigt = m_erledigt.constFind(nummer);
    if (erledigt != m_erledigt.cend() && *erledigt == betrag)
        return true;
    if (const auto z = m_zurückgehalten.constFind(nummer); z != m_zurückgehalten.cend() && z->betrag == betrag)
        return true;
    // A new amount from the user is a new bid.
    m_erledigt.remove(nummer);
    m_zurückgehalten.remove(nummer);
    if (const auto f = m_fehlgeschlagen.constFind(nummer); f != m_fehlgeschlagen.cend() && *f != betrag)
        m_fehlgeschlagen.erase(f);
    return false;
}

int Gebotsverteilung::platzFür(const QString &nummer)
{
    int frei = 0;
    for (int i = 1; i <= platzAnzahl(); ++i) {
        const QString &nr = m_plätze[size_t(i - 1)].AuktionsNr;
        if (!nummer.isEmpty() && nr == nummer)
            return i;
        if (nr.isEmpty() && frei == 0)
            frei = i;
    }
    return frei != 0 ? frei : platzNeu();
}

int Gebotsverteilung::zeileDerAuktion(const QString &nummer, qint32 listIndex) const
{
    const QString gesucht = nummer.trimmed();
    if (gesucht.isEmpty())
        return 0;
    if (listIndex >= 1 && listIndex <= m_tabelle.anzahl() && m_tabelle.zeile(listIndex).AuktionsNr.trimmed() == gesucht)
        return listIndex;
    return m_tabelle.zeileVon(gesucht);
}

void Gebotsverteilung::fehlschlagZeigen(int zeile, const QString &nummer, const std::optional<Betrag> &betrag,
                                        const QString &grund)
{
    m_log.DebugKv(u"Gebot auf Auktion %1 nicht gesetzt: %2"_s.arg(nummer, grund));
    m_fehlgeschlagen.insert(nummer, betrag);
    if (zeile == 0)
        return;
    m_tabelle.gebotGescheitert(nummer);
    Q_EMIT ausgang(nummer, m_tabelle.zeile(zeile).Titel, Zustand::Fehler, grund);
}

void Gebotsverteilung::statusGeb(int platz, const Statusbericht &bericht)
{
    const QString &Text = bericht.text;
    Platz &p = m_plätze[size_t(platz - 1)];
    const QString nummer = p.AuktionsNr;
    if (nummer.isEmpty()) {
        // A free slot's control speaks for no auction any more.
        m_log.DebugKv(u"WebBieten(%1) ohne Auktion: %2"_s.arg(platz).arg(Text));
        return;
    }
    // The control knows the row it was given; the list may have been re-sorted or cut since.
    const int zeile = zeileDerAuktion(nummer, bericht.ListIndex);
    if (zeile == 0)
        m_log.DebugKv(u"WebBieten(%1): Auktion %2 nicht mehr in der Liste: %3"_s.arg(platz).arg(nummer, Text));
    const Zustand vorher = zeile != 0 ? m_tabelle.zeile(zeile).zustand : Zustand::Keiner;
    const Statuscode code = bericht.code;
    if (MitErgebnis(code))
        p.ergebnis = true;
    const bool ohneErgebnis = OhneErgebnis(bericht, p.ergebnis);
    if (code == Statuscode::AuktionBeendet && p.ergebnis)
        m_erledigt.insert(nummer, p.MaxGebot);
    // A row the user switched to manual keeps its slot, so that the repeated stop changes nothing.
    if (Beendet(code) && (zeile == 0 || IstScharf(vorher)))
        p.AuktionsNr.clear();
    if (zeile != 0 && IstScharf(vorher))
        zeileMelden(p, {nummer, Text, code, zeile, vorher, ohneErgebnis, bericht.gebotAngenommen});
    m_anbindung.statusweitergabe(Text);
}

void Gebotsverteilung::zeileMelden(const Platz &p, const Meldung &m)
{
    const Spalteneintrag e = SpalteNach(m.code, m.vorher);
    if (Unterwegs(m.code))
        m_fehlgeschlagen.remove(m.nummer);
    ergebnisProtokollieren(m);
    if (m.ohneErgebnis) {
        fehlschlagZeigen(m.zeile, m.nummer, p.MaxGebot, m.text);
        return;
    }
    m_tabelle.gebotsstand(m.nummer, e.zustand, e.text);
    if (MitErgebnis(m.code))
        Q_EMIT ausgang(m.nummer, m_tabelle.zeile(m.zeile).Titel, e.zustand, QString());
}

void Gebotsverteilung::ergebnisProtokollieren(const Meldung &m)
{
    if (m.code == Statuscode::Höchstbieter)
        m_log.DebugKv(u"Gebot auf Auktion %1 gesetzt: Höchstbietender"_s.arg(m.nummer));
    // A bid the site took and another bidder topped is no bid it refused.
    if (m.code == Statuscode::Überboten)
        m_log.DebugKv(m.gebotAngenommen
                          ? u"Gebot auf Auktion %1 gesetzt und überboten"_s.arg(m.nummer)
                          : u"Gebot auf Auktion %1 zu niedrig"_s.arg(m.nummer));
}

void Gebotsverteilung::stoppen(int i)
{
    const Platz &p = m_plätze[size_t(i - 1)];
    p.kv->GebotSet(Gebotsauftrag::Rückzug(p.AuktionsNr), p.ListIndex);
}

void Gebotsverteilung::fristenPrüfen()
{
    const QDateTime jetzt = m_uhr.jetzt();
    for (int i = 1; i <= platzAnzahl(); ++i) {
        Platz &p = m_plätze[size_t(i - 1)];
        if (p.AuktionsNr.isEmpty() || !p.Gebotszeit.isValid() || jetzt < p.Gebotszeit.addSecs(NachlaufSekunden))
            continue;
        const QString nummer = std::exchange(p.AuktionsNr, QString());
        if (p.ergebnis) {
            // The site answered; the slot is free for other auctions.
            m_erledigt.insert(nummer, p.MaxGebot);
            continue;
        }
        // Freed first: the stop then speaks for no auction and leaves the row alone.
        p.kv->GebotSet(Gebotsauftrag::Rückzug(nummer), p.ListIndex);
        const int zeile = zeileDerAuktion(nummer, p.ListIndex);
        const Zustand zustand = zeile != 0 ? m_tabelle.zeile(zeile).zustand : Zustand::Keiner;
        if (zustand == Zustand::Höchstbieter || zustand == Zustand::Überboten) {
            // No answer to the confirmation came, but the item page tells how the auction stands.
            m_log.DebugKv(u"Gebot auf Auktion %1: Ergebnis laut Artikelseite %2"_s.arg(nummer, ZustandText(zustand)));
            m_erledigt.insert(nummer, p.MaxGebot);
            Q_EMIT ausgang(nummer, m_tabelle.zeile(zeile).Titel, zustand, QString());
            continue;
        }
        fehlschlagZeigen(IstScharf(zustand) ? zeile : 0, nummer, p.MaxGebot,
                         u"kein Ergebnis der Seite %1 s nach der Bietzeit"_s.arg(NachlaufSekunden));
    }
}

void Gebotsverteilung::GebotRE()
{
    for (int i = 1; i <= platzAnzahl(); ++i) {
        Platz &p = m_plätze[size_t(i - 1)];
        if (p.AuktionsNr.isEmpty())
            continue;
        // The user deleted the auction: its bid must not go out any more.
        if (zeileDerAuktion(p.AuktionsNr, p.ListIndex) == 0) {
            m_log.DebugKv(u"Gebot auf Auktion %1 gestoppt: nicht mehr in der Liste"_s.arg(p.AuktionsNr));
            stoppen(i);
            continue;
        }
        QString nr;
        qint32 zeile = 0;
        p.kv->StatuspAbfrage(nr, zeile);
        if (zeile >= 1 && zeile <= m_tabelle.anzahl() && m_tabelle.zeile(zeile).AuktionsNr == nr)
            p.kv->StatusP();
    }
    // A reload starts every row from its stored status; a failed bid must not read "Auto" again.
    for (auto f = m_fehlgeschlagen.cbegin(); f != m_fehlgeschlagen.cend(); ++f) {
        const int zeile = zeileDerAuktion(f.key(), 0);
        if (zeile != 0 && m_tabelle.zeile(zeile).zustand == Zustand::Auto
            && f.value() && m_tabelle.zeile(zeile).MeinGebot == f.value())
            m_tabelle.gebotGescheitert(f.key());
    }
}
