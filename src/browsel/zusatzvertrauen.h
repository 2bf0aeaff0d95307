#pragma once

#include <QSslCertificate>
#include <QString>

class QUrl;

// The one certificate trusted beyond the system's (setting "ZusatzZertifikat", the simulated
// site's). It stands only for the hosts it names and for loopback, and only where a server
// presents exactly it.
class Zusatzvertrauen
{
public:
    // datei: a PEM file of the certificate; empty for none.
    explicit Zusatzvertrauen(const QString &datei);

    // Whether the extra certificate stands for the host of url: the server presented exactly it,
    // and the host is one of the names it carries (DNS or IP) or a loopback address.
    static bool gilt(const QSslCertificate &zusatz, const QSslCertificate &server, const QUrl &url);

    // Whether a certificate error for url, whose server presented that certificate, is to be
    // accepted; the text says what was decided, for the event log, and the first acceptance of a
    // run says that the extra certificate is in use.
    bool annehmen(const QSslCertificate &server, const QUrl &url, const QString &beschreibung, QString &meldung);

private:
    QSslCertificate m_zusatz;
    QString m_fehler;
    bool m_gemeldet = false;
};
