// The time window's logic receiving an RFC 868 answer in arbitrary pieces, possibly closed
// early. Input: one byte of options (bit 0: the server closes at the end, bit 1: Automatik),
// then pieces, each a length byte followed by that many bytes.

#include "debuglog.h"
#include "einstellungen.h"
#include "internettime.h"
#include "seitenzeit.h"
#include "systemuhrattrappe.h"
#include "uhr.h"
#include "verbindungszustand.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTimeZone>

#include <cstdint>
#include <cstdlib>

namespace {
// A clock that moves ten seconds on per input, so no query is held back by the previous one.
class FuzzUhr : public Uhr
{
public:
    QDateTime jetzt() const override { return m_start.addMSecs(m_ms); }
    qint64 monotonMs() const override { return m_ms; }
    void weiter() { m_ms += 10000; }

private:
    QDateTime m_start{QDate(2030, 1, 15), QTime(12, 0), QTimeZone::utc()};
    qint64 m_ms = 0;
};

struct Umgebung
{
    Umgebung()
    {
        const QString ordner = QDir::tempPath() + QStringLiteral("/palvaro-fuzz-zeitantwort");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner);
        for (const auto *server : {&Einstellung::Zeitserver1, &Einstellung::Zeitserver2, &Einstellung::Zeitserver3,
                                   &Einstellung::Zeitserver4, &Einstellung::Zeitserver5, &Einstellung::Zeitserver6,
                                   &Einstellung::Zeitserver7})
            einstellungen.schreiben(*server, QStringLiteral("127.0.0.1:1"));
        log.setAusgabe(false);
        zeit.TimI.stop();
        zeit.Install();
    }
    FuzzUhr uhr;
    Einstellungen einstellungen;
    DebugLog log{uhr, QString()};
    Verbindungszustand verbindung;
    SystemuhrAttrappe systemuhr;
    Seitenzeit seitenzeit;
    InternetTime zeit{uhr, einstellungen, log, verbindung, systemuhr, seitenzeit};
};

Umgebung *umgebung = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    umgebung = new Umgebung;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t länge)
{
    if (länge == 0)
        return 0;
    InternetTime &zeit = umgebung->zeit;
    umgebung->uhr.weiter();
    zeit.SommerGeladen = true;
    zeit.SommerTabelle = "30.03.2030*26.10.2030*";
    zeit.ZeitAbfrage(daten[0] & 2, false);
    zeit.TimeGVerbunden();
    QByteArray empfangen;
    for (size_t i = 1; i < länge;) {
        const size_t stück = std::min<size_t>(daten[i], länge - i - 1);
        const QByteArray teil(reinterpret_cast<const char *>(daten + i + 1), qsizetype(stück));
        empfangen += teil;
        zeit.TimeGDaten(teil);
        i += 1 + stück;
    }
    if (daten[0] & 1)
        zeit.TimeGGeschlossen();
    // A time is taken only from exactly the first four bytes, and it is theirs (no time passes
    // between the connection and the answer, so it is the middle of their second).
    if (zeit.InternetZeitGültig) {
        if (empfangen.size() < 4 || zeit.ZeitPuffer != empfangen.left(4))
            std::abort();
        const qint64 sekunden = ServerSekundenAus(empfangen.left(4));
        if (zeit.internetZeitUtc() != Epoche1990().addSecs(sekunden).addMSecs(500))
            std::abort();
    }
    zeit.TimITakt();
    umgebung->log.kürzen();
    // The closed sockets and their pending events go now, not at the end of the run.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
