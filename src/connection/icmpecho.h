#pragma once

#include "echo.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

class DebugLog;
class QSocketNotifier;

// ICMP echo on a non-blocking socket: an unprivileged ICMP datagram socket where the system
// allows it (net.ipv4.ping_group_range), a raw socket otherwise. The reply is awaited by a
// socket notifier and a time-out, so the user interface never waits.
class IcmpEcho : public Echo
{
    Q_OBJECT
public:
    explicit IcmpEcho(DebugLog &log, QObject *parent = nullptr);
    ~IcmpEcho() override;

    void senden(const QHostAddress &ziel, const QByteArray &daten, int zeitLimitMs) override;

private:
    bool socketÖffnen();
    void lesen();
    bool istAntwort(const QByteArray &paket) const;
    void beenden(qint64 ergebnis);
    void späterMelden(qint64 ergebnis);
    void schließen();

    DebugLog &m_log;
    int m_socket = -1;
    bool m_roh = false;
    bool m_rohGemeldet = false;
    std::unique_ptr<QSocketNotifier> m_melder;
    QTimer m_zeitLimit;
    QElapsedTimer m_laufzeit;
    QHostAddress m_ziel;
    QByteArray m_daten;
    quint16 m_kennung;
    quint16 m_folge = 0;
};
