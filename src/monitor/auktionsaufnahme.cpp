/*
 * Turns auction numbers into stored records, one page fetch per number. A request gets a fetcher
 * index i, which also selects its entries in Seitendateien and Nummern; Empfangen parks the page's
 * path there, and the timer tick reads it, stores the record and reports the result. Results
 * gather in m_runde until a tick finds no page to read and no number open, and then Fertig
 * announces the round. Bids come either from m_vorgaben, keyed by auction number, or from the
 * user's input.
 */
#include "auktionsaufnahme.h"

#include "abrufrotation.h"
#include "auktionsspeicher.h"
#include "betrag.h"
#include "debuglog.h"
#include "loescher.h"
#include "seitenauswertung.h"
#include "texthelfer.h"
#include "wincoms.h"
#include "windows1252.h"

#include <QFile>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// Empty text passes because it stands for no bid; text that is neither empty nor an amount makes
// Seitelesen store the auction without it.
bool GebotLesbar(const QString &text)
{
    return text.trimmed().isEmpty() || Betrag::lesen(text).has_value();
}

QString Aufnahmetext(const Aufnahmeergebnis &ergebnis, bool eigene)
{
    using Art = Aufnahmeergebnis::Art;
    const QString &nr = ergebnis.AuktionsNr;
    // Without a default branch the compiler can warn when a new Art has no text here; the empty
    // return after the switch serves only values outside the enum.
    switch (ergebnis.art) {
    case Art::Gespeichert:
        return eigene ? u"Auktion wurde gespeichert"_s : u"Auktion %1 wurde gespeichert"_s.arg(nr);
    case Art::KeinBetrag:
        return u"Auktion %1 wurde ohne Gebot gespeichert: das Gebot ist kein Betrag"_s.arg(nr);
    case Art::NichtGefunden: return u"Die Auktion %1 wurde bei eBay nicht gefunden."_s.arg(nr);
    case Art::AbrufFehlgeschlagen:
        return u"Fehler beim Auktionspeichern: Die Seite der Auktion %1 konnte nicht abgerufen werden."_s.arg(nr);
    case Art::SeiteUnlesbar:
        return u"Fehler beim Auktionspeichern: Die Seite der Auktion %1 konnte nicht gelesen werden."_s.arg(nr);
    case Art::NichtGespeichert:
        return u"Fehler beim Auktionspeichern: Die Auktion %1 wurde nicht gespeichert; das Ereignisprotokoll nennt "
               "den Grund."_s.arg(nr);
    case Art::KeineNummer: return u"„%1“ ist keine Auktionsnummer."_s.arg(Zitat(nr));
    }
    return {};
}

// A single result keeps its own text with the cause. Several are only counted: of three auctions
// with one failed, the user reads "2 von 3" and the number of the failed one. An auction stored
// without its bid counts as stored.
QString Aufnahmemeldung(const QList<Aufnahmeergebnis> &runde, bool eigene)
{
    if (runde.size() == 1)
        return Aufnahmetext(runde.first(), eigene);
    QStringList fehlen;
    for (const Aufnahmeergebnis &e : runde)
        if (!e.gespeichert())
            fehlen << e.AuktionsNr;
    if (fehlen.isEmpty())
        return u"Auktionen wurden gespeichert"_s;
    return u"%1 von %2 Auktionen wurden gespeichert; nicht gespeichert: %3"_s.arg(runde.size() - fehlen.size())
        .arg(runde.size())
        .arg(fehlen.join(u", "_s));
}

Auktionsaufnahme::Auktionsaufnahme(const Uhr &uhr, DebugLog &log, AuktionsSpeicher &speicher, Löscher &löscher,
                                   const Abrufrotation &abruf, const QString &temp, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_log(log)
    , m_speicher(speicher)
    , m_löscher(löscher)
    , m_abruf(abruf)
    , m_temp(temp)
{
    // Element 0 is a placeholder without a connection, so that fetcher numbers start at 1 in
    // WinComM and Seitendateien alike.
    WinComM.push_back(std::make_unique<WinComS>(m_uhr, m_log, m_temp));
    Seitendateien.append(QString());
    TimerDatei.setInterval(200);
    connect(&TimerDatei, &QTimer::timeout, this, [this] { TimerDateiTakt(); });
}

Auktionsaufnahme::~Auktionsaufnahme() = default;

// Takes the first fetcher whose State() is 0, or adds one to the pool: with fetchers 1 and 2 both
// non-zero, the result is 3.
int Auktionsaufnahme::FreierAbrufer()
{
    for (std::size_t i = 1; i < WinComM.size(); ++i)
        if (WinComM.at(i)->State() == 0)
            return static_cast<int>(i);
    const int neu = static_cast<int>(WinComM.size());
    auto abrufer = std::make_unique<WinComS>(m_uhr, m_log, m_temp);
    // The index is captured by value, so a fetcher must keep its place in WinComM for as long as
    // it lives; removing or reordering elements would book pages under the wrong auction.
    connect(abrufer.get(), &WinComS::Empfangen, this,
            [this, neu](const QString &datei, int, const QString &, const QString &) { Empfangen(neu, datei); });
    WinComM.push_back(std::move(abrufer));
    return neu;
}

// A refused number is emitted directly and not through melden, so it does not enter m_runde and
// brings about no completion by itself.
std::optional<QString> Auktionsaufnahme::nummerAnnehmen(const QString &AuktionsNr)
{
    const std::optional<QString> nummer = Artikelnummer(AuktionsNr);
    if (!nummer) {
        const QString grund =
            u"Auktionsaufnahme: Auktionsnummer \"%1\" ist keine Zahl, nicht abgerufen"_s.arg(Zitat(AuktionsNr));
        m_log.DebugKv(grund);
        Q_EMIT aufgenommen({AuktionsNr.trimmed(), Aufnahmeergebnis::Art::KeineNummer, grund});
    }
    return nummer;
}

void Auktionsaufnahme::AuktionSenden(const QString &AuktionsNr, bool EndeRückgabe)
{
    const std::optional<QString> nummer = nummerAnnehmen(AuktionsNr);
    if (!nummer)
        return;
    // Set only after the number was accepted, so a refused request does not change how waiting
    // pages are read.
    this->EndeRückgabe = EndeRückgabe;
    // A bid left from an earlier AuktionMitGebotSenden for this number would otherwise take
    // precedence over the user's input.
    m_vorgaben.remove(*nummer);
    anfordern(*nummer);
}

void Auktionsaufnahme::AuktionMitGebotSenden(const QString &AuktionsNr, std::optional<Betrag> gebot)
{
    const std::optional<QString> nummer = nummerAnnehmen(AuktionsNr);
    if (!nummer)
        return;
    // An entry without a value counts too: its presence says that the bid was decided, its empty
    // optional that there is none.
    m_vorgaben.insert(*nummer, gebot);
    anfordern(*nummer);
}

void Auktionsaufnahme::anfordern(const QString &nummer)
{
    const int i = FreierAbrufer();
    // The lists grow to cover index i before the request is sent, since Empfangen writes to them
    // by that index. With i = 3 and one element, three are added.
    while (Seitendateien.size() <= i)
        Seitendateien.append(QString());
    Nummern.resize(Seitendateien.size());
    Nummern[i] = nummer;
    WinComM.at(i)->ISender(m_abruf.Artikeladresse(nummer));
}

void Auktionsaufnahme::Empfangen(int i, const QString &Datei)
{
    if (!Datei.isEmpty()) {
        Seitendateien[i] = Datei;
        // Starting a running timer begins its 200 ms anew, so pages arriving in quick succession
        // are read together on one tick.
        TimerDatei.start(200);
        return;
    }
    const QString grund = u"Auktionsaufnahme: Abruf der Auktion %1 ohne Seite"_s.arg(Nummern.value(i));
    m_log.DebugKv(grund);
    melden({Nummern.value(i), Aufnahmeergebnis::Art::AbrufFehlgeschlagen, grund});
    m_vorgaben.remove(Nummern.value(i));
    // Cleared last, because the steps above look the number up through this slot.
    Nummern[i].clear();
    // The completion follows on the next tick, as after a page.
    TimerDatei.start(200);
}

void Auktionsaufnahme::melden(const Aufnahmeergebnis &ergebnis)
{
    m_runde.append(ergebnis);
    Q_EMIT aufgenommen(ergebnis);
}

// Reads one fetched page and tries to store its auction. It returns the result without reporting
// it; TimerDateiTakt does that after freeing the slot. The checks for title and end time come
// before the user's input is touched.
Aufnahmeergebnis Auktionsaufnahme::Seitelesen(const QString &datei, const QString &auktionsNr)
{
    using Art = Aufnahmeergebnis::Art;
    // A reason goes both to the event log and into the result.
    const auto ergebnis = [this, &auktionsNr](Art art, const QString &grund = {}) {
        if (!grund.isEmpty())
            m_log.DebugKv(grund);
        return Aufnahmeergebnis{auktionsNr, art, grund};
    };
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        return ergebnis(Art::SeiteUnlesbar, u"Auktionsaufnahme TimerDatei Fehler "_s + QString::number(int(f.error()))
                                                + u' ' + f.errorString());
    }
    QString seite = ausWindows1252(f.readAll());
    f.close();
    // With the line breaks gone, a title or end time that spans lines is parsed as one piece.
    seite.remove(u'\r');
    seite.remove(u'\n');

    const auto vorgabe = m_vorgaben.constFind(auktionsNr);
    const bool vorgegeben = vorgabe != m_vorgaben.cend();
    // A preset decides alone: with an empty one the auction becomes "Manuell" even if the input
    // says to bid automatically. Without a preset it takes the user's own request, an input object
    // and its autoBieten together.
    const bool mitGebot = vorgegeben ? vorgabe->has_value() : EndeRückgabe && m_eingabe && m_eingabe->autoBieten();
    const QString status = mitGebot ? u"Auto"_s : u"Manuell"_s;
    const Seitenkopf kopf = SeitenkopfLesen(seite);
    const QString ende = kopf.EndeText.trimmed();
    const QString &titel = kopf.Titel;
    const QString nummer = ZahlFiltern(kopf.Nummer.trimmed());
    if (titel.isEmpty())
        return ergebnis(Art::NichtGefunden, u"Auktionsaufnahme: Seite ohne Titel "_s + datei);
    // The file reader takes a record only with an end time it can read; any other text would
    // leave the auction unwatched with a message about its line.
    if (!DatumLesen(ende)) {
        return ergebnis(Art::NichtGespeichert,
                        u"Auktionsaufnahme: Endzeit \"%1\" der Auktion %2 ist kein Datum, nicht gespeichert"_s.arg(
                            Zitat(ende), auktionsNr));
    }
    // Stored watched only: the bid typed is let go. A page that is not stored leaves the input as it is.
    if (!mitGebot && !vorgegeben && m_eingabe)
        m_eingabe->gebotVerwerfen();
    // The auction is the one asked for; a page may claim any number.
    if (nummer != auktionsNr)
        m_log.DebugKv(u"Auktionsaufnahme: Seite nennt Auktion %1, gespeichert als %2"_s.arg(nummer, auktionsNr));
    // m_eingabe is not null here, since without a preset mitGebot is true only when it is set.
    QString gebot = vorgegeben ? Betrag::anzeige(*vorgabe) : mitGebot ? m_eingabe->gebot() : QString();
    QString ohneGebot;
    if (!GebotLesbar(gebot)) {
        ohneGebot = u"Auktionsaufnahme: Gebot ist kein Betrag, gespeichert ohne Gebot: "_s + gebot;
        m_log.DebugKv(ohneGebot);
        gebot.clear();
    }
    if (!m_speicher.AuktionSpeichern(AuktionsSpeicher::Satzzeile(auktionsNr, titel, ende, gebot, status)))
        return ergebnis(Art::NichtGespeichert, u"Auktionsaufnahme: Auktion "_s + auktionsNr + u" nicht gespeichert"_s);
    // ohneGebot is filled only when the bid was dropped above, so a bid such as "abc" ends as
    // KeinBetrag although the record was stored.
    return ergebnis(ohneGebot.isEmpty() ? Art::Gespeichert : Art::KeinBetrag, ohneGebot);
}

void Auktionsaufnahme::TimerDateiTakt()
{
    bool gelesen = false;
    // Runs by index and asks for the size on each pass, because a receiver of aufgenommen may
    // request further auctions and make the list grow meanwhile.
    for (qsizetype i = 0; i < Seitendateien.size(); ++i) {
        const QString datei = Seitendateien.at(i);
        if (datei.isEmpty())
            continue;
        gelesen = true;
        const Aufnahmeergebnis ergebnis = Seitelesen(datei, Nummern.value(i));
        // Only after Seitelesen, which looks the preset up.
        m_vorgaben.remove(Nummern.value(i));
        m_löscher.LöscherAdd(datei);
        // The slot is emptied before melden, so a request made by a receiver does not have its new
        // entries wiped afterwards.
        Seitendateien[i].clear();
        Nummern[i].clear();
        melden(ergebnis);
    }
    // The round ends once every auction asked for has its result; a fetch always ends, at the
    // latest by its time-out.
    const bool offen = std::any_of(Nummern.cbegin(), Nummern.cend(), [](const QString &n) { return !n.isEmpty(); });
    // A tick that read a page does not end the round itself. If two pages wait and nothing else is
    // open, this tick reads both and the next one, 200 ms later, calls Fertig.
    if (gelesen || offen || m_runde.isEmpty())
        return;
    Fertig();
}

void Auktionsaufnahme::Fertig()
{
    TimerDatei.stop();
    // The results are moved out before the signals, so anything a receiver requests in response
    // belongs to a new round.
    const QList<Aufnahmeergebnis> runde = std::exchange(m_runde, {});
    Q_EMIT Statusweitergabe(Aufnahmemeldung(runde, EndeRückgabe));
    Q_EMIT fertig(EndeRückgabe);
}

void Auktionsaufnahme::Closer()
{
    for (std::size_t i = 1; i < WinComM.size(); ++i)
        WinComM.at(i)->Closer();
    // Entries are emptied but not removed, which keeps the indexes in step with the fetchers in
    // WinComM. Page files not yet read go to the Löscher, as they do after reading.
    for (QString &datei : Seitendateien) {
        if (!datei.isEmpty())
            m_löscher.LöscherAdd(datei);
        datei.clear();
    }
    // A number left here would count as open and keep later rounds from ending.
    for (QString &nummer : Nummern)
        nummer.clear();
    m_vorgaben.clear();
    TimerDatei.stop();
    m_runde.clear();
}
