#include "uhr.h"

#include <ctime>

namespace {
constexpr float MitternachtsGrenze = 86399.94f;
}

QDateTime Uhr::jetzt() const
{
    return QDateTime::currentDateTime();
}

qint64 Uhr::monotonMs() const
{
    // CLOCK_BOOTTIME, unlike the steady clock of the standard library, runs on while the machine
    // is suspended: what has passed across a standby counts, as the wall clock counts it.
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

double Uhr::sekundenSeitMitternacht() const
{
    return jetzt().time().msecsSinceStartOfDay() / 1000.0;
}

double Echtzeituhr::sekundenSeitMitternacht() const
{
    constexpr qint64 Minute = 60000;
    constexpr qint64 Tag = 86400000;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms < m_gültigAb || ms >= m_gültigBis) {
        const int versatz = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
        const int später = QDateTime::fromMSecsSinceEpoch(ms + Minute).offsetFromUtc();
        m_versatzMs = versatz * qint64(1000);
        m_gültigAb = ms;
        m_gültigBis = versatz == später ? ms + Minute : ms;
    }
    const qint64 lokal = ms + m_versatzMs;
    return static_cast<double>(((lokal % Tag) + Tag) % Tag) / 1000.0;
}

double Frist(const Uhr &uhr, double sekunden)
{
    return uhr.sekundenSeitMitternacht() + sekunden;
}

bool FristAbgelaufen(double frist, const Uhr &uhr)
{
    return frist > 0 && FristAbgelaufen(frist, uhr.sekundenSeitMitternacht());
}

bool FristAbgelaufen(double frist, double sekundenSeitMitternacht)
{
    // The comparisons are made in single precision, as the deadlines were always compared.
    const float d = static_cast<float>(frist);
    const float t = static_cast<float>(sekundenSeitMitternacht);
    if (d <= 0.0f)
        return false;
    if (d < MitternachtsGrenze)
        return t > d;
    if (d > MitternachtsGrenze)
        return t < 1000.0f && t > d - MitternachtsGrenze;
    return false;
}
