#include "ie_kv.h"

#include "texthelfer.h"
#include "uhr.h"

#include <QUrl>

#include <cmath>

namespace {
using namespace Qt::StringLiterals;

constexpr int TickMs = 90;
// A bid whose time lies this far behind is given up.
constexpr qint64 AufgebenNachMs = 50LL * 86400 * 1000;
// The one-shot timer of the bid time is armed at most this far ahead and then again.
constexpr qint64 LängsteWarteMs = 3600 * 1000;
// A bid page that did not come as it should is asked for again after this long.
constexpr double NeuVersuchSekunden = 1;

// Error numbers of the debug lines.
constexpr int KeinBrowser = 91;
constexpr int LesenFehlgeschlagen = 5;

const QString Marke = u"<S>"_s;

// The member name and password go to the configured sign-in page's host and port only, and only
// over https: a page elsewhere that merely looks like a sign-in form gets nothing.
bool AnmeldungErlaubt(const QUrl &seite, const QUrl &anmeldung)
{
    const QString https = u"https"_s;
    return seite.scheme() == https && anmeldung.scheme() == https && !seite.host().isEmpty()
        && seite.host() == anmeldung.host() && seite.port(443) == anmeldung.port(443);
}
}

IE_Kv::IE_Kv(const Uhr &uhr, MotorFabrik fabrik, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_fabrik(std::move(fabrik))
{
    m_timeOut.setInterval(TickMs);
    connect(&m_timeOut, &QTimer::timeout, this, &IE_Kv::TimeOutTick);
    m_bietzeit.setSingleShot(true);
    m_bietzeit.setTimerType(Qt::PreciseTimer);
    connect(&m_bietzeit, &QTimer::timeout, this, &IE_Kv::bietzeitErreicht);
    m_sitzungsPrüfung.setSingleShot(true);
    m_sitzungsPrüfung.setTimerType(Qt::PreciseTimer);
    connect(&m_sitzungsPrüfung, &QTimer::timeout, this, &IE_Kv::sitzungPrüfen);
}

IE_Kv::~IE_Kv()
{
    if (m_browser) {
        disconnect(m_senke);
        m_browser->disconnect(this);
        if (m_browser->parent() == this)
            m_browser->setParent(nullptr);
        m_browser->loslassen();
    }
}

double IE_Kv::frist(double sekunden) const
{
    return Frist(m_uhr, sekunden);
}

void IE_Kv::fehler(const QString &schritt, int nummer, const QString &beschreibung)
{
    debug(schritt + u' ' + QString::number(nummer) + u' ' + beschreibung);
}

void IE_Kv::LoginDaten(const QString &eBayH, const QString &eBaySing, const QString &Name, const QString &Pass)
{
    m_f.eBayH = eBayH;
    m_f.eBaySing = eBaySing;
    m_f.Name = Name;
    m_f.Pass = Pass;
}

void IE_Kv::GebotDaten(const QString &EbayBiten, const QString &EbaySofort)
{
    m_f.EbayBiten = EbayBiten;
    m_f.EbaySofort = EbaySofort;
}

QString IE_Kv::urlAusVorlage(const QString &text) const
{
    const qsizetype erste = text.indexOf(Marke);
    if (erste < 0)
        return text;
    const qsizetype nachMarke = erste + Marke.size();
    const qsizetype zweite = text.indexOf(Marke, nachMarke);
    return text.left(erste) + m_f.eBayH + text.mid(nachMarke, zweite < 0 ? -1 : zweite - nachMarke);
}

void IE_Kv::browserAnlegen()
{
    if (m_browser) {
        disconnect(m_senke);
        Motor *alt = m_browser;
        alt->disconnect(this);
        if (alt->parent() == this)
            alt->setParent(nullptr);
        alt->loslassen();
    }
    m_browser = m_fabrik ? m_fabrik() : nullptr;
    if (!m_browser)
        return;
    // The control owns what its factory did not give an owner.
    if (!m_browser->parent())
        m_browser->setParent(this);
    m_senke = connect(m_browser, &Motor::ereignis, this, &IE_Kv::ereignis);
    connect(m_browser, &Motor::schrittFehler, this,
            [this](const QString &beschreibung) { fehler(u"Fehler im Browser"_s, 438, beschreibung); });
    connect(m_browser, &Motor::meldung, this, &IE_Kv::debug);
    debug(u"Neuer Browser angelegt"_s);
}

bool IE_Kv::browserBereit()
{
    if (!m_browser) {
        browserAnlegen();
    } else {
        // Attach the sink again; a browser that is gone is replaced.
        disconnect(m_senke);
        if (m_browser->lebt()) {
            m_senke = connect(m_browser, &Motor::ereignis, this, &IE_Kv::ereignis);
        } else {
            browserAnlegen();
        }
    }
    return m_browser;
}

void IE_Kv::timerAn()
{
    m_timeOut.start(TickMs);
}

void IE_Kv::timerAus()
{
    m_timeOut.stop();
}

void IE_Kv::HtmlSet(const QString &HtmlText, bool AutoEinloggen, bool RefreshM, bool TimeOutMM)
{
    m_f.Beschäftigt = true;
    m_f.AuswertFrist = 0;
    m_f.NeuladeFrist = 0;
    m_f.BietSchritt = 0;
    m_f.FehlerWiederholung = false;
    m_f.WartetAufBietzeit = false;
    m_f.LoginUmweg = false;
    m_f.FormularUmgeleitet = false;
    m_f.LadeFrist = frist(12);

    const QString url = urlAusVorlage(HtmlText);
    m_f.ZielUrl = url;
    // Also here, so that the retry after a failed start goes to this page, not to an old one.
    m_f.AktuelleUrl = url;
    m_f.AutoEinloggen = AutoEinloggen;
    m_f.RefreshM = RefreshM;
    m_f.TimeOutMM = TimeOutMM;

    if (!browserBereit()) {
        debug(u"Fehler bei HTMLset"_s + QString::number(KeinBrowser) + u" Kein Browser vorhanden"_s);
        m_f.LadeFrist = frist(3);
        timerAn();
        return;
    }
    m_f.NurLaden = !(RefreshM || TimeOutMM);
    m_f.LadeFrist = frist(12);
    debug(u"HtmlSet"_s);

    m_f.AktuelleUrl = url;
    m_browser->navigieren(url);
    m_f.SeitenText.clear();
    if (m_browser)
        m_browser->setSichtbar(false);
    timerAn();
    debug(u"HtmlSet Navigate "_s + url);
    m_f.TimeOutZähler = 0;
}

void IE_Kv::ereignis(const QString &name, const QVariantList &argumente)
{
    if (m_f.LadeFrist > 0)
        m_f.LadeFrist = frist(12);

    const bool fortschritt = name == u"ProgressChange"_s;
    const bool fertig = name == u"DocumentComplete"_s;
    if (fortschritt && argumente.size() == 2) {
        const double stand = argumente[0].toDouble();
        const double maximum = argumente[1].toDouble();
        if (stand >= 2 || maximum >= 2) {
            if (m_f.TimeOutMM || m_f.NurLaden)
                m_f.AuswertFrist = frist(7);
            if (m_f.RefreshM)
                m_f.NeuladeFrist = frist(7);
            m_f.LadePhase = 0;
        } else if (stand <= 0 && maximum <= 0) {
            debug(u"Snifler  "_s);
            m_f.LadePhase = 3;
        }
    }
    if (fertig || m_f.LadePhase == 3) {
        m_f.LadePhase = 1;
        if (!m_browser) {
            fehler(u"DocumentComplete"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
            return;
        }
        if (m_browser->koerperHtml().size() > 100) {
            if (m_f.TimeOutMM || m_f.NurLaden)
                m_f.AuswertFrist = frist(0.6);
            if (m_f.RefreshM)
                m_f.NeuladeFrist = frist(0.6);
        }
    }
    if (!fortschritt && !fertig && m_f.LadePhase == 1) {
        if (m_f.TimeOutMM)
            m_f.AuswertFrist = frist(0.3);
        if (m_f.RefreshM)
            m_f.NeuladeFrist = frist(0.3);
    }
}

void IE_Kv::TimeOutTick()
{
    if (FristAbgelaufen(m_f.LadeFrist, m_uhr) && m_f.BietSchritt == 3) {
        bestätigungOhneAntwort(u"Ladezeit abgelaufen"_s);
    } else if (FristAbgelaufen(m_f.LadeFrist, m_uhr)) {
        m_f.LadeFrist = 0;
        m_f.AuswertFrist = 0;
        m_f.NeuladeFrist = 0;
        m_f.NurLaden = false;
        if (m_browser)
            m_browser->stoppen();
        else
            fehler(u"Ladezeit abgelaufen"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
        ++m_f.TimeOutZähler;
        debug(u"Ladezeit abgelaufen ("_s + QString::number(m_f.TimeOutZähler) + u')');
        m_f.AufrufFrist = frist(1);
    } else if (FristAbgelaufen(m_f.AufrufFrist, m_uhr)) {
        m_f.AufrufFrist = 0;
        m_f.LadeFrist = 0;
        m_f.LadePhase = 0;
        m_f.TimeOutMM = false;
        if (m_f.TimeOutZähler == 5) {
            m_f.TimeOutZähler = 0;
            debug(u"Auftrag neu gestartet "_s + m_f.ZielUrl);
            HtmlSet(m_f.ZielUrl, m_f.AutoEinloggen, m_f.RefreshM, m_f.TimeOutMM);
        } else {
            debug(u"Seite neu aufrufen "_s + m_f.AktuelleUrl);
            if (browserBereit()) {
                m_f.LadeFrist = frist(12);
                m_browser->navigieren(m_f.AktuelleUrl);
            } else {
                fehler(u"Seite neu aufrufen"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
                m_f.LadeFrist = frist(12);
            }
            m_f.TimeOutMM = true;
        }
    } else if (FristAbgelaufen(m_f.NeuladeFrist, m_uhr)) {
        if (m_browser)
            m_browser->stoppen();
        m_f.RefreshM = false;
        m_f.NeuladeFrist = 0;
        m_f.LadeFrist = 0;
        m_f.TimeOutMM = false;
        m_f.AuswertFrist = 0;
        m_f.LadePhase = 0;
        if (m_browser)
            m_browser->neuLaden();
        else
            fehler(u"Neu laden"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
        m_f.LadeFrist = frist(12);
        m_f.TimeOutMM = true;
        debug(u"Seite neu geladen"_s);
    } else if (FristAbgelaufen(m_f.AuswertFrist, m_uhr)) {
        m_f.TimeOutMM = false;
        m_f.AuswertFrist = 0;
        m_f.NeuladeFrist = 0;
        m_f.LadeFrist = 0;
        m_f.LadePhase = 0;
        debug(u"Seite geladen"_s);
        seiteAuswerten();
    } else if (m_f.Gebottime.isValid() && m_uhr.jetzt().msecsTo(m_f.Gebottime) < -AufgebenNachMs) {
        m_f.WartetAufBietzeit = false;
        m_f.AuswertFrist = 0;
        m_f.LadeFrist = 0;
        m_f.NeuladeFrist = 0;
        m_f.BietSchritt = 0;
        m_f.FehlerWiederholung = false;
        m_f.LadePhase = 0;
        m_f.MaxGebot = u"0"_s;
        m_f.AuktionsNr.clear();
        // Given up once: the next ticks would otherwise report it again and again.
        m_f.Gebottime = QDateTime();
        debug(u"Gebot Close"_s);
        status(Statusmeldung::GebotClose);
    } else if (m_f.WartetAufBietzeit && bietzeitDa()) {
        bietzeitBestätigen();
    }
    if (m_timeOut.isActive())
        m_timeOut.start(TickMs);
}

bool IE_Kv::bietzeitDa() const
{
    // In whole seconds of the clock, as the bid time is counted.
    if (!m_f.Gebottime.isValid())
        return false;
    const qint64 bis = m_f.Gebottime.toMSecsSinceEpoch() / 1000;
    const qint64 jetzt = m_uhr.jetzt().toMSecsSinceEpoch() / 1000;
    return bis - jetzt <= 0;
}

void IE_Kv::bietzeitAus()
{
    m_bietzeit.stop();
    m_sitzungsPrüfung.stop();
}

void IE_Kv::bietzeitStellen()
{
    if (!m_f.WartetAufBietzeit || !m_f.Gebottime.isValid()) {
        bietzeitAus();
        return;
    }
    const qint64 jetzt = m_uhr.jetzt().toMSecsSinceEpoch();
    const qint64 ziel = m_f.Gebottime.toMSecsSinceEpoch() / 1000 * 1000;
    m_bietzeit.start(int(std::clamp<qint64>(ziel - jetzt, 0, LängsteWarteMs)));
    m_sitzungsPrüfung.stop();
    for (const int vorlauf : SitzungsPrüfungSekunden) {
        // A check point only just passed is not taken again.
        if (const qint64 rest = ziel - vorlauf * 1000LL - jetzt; rest > 500) {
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
    if (!m_browser) {
        fehler(u"Sitzung prüfen"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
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
    debug(u"Bietzeit erreicht"_s);
    m_f.LadePhase = 0;
    gebotBestätigen();
}

void IE_Kv::status(Statusmeldung meldung)
{
    m_f.LetzterText = Statustext(meldung);
    m_f.LetzterCode = qint16(Status(meldung).code);
    Q_EMIT StatusGeb(m_f.LetzterText, m_f.LetzterCode, m_f.ListIndex);
}

void IE_Kv::StatusP()
{
    Q_EMIT StatusGeb(m_f.LetzterText, m_f.LetzterCode, m_f.ListIndex);
}

QString IE_Kv::ZahlP(const QVariant &Zahlen)
{
    QString text = Zahlen.toString();
    const qsizetype komma = text.indexOf(u',');
    if (komma >= 0)
        text[komma] = u'.';
    return text;
}

void IE_Kv::StatuspAbfrage(QString &Anummer, qint32 &Lindex) const
{
    Anummer = m_f.AuktionsNr;
    Lindex = m_f.ListIndex;
}

QString IE_Kv::UrlText()
{
    if (!m_browser) {
        fehler(u"UrlText"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
        return {};
    }
    debug(u"UrlText"_s);
    return m_browser->koerperText().toLower();
}

QString IE_Kv::UrlHtml()
{
    if (!m_browser) {
        fehler(u"UrlHtml"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
        return {};
    }
    debug(u"UrlHtml"_s);
    return m_browser->koerperHtml();
}

void IE_Kv::bietStandLöschen()
{
    m_f.WartetAufBietzeit = false;
    m_f.BietSchritt = 0;
    m_f.FehlerWiederholung = false;
    m_f.MaxGebot = u"0"_s;
    m_f.AuktionsNr = u"0"_s;
}

void IE_Kv::IEclose()
{
    timerAus();
    m_f.NurLaden = false;
    m_f.Beschäftigt = false;
    m_f.AufrufFrist = 0;
    m_f.RefreshM = false;
    m_f.NeuladeFrist = 0;
    m_f.LadeFrist = 0;
    m_f.TimeOutMM = false;
    m_f.AuswertFrist = 0;
    if (m_browser) {
        m_browser->stoppen();
        m_browser->ruhen();
    } else {
        fehler(u"IEclose"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
    }
    bietStandLöschen();
    bietzeitAus();
    debug(u"IEclose"_s);
}

void IE_Kv::IEtrennen()
{
    timerAus();
    debug(u"IEtrennen"_s);
    m_f.NurLaden = false;
    m_f.Beschäftigt = false;
    m_f.AufrufFrist = 0;
    m_f.RefreshM = false;
    m_f.NeuladeFrist = 0;
    m_f.LadeFrist = 0;
    m_f.TimeOutMM = false;
    m_f.AuswertFrist = 0;
    bietStandLöschen();
    bietzeitAus();
    if (m_browser) {
        disconnect(m_senke);
        Motor *alt = m_browser;
        m_browser = nullptr;
        alt->disconnect(this);
        if (alt->parent() == this)
            alt->setParent(nullptr);
        alt->loslassen();
    }
    m_f.Beschäftigt = false;
}

void IE_Kv::Refresh()
{
    m_f.AuswertFrist = 0;
    m_f.NeuladeFrist = 0;
    m_f.TimeOutMM = true;
    m_f.RefreshM = false;
    debug(u"Refresh"_s);
    m_f.LadeFrist = frist(8);
    if (m_browser)
        m_browser->neuLaden();
    else
        fehler(u"Refresh"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
}

void IE_Kv::Sichtbar(bool Status)
{
    if (!m_browser) {
        fehler(u"Sichtbar"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
        return;
    }
    m_browser->setSichtbar(Status);
    debug(Status ? u"Browser sichtbar"_s : u"Browser versteckt"_s);
}

void IE_Kv::GebotSet(const QString &AuktionsNr, const QString &MaxGebot, const QDateTime &Gebottime,
                     bool BietenSofort, qint32 ListIndex)
{
    const std::optional<double> betrag = BetragWert(MaxGebot);
    if (!Gebottime.isValid() || !betrag || *betrag == 0) {
        m_f.WartetAufBietzeit = false;
        m_f.AuswertFrist = 0;
        m_f.NeuladeFrist = 0;
        m_f.BietSchritt = 0;
        m_f.FehlerWiederholung = false;
        m_f.LadeFrist = 0;
        m_f.MaxGebot = u"0"_s;
        m_f.AuktionsNr = u"0"_s;
        bietzeitAus();
        status(Statusmeldung::GebotGestoppt);
        return;
    }
    if (AuktionsNr == m_f.AuktionsNr && ListIndex != m_f.ListIndex) {
        m_f.ListIndex = ListIndex;
        StatusP();
    }
    const QString betragText = ZahlP(MaxGebot);
    if (AuktionsNr == m_f.AuktionsNr && betragText == m_f.MaxGebot)
        return;

    m_f.AuswertFrist = 0;
    m_f.NeuladeFrist = 0;
    m_f.BietSchritt = 0;
    m_f.FehlerWiederholung = false;
    m_f.WartetAufBietzeit = false;
    bietzeitAus();
    m_f.ListIndex = ListIndex;
    m_f.Gebottime = Gebottime;
    m_f.AuktionsNr = AuktionsNr;
    m_f.MaxGebot = betragText;
    debug(AuktionsNr + u' ' + betragText);
    if (BietenSofort) {
        HtmlSet(m_f.EbaySofort + AuktionsNr, true, false, true);
    } else {
        debug(u"Gebotsseite laden"_s);
        HtmlSet(m_f.EbayBiten + AuktionsNr, true, false, true);
    }
}

void IE_Kv::seiteAuswerten()
{
    m_f.LadeFrist = 0;
    m_f.SeitenText.clear();
    debug(u"Seite wird ausgewertet"_s);
    if (!m_browser) {
        auswertFehler(u"Kein Browser vorhanden"_s);
        return;
    }
    // The text arrives later from a real browser; an evaluation that a newer job replaced
    // in the meantime is dropped.
    const quint64 nummer = ++m_auswertung;
    QPointer<IE_Kv> selbst(this);
    m_browser->lesen([selbst, nummer](bool ok, const QString &fehlerText) {
        if (selbst && selbst->m_auswertung == nummer)
            selbst->seiteGelesen(ok, fehlerText);
    });
}

void IE_Kv::auswertFehler(const QString &beschreibung)
{
    fehler(u"Fehler bei der Auswertung"_s, LesenFehlgeschlagen, beschreibung);
    if (m_f.BietSchritt == 3) {
        bestätigungOhneAntwort(u"Seite nicht lesbar"_s);
        return;
    }
    m_f.NurLaden = false;
    if (!m_f.FehlerWiederholung) {
        m_f.LadeFrist = frist(3);
        m_f.AuswertFrist = 0;
        timerAn();
        if (m_browser)
            m_browser->stoppen();
        debug(u"Auswertung wird wiederholt"_s);
        m_f.TimeOutMM = false;
        m_f.FehlerWiederholung = true;
    } else {
        m_f.AktuelleUrl = m_f.ZielUrl;
        IEclose();
        IEtrennen();
        timerAn();
        m_f.AufrufFrist = frist(1);
    }
}

void IE_Kv::seiteGelesen(bool ok, const QString &fehlerText)
{
    if (!ok || !m_browser) {
        auswertFehler(ok ? u"Kein Browser vorhanden"_s : fehlerText);
        return;
    }
    m_f.FehlerWiederholung = false;
    const QString text = m_browser->koerperText();
    if (text.size() <= 15) {
        m_f.AuswertFrist = 0;
        m_f.TimeOutZähler = 0;
        m_browser->stoppen();
        m_f.LadeFrist = frist(1);
        return;
    }
    debug(u"Seitentext gelesen"_s);
    m_f.SeitenText = text.toLower();
    m_browser->stoppen();
    if (m_f.SeitenText == u"about:blank"_s) {
        m_f.LadeFrist = 0;
        m_f.AuswertFrist = 0;
        return;
    }
    debug(u"Seite wird erkannt"_s);
    m_f.FehlerWiederholung = false;
    m_f.LadeFrist = 0;
    m_f.AuswertFrist = 0;
    m_f.TimeOutZähler = 0;

    const QString seite = m_f.SeitenText;
    Seitenlage lage = SeiteErkennen(seite, m_f.Name);
    while (!lageAnwenden(lage))
        lage = SeiteErkennen(seite, m_f.Name, Seitenlage(int(lage) + 1));
}

bool IE_Kv::lageAnwenden(Seitenlage lage)
{
    switch (lage) {
    case Seitenlage::ZuNiedrig:
        status(Statusmeldung::Überboten);
        debug(u"Gebot zu niedrig"_s);
        m_f.WartetAufBietzeit = false;
        m_f.AuswertFrist = 0;
        m_f.LadeFrist = 0;
        m_f.NeuladeFrist = 0;
        m_f.BietSchritt = 0;
        m_f.FehlerWiederholung = false;
        return true;
    case Seitenlage::Beendet:
        status(Statusmeldung::AuktionBeendet);
        m_f.WartetAufBietzeit = false;
        m_f.AuswertFrist = 0;
        m_f.NeuladeFrist = 0;
        m_f.BietSchritt = 0;
        m_f.FehlerWiederholung = false;
        debug(u"Auktion Beendet"_s);
        return true;
    case Seitenlage::Pruefen:
        // Still the review page after the confirmation went out: its answer has not come.
        if (m_f.BietSchritt == 3) {
            bestätigungOhneAntwort(u"keine neue Seite"_s);
            return true;
        }
        status(Statusmeldung::WartenAufBietzeit);
        if (m_browser)
            m_f.AktuelleUrl = m_browser->adresse();
        m_f.BietSchritt = 2;
        debug(u"Gebot geprüft, warten auf die Bietzeit"_s);
        m_f.WartetAufBietzeit = true;
        bietzeitStellen();
        return true;
    case Seitenlage::Bietformular:
        if (m_f.BietSchritt == 3 && Ueberboten(m_f.SeitenText)) {
            // The site took the bid and another bidder's maximum is higher.
            status(Statusmeldung::Überboten);
            debug(u"Gebot gesetzt, überboten"_s);
            m_f.WartetAufBietzeit = false;
            m_f.BietSchritt = 0;
            m_f.FehlerWiederholung = false;
            return true;
        }
        if (m_f.BietSchritt == 3) {
            status(Statusmeldung::FehlerBeimBieten);
            m_f.WartetAufBietzeit = false;
            return true;
        }
        m_f.WartetAufBietzeit = false;
        m_f.BietSchritt = 1;
        debug(u"Gebotsformular gefunden"_s);
        status(Statusmeldung::GebotGesetzt);
        bietformularAusfüllen();
        return true;
    case Seitenlage::Hoechstbieter:
        status(Statusmeldung::AuktionGewonnen);
        m_f.BietSchritt = 0;
        debug(u"Auktion gewonnen"_s);
        return false;
    case Seitenlage::Verifizierung:
        m_f.BietSchritt = 0;
        if (!anmeldungAusfüllen(false))
            return anmeldeformularAbgelehnt();
        status(Statusmeldung::Verifizierung);
        m_f.LadePhase = 0;
        m_f.Beschäftigt = true;
        demNutzerZeigen();
        debug(u"Verifizierungscode verlangt"_s);
        return true;
    case Seitenlage::KeineCookies:
        status(Statusmeldung::CookiesGesperrt);
        m_f.Beschäftigt = false;
        demNutzerZeigen();
        debug(u"Cookies gesperrt"_s);
        return true;
    case Seitenlage::FremdesMitglied:
        status(Statusmeldung::NeuEinloggen);
        m_f.BietSchritt = 0;
        debug(u"Anderes Mitglied eingeloggt"_s);
        m_f.Beschäftigt = false;
        return true;
    case Seitenlage::Ungueltig:
        status(Statusmeldung::ZugangUngültig);
        m_f.BietSchritt = 0;
        debug(u"Zugangsdaten ungültig"_s);
        m_f.Beschäftigt = false;
        return true;
    case Seitenlage::NichtErreichbar: {
        const bool bestätigt = m_f.BietSchritt == 3;
        status(Statusmeldung::KeineVerbindung);
        debug(u"Seite nicht erreichbar"_s);
        if (bestätigt) {
            bestätigungOhneAntwort(u"Seite nicht erreichbar"_s);
            return true;
        }
        if (gebotNeuVersuchen(u"Seite nicht erreichbar"_s))
            return true;
        m_f.BietSchritt = 0;
        m_f.Beschäftigt = false;
        return true;
    }
    case Seitenlage::Anmeldeformular:
        debug(u"Anmeldeformular gefunden"_s);
        m_f.BietSchritt = 0;
        if (!anmeldungAusfüllen(true))
            return anmeldeformularAbgelehnt();
        status(Statusmeldung::AnmeldungGesendet);
        return true;
    case Seitenlage::Abgemeldet:
        m_f.NurLaden = false;
        m_f.BietSchritt = 0;
        debug(u"Nicht eingeloggt"_s);
        if (m_f.AutoEinloggen) {
            status(Statusmeldung::ZurAnmeldung);
            debug(u"Zur Anmeldung"_s);
            zurAnmeldung();
            return true;
        }
        status(Statusmeldung::LoginBusy);
        debug(u"Nicht eingeloggt, keine Anmeldung verlangt"_s);
        return false;
    case Seitenlage::Angemeldet:
        status(Statusmeldung::AnmeldungErfolgreich);
        if (m_f.SichtbarGemacht) {
            m_f.SichtbarGemacht = false;
            if (m_browser)
                m_browser->setSichtbar(false);
        }
        debug(u"eBay Login war erfolgreich."_s);
        m_f.BietSchritt = 0;
        if (m_f.LoginUmweg) {
            m_f.LoginUmweg = false;
            debug(u"Zurück zur Seite "_s + m_f.ZielUrl);
            m_f.AktuelleUrl = m_f.ZielUrl;
            m_f.AufrufFrist = frist(0.5);
            m_f.SeitenText.clear();
            m_f.TimeOutMM = true;
            return true;
        }
        m_f.Beschäftigt = false;
        return false;
    case Seitenlage::Umleitung:
        debug(u"Seite wird Aufgerufen"_s);
        m_f.AktuelleUrl = m_f.ZielUrl;
        m_f.AufrufFrist = frist(0.5);
        return true;
    case Seitenlage::Ausgeloggt:
        status(Statusmeldung::Ausgeloggt);
        debug(u"Ausgeloggt"_s);
        if (m_browser)
            m_browser->stoppen();
        m_f.BietSchritt = 0;
        if (m_f.AutoEinloggen) {
            status(Statusmeldung::ZurAnmeldung);
            debug(u"Neu einloggen nach "_s + m_f.AktuelleUrl);
            m_f.LoginUmweg = true;
            m_f.AktuelleUrl = m_f.eBaySing;
            m_f.AufrufFrist = frist(0.5);
            return true;
        }
        m_f.Beschäftigt = false;
        return false;
    case Seitenlage::Sonst:
        if (m_f.BietSchritt == 3) {
            bestätigungOhneAntwort(u"Antwort nicht erkannt"_s);
            return true;
        }
        if (gebotNeuVersuchen(u"Seite nicht erkannt"_s))
            return true;
        debug(u"Seite fertig"_s);
        Q_EMIT Complett();
        m_f.Beschäftigt = false;
        if (m_f.Gebottime.isValid() && m_f.Gebottime <= m_uhr.jetzt()) {
            m_f.WartetAufBietzeit = false;
            m_f.AuswertFrist = 0;
            m_f.NeuladeFrist = 0;
            m_f.BietSchritt = 0;
            m_f.FehlerWiederholung = false;
            debug(u"Auktion Beendet2"_s);
            status(Statusmeldung::AuktionBeendet);
        }
        timerAus();
        m_f.FehlerWiederholung = false;
        // The job is over: a hidden browser needs no page process until the next one.
        if (m_browser && !m_f.Beschäftigt && !m_browser->sichtbar())
            m_browser->ruhen();
        return true;
    }
    return true;
}

bool IE_Kv::gebotUnterwegs() const
{
    // A buy-it-now job ends with its page as any other job does.
    return !m_f.AuktionsNr.isEmpty() && m_f.AuktionsNr != u"0"_s && m_f.MaxGebot != u"0"_s && m_f.BietSchritt != 3
        && m_f.ZielUrl == m_f.EbayBiten + m_f.AuktionsNr;
}

bool IE_Kv::gebotNeuVersuchen(const QString &grund)
{
    if (!gebotUnterwegs() || !m_f.Gebottime.isValid() || m_f.Gebottime <= m_uhr.jetzt())
        return false;
    debug(u"Gebotsseite nicht wie erwartet ("_s + grund + u"), neuer Versuch"_s);
    bietzeitAus();
    m_f.WartetAufBietzeit = false;
    m_f.BietSchritt = 0;
    m_f.Beschäftigt = true;
    m_f.AktuelleUrl = m_f.ZielUrl;
    m_f.AufrufFrist = frist(NeuVersuchSekunden);
    timerAn();
    return true;
}

void IE_Kv::bestätigungOhneAntwort(const QString &grund)
{
    debug(u"Keine verwertbare Antwort auf die Bestätigung ("_s + grund
          + u"): nicht noch einmal bestätigt, das Ergebnis zeigt die Artikelseite"_s);
    if (m_browser)
        m_browser->stoppen();
    m_f.LadeFrist = 0;
    m_f.AufrufFrist = 0;
    m_f.AuswertFrist = 0;
    m_f.NeuladeFrist = 0;
    m_f.NurLaden = false;
    m_f.TimeOutMM = false;
    m_f.WartetAufBietzeit = false;
    m_f.BietSchritt = 0;
    m_f.FehlerWiederholung = false;
    m_f.Beschäftigt = false;
    timerAus();
}

void IE_Kv::bietformularAusfüllen()
{
    if (m_f.BietSchritt > 1)
        return;
    timerAn();
    m_f.LadeFrist = frist(12);
    if (!m_browser) {
        fehler(u"Gebotsformular"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
        return;
    }
    m_browser->wertSetzen(u"maxbid"_s, m_f.MaxGebot);
    debug(u"Maximalgebot eingetragen"_s);
    m_f.BietSchritt = 2;
    m_f.AktuelleUrl = m_browser->adresse();
    m_browser->absenden(u"PlaceBid"_s);
    m_f.TimeOutMM = true;
    debug(u"Gebotsformular abgeschickt"_s);
}

void IE_Kv::gebotBestätigen()
{
    if (m_f.BietSchritt != 2)
        return;
    status(Statusmeldung::GebotBestätigen);
    m_f.BietSchritt = 3;
    debug(u"Gebot wird bestätigt"_s);
    if (m_browser)
        m_f.AktuelleUrl = m_browser->adresse();
    m_f.TimeOutMM = true;
    m_f.LadeFrist = frist(8);
    timerAn();
    if (m_browser)
        m_browser->absenden(u"PlaceBid"_s);
    else
        fehler(u"Gebot bestätigen"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
}

void IE_Kv::zurAnmeldung()
{
    debug(u"Zur Anmeldeseite von "_s + m_f.AktuelleUrl);
    m_f.LoginUmweg = true;
    m_f.SeitenText.clear();
    m_f.AktuelleUrl = m_f.eBaySing;
    m_f.LadePhase = 0;
    m_f.LadeFrist = frist(13);
    m_f.TimeOutMM = true;
    if (m_browser)
        m_browser->navigieren(m_f.eBaySing);
    else
        fehler(u"Zur Anmeldeseite"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
}

void IE_Kv::demNutzerZeigen()
{
    if (m_browser)
        m_browser->setSichtbar(true);
    m_f.TimeOutMM = true;
    m_f.SichtbarGemacht = true;
}

bool IE_Kv::anmeldungAusfüllen(bool absenden)
{
    if (!m_browser) {
        fehler(u"Anmeldeformular"_s, KeinBrowser, u"Kein Browser vorhanden"_s);
        return false;
    }
    const QUrl seite(m_browser->adresse());
    if (!AnmeldungErlaubt(seite, QUrl(m_f.eBaySing))) {
        // Scheme, host and port only: the address may carry the member name.
        debug(u"Anmeldedaten nicht eingetragen: "_s
              + seite.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
              + u" ist nicht die Anmeldeseite über https"_s);
        return false;
    }
    // Each step is tried even when the one before failed; the password goes nowhere else.
    m_browser->wertSetzen(u"userid"_s, m_f.Name);
    m_browser->wertSetzen(u"pass"_s, m_f.Pass);
    m_browser->ankreuzen(u"keepMeSignInOption"_s);
    if (!absenden)
        return true;
    m_f.AktuelleUrl = m_browser->adresse();
    debug(u"Anmeldung senden von "_s + m_f.AktuelleUrl);
    m_browser->absenden(u"SignInForm"_s);
    m_f.LadePhase = 0;
    m_f.TimeOutMM = true;
    m_f.LadeFrist = frist(13);
    return true;
}

bool IE_Kv::anmeldeformularAbgelehnt()
{
    m_f.BietSchritt = 0;
    if (m_f.AutoEinloggen && !m_f.FormularUmgeleitet) {
        // The configured sign-in page is asked for instead; once, so that a page that always shows
        // such a form does not send the job round in circles.
        m_f.FormularUmgeleitet = true;
        status(Statusmeldung::ZurAnmeldung);
        zurAnmeldung();
        return true;
    }
    // The member is not signed in here and is not signed in from here. Reported as a page that
    // shows the member signed out, so that a sign-out goes on to the sign-in; then the page is of
    // no use: a bid in hand asks for its page again, any other job ends.
    if (!m_f.AutoEinloggen)
        status(Statusmeldung::LoginBusy);
    return lageAnwenden(Seitenlage::Sonst);
}
