#include "browserprofil.h"

#include "webenginemotor.h"

#include <QDir>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {
using namespace Qt::StringLiterals;

// The engine talks to nobody but the sites it is sent to: no background requests, no name
// look-ups ahead of time, no pings, no updates, no reports. Its own log lines (a refused
// certificate is "handshake failed" on every request) would go to the terminal: only a fatal
// error is written; the control reports what the program needs in the event log.
const QByteArray RuhigeSchalter =
    "--log-level=3 "
    "--disable-background-networking --dns-prefetch-disable --disable-component-update "
    "--disable-domain-reliability --disable-client-side-phishing-detection --disable-sync --no-pings "
    "--disable-breakpad --disable-features=NetworkPrediction,AutofillServerCommunication,MediaRouter";

// Every request asks the server to close its connection after the answer. A request that goes
// out on a connection kept open from an earlier one, and loses it before the answer comes, is
// sent again by the engine on its own, and a bid confirmed twice is the one thing that must
// never happen.
// Every request asks for the answer as it is, without compression: the site's pages are small,
// and the engine then refuses an answer that comes compressed, so a few kilobytes cannot unpack
// to gigabytes in the page's process.
class Anfrageregeln : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        info.setHttpHeader("Connection", "close");
        info.setHttpHeader("Accept-Encoding", "identity");
    }
};

void SchalterSetzen()
{
    QByteArray schalter = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (schalter.contains("--disable-background-networking"))
        return;
    if (!schalter.isEmpty())
        schalter += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", schalter + RuhigeSchalter);
}
}

BrowserProfil::BrowserProfil(const QString &ordner, const QString &zertifikatDatei, QObject *parent)
    : QObject(parent)
    , m_zusatz(zertifikatDatei)
{
    SchalterSetzen();
    QDir().mkpath(ordner);
    // One name per folder: a process may hold more than one profile (tests do).
    m_profil = new QWebEngineProfile(
        u"browsel-"_s + QString::number(qHash(QDir(ordner).absolutePath()), 16), this);
    m_profil->setPersistentStoragePath(ordner);
    m_profil->setCachePath(ordner + u"/cache"_s);
    m_profil->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    m_profil->setSpellCheckEnabled(false);
    m_profil->setUrlRequestInterceptor(new Anfrageregeln(this));
    QWebEngineSettings *e = m_profil->settings();
    e->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    e->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    e->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    e->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    e->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

BrowserProfil *BrowserProfil::imDatenordner(const QString &datenordner, const QString &zertifikatDatei,
                                            QObject *parent)
{
    return new BrowserProfil(QDir(datenordner).filePath(u"browser"_s), zertifikatDatei, parent);
}

BrowserProfil::~BrowserProfil()
{
    // Pages still open (one waiting for its deletion, one the user still looks at) go first.
    for (const QPointer<QWebEnginePage> &seite : std::as_const(m_seiten))
        delete seite.data();
}

void BrowserProfil::seiteAnmelden(QWebEnginePage *seite)
{
    m_seiten.removeAll(nullptr);
    m_seiten.append(seite);
}

IE_Kv::MotorFabrik BrowserProfil::fabrik()
{
    return [this]() -> Motor * { return new WebEngineMotor(*this); };
}

bool BrowserProfil::vertrauen(const QWebEngineCertificateError &fehler, QString &meldung)
{
    return m_zusatz.annehmen(fehler.certificateChain().value(0), fehler.url(), fehler.description(), meldung);
}
