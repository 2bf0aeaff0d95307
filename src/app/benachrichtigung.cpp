#include "benachrichtigung.h"

#include "debuglog.h"
#include "einstellungen.h"
#include "texthelfer.h"

#include <QDBusAbstractInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {
const QString Dienst = u"org.freedesktop.Notifications"_s;
const QString Pfad = u"/org/freedesktop/Notifications"_s;
// The action a click on the notification itself invokes.
const QString Standardaktion = u"default"_s;

// Declares the service's signal as a Qt signal, so that connecting to it makes
// QDBusAbstractInterface subscribe on the bus.
class Benachrichtigungssignale : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    Benachrichtigungssignale(const QDBusConnection &bus, QObject *eltern)
        : QDBusAbstractInterface(Dienst, Pfad, "org.freedesktop.Notifications", bus, eltern)
    {
    }
Q_SIGNALS:
    // The name and parameter types must match the D-Bus signal, or no click arrives.
    void ActionInvoked(uint id, const QString &aktion);
};

QString Auktionsname(const QString &nummer, const QString &titel)
{
    // A title of blanks only counts as missing: number 123 then gives "Auktion 123".
    return titel.trimmed().isEmpty() ? u"Auktion "_s + nummer : titel.trimmed();
}
} // namespace

Benachrichtigung::Benachrichtigung(const Einstellungen &einstellungen, DebugLog &log, const QDBusConnection &bus,
                                   QObject *parent)
    : QObject(parent)
    , m_einstellungen(einstellungen)
    , m_log(log)
    , m_bus(bus)
{
    // Without a bus there are no clicks to listen for; senden tests the connection again and logs
    // the lack.
    if (!m_bus.isConnected())
        return;
    auto *signale = new Benachrichtigungssignale(m_bus, this);
    connect(signale, &Benachrichtigungssignale::ActionInvoked, this, [this](uint id, const QString &aktion) {
        // The service also signals clicks on other programs' notifications, so only ids handed out
        // to this one count.
        if (aktion == Standardaktion && m_nummern.contains(id))
            Q_EMIT angeklickt();
    });
}

void Benachrichtigung::gebotsausgang(const QString &nummer, const QString &titel, Zustand ausgang,
                                     const QString &grund)
{
    const QString name = Auktionsname(nummer, titel);
    // The outcome is part of the key, so an auction first leading and later outbid gives two
    // messages, while a repeat of either gives none.
    const QString schlüssel = nummer.trimmed() + u' ' + ZustandText(ausgang);
    switch (ausgang) {
    case Zustand::Höchstbieter:
        senden(schlüssel, u"Höchstbietender: "_s + name,
               u"Ihr Gebot auf Auktion %1 führt. Sie müssen nichts tun; nach dem Ende zeigt die Liste das Ergebnis "
               "laut Artikelseite."_s.arg(nummer));
        break;
    case Zustand::Überboten:
        senden(schlüssel, u"Überboten: "_s + name,
               u"Ihr Maximalgebot auf Auktion %1 reicht nicht. Solange die Auktion läuft, können Sie es mit "
               "„Gebot ändern“ erhöhen."_s.arg(nummer));
        break;
    case Zustand::Fehler:
        senden(schlüssel, u"Gebot nicht abgegeben: "_s + name,
               u"Das Gebot auf Auktion %1 hat eBay nicht rechtzeitig erreicht (%2). Prüfen Sie die Verbindung und "
               "„Einstellungen“ → „Mein Account“; das Ereignisprotokoll nennt die Ursache."_s.arg(nummer, grund));
        break;
    // Every other state is passed over silently.
    default:
        break;
    }
}

void Benachrichtigung::auktionsende(const QString &nummer, const QString &titel, Zustand ausgang)
{
    const QString name = Auktionsname(nummer, titel);
    const QString schlüssel = nummer.trimmed() + u" Ende "_s + ZustandText(ausgang);
    if (ausgang == Zustand::Höchstbieter)
        senden(schlüssel, u"Auktion gewonnen: "_s + name,
               u"Laut Artikelseite haben Sie Auktion %1 gewonnen. Der Verkäufer meldet sich bei Ihnen über eBay."_s.arg(
                   nummer));
    else if (ausgang == Zustand::Überboten)
        senden(schlüssel, u"Auktion nicht gewonnen: "_s + name,
               u"Auktion %1 ist beendet; laut Artikelseite wurden Sie überboten. Sie müssen nichts tun."_s.arg(nummer));
}

void Benachrichtigung::anmeldungAbgewiesen(Statuscode code)
{
    // Both messages use an empty key, so they appear again at each refusal. Other codes send
    // nothing.
    if (code == Statuscode::ZugangUngültig)
        senden({}, u"eBay-Anmeldung abgewiesen"_s,
               u"Ihre Zugangsdaten. sind ungültig. Bis Sie Mitgliedsname und Passwort unter „Einstellungen“ → "
               "„Mein Account“ berichtigen, gibt Palvaro keine Gebote ab."_s);
    else if (code == Statuscode::Verifizierung)
        senden({}, u"eBay verlangt einen Verifizierungscode"_s,
               u"Ohne Anmeldung gibt Palvaro keine Gebote ab. Geben Sie den Code in dem Browserfenster ein, das "
               "Palvaro geöffnet hat."_s);
}

void Benachrichtigung::anmeldungenAusgesetzt(int minuten, int anmeldungen)
{
    senden({}, u"eBay-Anmeldung ausgesetzt"_s,
           u"%1 Anmeldungen nacheinander brachten keine angemeldete Seite. Damit eBay das Konto nicht sperrt, "
           "meldet Palvaro sich erst in %2 Minuten wieder an; ein fälliges Gebot versucht es einmal."_s
               .arg(anmeldungen)
               .arg(minuten));
}

void Benachrichtigung::uhrNichtGestellt(const QString &auktionen, const QString &grund)
{
    senden(u"Uhr "_s + auktionen, u"Uhr vor dem Bieten nicht gestellt"_s,
           grund + u" Die Gebote auf %1 gehen nach der Uhr dieses PCs hinaus; unter „I Time“ können Sie sie "
                   "mit „Synchronisieren“ stellen."_s.arg(auktionen));
}

void Benachrichtigung::senden(const QString &schlüssel, const QString &überschrift, const QString &text)
{
    if (!m_einstellungen.lesen(Einstellung::Benachrichtigungen))
        return;
    if (!schlüssel.isEmpty()) {
        if (m_gesendet.contains(schlüssel))
            return;
        m_gesendet.insert(schlüssel);
    }
    Q_EMIT mitgeteilt(überschrift, text);
    if (!m_bus.isConnected()) {
        dienstFehlt(u"kein Session-D-Bus"_s);
        return;
    }
    // The summary is plain text; the body is markup where the service says it reads markup, so
    // what a title, a page or a reason holds shows as it stands. The service may change during a
    // run: it is asked each time.
    const QDBusMessage frage = QDBusMessage::createMethodCall(Dienst, Pfad, Dienst, u"GetCapabilities"_s);
    auto *wächter = new QDBusPendingCallWatcher(m_bus.asyncCall(frage), this);
    connect(wächter, &QDBusPendingCallWatcher::finished, this, [this, wächter, überschrift, text] {
        wächter->deleteLater();
        const QDBusPendingReply<QStringList> fähigkeiten = *wächter;
        if (fähigkeiten.isError()) {
            dienstFehlt(fähigkeiten.error().message());
            return;
        }
        zustellen(überschrift, fähigkeiten.value().contains(u"body-markup"_s) ? MarkupSchutz(text) : text);
    });
}

void Benachrichtigung::zustellen(const QString &überschrift, const QString &text)
{
    QDBusMessage anfrage = QDBusMessage::createMethodCall(Dienst, Pfad, Dienst, u"Notify"_s);
    const QVariantMap hinweise{{u"desktop-entry"_s, u"de.ombrix.palvaro"_s}};
    anfrage << u"Ombrix Palvaro"_s << uint(0) << u"palvaro"_s << überschrift << text
            << QStringList{Standardaktion, u"Anzeigen"_s} << hinweise << qint32(-1);
    auto *wächter = new QDBusPendingCallWatcher(m_bus.asyncCall(anfrage), this);
    connect(wächter, &QDBusPendingCallWatcher::finished, this, [this, wächter] {
        wächter->deleteLater();
        const QDBusPendingReply<uint> antwort = *wächter;
        if (antwort.isError())
            dienstFehlt(antwort.error().message());
        else
            m_nummern.insert(antwort.value());
    });
}

void Benachrichtigung::dienstFehlt(const QString &grund)
{
    // Later failures stay out of the log, whatever their reason.
    if (m_fehltGemeldet)
        return;
    m_fehltGemeldet = true;
    m_log.DebugKv(u"Desktop-Benachrichtigungen nicht möglich: "_s + grund);
}

#include "benachrichtigung.moc"
