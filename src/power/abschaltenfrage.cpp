#include "abschaltenfrage.h"

#include "debuglog.h"
#include "uhr.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr double Tag = 86400.0;
constexpr double MitternachtsGrenze = 86399.94;
}

AbschaltenFrage::AbschaltenFrage(const Uhr &uhr, DebugLog &log, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_log(log)
{
    Timer1.setInterval(400);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Takt(); });
}

void AbschaltenFrage::starten()
{
    Timer1.start();
}

void AbschaltenFrage::SleepTimerStart(double Secunden)
{
    Q_EMIT zeigen();
    Caption = u"Energiesparmodus wirklich starten ?"_s;
    SchlafFrist = Frist(m_uhr, Secunden);
    m_log.DebugKv(u"Energiesparmodus startet in "_s + QString::number(Secunden) + u" s"_s);
    Q_EMIT geaendert();
}

void AbschaltenFrage::VerbindungTrennen(double Secunden)
{
    Caption = u"Verbindung wirklich trennen ?"_s;
    Q_EMIT zeigen();
    TrennFrist = Frist(m_uhr, Secunden);
    m_log.DebugKv(u"Verbindung wird in "_s + QString::number(Secunden) + u" s getrennt"_s);
    Q_EMIT geaendert();
}

int AbschaltenFrage::restSekunden(double frist) const
{
    const double jetzt = m_uhr.sekundenSeitMitternacht();
    // A deadline of 86405 read 2 s after midnight gives 86403 here; taking off Tag leaves 3.
    double rest = frist - jetzt;
    // A deadline armed before midnight, read after it.
    if (frist > MitternachtsGrenze && jetzt < 1000)
        rest -= Tag;
    return static_cast<int>(std::lround(rest));
}

void AbschaltenFrage::auflegen()
{
    Q_EMIT verbergen();
    Q_EMIT verbindungWahlAnfordern(false);
    Q_EMIT trennAllAnfordern(true);
}

void AbschaltenFrage::Timer1Takt()
{
    if (SchlafFrist != 0 && FristAbgelaufen(SchlafFrist, m_uhr)) {
        SchlafFrist = 0;
        if (TrennFrist != 0) {
            TrennFrist = 0;
            auflegen();
        }
        Q_EMIT verbergen();
        Q_EMIT einschlaefernAnfordern(0);
    }
    if (TrennFrist != 0 && SchlafFrist == 0 && FristAbgelaufen(TrennFrist, m_uhr)) {
        TrennFrist = 0;
        auflegen();
    }
    texte();
    löscher.Takt();
}

void AbschaltenFrage::texte()
{
    // Starting from the old text keeps the last wording when neither countdown runs, and no
    // geaendert is sent.
    QString neu = TextAus;
    if (SchlafFrist != 0)
        neu = u"Der Energiesparmodus wird in "_s + QString::number(restSekunden(SchlafFrist)) + u" Sekunden aktiviert"_s;
    else if (TrennFrist != 0)
        neu = u"Verbindung wird in "_s + QString::number(restSekunden(TrennFrist)) + u" Sekunden getrennt."_s;
    if (neu != TextAus) {
        TextAus = neu;
        Q_EMIT geaendert();
    }
}

void AbschaltenFrage::StopenKlick()
{
    TrennFrist = 0;
    if (SchlafFrist != 0) {
        SchlafFrist = 0;
        Q_EMIT schlafAbbrechen();
    }
    Q_EMIT verbergen();
}

void AbschaltenFrage::Schließen()
{
    SchlafFrist = 0;
    TrennFrist = 0;
    Q_EMIT schlafAbbrechen();
    Q_EMIT verbergen();
}
