#pragma once

#include "anmeldetakt.h"
#include "bietplan.h"
#include "gebotsauftrag.h"
#include "landebericht.h"
#include "motor.h"
#include "seitenerkennung.h"
#include "statuscode.h"
#include "wegmessung.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class Uhr;

// The browser control: drives one hidden browser through the auction site's sign-in and bid
// pages and reports what it finds to its host through StatusGeb, Complett and DebugSend.
// Everything runs on the thread of the host; the host's handlers may call back into the
// control.
class IE_Kv : public QObject
{
    Q_OBJECT
public:
    // Creates a browser when the control needs one (first job, or the old one is gone).
    using MotorFabrik = std::function<Motor *()>;

    IE_Kv(const Uhr &uhr, MotorFabrik fabrik, QObject *parent = nullptr);
    ~IE_Kv() override;

    void LoginDaten(const QString &eBayH, const QString &eBaySing, const QString &Name, const QString &Pass);
    void GebotDaten(const QString &EbayBiten, const QString &EbaySofort);
    // Starts, changes or stops (no amount, an amount of 0, or no bid time) the bid on one auction.
    void GebotSet(const Gebotsauftrag &auftrag, qint32 ListIndex);
    // The same for hosts that pass the amount as text (decimal comma allowed; "0" or no number stops).
    void GebotSet(const QString &AuktionsNr, const QString &MaxGebot, const QDateTime &Gebottime, bool BietenSofort,
                  qint32 ListIndex);
    void HtmlSet(const QString &HtmlText, bool AutoEinloggen = false, bool RefreshM = false, bool TimeOutMM = false);
    QString UrlText();
    QString UrlHtml();
    void IEclose();
    void IEtrennen();
    void Refresh();
    bool LadeStatus() const { return m_f.Beschäftigt; }
    void StatusP();
    void Sichtbar(bool Status);
    static QString ZahlP(const QVariant &Zahlen);
    void StatuspAbfrage(QString &Anummer, qint32 &Lindex) const;

    // The pace of the account's sign-ins, shared with its other controls; without one the control
    // signs in whenever a page asks it to.
    void setAnmeldetakt(Anmeldetakt *takt) { m_takt = takt; }
    // The bid moments and the measured way to the site, shared with the account's other bid
    // controls; without them the control keeps its own. They must outlive the control.
    void setBietplan(Bietplan *plan) { m_plan = plan ? plan : &m_eigenerPlan; }
    void setWegmessung(Wegmessung *messung) { m_messung = messung ? messung : &m_eigeneMessung; }
    const Wegmessung &wegmessung() const { return *m_messung; }
    // Asked with the auction number right before the confirmation goes out; false stops the bid
    // there, and the confirmation is never sent. Without one every confirmation goes.
    using Freigabe = std::function<bool(const QString &nummer)>;
    void setFreigabe(Freigabe freigabe) { m_freigabe = std::move(freigabe); }

    // The state of the control, for tests and the event log.
    struct Felder
    {
        QString eBayH, eBaySing, Name, Pass;
        QString EbayBiten, EbaySofort;
        QString AuktionsNr;
        std::optional<Betrag> MaxGebot; // none: no bid in hand
        QDateTime Gebottime; // invalid: none
        qint32 ListIndex = 0;
        bool AutoEinloggen = false, RefreshM = false, TimeOutMM = false, NurLaden = false;
        bool Beschäftigt = false;
        double LadeFrist = 0, AufrufFrist = 0, NeuladeFrist = 0, AuswertFrist = 0;
        qint16 TimeOutZähler = 0;
        qint16 LadePhase = 0;
        QString ZielUrl, AktuelleUrl, SeitenText;
        qint16 BietSchritt = 0;
        bool WartetAufBietzeit = false, LoginUmweg = false, SichtbarGemacht = false, FehlerWiederholung = false;
        // A sign-in form that was not filled in has sent this job to the sign-in page (once a job).
        bool FormularUmgeleitet = false;
        // The bid in hand signed in once during a pause of the sign-ins (once a bid).
        bool TrotzPauseAngemeldet = false;
        QString LetzterText;
        qint16 LetzterCode = 0;
    };
    const Felder &felder() const { return m_f; }
    bool hatBrowser() const { return m_browser; }
    // The 90 ms tick and the one-shot timer of the bid time, for tests that step them by hand.
    const QTimer &timeOut() const { return m_timeOut; }
    const QTimer &bietzeitTimer() const { return m_bietzeit; }
    const QTimer &sitzungsPrüfungTimer() const { return m_sitzungsPrüfung; }
    void TimeOutTick();
    void bietzeitErreicht();
    // Checks, while the bid waits on its review page, that the site still knows the session.
    void sitzungPrüfen();

    // A page whose process ends is loaded anew, at most so often within the window; then its job
    // ends with its error.
    static constexpr int NeustartsHöchstens = 3;
    static constexpr qint64 NeustartFensterMs = 60 * 1000;

    // So long before the bid time a waiting bid checks its session: the first leaves time to sign
    // in again and re-enter the bid, the last catches a session that ended shortly before.
    static constexpr int SitzungsPrüfungSekunden[] = {30, 12};
    // What a session check may take, request and answer; it starts so that all of it keeps out
    // of the quiet time before every bid moment.
    static constexpr qint64 SitzungsPrüfungDauerMs = 500;

Q_SIGNALS:
    // Every status, as a value; StatusGeb follows with the same status as text and code.
    void gemeldet(const Statusbericht &bericht);
    void StatusGeb(const QString &Text, qint16 Code, qint32 ListIndex);
    void Complett();
    void DebugSend(const QString &DebugText);
    // A confirmation's answer came, or it is clear that none counts.
    void gelandet(const Landebericht &bericht);

private:
    QString urlAusVorlage(const QString &text) const;
    bool browserBereit();
    void browserAnlegen();
    void ereignis(const QString &name, const QVariantList &argumente);
    void ladefortschritt(double stand, double maximum);
    // Arms the evaluation and the reload of the page for when loading has been quiet for
    // sekunden; a page only being loaded (NurLaden) is evaluated too when auchNurLaden.
    void ruhefristenSetzen(double sekunden, bool auchNurLaden);
    // What the time-out tick does when one of the loading deadlines has passed.
    void ladezeitAbgelaufen();
    void seiteNeuAufrufen();
    void seiteNeuLaden();
    void seiteFertigGeladen();
    // The page's process ended: the job reports it and starts again, or ends when that happened
    // too often of late.
    void rendererBeendet(const QVariantList &argumente);
    // The job ends where it stands: no deadline, no bid time, no tick.
    void auftragBeenden();
    // The bid time passed long ago without the bid coming through.
    void gebotAufgeben();
    void timerAn();
    void timerAus();
    void status(Statusmeldung meldung);
    void melden(std::optional<Statusmeldung> meldung);
    void debug(const QString &text) { Q_EMIT DebugSend(text); }
    void fehler(const QString &schritt, int nummer, const QString &beschreibung);
    // A step that needs the browser found none.
    void ohneBrowser(const QString &schritt);
    double frist(double sekunden) const;
    bool bietzeitDa() const;
    void bietzeitStellen();
    void bietzeitAus();
    void bietzeitBestätigen();
    void bietzeitVerlegen(const QDateTime &neu);
    // A bid in hand, on its way through the bid pages, whose confirmation has not been sent.
    bool gebotUnterwegs() const;
    // The bid page did not come as it should: it is asked for again while the bid time is ahead.
    bool gebotNeuVersuchen(const QString &grund);
    // The confirmation went out and no usable answer came: it is never sent again, the item page
    // tells the outcome.
    void bestätigungOhneAntwort(const QString &grund);
    void sitzungGeprüft(bool ok, const QString &text);
    // The moment the confirmation is to reach the site (milliseconds since the epoch).
    qint64 bietmomentMs() const;
    // The page's request went out: what the trigger before it took is measured.
    void anfrageGesendet();
    // The confirmation's report is complete: the event log and the host get it, once.
    void landen(const QString &art);
    void landen(Landebericht bericht, const QString &art);

    void seiteAuswerten();
    void seiteGelesen(bool ok, const QString &fehlerText);
    void auswertFehler(const QString &beschreibung);
    // One situation of the page; true when the evaluation ends there. Each situation has its own
    // handler below, with the same answer.
    bool lageAnwenden(Seitenlage lage);
    bool lageZuNiedrig();
    bool lageBeendet();
    bool lagePruefen();
    bool lageBietformular();
    bool lageHoechstbieter();
    bool lageVerifizierung();
    bool lageKeineCookies();
    bool lageFremdesMitglied();
    bool lageUngueltig();
    bool lageNichtErreichbar();
    bool lageAnmeldeformular();
    bool lageAbgemeldet();
    bool lageAngemeldet();
    bool lageUmleitung();
    bool lageAusgeloggt();
    bool lageSonst();
    void bietformularAusfüllen();
    // Sends the confirmation of the bid waiting on its review page; false when none waits.
    bool gebotBestätigen();
    // What follows a confirmation sent: its status, the log, the deadline of its answer.
    void bestätigungMelden();
    void zurAnmeldung();
    // Fills in the sign-in form, and submits it if asked, only on the configured sign-in page over
    // https; false when the page is not that one (nothing is filled in then).
    bool anmeldungAusfüllen(bool absenden);
    // The sign-in form as read: it is filled in only when it sends to the sign-in page over https.
    void anmeldeformularGelesen(bool absenden, bool ok, const Motor::Formular &formular);
    // What a sign-in form that may not be filled in leads to; true when the evaluation ends there.
    bool anmeldeformularAbgelehnt();
    // Whether a sign-in may go out now, by the account's pace; a bid in hand may once in a pause.
    bool anmeldungImTakt();
    // A page that only a signed-in member sees: the sign-ins in a row are over.
    void angemeldetGesehen();
    // The user must act in the browser: show it, and keep the job from timing out meanwhile.
    void demNutzerZeigen();
    // The bid leaves its steps: no bid time awaited, no evaluation or reload due, no repeat.
    void bietfristenLöschen();
    void bietStandLöschen();

    const Uhr &m_uhr;
    MotorFabrik m_fabrik;
    QPointer<Motor> m_browser;
    QPointer<Anmeldetakt> m_takt;
    Bietplan m_eigenerPlan;
    Bietplan *m_plan = &m_eigenerPlan;
    Wegmessung m_eigeneMessung;
    Wegmessung *m_messung = &m_eigeneMessung;
    Freigabe m_freigabe;
    // When a form was sent (monotonic milliseconds), until its request is seen.
    std::optional<qint64> m_formularAusgelöst;
    // The confirmation under way, until its answer.
    std::optional<Landebericht> m_landung;
    QMetaObject::Connection m_senke;
    QTimer m_timeOut;
    QTimer m_bietzeit;
    QTimer m_sitzungsPrüfung;
    Felder m_f;
    std::optional<Statusmeldung> m_letzteMeldung; // for StatusP
    quint64 m_auswertung = 0;
    quint64 m_prüfung = 0;
    // When the page's process ended lately (monotonic milliseconds), for the bound on reloads.
    QList<qint64> m_rendererEnden;
};
