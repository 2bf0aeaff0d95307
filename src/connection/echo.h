#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

// One ICMP echo request at a time.
class Echo : public QObject
{
    Q_OBJECT
public:
    // Status of a request that got no reply in time, as the online check counts it.
    static constexpr qint64 ZeitÜberschritten = -11010;
    // Status of a request that could not be sent.
    static constexpr qint64 AllgemeinerFehler = -11050;

    using QObject::QObject;

    // Sends one echo request with the data; beantwortet() follows on this thread with the
    // round-trip time in milliseconds, or a negative status when no reply came.
    virtual void senden(const QHostAddress &ziel, const QByteArray &daten, int zeitLimitMs) = 0;

Q_SIGNALS:
    void beantwortet(qint64 ergebnis);
};
