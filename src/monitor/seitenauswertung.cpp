#include "seitenauswertung.h"

#include "anzeigeschalter.h"
#include "auktionstabelle.h"
#include "belegung.h"
#include "debuglog.h"
#include "kontowerte.h"
#include "loescher.h"
#include "seitenmarken.h"
#include "texthelfer.h"
#include "uhr.h"
#include "windows1252.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {
// 1-based position of what in text (letter case counts); 0 when absent.
qsizetype Position(const QString &text, const QString &was)
{
    return Finden(text, was) + 1;
}

// The bid count the link text gives: digits only; nothing for anything else.
std::optional<qint64> GeboteZahl(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // toLongLong alone would also accept a sign, so "+5" is refused here; ok then catches numbers
    // beyond 64 bits.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 zahl = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(zahl) : std::nullopt;
}

// What the page says beside the price. Both phrases count only before the description, so
// words of the seller do not. Sofortkauf is known only for bids and for buy-it-now.
struct Angebotsangabe
{
    Angebotsart art = Angebotsart::Keine;
    qint64 anzahl = 0;
    std::optional<bool> sofortkauf;
};

Angebotsangabe AngebotLesen(const Seitenangaben &a)
{
    Angebotsangabe angebot;
    if (const std::optional<qint64> anzahl = GeboteZahl(a.GeboteText.trimmed())) {
        angebot = {Angebotsart::Gebote, *anzahl, false};
        return angebot;
    }
    // Without a description PosBeschreibung is 0 and neither phrase counts. Buy-it-now is tested
    // last and replaces Liste: positions 40 for Liste, 90 for Sofort and 500 for the description
    // give Sofort. Liste alone leaves sofortkauf empty, so the row keeps its flag.
    if (0 < a.PosListe && a.PosListe < a.PosBeschreibung)
        angebot.art = Angebotsart::Liste;
    if (1 < a.PosSofort && a.PosSofort < a.PosBeschreibung)
        angebot = {Angebotsart::Sofort, 0, true};
    return angebot;
}

// The status text for a row whose account is not the high bidder; "" where the column stays.
QString StatusText(Zustand zustand)
{
    if (zustand == Zustand::Keiner || zustand == Zustand::Höchstbieter)
        return {};
    return ZustandText(zustand);
}
}


Seitenkopf SeitenkopfLesen(QString &seite)
{
    const SeitenMarken &marken = SeitenMarken::standard();
    Seitenkopf kopf;
    int start = 1;
    kopf.EndeText = TextZwischen(seite, marken.EndeMarken.start, marken.EndeMarken.ende, start);
    kopf.Titel = TextZwischen(seite, marken.TitelMarken.start, marken.TitelMarken.ende, start);
    kopf.Nummer = TextZwischen(seite, marken.NummerMarken.start, marken.NummerMarken.ende, start);
    return kopf;
}

std::optional<Seitenangaben> SeiteLesen(QString seite)
{
    const SeitenMarken &marken = SeitenMarken::standard();
    Seitenangaben a;
    int start = 1;

    // The end time stands in the page title: from two characters before its first point to
    // two characters after its last colon.
    const QString endText = SeitenkopfLesen(seite).EndeText;
    // In " 13.12.06 19:45:30 " the first point is at index 3, so p is 4; the last colon at 15
    // makes q 16. länge is then 17, and mid(1, 17) gives "13.12.06 19:45:30".
    const qsizetype p = endText.indexOf(u'.') + 1;
    const qsizetype q = endText.lastIndexOf(u':') + 1;
    const qsizetype länge = q - p + 5;
    // p is 0 without a point, and up to 2 it lacks two characters in front. A negative länge must
    // not reach mid, which takes -1 as the whole rest.
    if (p <= 2 || länge < 0)
        return std::nullopt;
    a.Endezeit = endText.mid(p - 3, länge);

    // Measured before the price cut and on one and the same text, because AngebotLesen compares
    // the three positions with each other.
    a.PosSofort = Position(seite, u"Sofort-Kauf"_s);
    a.PosListe = Position(seite, u"Liste der Höchstbietenden"_s);
    a.PosBeschreibung = Position(seite, u"Beschreibung"_s);

    start = 1;
    a.Preis = TextZwischen(seite, marken.PreisMarken.start, marken.PreisMarken.ende, start).trimmed();

    static const QString geboteMarken[] = {u"Gebot (e)</a>"_s, u"Gebot(e)</a>"_s, u"Gebote</a>"_s, u"Gebot</a>"_s};
    // There is no break, so when several markers occur, the last one in the array decides
    // GeboteText.
    for (const QString &marke : geboteMarken) {
        if (Finden(seite, marke) >= 0)
            a.GeboteText = TextVor(seite, marke, u">"_s);
    }

    // The first member link between the price and the seller section is the high bidder.
    QString kopf = seite.left(Position(seite, u"Angaben zum Verkäufer"_s));
    start = 1;
    // Without the seller heading Position gives 0 and kopf is empty, so a later member link is not
    // taken for the high bidder.
    a.Höchstbieter = TextZwischen(kopf, u"userid="_s, u"&"_s, start);
    return a;
}

Seitenauswertung::Seitenauswertung(const Uhr &uhr, AuktionsTabelle &tabelle, const Belegung &belegung,
                                   const Kontowerte &konto, const Anzeigeschalter &schalter, Löscher &löscher,
                                   DebugLog &log)
    : m_uhr(uhr)
    , m_tabelle(tabelle)
    , m_belegung(belegung)
    , m_konto(konto)
    , m_schalter(schalter)
    , m_löscher(löscher)
    , m_log(log)
{
}

bool Seitenauswertung::SeiteAuswerten(const QString &datei, int zeile)
{
    if (m_belegung.belegt())
        return false;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!f.exists())
            return false;
        m_log.DebugKv(u"SeiteAuswerten Fehler "_s + QString::number(int(f.error())) + u' ' + f.errorString());
        m_löscher.LöscherAdd(datei);
        return true;
    }
    QString roh = ausWindows1252(f.readAll());
    f.close();
    const QString seite = NullenEntfernen(roh);
    m_löscher.LöscherAdd(datei);
    if (const std::optional<Seitenangaben> angaben = SeiteLesen(seite))
        Anwenden(*angaben, zeile);
    return true;
}

void Seitenauswertung::Anwenden(const Seitenangaben &a, int zeile)
{
    const Angebotsangabe angebot = AngebotLesen(a);
    if (zeile < 1 || zeile > m_tabelle.anzahl())
        return;
    const QString nummer = m_tabelle.zeile(zeile).AuktionsNr;
    if (angebot.sofortkauf && m_tabelle.zeile(zeile).Sofortkauf != *angebot.sofortkauf)
        m_tabelle.sofortkaufGelesen(nummer, *angebot.sofortkauf);

    AuctionEntry neu = m_tabelle.zeile(zeile);
    if (!endeÜbernehmen(a, neu))
        return;
    std::optional<Betrag> preis;
    if (!a.Preis.isEmpty()) {
        preis = Betrag::lesen(a.Preis);
        if (!preis) {
            m_tabelle.endeGelesen(nummer, neu.Endzeit, neu.EndzeitDatum, neu.Restzeit);
            return;
        }
        neu.Preis = preis;
        neu.Angebot = angebot.art;
        neu.GeboteAnzahl = angebot.anzahl;
    }
    statusÜbernehmen(a, neu, preis);

    const AuctionEntry &alt = m_tabelle.zeile(zeile);
    const QString schlüssel = nummer.trimmed();
    const bool beendet = neu.EndzeitDatum.isValid() && neu.EndzeitDatum <= m_uhr.jetzt();
    if (!beendet)
        m_laufendGelesen.insert(schlüssel);
    const bool gewendet = beendet
        && ((alt.zustand == Zustand::Höchstbieter && neu.zustand == Zustand::Überboten)
            || (alt.zustand == Zustand::Fehler && neu.zustand == Zustand::Höchstbieter));
    // Only an end seen in this run is news; a list of old auctions tells nothing at each start.
    const bool entschieden = beendet && m_laufendGelesen.contains(schlüssel)
        && (neu.zustand == Zustand::Höchstbieter || neu.zustand == Zustand::Überboten);
    const bool melden = (gewendet || entschieden) && m_ausgangGemeldet.value(schlüssel) != neu.zustand;
    if (melden)
        m_ausgangGemeldet.insert(schlüssel, neu.zustand);
    if (const Seitenstand stand = Seitenstand::von(neu); stand != Seitenstand::von(alt))
        m_tabelle.seiteGelesen(nummer, stand);
    if (beendet)
        Q_EMIT nachEndeGelesen(neu.AuktionsNr, a.Höchstbieter);
    if (melden)
        Q_EMIT ausgangNachEnde(neu.AuktionsNr, neu.Titel, neu.zustand);
}

QString AusgangNachEndeText(const QString &nummer, Zustand ausgang)
{
    if (ausgang == Zustand::Höchstbieter)
        return u"Auktion %1 gewonnen"_s.arg(nummer.trimmed());
    return u"Auktion %1 beendet, Sie wurden überboten"_s.arg(nummer.trimmed());
}

bool Seitenauswertung::endeÜbernehmen(const Seitenangaben &a, AuctionEntry &neu) const
{
    // An empty cut never blanks the column.
    const QString endezeit = a.Endezeit.trimmed();
    if (endezeit.isEmpty())
        return true;
    const std::optional<QDateTime> ende = DatumLesen(endezeit);
    if (!ende)
        return false;
    neu.Endzeit = endezeit;
    neu.EndzeitDatum = ende->toUTC();
    if (!m_schalter.CountdownAn)
        neu.Restzeit.reset();
    return true;
}

void Seitenauswertung::statusÜbernehmen(const Seitenangaben &a, AuctionEntry &neu,
                                        const std::optional<Betrag> &preis) const
{
    const QString user = m_konto.AuktionsUser;
    QString status;
    if (!a.Höchstbieter.isEmpty() && a.Höchstbieter != user && neu.zustand == Zustand::Höchstbieter
        && neu.EndzeitDatum.isValid() && neu.EndzeitDatum <= m_uhr.jetzt()) {
        // A rival's bid in the last seconds won: the auction is not ours to pay.
        neu.zustand = Zustand::Überboten;
        neu.HBPreis = Betrag(0);
        status = ZustandText(neu.zustand);
        m_log.DebugKv(u"Auktion %1 beendet, Höchstbietender ist %2"_s.arg(neu.AuktionsNr, a.Höchstbieter));
    } else if (!a.Höchstbieter.isEmpty() && a.Höchstbieter == user) {
        if (neu.zustand == Zustand::Setzen || neu.zustand == Zustand::Warten) {
            status = ZustandText(neu.zustand);
        } else {
            neu.zustand = Zustand::Höchstbieter;
            status = u"H. B."_s;
            neu.HBPreis = preis.value_or(Betrag(0));
        }
    } else {
        status = StatusText(neu.zustand);
    }
    if (!status.isEmpty())
        neu.Status = status;
}
