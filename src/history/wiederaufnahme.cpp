/*
 * Puts a history row back in the list in two steps. aufnehmen turns down what cannot go back, or
 * notes the request in m_offen and passes it to the Auktionsaufnahme; the answer comes later
 * through its signal and is matched by auction number. Both ways end in melden, which emits
 * beendet.
 */
#include "wiederaufnahme.h"

#include "auktionstabelle.h"
#include "debuglog.h"
#include "uhr.h"

using namespace Qt::StringLiterals;

Wiederaufnahme::Wiederaufnahme(const Uhr &uhr, DebugLog &log, const AuktionsTabelle &tabelle,
                               Auktionsaufnahme &aufnahme, std::function<void(const QString &)> gelöschtAufheben,
                               QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_log(log)
    , m_tabelle(tabelle)
    , m_aufnahme(aufnahme)
    , m_gelöschtAufheben(std::move(gelöschtAufheben))
{
    // The signal also reports auctions that others asked for, so the slot answers only numbers
    // found in m_offen.
    connect(&m_aufnahme, &Auktionsaufnahme::aufgenommen, this, &Wiederaufnahme::aufgenommen);
}

// The end must lie strictly after jetzt: a row ending exactly now is refused unless it was
// deleted, while a deleted one may go back even long after its end.
bool Wiederaufnahme::möglich(const Verlaufseintrag &e, const QDateTime &jetzt)
{
    return e.ausgang == Ausgang::Gelöscht || !e.ende.isValid() || e.ende > jetzt;
}

void Wiederaufnahme::aufnehmen(const Verlaufseintrag &e)
{
    using Art = Wiederaufnahmeergebnis::Art;
    const QString &nr = e.nummer;
    if (m_offen.contains(nr))
        return melden(nr, Art::Laeuft, u"Die Auktion %1 wird schon wieder aufgenommen."_s.arg(nr));
    if (m_tabelle.zeileVon(nr) > 0)
        return melden(nr, Art::SchonInListe, u"Die Auktion %1 steht schon in der Liste."_s.arg(nr));
    if (!möglich(e, m_uhr.jetzt()))
        return melden(nr, Art::Beendet, u"Die Auktion %1 ist beendet und wird nicht wieder aufgenommen."_s.arg(nr));
    m_log.DebugKv(u"Verlauf: Auktion %1 wird wieder aufgenommen, Gebot \"%2\""_s.arg(nr, Betrag::anzeige(e.meinGebot)));
    // Noted before the request goes out, because a refused number is answered inside the call
    // below.
    m_offen.insert(nr, {e.ausgang == Ausgang::Gelöscht, e.meinGebot});
    m_aufnahme.AuktionMitGebotSenden(nr, e.meinGebot);
}

void Wiederaufnahme::aufgenommen(const Aufnahmeergebnis &ergebnis)
{
    const auto offen = m_offen.constFind(ergebnis.AuktionsNr);
    if (offen == m_offen.cend())
        return;
    // Copied first: erasing the entry invalidates the iterator.
    const Offen was = offen.value();
    m_offen.erase(offen);
    if (!ergebnis.gespeichert()) {
        m_log.DebugKv(u"Verlauf: Auktion %1 nicht wieder aufgenommen: %2"_s.arg(ergebnis.AuktionsNr, ergebnis.grund));
        return melden(ergebnis.AuktionsNr, Wiederaufnahmeergebnis::Art::Fehlgeschlagen, Aufnahmetext(ergebnis, false));
    }
    // Reached only once the auction is stored; after a failure the deleted mark stays.
    if (was.gelöscht)
        m_gelöschtAufheben(ergebnis.AuktionsNr);
    const QString &nr = ergebnis.AuktionsNr;
    melden(nr, Wiederaufnahmeergebnis::Art::Aufgenommen,
           was.gebot ? u"Die Auktion %1 ist wieder in der Liste, mit Auto Bieten zu %2 €."_s.arg(nr, was.gebot->anzeige())
                     : u"Die Auktion %1 ist wieder in der Liste, ohne Gebot."_s.arg(nr));
}

void Wiederaufnahme::melden(const QString &nummer, Wiederaufnahmeergebnis::Art art, const QString &text)
{
    Q_EMIT beendet({nummer, art, text});
}
