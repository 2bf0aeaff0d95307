/*
 * Sends a control request and waits for its reply by pumping the event loop, so other handlers of
 * this thread run meanwhile.
 */
#include "sandboxsteuerung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

using namespace Qt::StringLiterals;

bool Warten(const std::function<bool()> &fertig, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the time, so one that already holds succeeds even with ms at
    // 0.
    while (!fertig()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QJsonDocument Steuern(QNetworkAccessManager &netz, const QString &basis, const QByteArray &methode, const QString &weg,
                      const QJsonDocument &koerper)
{
    QNetworkRequest anfrage(QUrl(basis + u"/_sandbox/"_s + weg));
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    QNetworkReply *antwort = netz.sendCustomRequest(anfrage, methode, koerper.toJson(QJsonDocument::Compact));
    // After ten seconds whatever has arrived is parsed; incomplete JSON gives a null document.
    Warten([antwort] { return antwort->isFinished(); }, 10000);
    const QJsonDocument d = QJsonDocument::fromJson(antwort->readAll());
    antwort->deleteLater();
    return d;
}
