#pragma once

#include "ie_kv.h"
#include "zusatzvertrauen.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWebEngineCertificateError;
class QWebEnginePage;
class QWebEngineProfile;

// The one browser profile of a program run: cookies, cache and local storage in one folder,
// shared by every control, so a session survives as in a browser of the user's own. It also
// decides which certificates the controls trust beyond the system's.
class BrowserProfil : public QObject
{
    Q_OBJECT
public:
    // ordner: where the profile lives (in the data folder). zertifikatDatei: a PEM file of one
    // more certificate to trust (setting "ZusatzZertifikat"); empty for none.
    // Create it before any other use of the web engine: it sets the engine's switches.
    BrowserProfil(const QString &ordner, const QString &zertifikatDatei, QObject *parent = nullptr);
    ~BrowserProfil() override;

    // The profile of a program run: folder "browser" of the data folder; zertifikatDatei as above,
    // the program hands in its setting.
    static BrowserProfil *imDatenordner(const QString &datenordner, const QString &zertifikatDatei,
                                        QObject *parent = nullptr);

    QWebEngineProfile *profil() const { return m_profil; }
    // Every page of the profile; the profile may end only after them.
    void seiteAnmelden(QWebEnginePage *seite);
    // Creates the Qt WebEngine browser of a control.
    IE_Kv::MotorFabrik fabrik();

    // Accepts a certificate error only where the extra certificate stands for the page's host;
    // the text says what was decided, for the event log.
    bool vertrauen(const QWebEngineCertificateError &fehler, QString &meldung);

private:
    QWebEngineProfile *m_profil;
    Zusatzvertrauen m_zusatz;
    QList<QPointer<QWebEnginePage>> m_seiten;
};
