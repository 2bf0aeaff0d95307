#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <utility>

// The browser that one IE_Kv drives, behind the few operations the control needs. The Qt
// WebEngine engine is the real one; tests drive a scripted one.
//
// Every sign of life arrives as ereignis(name, argumente): "ProgressChange" with progress and
// maximum while a page loads, "DocumentComplete" once it has loaded and its text and HTML have
// been read, RendererBeendet with the termination status and exit code when the page's process
// ended (crashed, killed, out of memory; lebt() is false from then on), any other name for the
// rest. The page's text and HTML are kept as read last, so the control answers its host's reads
// at once.
class Motor : public QObject
{
    Q_OBJECT
public:
    using Gelesen = std::function<void(bool ok, const QString &fehler)>;
    using Abgefragt = std::function<void(bool ok, const QString &text)>;

    using QObject::QObject;
    ~Motor() override = default;

    static inline const QString RendererBeendet = QStringLiteral("RendererBeendet");

    virtual void navigieren(const QString &url) = 0;
    virtual void stoppen() = 0;
    virtual void neuLaden() = 0;
    virtual void setSichtbar(bool sichtbar) = 0;
    virtual bool sichtbar() const = 0;
    // The address the browser shows.
    virtual QString adresse() const = 0;

    // Reads the page's text and HTML again and calls fertig when both are in.
    virtual void lesen(Gelesen fertig) = 0;
    // The body's text and outer HTML as read last.
    virtual QString koerperText() const = 0;
    virtual QString koerperHtml() const = 0;

    // Fetches url with the browser's cookies without leaving the page shown, and calls fertig with
    // the text of the answer's body, or with ok false and the reason when no answer came.
    virtual void abfragen(const QString &url, Abgefragt fertig) = 0;

    // The form element of that name or id: set its value, tick it, or submit the form.
    // A missing element fails that step only; the failure arrives as schrittFehler.
    virtual void wertSetzen(const QString &element, const QString &wert) = 0;
    virtual void ankreuzen(const QString &element) = 0;
    virtual void absenden(const QString &formular) = 0;

    // A form as it would be sent: where to (its action resolved against the page; the page itself
    // when it names none) and its fields in order; a box that is not ticked is listed, unsent.
    struct Formularfeld
    {
        QString name, wert;
        bool gesendet = true;
    };
    struct Formular
    {
        QString ziel;
        QList<Formularfeld> felder;
    };
    using FormularGelesen = std::function<void(bool ok, const Formular &formular)>;
    virtual void formularLesen(const QString &formular, FormularGelesen fertig) = 0;
    // Posts the fields to ziel as a form does, as the browser's next page. The page shown takes no
    // part, so none of its scripts sees what is sent.
    virtual void formularSenden(const QString &ziel, const QList<std::pair<QString, QString>> &felder) = 0;

    // False once the browser is gone (its process ended, the user closed it).
    virtual bool lebt() const = 0;
    // The job is over: the browser may give up what it needs only while it works.
    virtual void ruhen() {}
    // The control lets go of the browser; a visible one stays open for the user.
    virtual void loslassen() { deleteLater(); }

Q_SIGNALS:
    void ereignis(const QString &name, const QVariantList &argumente);
    void schrittFehler(const QString &beschreibung);
    // A line for the event log from the engine itself.
    void meldung(const QString &text);
    // The engine has taken a navigation of the page (a page asked for, a form sent) and sends its
    // request next.
    void anfrageGesendet();
    // The fetch of abfragen took so long from its request to its answer.
    void rundreiseGemessen(qint64 ms);
};
