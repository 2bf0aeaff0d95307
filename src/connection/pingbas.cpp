/*
 * Runs a check as a chain of callbacks: InternetPrüfen() resets the counters, the host lookup
 * supplies an IPv4 address, each echo result triggers the next request or the end, and fertig()
 * emits the outcome. m_läuft spans the whole chain and keeps it to one check at a time.
 */
#include "pingbas.h"

#include "anwendungsname.h"
#include "debuglog.h"
#include "echo.h"
#include "einstellungen.h"
#include "meldungen.h"

#include <QHostInfo>

using namespace Qt::StringLiterals;

namespace {
constexpr int Anfragen = 2;
constexpr int ZeitLimitMs = 3000;
}

PingBas::PingBas(Echo &echo, const Einstellungen &einstellungen, Meldungen &meldungen, DebugLog &log,
                 QObject *parent)
    : QObject(parent)
    , m_echo(echo)
    , m_einstellungen(einstellungen)
    , m_meldungen(meldungen)
    , m_log(log)
{
    connect(&m_echo, &Echo::beantwortet, this, [this](qint64 e) { echoErhalten(e); });
}

void PingBas::InternetPrüfen()
{
    if (m_läuft)
        return;
    m_läuft = true;
    m_gesendet = 0;
    m_beantwortet = 0;
    AdresseAuflösen(m_einstellungen.lesen(Einstellung::ReferenzHost).trimmed());
}

void PingBas::AdresseAuflösen(const QString &host)
{
    m_host = host;
    QHostInfo::lookupHost(host, this, [this](const QHostInfo &info) { adresseErhalten(info); });
}

void PingBas::adresseErhalten(const QHostInfo &info)
{
    const QList<QHostAddress> adressen = info.addresses();
    const auto v4 = std::find_if(adressen.cbegin(), adressen.cend(),
                                 [](const QHostAddress &a) { return a.protocol() == QHostAddress::IPv4Protocol; });
    // A host that resolves to IPv6 addresses alone ends here too, as not reached.
    if (info.error() != QHostInfo::NoError || v4 == adressen.cend()) {
        m_log.DebugKv(u"Ping: "_s + m_host + u" nicht aufgelöst: "_s + info.errorString());
        m_meldungen.hinweis(nullptr, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                            u"GetHostByName lieferte ungültiges Ergebnis!"_s);
        fertig(false);
        return;
    }
    m_adresse = *v4;
    EchoSenden();
}

void PingBas::EchoSenden()
{
    ++m_gesendet;
    m_echo.senden(m_adresse, QByteArrayLiteral("Test Text"), ZeitLimitMs);
}

void PingBas::echoErhalten(qint64 ergebnis)
{
    // Results that arrive while no check runs are ignored.
    if (!m_läuft)
        return;
    if (ergebnis >= 0)
        ++m_beantwortet;
    // After the first result m_gesendet is 1 and a second request goes out; after the second it is
    // 2 and the check ends. One answer is enough for reached.
    if (m_gesendet < Anfragen) {
        EchoSenden();
        return;
    }
    fertig(m_beantwortet > 0);
}

void PingBas::fertig(bool erreicht)
{
    // Cleared before the signal, so a receiver can start the next check directly.
    m_läuft = false;
    m_log.DebugKv(u"Ping "_s + m_host + (erreicht ? u" erreicht ("_s + QString::number(m_beantwortet) + u" von 2)"_s
                                                   : u" nicht erreicht"_s));
    Q_EMIT ergebnis(erreicht);
}
