#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <functional>

class QNetworkAccessManager;

// Lets the event loop run until fertig() holds, at most ms milliseconds; false when it did not.
bool Warten(const std::function<bool()> &fertig, int ms);

// One call of the simulated site's control API at basis ("http://127.0.0.1:PORT"); its JSON answer.
QJsonDocument Steuern(QNetworkAccessManager &netz, const QString &basis, const QByteArray &methode, const QString &weg,
                      const QJsonDocument &koerper = {});
