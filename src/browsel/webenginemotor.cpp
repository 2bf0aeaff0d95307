#include "webenginemotor.h"

#include "browserfenster.h"
#include "browserprofil.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineCertificateError>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <utility>

#include <signal.h>
#include <unistd.h>

namespace {
using namespace Qt::StringLiterals;

// Chromium's code of a load that was stopped on purpose.
constexpr int Abgebrochen = -3;

// What a browser shows when it cannot reach a page; the control recognises its first line.
const QString NichtErreichbarText =
    u"Die Seite kann nicht angezeigt werden.\nDie gesuchte Seite ist derzeit nicht verfügbar. "
    u"Möglicherweise haben Sie keine Internetverbindung, oder die Website ist nicht erreichbar.\n"_s;

// A request from the page's own origin, so that it carries the page's cookies, without blocking
// the page: the answer's body as text (parsed, never run) is left in the script world of the
// program, which the page's scripts cannot see, and fetched from there.
// The round trip is timed in the page, from the request to its whole answer, apart from how often
// the answer is looked for.
const QString AbfrageStart =
    u"(function(a){var w=window;w.__palvaro={n:a[1],fertig:false};var x=new XMLHttpRequest();"
    u"x.open('GET',a[0],true);x.timeout=a[2];var t0=performance.now();x.onloadend=function(){var ms=performance.now()-t0,t='';"
    u"try{var d=new DOMParser().parseFromString(x.responseText||'','text/html');t=d.body?d.body.textContent:'';}"
    u"catch(e){}w.__palvaro={n:a[1],fertig:true,status:x.status,text:t,ms:ms};};x.send();return true;})("_s;
const QString AbfrageStand =
    u"(function(n){var a=window.__palvaro;return a&&a.n===n&&a.fertig?[a.status,a.text,a.ms]:null;})("_s;
// How long an answer may take, and how often it is looked for.
constexpr int AbfrageFristMs = 8000;
constexpr int AbfrageTaktMs = 50;

// The form's target and fields through the getters of the form's own class, which a field named
// "action" or "elements" cannot shadow.
const QString FormularSkript =
    u"(function(n){var f=document.getElementById(n)||document.getElementsByName(n)[0];"
    u"if(!(f instanceof HTMLFormElement))return null;var p=HTMLFormElement.prototype,"
    u"g=function(k){return Object.getOwnPropertyDescriptor(p,k).get.call(f);},r=[g('action')];"
    u"Array.prototype.forEach.call(g('elements'),function(e){if(!e.name||e.disabled||!('value' in e))return;"
    u"var t=(e.type||'').toLowerCase();if(t==='submit'||t==='button'||t==='image'||t==='reset'||t==='file')return;"
    u"var box=t==='checkbox'||t==='radio';r.push([e.name,box&&!e.hasAttribute('value')?'on':e.value,!box||e.checked]);});"
    u"return r;})("_s;

// What the page's process may hold: the site's pages need a small part of it. A page that grows
// it beyond (a page that unpacks to hundreds of megabytes, a script that runs away) is ended, as a
// browser ends a tab that takes the machine, and the control loads it anew or gives up.
constexpr qint64 RendererHöchstBytes = qint64(1024) << 20;
constexpr int SpeicherTaktMs = 100;

// The resident memory of a process, 0 when it cannot be read.
qint64 Belegt(qint64 pid)
{
    QFile statm(u"/proc/"_s + QString::number(pid) + u"/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE));
}

const QString LeseSkript =
    u"(function(){var b=document.body;return b?[b.innerText,b.outerHTML]:['',''];})()"_s;
}

WebEngineMotor::WebEngineMotor(BrowserProfil &profil)
    : m_profil(profil)
    , m_seite(new QWebEnginePage(profil.profil(), this))
{
    connect(&m_abfrageTakt, &QTimer::timeout, this, &WebEngineMotor::abfrageNachsehen);
    m_speicherTakt.setInterval(SpeicherTaktMs);
    connect(&m_speicherTakt, &QTimer::timeout, this, &WebEngineMotor::speicherPrüfen);
    profil.seiteAnmelden(m_seite);
    connect(m_seite, &QWebEnginePage::loadStarted, this, [this] {
        // The browser has taken the navigation (a form sent, a page asked for): its request goes out next.
        Q_EMIT anfrageGesendet();
        m_fehlgeschlagen = false;
        Q_EMIT ereignis(u"BeforeNavigate2"_s, {});
        Q_EMIT ereignis(u"ProgressChange"_s, {0, 1000});
    });
    connect(m_seite, &QWebEnginePage::loadProgress, this, [this](int prozent) {
        Q_EMIT ereignis(u"ProgressChange"_s, {prozent * 10, 1000});
    });
    connect(m_seite, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            geladen(true);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // An answer with an HTTP error status is still a page to read.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                geladen(true);
            } else if (info.errorCode() != Abgebrochen) {
                Q_EMIT meldung(u"Seite nicht geladen: "_s
                               + info.url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) + u' '
                               + info.errorString());
                geladen(false);
            }
            break;
        default:
            break;
        }
    });
    connect(m_seite, &QWebEnginePage::urlChanged, this, [this] { Q_EMIT ereignis(u"NavigateComplete2"_s, {}); });
    connect(m_seite, &QWebEnginePage::titleChanged, this, [this] { Q_EMIT ereignis(u"TitleChange"_s, {}); });
    connect(m_seite, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus art, int code) {
                // A page given up on purpose (ruhen) ends its process as planned.
                if (m_seite->lifecycleState() == QWebEnginePage::LifecycleState::Discarded)
                    return;
                m_lebt = false;
                m_speicherTakt.stop();
                Q_EMIT ereignis(RendererBeendet, {int(art), code});
            });
    connect(m_seite, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError &fehler) {
        QWebEngineCertificateError e = fehler;
        QString text;
        if (m_profil.vertrauen(e, text))
            e.acceptCertificate();
        else
            e.rejectCertificate();
        Q_EMIT meldung(text);
    });
}

WebEngineMotor::~WebEngineMotor()
{
    // The window has no parent, so it is deleted here; the page follows as a child of the motor.
    // Once loslassen has given an open window to the user, m_ansicht is null and both are left
    // alone.
    if (m_ansicht && m_seite && m_seite->parent() == this)
        delete m_ansicht;
}

void WebEngineMotor::geladen(bool ok)
{
    m_fehlgeschlagen = !ok;
    if (!ok) {
        m_text = NichtErreichbarText;
        // The first line with its line break is 38 + 1 = 39 characters long, so mid(39) starts at
        // the second sentence and the heading is not repeated in the paragraph. Whoever changes
        // that line must change the number too.
        m_html = u"<body><h1>Die Seite kann nicht angezeigt werden.</h1><p>"_s + NichtErreichbarText.mid(39)
            + u"</p></body>"_s;
        Q_EMIT ereignis(u"DocumentComplete"_s, {});
        return;
    }
    // The page counts as complete once its text is read, so that it can be evaluated at once.
    lesen([this](bool, const QString &) { Q_EMIT ereignis(u"DocumentComplete"_s, {}); });
}

void WebEngineMotor::speicherPrüfen()
{
    const qint64 pid = m_seite->renderProcessPid();
    if (pid <= 1 || pid == QCoreApplication::applicationPid())
        return;
    const qint64 belegt = Belegt(pid);
    if (belegt <= RendererHöchstBytes)
        return;
    Q_EMIT meldung(u"Browser-Prozess der Seite belegt %1 MiB, mehr als %2 MiB: beendet"_s.arg(belegt >> 20).arg(
        RendererHöchstBytes >> 20));
    m_speicherTakt.stop();
    ::kill(pid_t(pid), SIGKILL);
}

void WebEngineMotor::aktivieren()
{
    m_speicherTakt.start();
    if (m_seite->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        m_seite->setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

void WebEngineMotor::navigieren(const QString &url)
{
    aktivieren();
    m_seite->load(QUrl(url));
}

void WebEngineMotor::stoppen()
{
    m_seite->triggerAction(QWebEnginePage::Stop);
}

void WebEngineMotor::neuLaden()
{
    aktivieren();
    m_seite->triggerAction(QWebEnginePage::Reload);
}

void WebEngineMotor::setSichtbar(bool sichtbar)
{
    if (!sichtbar) {
        if (m_ansicht)
            m_ansicht->hide();
        return;
    }
    aktivieren();
    if (!m_ansicht)
        m_ansicht = new Browserfenster(m_seite);
    m_ansicht->show();
    m_ansicht->raise();
    m_ansicht->activateWindow();
}

bool WebEngineMotor::sichtbar() const
{
    return m_ansicht && m_ansicht->isVisible();
}

QString WebEngineMotor::adresse() const
{
    return m_seite->url().toString();
}

void WebEngineMotor::lesen(Gelesen fertig)
{
    // After a failed load the stored error text is the answer, and a script would overwrite it.
    // fertig then runs before lesen returns; otherwise it runs later, from the event loop.
    if (m_fehlgeschlagen) {
        fertig(true, {});
        return;
    }
    QPointer<WebEngineMotor> selbst(this);
    m_seite->runJavaScript(LeseSkript, QWebEngineScript::ApplicationWorld, [selbst, fertig](const QVariant &wert) {
        if (!selbst)
            return;
        const QVariantList teile = wert.toList();
        // A script that could not run gives an invalid value, whose list is empty; the texts read
        // last are then kept.
        if (teile.size() != 2) {
            fertig(false, u"Seitentext nicht lesbar"_s);
            return;
        }
        selbst->m_text = teile[0].toString();
        selbst->m_html = teile[1].toString();
        fertig(true, {});
    });
}

void WebEngineMotor::abfragen(const QString &url, Abgefragt fertig)
{
    // A newer request replaces one still under way.
    if (m_abfrage.fertig)
        m_abfrage.fertig(false, u"von einer neueren Abfrage ersetzt"_s);
    // The number ties an answer to its request: once request 4 has replaced request 3, an answer
    // stamped 3 no longer matches and is ignored.
    const int nummer = ++m_abfrage.nummer;
    m_abfrage.fertig = std::move(fertig);
    m_abfrage.seit.start();
    const QJsonArray daten{url, nummer, AbfrageFristMs};
    m_seite->runJavaScript(AbfrageStart + QString::fromUtf8(QJsonDocument(daten).toJson(QJsonDocument::Compact))
                               + u')',
                           QWebEngineScript::ApplicationWorld);
    m_abfrageTakt.start(AbfrageTaktMs);
}

void WebEngineMotor::abfrageNachsehen()
{
    const int nummer = m_abfrage.nummer;
    if (!m_abfrage.fertig) {
        m_abfrageTakt.stop();
        return;
    }
    if (m_abfrage.seit.elapsed() > AbfrageFristMs + 1000) {
        // The page went elsewhere meanwhile and took the request with it.
        m_abfrageTakt.stop();
        std::exchange(m_abfrage.fertig, {})(false, u"keine Antwort"_s);
        return;
    }
    QPointer<WebEngineMotor> selbst(this);
    m_seite->runJavaScript(AbfrageStand + QString::number(nummer) + u')', QWebEngineScript::ApplicationWorld,
                           [selbst, nummer](const QVariant &wert) {
                               if (!selbst || selbst->m_abfrage.nummer != nummer || !selbst->m_abfrage.fertig)
                                   return;
                               const QVariantList teile = wert.toList();
                               if (teile.size() != 3)
                                   return;
                               selbst->m_abfrageTakt.stop();
                               const int status = teile[0].toInt();
                               if (status != 0)
                                   Q_EMIT selbst->rundreiseGemessen(qRound64(teile[2].toDouble()));
                               std::exchange(selbst->m_abfrage.fertig, {})(
                                   status != 0, status != 0 ? teile[1].toString() : u"keine Antwort"_s);
                           });
}

void WebEngineMotor::elementSkript(const QString &element, const QString &wert, const char *rumpf,
                                   const QString &schritt)
{
    // Name and value travel as JSON data, never as script text of their own.
    const QString daten = QString::fromUtf8(QJsonDocument(QJsonArray{element, wert}).toJson(QJsonDocument::Compact));
    // rumpf goes into the script unescaped, so it must be fixed program text; it finds the element
    // in e and the value in a[1]. A script that throws gives an invalid value, which counts as
    // false.
    const QString skript = u"(function(a){var e=document.getElementById(a[0])||document.getElementsByName(a[0])[0];"
                           u"if(!e)return false;"_s
        + QString::fromLatin1(rumpf) + u"return true;})("_s + daten + u')';
    QPointer<WebEngineMotor> selbst(this);
    m_seite->runJavaScript(skript, QWebEngineScript::ApplicationWorld, [selbst, element, schritt](const QVariant &ok) {
        if (selbst && !ok.toBool())
            Q_EMIT selbst->schrittFehler(schritt + u": Element fehlt oder nicht nutzbar: "_s + element);
    });
}

void WebEngineMotor::wertSetzen(const QString &element, const QString &wert)
{
    elementSkript(element, wert, "e.value=a[1];", u"Wert setzen"_s);
}

void WebEngineMotor::ankreuzen(const QString &element)
{
    elementSkript(element, {}, "e.checked=true;", u"Ankreuzen"_s);
}

void WebEngineMotor::absenden(const QString &formular)
{
    // A form field named submit would hide the form's own method, so it is taken from the
    // prototype. Called this way, it runs neither the page's submit handler nor the browser's
    // field checks.
    elementSkript(formular, {}, "if(!(e instanceof HTMLFormElement))return false;HTMLFormElement.prototype.submit.call(e);",
                  u"Absenden"_s);
}

void WebEngineMotor::formularLesen(const QString &formular, FormularGelesen fertig)
{
    const QString daten = QString::fromUtf8(QJsonDocument(QJsonArray{formular}).toJson(QJsonDocument::Compact));
    QPointer<WebEngineMotor> selbst(this);
    m_seite->runJavaScript(FormularSkript + daten.mid(1, daten.size() - 2) + u')', QWebEngineScript::ApplicationWorld,
                           [selbst, fertig](const QVariant &wert) {
                               if (!selbst)
                                   return;
                               const QVariantList teile = wert.toList();
                               Formular f;
                               if (teile.isEmpty()) {
                                   fertig(false, f);
                                   return;
                               }
                               f.ziel = teile[0].toString();
                               for (qsizetype i = 1; i < teile.size(); ++i) {
                                   const QVariantList feld = teile[i].toList();
                                   if (feld.size() == 3)
                                       f.felder.append({feld[0].toString(), feld[1].toString(), feld[2].toBool()});
                               }
                               fertig(true, f);
                           });
}

void WebEngineMotor::formularSenden(const QString &ziel, const QList<std::pair<QString, QString>> &felder)
{
    // application/x-www-form-urlencoded, every byte but the unreserved ones escaped.
    QByteArray daten;
    for (const auto &[name, wert] : felder) {
        if (!daten.isEmpty())
            daten += '&';
        daten += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(wert);
    }
    QWebEngineHttpRequest anfrage(QUrl(ziel), QWebEngineHttpRequest::Post);
    anfrage.setHeader("Content-Type", "application/x-www-form-urlencoded");
    anfrage.setPostData(daten);
    aktivieren();
    m_seite->load(anfrage);
}

void WebEngineMotor::ruhen()
{
    // A hidden page that has finished its job gives its page process up; its address stays,
    // and the next job brings it back.
    if (sichtbar())
        return;
    m_speicherTakt.stop();
    m_seite->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
    m_seite->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
}

void WebEngineMotor::loslassen()
{
    if (sichtbar()) {
        // The window stays open for the user and takes the page with it.
        m_seite->setParent(m_ansicht);
        m_ansicht->setAttribute(Qt::WA_DeleteOnClose);
        m_ansicht = nullptr;
        // Without this, the page's signals would still reach the motor until deleteLater takes
        // effect.
        m_seite->disconnect(this);
    }
    deleteLater();
}
