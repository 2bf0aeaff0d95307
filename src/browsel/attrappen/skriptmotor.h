#pragma once

#include "motor.h"

#include <QSet>
#include <QStringList>

// A browser that does only what its test tells it: it records every call, shows the page the
// test gives it and raises the events the test asks for, at once and on the caller's stack.
class SkriptMotor : public Motor
{
    Q_OBJECT
public:
    using Motor::Motor;

    void navigieren(const QString &url) override;
    void stoppen() override;
    void neuLaden() override;
    void setSichtbar(bool sichtbar) override;
    bool sichtbar() const override { return m_sichtbar; }
    QString adresse() const override { return m_adresse; }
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
    void ruhen() override { aufrufe.append(QStringLiteral("ruhen")); }
    void loslassen() override;

    // A page with this text: the HTML is the text in a body, unless it is given.
    void seiteZeigen(const QString &text, const QString &html = {});
    // Shows the page and reports it complete, as a browser does at the end of a load.
    void seiteLaden(const QString &text, const QString &adresse = {});
    void ereignisSenden(const QString &name, const QVariantList &argumente = {});
    // The page's process ends, as when it crashes or is killed.
    void rendererBeenden(int status = 2, int code = 9);

    // Every call in order: "navigieren URL", "stoppen", "neuLaden", "sichtbar 1", "wert maxbid=12.50",
    // "kreuz keepMeSignInOption", "absenden PlaceBid", "ruhen", "loslassen",
    // "abfragen URL", "senden URL userid=Palvaro_Tester&pass=…&keepMeSignInOption=1".
    QStringList aufrufe;
    // Elements that the page lacks: setting or submitting them fails.
    QSet<QString> fehlendeElemente;
    // The sign-in form of every page: its action as written (null: the page names none, so it
    // posts to itself) and its fields; formularLesen resolves the action against the page.
    QString formularAktion;
    QList<Formularfeld> formularFelder{{QStringLiteral("userid"), {}},
                                       {QStringLiteral("pass"), {}},
                                       {QStringLiteral("keepMeSignInOption"), QStringLiteral("1"), false}};
    // The next so many reads fail.
    int lesefehler = 0;
    // Reads never answer, as on a page whose process has gone.
    bool leseStumm = false;
    // What abfragen answers at once: the text of the answer, or no answer while it is null.
    QString abfrageAntwort;
    bool m_lebt = true;

private:
    void element(const QString &name, const QString &aufruf);

    QString m_adresse;
    QString m_text;
    QString m_html;
    bool m_sichtbar = false;
};
