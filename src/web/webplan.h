#pragma once

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// Whether and how the web interface listens, from its settings.
struct Webplan
{
    enum class Art : quint8 { Aus, Http, Https };
    Art art = Art::Aus;
    QHostAddress adresse;
    quint16 port = 0;
    QSslCertificate zertifikat;
    QSslKey schlüssel;
    // Why it stays off, in the words of the event log; "" when it listens.
    QString grund;
};

// Reads the settings: an empty address keeps the interface off without a word; without a
// password, with an address that is no IP address (or "localhost") and port, or off loopback
// without a readable certificate and key, it stays off and grund says why.
Webplan WebPlanen(const QString &adresse, const QString &passwortHash, const QString &zertifikatDatei,
                  const QString &schlüsselDatei);
