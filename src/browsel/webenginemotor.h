#pragma once

#include "motor.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class Browserfenster;
class BrowserProfil;
class QWebEnginePage;

// The real browser of a control: a hidden Qt WebEngine page of the shared profile, shown in a
// window of its own when the user has to act in it.
class WebEngineMotor : public Motor
{
    Q_OBJECT
public:
    explicit WebEngineMotor(BrowserProfil &profil);
    ~WebEngineMotor() override;

    void navigieren(const QString &url) override;
    void stoppen() override;
    void neuLaden() override;
    void setSichtbar(bool sichtbar) override;
    bool sichtbar() const override;
    QString adresse() const override;
    void lesen(Gelesen fertig) override;
    void abfragen(const QString &url, Abgefragt fertig) override;
    QString koerperText() const override { return m_text; }
    QString koerperHtml() const override { return m_html; }
    void wertSetzen(const QString &element, const QString &wert) override;
    void ankreuzen(const QString &element) override;
    void absenden(const QString &formular) override;
    void formularLesen(const QString &formular, FormularGelesen fertig) override;
    void formularSenden(const QString &ziel, const QList<std::pair<QString, QString>> &felder) override;
    bool lebt() const override { return m_lebt; }
    void ruhen() override;
    void loslassen() override;

    QWebEnginePage *seite() const { return m_seite; }

private:
    void aktivieren();
    // Runs a script on the element named or with that id, in a world of its own that the
    // page's scripts cannot see; false from the script means the element is missing.
    void elementSkript(const QString &element, const QString &wert, const char *rumpf, const QString &schritt);
    void geladen(bool ok);
    void abfrageNachsehen();
    // Ends the page's process when it holds more memory than a page of the site may cost.
    void speicherPrüfen();

    BrowserProfil &m_profil;
    QWebEnginePage *m_seite;
    QPointer<Browserfenster> m_ansicht;
    QString m_text;
    QString m_html;
    bool m_lebt = true;
    bool m_fehlgeschlagen = false;
    struct Abfrage
    {
        int nummer = 0;
        Abgefragt fertig; // empty: none under way
        QElapsedTimer seit;
    } m_abfrage;
    QTimer m_abfrageTakt;
    QTimer m_speicherTakt;
};
