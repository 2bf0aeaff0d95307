#include "auktionsaufnahme.h"

#include "abrufrotation.h"
#include "auktionsspeicher.h"
#include "debuglog.h"
#include "loescher.h"
#include "seitenauswertung.h"
#include "texthelfer.h"
#include "wincoms.h"
#include "windows1252.h"

#include <QFile>

using namespace Qt::StringLiterals;

bool GebotLesbar(const QString &text)
{
    return text.trimmed().isEmpty() || BetragWert(text).has_value();
}

Auktionsaufnahme::Auktionsaufnahme(const Uhr &uhr, DebugLog &log, AuktionsSpeicher &speicher, Löscher &löscher,
                                   const Abrufrotation &abruf, const QString &temp, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_log(log)
    , m_speicher(speicher)
    , m_löscher(löscher)
    , m_abruf(abruf)
    , m_temp(temp)
{
    WinComM.push_back(std::make_unique<WinComS>(m_uhr, m_log, m_temp));
    Seitendateien.append(QString());
    TimerDatei.setInterval(200);
    connect(&TimerDatei, &QTimer::timeout, this, [this] { TimerDateiTakt(); });
}

Auktionsaufnahme::~Auktionsaufnahme() = default;

int Auktionsaufnahme::FreierAbrufer()
{
    for (std::size_t i = 1; i < WinComM.size(); ++i)
        if (WinComM.at(i)->State() == 0)
            return static_cast<int>(i);
    const int neu = static_cast<int>(WinComM.size());
    auto abrufer = std::make_unique<WinComS>(m_uhr, m_log, m_temp);
    connect(abrufer.get(), &WinComS::Empfangen, this,
            [this, neu](const QString &datei, int, const QString &, const QString &) { Empfangen(neu, datei); });
    WinComM.push_back(std::move(abrufer));
    return neu;
}

void Auktionsaufnahme::AuktionSenden(const QString &AuktionsNr, bool EndeRückgabe)
{
    const std::optional<QString> nummer = Artikelnummer(AuktionsNr);
    if (!nummer) {
        const QString grund =
            u"Auktionsaufnahme: Auktionsnummer \"%1\" ist keine Zahl, nicht abgerufen"_s.arg(Zitat(AuktionsNr));
        m_log.DebugKv(grund);
        Q_EMIT aufgenommen({AuktionsNr.trimmed(), Aufnahmeergebnis::Art::KeineNummer, grund});
        return;
    }
    const int i = FreierAbrufer();
    while (Seitendateien.size() <= i)
        Seitendateien.append(QString());
    Nummern.resize(Seitendateien.size());
    Nummern[i] = *nummer;
    this->EndeRückgabe = EndeRückgabe;
    WinComM.at(i)->ISender(m_abruf.Artikeladresse(*nummer));
    Verarbeitet = false;
}

void Auktionsaufnahme::Empfangen(int i, const QString &Datei)
{
    if (!Datei.isEmpty()) {
        Seitendateien[i] = Datei;
        TimerDatei.start(200);
        return;
    }
    const QString grund = u"Auktionsaufnahme: Abruf ohne Seite"_s;
    m_log.DebugKv(grund);
    Q_EMIT aufgenommen({Nummern.value(i), Aufnahmeergebnis::Art::AbrufFehlgeschlagen, grund});
    Q_EMIT status(u"Fehler beim Auktionspeichern"_s);
}

Aufnahmeergebnis Auktionsaufnahme::Seitelesen(const QString &datei, const QString &auktionsNr)
{
    using Art = Aufnahmeergebnis::Art;
    const auto ergebnis = [this, &auktionsNr](Art art, const QString &grund = {}) {
        if (!grund.isEmpty())
            m_log.DebugKv(grund);
        return Aufnahmeergebnis{auktionsNr, art, grund};
    };
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        return ergebnis(Art::SeiteUnlesbar, u"Auktionsaufnahme TimerDatei Fehler "_s + QString::number(int(f.error()))
                                                + u' ' + f.errorString());
    }
    QString seite = ausWindows1252(f.readAll());
    f.close();
    seite.remove(u'\r');
    seite.remove(u'\n');

    const bool mitGebot = EndeRückgabe && m_eingabe && m_eingabe->autoBieten();
    if (!mitGebot && m_eingabe)
        m_eingabe->gebotVerwerfen();
    const QString status = mitGebot ? u"Auto"_s : u"Manuell"_s;
    const Seitenkopf kopf = SeitenkopfLesen(seite);
    const QString ende = kopf.EndeText.trimmed();
    const QString &titel = kopf.Titel;
    const QString nummer = ZahlFiltern(kopf.Nummer.trimmed());
    if (titel.isEmpty())
        return ergebnis(Art::NichtGefunden, u"Auktionsaufnahme: Seite ohne Titel "_s + datei);
    // The file reader takes a record only with an end time it can read; any other text would
    // leave the auction unwatched with a message about its line.
    if (!DatumLesen(ende)) {
        return ergebnis(Art::NichtGespeichert,
                        u"Auktionsaufnahme: Endzeit \"%1\" der Auktion %2 ist kein Datum, nicht gespeichert"_s.arg(
                            Zitat(ende), auktionsNr));
    }
    // The auction is the one asked for; a page may claim any number.
    if (nummer != auktionsNr)
        m_log.DebugKv(u"Auktionsaufnahme: Seite nennt Auktion %1, gespeichert als %2"_s.arg(nummer, auktionsNr));
    QString gebot = mitGebot ? m_eingabe->gebot() : QString();
    QString ohneGebot;
    if (!GebotLesbar(gebot)) {
        ohneGebot = u"Auktionsaufnahme: Gebot ist kein Betrag, gespeichert ohne Gebot: "_s + gebot;
        m_log.DebugKv(ohneGebot);
        gebot.clear();
    }
    if (!m_speicher.AuktionSpeichern(AuktionsSpeicher::Satzzeile(auktionsNr, titel, ende, gebot, status)))
        return ergebnis(Art::NichtGespeichert, u"Auktionsaufnahme: Auktion "_s + auktionsNr + u" nicht gespeichert"_s);
    return ergebnis(ohneGebot.isEmpty() ? Art::Gespeichert : Art::KeinBetrag, ohneGebot);
}

void Auktionsaufnahme::TimerDateiTakt()
{
    bool gelesen = false;
    for (qsizetype i = 0; i < Seitendateien.size(); ++i) {
        const QString datei = Seitendateien.at(i);
        if (datei.isEmpty())
            continue;
        Verarbeitet = true;
        gelesen = true;
        const Aufnahmeergebnis ergebnis = Seitelesen(datei, Nummern.value(i));
        m_löscher.LöscherAdd(datei);
        Seitendateien[i].clear();
        Q_EMIT aufgenommen(ergebnis);
    }
    if (gelesen || !Verarbeitet)
        return;
    Fertig();
}

void Auktionsaufnahme::Fertig()
{
    Verarbeitet = false;
    TimerDatei.stop();
    Q_EMIT Statusweitergabe(EndeRückgabe ? u"Auktion wurde gespeichert"_s : u"Auktionen wurden gespeichert"_s);
    Q_EMIT fertig(EndeRückgabe);
}

void Auktionsaufnahme::Closer()
{
    for (std::size_t i = 1; i < WinComM.size(); ++i)
        WinComM.at(i)->Closer();
    for (QString &datei : Seitendateien) {
        if (!datei.isEmpty())
            m_löscher.LöscherAdd(datei);
        datei.clear();
    }
    TimerDatei.stop();
    Verarbeitet = false;
}
