#include "seitenauswertung.h"

#include "auktionstabelle.h"
#include "debuglog.h"
#include "loescher.h"
#include "seitenmarken.h"
#include "texthelfer.h"
#include "uhr.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {
// 1-based position of what in text (letter case counts); 0 when absent.
qsizetype Position(const QString &text, const QString &was)
{
    return Finden(text, was) + 1;
}

// Digits only, written with at least three digits; "" for anything else.
QString GeboteZahl(const QString &text)
{
    if (text.isEmpty())
        return {};
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return {};
    }
    QString ziffern = text;
    while (ziffern.size() > 1 && ziffern.startsWith(u'0'))
        ziffern.remove(0, 1);
    return ziffern.rightJustified(3, u'0');
}

// The status text for a row whose account is not the high bidder; "" where the column stays.
QString StatusText(Zustand zustand)
{
    if (zustand == Zustand::Keiner || zustand == Zustand::Höchstbieter)
        return {};
    return ZustandText(zustand);
}
}


std::optional<Seitenangaben> SeiteLesen(QString seite)
{
    const SeitenMarken &marken = SeitenMarken::standard();
    Seitenangaben a;
    int start = 1;

    // The end time stands in the page title: from two characters before its first point to
    // two characters after its last colon.
    const QString endText = TextZwischen(seite, marken.EndeMarken.start, marken.EndeMarken.ende, start);
    const qsizetype p = endText.indexOf(u'.') + 1;
    const qsizetype q = endText.lastIndexOf(u':') + 1;
    const qsizetype länge = q - p + 5;
    if (p <= 2 || länge < 0)
        return std::nullopt;
    a.Endezeit = endText.mid(p - 3, länge);

    // Title and item number are known already; reading them only moves on.
    start = 1;
    TextZwischen(seite, marken.TitelMarken.start, marken.TitelMarken.ende, start);
    start = 1;
    TextZwischen(seite, marken.NummerMarken.start, marken.NummerMarken.ende, start);

    a.PosSofort = Position(seite, u"Sofort-Kauf"_s);
    a.PosListe = Position(seite, u"Liste der Höchstbietenden"_s);
    a.PosBeschreibung = Position(seite, u"Beschreibung"_s);

    start = 1;
    a.Preis = TextZwischen(seite, marken.PreisMarken.start, marken.PreisMarken.ende, start).trimmed();

    static const QString geboteMarken[] = {u"Gebot (e)</a>"_s, u"Gebot(e)</a>"_s, u"Gebote</a>"_s, u"Gebot</a>"_s};
    for (const QString &marke : geboteMarken) {
        if (Finden(seite, marke) >= 0)
            a.GeboteText = TextVor(seite, marke, u">"_s);
    }

    // The first member link between the price and the seller section is the high bidder.
    QString kopf = seite.left(Position(seite, u"Angaben zum Verkäufer"_s));
    start = 1;
    a.Höchstbieter = TextZwischen(kopf, u"userid="_s, u"&"_s, start);
    return a;
}

Seitenauswertung::Seitenauswertung(const Uhr &uhr, AuktionsTabelle &tabelle, const bool &belegt, Löscher &löscher,
                                   DebugLog &log)
    : m_uhr(uhr)
    , m_tabelle(tabelle)
    , m_belegt(belegt)
    , m_löscher(löscher)
    , m_log(log)
{
}

bool Seitenauswertung::SeiteAuswerten(const QString &datei, int zeile)
{
    if (m_belegt)
        return false;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!f.exists())
            return false;
        m_log.DebugKv(u"SeiteAuswerten Fehler "_s + QString::number(int(f.error())) + u' ' + f.errorString());
        m_löscher.LöscherAdd(datei);
        return true;
    }
    QString roh = QString::fromLatin1(f.readAll());
    f.close();
    const QString seite = NullenEntfernen(roh);
    m_löscher.LöscherAdd(datei);
    if (const std::optional<Seitenangaben> angaben = SeiteLesen(seite))
        Anwenden(*angaben, zeile);
    return true;
}

void Seitenauswertung::Anwenden(const Seitenangaben &a, int zeile)
{
    const bool zeileDa = zeile >= 1 && zeile <= m_tabelle.anzahl();

    // Listing kind and bid count. Both phrases count only before the description, so words
    // of the seller do not.
    const QString g = GeboteZahl(a.GeboteText.trimmed());
    QString zusatz;
    std::optional<bool> sofortkauf;
    if (!g.isEmpty()) {
        zusatz = u"  G. "_s + g;
        sofortkauf = false;
    } else {
        if (0 < a.PosListe && a.PosListe < a.PosBeschreibung)
            zusatz = u"  Liste  "_s;
        if (1 < a.PosSofort && a.PosSofort < a.PosBeschreibung) {
            zusatz = u"  Sofort"_s;
            sofortkauf = true;
        }
    }
    if (!zeileDa)
        return;
    if (sofortkauf && m_tabelle.zeile(zeile).Sofortkauf != *sofortkauf)
        m_tabelle.ändern(zeile, [&](AuctionEntry &e) { e.Sofortkauf = *sofortkauf; });

    AuctionEntry neu = m_tabelle.zeile(zeile);
    const QString endezeit = a.Endezeit.trimmed();
    if (!endezeit.isEmpty()) {
        const std::optional<QDateTime> ende = DatumLesen(endezeit);
        if (!ende)
            return;
        neu.EndzeitDatum = *ende;
        // An empty cut never blanks the column.
        if (!CountdownAn())
            neu.Endzeit = a.Endezeit;
    }

    std::optional<double> preis;
    if (!a.Preis.isEmpty()) {
        preis = BetragWert(a.Preis);
        if (!preis) {
            m_tabelle.ändern(zeile, [&](AuctionEntry &e) { e = neu; });
            return;
        }
        neu.Gebote = BetragFormat(*preis) + zusatz;
    }

    const QString user = AuktionsUser();
    QString status;
    if (!a.Höchstbieter.isEmpty() && a.Höchstbieter != user && neu.zustand == Zustand::Höchstbieter
        && neu.EndzeitDatum.isValid() && neu.EndzeitDatum <= m_uhr.jetzt()) {
        // A rival's bid in the last seconds won: the auction is not ours to pay.
        neu.zustand = Zustand::Überboten;
        neu.HBPreis = 0;
        status = ZustandText(neu.zustand);
        m_log.DebugKv(u"Auktion %1 beendet, Höchstbietender ist %2"_s.arg(neu.AuktionsNr, a.Höchstbieter));
    } else if (!a.Höchstbieter.isEmpty() && a.Höchstbieter == user) {
        if (neu.zustand == Zustand::Setzen || neu.zustand == Zustand::Warten) {
            status = ZustandText(neu.zustand);
        } else {
            neu.zustand = Zustand::Höchstbieter;
            status = u"H. B."_s;
            neu.HBPreis = preis.value_or(0.0);
        }
    } else {
        status = StatusText(neu.zustand);
    }
    if (!status.isEmpty())
        neu.Status = status;

    const AuctionEntry &alt = m_tabelle.zeile(zeile);
    const bool gewendet = neu.EndzeitDatum.isValid() && neu.EndzeitDatum <= m_uhr.jetzt()
        && ((alt.zustand == Zustand::Höchstbieter && neu.zustand == Zustand::Überboten)
            || (alt.zustand == Zustand::Fehler && neu.zustand == Zustand::Höchstbieter));
    if (alt.EndzeitDatum != neu.EndzeitDatum || alt.Endzeit != neu.Endzeit || alt.Gebote != neu.Gebote
        || alt.Status != neu.Status || alt.zustand != neu.zustand || alt.HBPreis != neu.HBPreis)
        m_tabelle.ändern(zeile, [&](AuctionEntry &e) { e = neu; });
    if (gewendet)
        AusgangNachEnde(neu.AuktionsNr, neu.Titel, neu.zustand);
}
