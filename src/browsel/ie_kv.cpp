#include "ie_kv.h"

#include "texthelfer.h"
#include "uhr.h"

#include <cmath>

namespace {
using namespace Qt::StringLiterals;

constexpr int TickMs = 90;
// A bid whose time lies this far behind is given up.
constexpr qint64 AufgebenNachMs = 50LL * 86400 * 1000;

// Error numbers of the debug lines.
constexpr int KeinBrowser = 91;
constexpr int LesenFehlgeschlagen = 5;

const QString Marke = u"<S>"_s;
}

IE_Kv::IE_Kv(const Uhr &uhr, MotorFabrik fabrik, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_fabrik(std::move(fabrik))
{
    m_timeOut.setInterval(TickMs);
    connect(&m_timeOut, &QTimer::timeout, this, &IE_Kv::TimeOutTick);
    m_bietzeit.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5 percent, which is three minutes in a wait of
    // one hour.
    m_bietzeit.setTimerType(Qt::PreciseTimer);
    connect(&m_bietzeit, &QTimer::timeout, this, &IE_Kv::bietzeitErreicht);
    m_sitzungsPrüfung.setSingleShot(true);
    m_sitzungsPrüfung.setTimerType(Qt::PreciseTimer);
    connect(&m_sitzungsPrüfung, &QTimer::timeout, this, &IE_Kv::sitzungPrüfen);
}

IE_Kv::~IE_Kv()
{
    m_plan->austragen(this);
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

void IE_Kv::ohneBrowser(const QString &schritt)
{
    fehler(schritt, KeinBrowser, u"Kein Browser vorhanden"_s);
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

// Puts the host in place of the first mark and drops everything from the second one on. With host
// "h", "a<S>b<S>c" becomes "ahb"; with one mark the whole rest stays, and without a mark the text
// is returned unchanged.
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
    connect(m_browser, &Motor::anfrageGesendet, this, &IE_Kv::anfrageGesendet);
    connect(m_browser, &Motor::rundreiseGemessen, this, [this](qint64 ms) { m_messung->rundreise(ms); });
    debug(u"Neuer Browser angelegt"_s);
}

// The old event connection is cut before a new one is made, since otherwise each event would
// arrive twice. False means that no browser could be had, and callers then rely on a deadline to
// try again.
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
    // Ends any bid step in progress, so an old wait cannot confirm something on the new page.
    // Auction number and amount survive, because GebotSet stores them before it calls this method.
    bietfristenLöschen();
    m_f.Beschäftigt = true;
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

    // Without a browser the job is not lost: the load deadline passes after 3 seconds, the call
    // deadline one second later, and seiteNeuAufrufen then asks for a browser again.
    if (!browserBereit()) {
        debug(u"Fehler bei HTMLset"_s + QString::number(KeinBrowser) + u" Kein Browser vorhanden"_s);
        m_f.LadeFrist = frist(3);
        timerAn();
        return;
    }
    // With neither flag set the page is only loaded: it is evaluated after a finished load or real
    // progress, but the lesser events do not shorten the wait.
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
    if (name == Motor::RendererBeendet) {
        rendererBeendet(argumente);
        return;
    }
    // What a page whose process has gone still reports (its load failing) is of no use.
    if (m_browser && !m_browser->lebt())
        return;
    if (m_f.LadeFrist > 0)
        m_f.LadeFrist = frist(12);

    const bool fortschritt = name == u"ProgressChange"_s;
    const bool fertig = name == u"DocumentComplete"_s;
    if (fortschritt && argumente.size() == 2)
        ladefortschritt(argumente[0].toDouble(), argumente[1].toDouble());
    if (fertig && m_landung && !m_landung->antwort.isValid())
        m_landung->antwort = m_uhr.jetzt();
    if (fertig || m_f.LadePhase == 3) {
        m_f.LadePhase = 1;
        if (!m_browser) {
            ohneBrowser(u"DocumentComplete"_s);
            return;
        }
        if (m_browser->koerperHtml().size() > 100)
            ruhefristenSetzen(0.6, true);
    }
    if (!fortschritt && !fertig && m_f.LadePhase == 1)
        ruhefristenSetzen(0.3, false);
}

void IE_Kv::ladefortschritt(double stand, double maximum)
{
    // A report such as 3 of 10 means real loading and puts the evaluation off by 7 seconds; 0 of 0
    // means the end. A report of 1 of 1 falls between the two and changes nothing.
    if (stand >= 2 || maximum >= 2) {
        ruhefristenSetzen(7, true);
        m_f.LadePhase = 0;
    } else if (stand <= 0 && maximum <= 0) {
        debug(u"Snifler  "_s);
        m_f.LadePhase = 3;
    }
}

// Each call replaces the running deadline, so evaluation or reload comes only once the browser has
// been quiet for the whole span.
void IE_Kv::ruhefristenSetzen(double sekunden, bool auchNurLaden)
{
    if (m_f.TimeOutMM || (auchNurLaden && m_f.NurLaden))
        m_f.AuswertFrist = frist(sekunden);
    if (m_f.RefreshM)
        m_f.NeuladeFrist = frist(sekunden);
}

// Runs at most one step per tick, and the order of the branches is their priority: an overdue load
// comes before a retry, a retry before a reload, and a reload before an evaluation.
void IE_Kv::TimeOutTick()
{
    // In step 3 an overdue answer must not take the ordinary way, which would call a page again in
    // the middle of a confirmation.
    if (FristAbgelaufen(m_f.LadeFrist, m_uhr) && m_f.BietSchritt == 3)
        bestätigungOhneAntwort(u"Ladezeit abgelaufen"_s);
    else if (FristAbgelaufen(m_f.LadeFrist, m_uhr))
        ladezeitAbgelaufen();
    else if (FristAbgelaufen(m_f.AufrufFrist, m_uhr))
        seiteNeuAufrufen();
    else if (FristAbgelaufen(m_f.NeuladeFrist, m_uhr))
        seiteNeuLaden();
    else if (FristAbgelaufen(m_f.AuswertFrist, m_uhr))
        seiteFertigGeladen();
    else if (m_f.Gebottime.isValid() && m_uhr.jetzt().msecsTo(m_f.Gebottime) < -AufgebenNachMs)
        gebotAufgeben();
    else if (m_f.WartetAufBietzeit && bietzeitDa())
        bietzeitBestätigen();
    // A step may have stopped the timer, as IEclose does, and it must then stay off. Otherwise the
    // interval counts anew from the end of the step.
    if (m_timeOut.isActive())
        m_timeOut.start(TickMs);
}

void IE_Kv::ladezeitAbgelaufen()
{
    m_f.LadeFrist = 0;
    m_f.AuswertFrist = 0;
    m_f.NeuladeFrist = 0;
    m_f.NurLaden = false;
    if (m_browser)
        m_browser->stoppen();
    else
        ohneBrowser(u"Ladezeit abgelaufen"_s);
    ++m_f.TimeOutZähler;
    debug(u"Ladezeit abgelaufen ("_s + QString::number(m_f.TimeOutZähler) + u')');
    // The page is called again one second after the stop, by a later tick and not from here.
    m_f.AufrufFrist = frist(1);
}

void IE_Kv::seiteNeuAufrufen()
{
    m_f.AufrufFrist = 0;
    m_f.LadeFrist = 0;
    m_f.LadePhase = 0;
    m_f.TimeOutMM = false;
    // Timeouts one to four call the current address again; the fifth starts the whole job over at
    // its target address. A page that was read resets the count.
    if (m_f.TimeOutZähler == 5) {
        m_f.TimeOutZähler = 0;
        debug(u"Auftrag neu gestartet "_s + m_f.ZielUrl);
        HtmlSet(m_f.ZielUrl, m_f.AutoEinloggen, m_f.RefreshM, m_f.TimeOutMM);
        return;
    }
    debug(u"Seite neu aufrufen "_s + m_f.AktuelleUrl);
    if (browserBereit()) {
        m_f.LadeFrist = frist(12);
        m_browser->navigieren(m_f.AktuelleUrl);
    } else {
        ohneBrowser(u"Seite neu aufrufen"_s);
        m_f.LadeFrist = frist(12);
    }
    // Marks the page for evaluation, so that the events of the new load set the deadline for it.
    m_f.TimeOutMM = true;
}

void IE_Kv::seiteNeuLaden()
{
    if (m_browser)
        m_browser->stoppen();
    // The reload happens once: the flag is cleared here, and TimeOutMM below makes the reloaded
    // page the one that is evaluated.
    m_f.RefreshM = false;
    m_f.NeuladeFrist = 0;
    m_f.LadeFrist = 0;
    m_f.TimeOutMM = false;
    m_f.AuswertFrist = 0;
    m_f.LadePhase = 0;
    if (m_browser)
        m_browser->neuLaden();
    else
        ohneBrowser(u"Neu laden"_s);
    m_f.LadeFrist = frist(12);
    m_f.TimeOutMM = true;
    debug(u"Seite neu geladen"_s);
}

// All deadlines are cleared before the evaluation, because it may set new ones that must survive.
void IE_Kv::seiteFertigGeladen()
{
    m_f.TimeOutMM = false;
    m_f.AuswertFrist = 0;
    m_f.NeuladeFrist = 0;
    m_f.LadeFrist = 0;
    m_f.LadePhase = 0;
    debug(u"Seite geladen"_s);
    seiteAuswerten();
}

void IE_Kv::rendererBeendet(const QVariantList &argumente)
{
    // A read of the page under way never comes back.
    ++m_auswertung;
    const qint64 jetzt = m_uhr.monotonMs();
    m_rendererEnden.removeIf([jetzt](qint64 t) { return jetzt - t >= NeustartFensterMs; });
    m_rendererEnden.append(jetzt);
    const bool zuOft = m_rendererEnden.size() > NeustartsHöchstens;
    const bool auftrag = m_f.Beschäftigt || m_f.WartetAufBietzeit;
    debug(u"Browser-Prozess der Seite beendet (Status %1, Code %2), %3. Mal in %4 s"_s.arg(argumente.value(0).toString(),
                                                                                      argumente.value(1).toString())
              .arg(m_rendererEnden.size())
              .arg(NeustartFensterMs / 1000));
    if (!auftrag)
        return;
    if (m_f.BietSchritt == 3) {
        bestätigungOhneAntwort(u"Browser-Prozess beendet"_s);
        status(Statusmeldung::KeineVerbindung);
        return;
    }
    const bool gebot = gebotUnterwegs();
    if (!zuOft && gebotNeuVersuchen(u"Browser-Prozess beendet"_s)) {
        status(Statusmeldung::KeineVerbindung);
        return;
    }
    if (!zuOft && !gebot) {
        debug(u"Auftrag wird neu gestartet: "_s + m_f.ZielUrl);
        m_f.LoginUmweg = false;
        m_f.LadeFrist = 0;
        m_f.AuswertFrist = 0;
        m_f.NeuladeFrist = 0;
        m_f.LadePhase = 0;
        m_f.TimeOutZähler = 0;
        m_f.AktuelleUrl = m_f.ZielUrl;
        m_f.AufrufFrist = frist(1);
        timerAn();
        status(Statusmeldung::KeineVerbindung);
        return;
    }
    // Too often, or a bid whose time has passed: it ends visibly, and is not started again.
    debug(zuOft ? u"Browser-Prozess zu oft beendet: Auftrag beendet"_s
                : u"Browser-Prozess nach der Bietzeit beendet: Gebot nicht gesetzt"_s);
    auftragBeenden();
    status(gebot ? Statusmeldung::FehlerBeimBieten : Statusmeldung::KeineVerbindung);
}

void IE_Kv::auftragBeenden()
{
    bietfristenLöschen();
    bietzeitAus();
    m_f.LadeFrist = 0;
    m_f.AufrufFrist = 0;
    m_f.LadePhase = 0;
    m_f.NurLaden = false;
    m_f.TimeOutMM = false;
    m_f.LoginUmweg = false;
    m_f.Beschäftigt = false;
    timerAus();
}

void IE_Kv::gebotAufgeben()
{
    bietfristenLöschen();
    m_f.LadeFrist = 0;
    m_f.LadePhase = 0;
    m_f.MaxGebot.reset();
    m_f.AuktionsNr.clear();
    // Given up once: the next ticks would otherwise report it again and again.
    m_f.Gebottime = QDateTime();
    debug(u"Gebot Close"_s);
    status(Statusmeldung::GebotClose);
}

void IE_Kv::status(Statusmeldung meldung)
{
    m_f.LetzterText = Statustext(meldung);
    m_f.LetzterCode = qint16(Status(meldung).code);
    m_letzteMeldung = meldung;
    melden(meldung);
}

void IE_Kv::StatusP()
{
    melden(m_letzteMeldung);
}

void IE_Kv::melden(std::optional<Statusmeldung> meldung)
{
    const bool angenommen = meldung == Statusmeldung::Überboten && Ueberboten(m_f.SeitenText);
    Q_EMIT gemeldet({Statuscode(m_f.LetzterCode), m_f.LetzterText, m_f.ListIndex, meldung, angenommen});
    Q_EMIT StatusGeb(m_f.LetzterText, m_f.LetzterCode, m_f.ListIndex);
}

// Replaces the first comma only, so "12,50" becomes "12.50". GebotSet stores and compares amounts
// in this form.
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
        ohneBrowser(u"UrlText"_s);
        return {};
    }
    debug(u"UrlText"_s);
    return m_browser->koerperText().toLower();
}

QString IE_Kv::UrlHtml()
{
    if (!m_browser) {
        ohneBrowser(u"UrlHtml"_s);
        return {};
    }
    debug(u"UrlHtml"_s);
    return m_browser->koerperHtml();
}

// Ends the bid step but keeps auction number and amount, unlike bietStandLöschen, which forgets
// the bid itself.
void IE_Kv::bietfristenLöschen()
{
    m_f.WartetAufBietzeit = false;
    m_f.AuswertFrist = 0;
    m_f.NeuladeFrist = 0;
    m_f.BietSchritt = 0;
    m_f.FehlerWiederholung = false;
}

void IE_Kv::bietStandLöschen()
{
    m_f.WartetAufBietzeit = false;
    m_f.BietSchritt = 0;
    m_f.FehlerWiederholung = false;
    m_f.MaxGebot.reset();
    m_f.AuktionsNr = u"0"_s;
}

// Ends the job but keeps the browser, stopped and at rest, for the next one. The bid and its
// timers are dropped as well.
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
        ohneBrowser(u"IEclose"_s);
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
        // Cleared before the browser is let go, so that code reached from there finds no browser
        // instead of one that is ending. The next job creates a new one through browserBereit.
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
    // Set before the reload, because the events that it raises schedule the evaluation only while
    // this flag is on.
    m_f.TimeOutMM = true;
    m_f.RefreshM = false;
    debug(u"Refresh"_s);
    m_f.LadeFrist = frist(8);
    if (m_browser)
        m_browser->neuLaden();
    else
        ohneBrowser(u"Refresh"_s);
}

void IE_Kv::Sichtbar(bool Status)
{
    if (!m_browser) {
        ohneBrowser(u"Sichtbar"_s);
        return;
    }
    m_browser->setSichtbar(Status);
    debug(Status ? u"Browser sichtbar"_s : u"Browser versteckt"_s);
}

void IE_Kv::GebotSet(const QString &AuktionsNr, const QString &MaxGebot, const QDateTime &Gebottime,
                     bool BietenSofort, qint32 ListIndex)
{
    GebotSet({AuktionsNr, Betrag::lesen(MaxGebot), Gebottime, BietenSofort}, ListIndex);
}

void IE_Kv::GebotSet(const Gebotsauftrag &auftrag, qint32 ListIndex)
{
    if (!auftrag.Gebottime.isValid() || !auftrag.MaxGebot || auftrag.MaxGebot->cent() == 0) {
        bietfristenLöschen();
        m_f.LadeFrist = 0;
        m_f.MaxGebot.reset();
        m_f.AuktionsNr = u"0"_s;
        bietzeitAus();
        status(Statusmeldung::GebotGestoppt);
        return;
    }
    const QString &AuktionsNr = auftrag.AuktionsNr;
    if (AuktionsNr == m_f.AuktionsNr && ListIndex != m_f.ListIndex) {
        m_f.ListIndex = ListIndex;
        StatusP();
    }
    if (AuktionsNr == m_f.AuktionsNr && auftrag.MaxGebot == m_f.MaxGebot) {
        // A new bid lead or a new offset of the site's clock: the same bid at another moment.
        if (auftrag.Gebottime != m_f.Gebottime)
            bietzeitVerlegen(auftrag.Gebottime);
        return;
    }

    bietfristenLöschen();
    bietzeitAus();
    m_f.ListIndex = ListIndex;
    m_f.Gebottime = auftrag.Gebottime;
    m_f.AuktionsNr = AuktionsNr;
    m_f.MaxGebot = auftrag.MaxGebot;
    m_f.TrotzPauseAngemeldet = false;
    debug(AuktionsNr + u' ' + m_f.MaxGebot->formular());
    if (auftrag.BietenSofort) {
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
    // The control may be destroyed before the answer arrives, and the guarded pointer is then
    // null. A browser may also answer at once, inside lesen.
    QPointer<IE_Kv> selbst(this);
    m_browser->lesen([selbst, nummer](bool ok, const QString &fehlerText) {
        if (selbst && selbst->m_auswertung == nummer)
            selbst->seiteGelesen(ok, fehlerText);
    });
}

void IE_Kv::auswertFehler(const QString &beschreibung)
{
    fehler(u"Fehler bei der Auswertung"_s, LesenFehlgeschlagen, beschreibung);
    // A confirmation is not repeated after a failed read, so this case leaves before the retry
    // below.
    if (m_f.BietSchritt == 3) {
        bestätigungOhneAntwort(u"Seite nicht lesbar"_s);
        return;
    }
    m_f.NurLaden = false;
    // The first failure lets the load deadline run out after 3 seconds, and the page is called
    // again a second later. A second failure in a row replaces the browser.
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
        // Both calls stop the tick and clear the deadlines, so the timer and the call deadline
        // have to be set after them. The next tick past that deadline creates a new browser and
        // calls the target address.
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
    const bool antwortAufBestätigung = m_f.BietSchritt == 3;
    const Seitenlage erste = SeiteErkennen(seite, m_f.Name);
    Seitenlage lage = erste;
    while (!lageAnwenden(lage))
        lage = SeiteErkennen(seite, m_f.Name, Seitenlage(int(lage) + 1));
    // A handler that found no usable answer has reported it already.
    if (antwortAufBestätigung)
        landen(erste == Seitenlage::Bietformular && Ueberboten(seite) ? u"überboten"_s : Lagename(erste));
}
