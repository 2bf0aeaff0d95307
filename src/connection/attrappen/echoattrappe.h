#pragma once

#include "echo.h"

#include <QList>

// An echo for tests: answers every request with the result it is given, without sending anything.
class EchoAttrappe : public Echo
{
public:
    using Echo::Echo;

    void senden(const QHostAddress &ziel, const QByteArray &daten, int zeitLimitMs) override
    {
        ziele.append(ziel);
        gesendeteDaten = daten;
        zeitLimit = zeitLimitMs;
        const qint64 e = antwort;
        QMetaObject::invokeMethod(this, [this, e] { Q_EMIT beantwortet(e); }, Qt::QueuedConnection);
    }

    // Round-trip time of a reply, or a negative status for none.
    qint64 antwort = 1;
    QList<QHostAddress> ziele;
    QByteArray gesendeteDaten;
    int zeitLimit = 0;
};
