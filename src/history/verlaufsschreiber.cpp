/*
 * Decides which outcome, reason and confirmation time an auction gets in the history. The events
 * come in through the public methods; gebotsausgang and bestätigt first remember the reason or the
 * confirmation, and eintragen then merges that with the list row, the bid group and the stored
 * entry. Auctions are addressed by trimmed number, and an end is judged by the site's clock, not
 * the PC's.
 */
#include "verlaufsschreiber.h"

#include "auktionstabelle.h"
#include "seitenzeit.h"
#include "verlaufsdatenbank.h"

using namespace Qt::StringLiterals;

Verlaufsschreiber::Verlaufsschreiber(const AuktionsTabelle &tabelle, Verlaufsdatenbank &verlauf, const Uhr &uhr,
                                     const Seitenzeit &seitenzeit, QObject *parent)
    : QObject(parent)
    , m_tabelle(tabelle)
    , m_verlauf(verlauf)
    , m_uhr(uhr)
    , m_seitenzeit(seitenzeit)
{
}

Ausgang Verlaufsschreiber::ausgangVon(Zustand zustand, const QString &keinGebot)
{
    switch (zustand) {
    case Zustand::Höchstbieter:
        return Ausgang::Gewonnen;
    case Zustand::Überboten:
        return Ausgang::Überboten;
    case Zustand::Keiner:
    case Zustand::Manuell:
        return Ausgang::NichtGeboten;
    case Zustand::Auto:
    case Zustand::Setzen:
    case Zustand::Warten:
    case Zustand::Bieten:
        // Armed to the end: left out on purpose, or the bid never went out.
        return keinGebot.isEmpty() ? Ausgang::Fehler : Ausgang::NichtGeboten;
    case Zustand::Fehler:
        break;
    }
    return Ausgang::Fehler;
}

void Verlaufsschreiber::seiteNachEnde(const QString &nummer, const QString &höchstbieter)
{
    eintragen(nummer, std::nullopt, &höchstbieter);
}

void Verlaufsschreiber::gebotsausgang(const QString &nummer, Zustand zustand, const QString &grund)
{
    const QString n = nummer.trimmed();
    if (zustand == Zustand::Fehler) {
        // The reason must be stored before eintragen runs, because that is where it is looked up.
        m_gründe.insert(n, grund);
        eintragen(n, Ausgang::Fehler);
    } else if (beendet(n)) {
        eintragen(n, std::nullopt);
    }
}

void Verlaufsschreiber::bestätigt(const QString &nummer, const QDateTime &gesendet, const QString &antwort)
{
    const QString n = nummer.trimmed();
    // The PC's send time is shifted by the site's offset, so that it can be compared with the
    // auction's end. It is kept even when no history row exists yet; a later eintragen picks it
    // up.
    m_landungen.insert(n, {gesendet.isValid() ? gesendet.addMSecs(m_seitenzeit.versatzMs).toUTC() : QDateTime(), antwort});
    if (m_verlauf.eintrag(n))
        eintragen(n, std::nullopt);
}

void Verlaufsschreiber::entfernt(const QStringList &nummern)
{
    int übernommen = 0;
    for (const QString &nummer : nummern) {
        const QString n = nummer.trimmed();
        bool gut = true;
        // No list row is left to copy from: an existing history entry stays as it is, otherwise a
        // bare one with number and outcome is written.
        if (!m_tabelle.zeileVon(n)) {
            Verlaufseintrag e;
            e.nummer = n;
            e.ausgang = Ausgang::Gelöscht;
            gut = m_verlauf.eintrag(n) || m_verlauf.schreiben(e);
        } else if (!beendet(n)) {
            gut = eintragen(n, Ausgang::Gelöscht);
        } else if (const auto alt = m_verlauf.eintrag(n); !alt || alt->ausgang == Ausgang::Gelöscht) {
            gut = eintragen(n, std::nullopt);
        }
        übernommen += gut ? 1 : 0;
    }
    const auto anzahl = [](qsizetype n) { return n == 1 ? u"1 Auktion"_s : u"%1 Auktionen"_s.arg(n); };
    if (übernommen == nummern.size())
        Q_EMIT status(anzahl(übernommen) + u" in den Verlauf übernommen"_s);
    else
        Q_EMIT status(u"%1 von %2 Auktionen in den Verlauf übernommen, die übrigen nicht (siehe Ereignisprotokoll)"_s
                          .arg(übernommen)
                          .arg(nummern.size()));
}

void Verlaufsschreiber::aufgenommen(const QString &nummer)
{
    // Only an entry marked as deleted is dropped; an auction with another outcome keeps its
    // history row.
    if (m_verlauf.gelöscht(nummer))
        m_verlauf.entfernen(nummer);
}

bool Verlaufsschreiber::beendet(const QString &nummer) const
{
    // Row 0 means the auction is not in the list, and such an auction does not count as ended.
    const int zeile = m_tabelle.zeileVon(nummer);
    if (!zeile)
        return false;
    const QDateTime &ende = m_tabelle.zeile(zeile).EndzeitDatum;
    return ende.isValid() && ende <= m_seitenzeit.jetzt(m_uhr);
}

bool Verlaufsschreiber::eintragen(const QString &nummer, std::optional<Ausgang> ausgang, const QString *höchstbieter)
{
    const int zeile = m_tabelle.zeileVon(nummer);
    if (!zeile)
        return false;
    const AuctionEntry &z = m_tabelle.zeile(zeile);
    const QString n = z.AuktionsNr.trimmed();
    const std::optional<Verlaufseintrag> alt = m_verlauf.eintrag(n);
    // Starting from the stored entry preserves what this call does not know, such as the high
    // bidder or a confirmation missing from m_landungen, which lives in memory only.
    Verlaufseintrag e = alt.value_or(Verlaufseintrag{});
    e.nummer = n;
    e.titel = z.Titel;
    e.ende = z.EndzeitDatum;
    e.meinGebot = z.MeinGebot;
    e.endpreis = z.Preis;
    e.gebote = z.Angebot == Angebotsart::Gebote ? z.GeboteAnzahl : 0;
    if (höchstbieter)
        e.hoechstbieter = *höchstbieter;
    e.ausgang = ausgang.value_or(ausgangVon(z.zustand, z.KeinGebot));
    if (const auto landung = m_landungen.constFind(n); landung != m_landungen.cend()) {
        e.bestätigtUm = landung->bestätigtUm;
        e.antwort = landung->antwort;
    }
    // Recomputed each time, since the end may have changed. An end at 20:00:00.000 and a
    // confirmation at 19:59:56.002 give 3998; a confirmation after the end gives a negative value.
    e.vorEndeMs.reset();
    if (e.bestätigtUm.isValid() && e.ende.isValid())
        e.vorEndeMs = e.bestätigtUm.msecsTo(e.ende);
    const Gruppenstand gruppe = m_gruppen ? m_gruppen(n) : Gruppenstand{};
    e.gruppe = gruppe.gruppe;
    e.gruppenGrund = gruppe.grund;
    // Held back by its group, an armed row ends without a bid, as its group wanted.
    if (gruppe.zurückgehalten && !ausgang && e.ausgang == Ausgang::Fehler)
        e.ausgang = Ausgang::NichtGeboten;
    if (e.ausgang == Ausgang::Fehler)
        e.grund = m_gründe.value(n, e.grund.isEmpty() ? u"Gebot nicht abgegeben"_s : e.grund);
    else if (e.ausgang == Ausgang::NichtGeboten)
        e.grund = gruppe.zurückgehalten ? gruppe.grund : z.KeinGebot;
    else
        e.grund.clear();
    // An unchanged entry counts as success without a write, so no change signal goes out either.
    if (alt && *alt == e)
        return true;
    return m_verlauf.schreiben(e);
}
