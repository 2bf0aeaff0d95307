#include "ie_kv.h"

#include "uhr.h"

#include <algorithm>
#include <utility>

// The bid time of a bid waiting on its review page: the timer that confirms it, and the checks
// before it that the site still knows the member.

namespace {
using namespace Qt::StringLiterals;

// The one-shot timer of the bid time is armed at most this far ahead and then again.
constexpr qint64 LängsteWarteMs = 3600 * 1000;
}

qint64 IE_Kv::bietmomentMs() const
{
    // To the millisecond: the bid time is the site's moment on this clock, which need not be a
    // whole second of it.
    return m_f.Gebottime.toMSecsSinceEpoch();
}

bool IE_Kv::bietzeitDa() const
{
    // Fired early by the measured way, so that the confirmation reaches the site at the moment.
    if (!m_f.Gebottime.isValid())
        return false;
    return m_uhr.jetzt().toMSecsSinceEpoch() >= bietmomentMs() - m_messung->vorlaufMs();
}

void IE_Kv::bietzeitAus()
{
    m_bietzeit.stop();
    m_sitzungsPrüfung.stop();
    m_plan->austragen(this);
}

void IE_Kv::bietzeitStellen()
{
    if (!m_f.WartetAufBietzeit || !m_f.Gebottime.isValid()) {
        bietzeitAus();
        return;
    }
    const qint64 jetzt = m_uhr.jetzt().toMSecsSinceEpoch();
    const qint64 ziel = bietmomentMs();
    m_plan->eintragen(this, ziel);
    m_bietzeit.start(int(std::clamp<qint64>(ziel - m_messung->vorlaufMs() - jetzt, 0, LängsteWarteMs)));
    m_sitzungsPrüfung.stop();
    for (const int vorlauf : SitzungsPrüfungSekunden) {
        // A check point only just passed is not taken again; one that falls on another bid's
        // last moments waits until that bid is on its way.
        const qint64 punkt = m_plan->ruhigAb(ziel - vorlauf * 1000LL, SitzungsPrüfungDauerMs);
        if (const qint64 rest = punkt - jetzt; rest > 500) {
            m_sitzungsPrüfung.start(int(std::min(rest, LängsteWarteMs)));
            break;
        }
    }
}

void IE_Kv::sitzungPrüfen()
{
    if (!m_f.WartetAufBietzeit || m_f.BietSchritt != 2 || !m_f.Gebottime.isValid())
        return;
    const qint64 bis = m_uhr.jetzt().msecsTo(m_f.Gebottime);
    // Woken early by the timer's longest wait: only the next check point counts.
    if (bis > (SitzungsPrüfungSekunden[0] + 1) * 1000LL) {
        bietzeitStellen();
        return;
    }
    // Another bid's moment has come close since the check was armed.
    const qint64 jetzt = m_uhr.jetzt().toMSecsSinceEpoch();
    if (const qint64 ruhig = m_plan->ruhigAb(jetzt, SitzungsPrüfungDauerMs); ruhig > jetzt) {
        m_sitzungsPrüfung.start(int(ruhig - jetzt));
        return;
    }
    if (!m_browser) {
        ohneBrowser(u"Sitzung prüfen"_s);
        return;
    }
    debug(u"Sitzung prüfen vor der Bietzeit"_s);
    const quint64 nummer = ++m_prüfung;
    QPointer<IE_Kv> selbst(this);
    m_browser->abfragen(m_f.ZielUrl, [selbst, nummer](bool ok, const QString &text) {
        if (selbst && selbst->m_prüfung == nummer)
            selbst->sitzungGeprüft(ok, text);
    });
    bietzeitStellen();
}

void IE_Kv::sitzungGeprüft(bool ok, const QString &text)
{
    // The bid moved on while the answer was under way.
    if (!m_f.WartetAufBietzeit || m_f.BietSchritt != 2)
        return;
    if (!ok) {
        debug(u"Sitzungsprüfung ohne Antwort: "_s + text);
        return;
    }
    const Seitenlage lage = SeiteErkennen(text.toLower(), m_f.Name);
    if (lage != Seitenlage::Abgemeldet && lage != Seitenlage::Anmeldeformular && lage != Seitenlage::Ausgeloggt
        && lage != Seitenlage::FremdesMitglied) {
        debug(u"Sitzung besteht"_s);
        return;
    }
    // The review page would be refused at the bid time: sign in again and enter the bid anew.
    debug(u"Sitzung vor der Bietzeit verloren: neu anmelden und Gebot neu eingeben"_s);
    bietzeitAus();
    m_f.WartetAufBietzeit = false;
    m_f.BietSchritt = 0;
    m_f.Beschäftigt = true;
    m_f.AutoEinloggen = true;
    timerAn();
    status(Statusmeldung::ZurAnmeldung);
    zurAnmeldung();
}

void IE_Kv::bietzeitVerlegen(const QDateTime &neu)
{
    // A confirmation that went out is not called back.
    if (m_f.BietSchritt == 3)
        return;
    m_f.Gebottime = neu;
    const QString text = u"Bietzeit verlegt auf "_s + neu.toLocalTime().toString(u"HH:mm:ss.zzz"_s);
    if (!m_f.WartetAufBietzeit) {
        debug(text);
        return;
    }
    if (bietzeitDa()) {
        debug(text + u", schon vorbei: Gebot wird sofort bestätigt"_s);
        bietzeitBestätigen();
        return;
    }
    debug(text);
    bietzeitStellen();
}

void IE_Kv::bietzeitErreicht()
{
    if (!m_f.WartetAufBietzeit)
        return;
    if (bietzeitDa())
        bietzeitBestätigen();
    else
        bietzeitStellen();
}

void IE_Kv::bietzeitBestätigen()
{
    bietzeitAus();
    m_f.WartetAufBietzeit = false;
    if (m_f.BietSchritt == 2 && m_freigabe && !m_freigabe(m_f.AuktionsNr)) {
        debug(u"Bietzeit erreicht, Bestätigung nicht freigegeben"_s);
        GebotSet(Gebotsauftrag::Rückzug(m_f.AuktionsNr), m_f.ListIndex);
        return;
    }
    m_f.LadePhase = 0;
    const QDateTime ausgelöst = m_uhr.jetzt();
    const std::optional<Landebericht> voriger = m_f.BietSchritt == 2 ? std::exchange(m_landung, std::nullopt)
                                                                     : std::nullopt;
    // The confirmation goes out before anything reports it: the reports (the status through the
    // host into the list, the event log) would hold back the confirmation of another auction due
    // in the same moment, whose timer fires only when this one's handler has returned.
    const bool gesendet = gebotBestätigen();
    if (gesendet) {
        Landebericht &l = m_landung.emplace();
        l.AuktionsNr = m_f.AuktionsNr;
        l.ListIndex = m_f.ListIndex;
        l.geplant = QDateTime::fromMSecsSinceEpoch(bietmomentMs());
        l.ausgelöst = ausgelöst;
        l.vorlaufMs = m_messung->vorlaufMs();
        // How late the timer woke is part of the way too: measured from the moment it was armed for.
        if (m_formularAusgelöst) {
            const qint64 verspätet = ausgelöst.toMSecsSinceEpoch() - (bietmomentMs() - l.vorlaufMs);
            *m_formularAusgelöst -= std::max<qint64>(0, verspätet);
        }
    }
    debug(u"Bietzeit erreicht"_s);
    if (voriger)
        landen(*voriger, u"keine Antwort vor der nächsten Bestätigung"_s);
    if (gesendet)
        bestätigungMelden();
}

void IE_Kv::anfrageGesendet()
{
    if (!m_formularAusgelöst)
        return;
    m_messung->eigenerWeg(m_uhr.monotonMs() - *std::exchange(m_formularAusgelöst, std::nullopt));
    if (m_landung && !m_landung->gesendet.isValid()) {
        m_landung->gesendet = m_uhr.jetzt();
        m_landung->ankunft = m_landung->gesendet.addMSecs(m_messung->hinwegMs());
    }
}

void IE_Kv::landen(const QString &art)
{
    if (m_landung)
        landen(*std::exchange(m_landung, std::nullopt), art);
}

void IE_Kv::landen(Landebericht bericht, const QString &art)
{
    bericht.antwortArt = art;
    debug(bericht.zeile());
    Q_EMIT gelandet(bericht);
}
