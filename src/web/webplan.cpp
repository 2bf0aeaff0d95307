/*
 * Turns four settings into a plan for listening, or into one that stays off. The checks run in
 * order and the first that fails decides: address present, password hash present, address and port
 * valid, then certificate and key. The two files are read only for an address off loopback, since
 * loopback is served as plain HTTP.
 */
#include "webplan.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

Webplan aus(const QString &grund)
{
    Webplan plan;
    plan.grund = u"Weboberfläche aus: "_s + grund;
    return plan;
}

QByteArray dateiLesen(const QString &pfad)
{
    // A file that cannot be opened gives empty bytes, which parse to no certificate or a null key,
    // so the caller reports it like bad content.
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

} // namespace

Webplan WebPlanen(const QString &adresse, const QString &passwortHash, const QString &zertifikatDatei,
                  const QString &schlüsselDatei)
{
    const QString text = adresse.trimmed();
    if (text.isEmpty())
        return Webplan();
    if (passwortHash.isEmpty())
        return aus(u"kein Passwort gesetzt (palvaro --web-passwort)"_s);
    // The last colon splits off the port, so an IPv6 address keeps its own: "[::1]:8080" gives
    // port 8080 and host "[::1]", which loses its brackets below.
    const qsizetype trenner = text.lastIndexOf(u':');
    bool zahl = false;
    const uint port = trenner > 0 ? text.mid(trenner + 1).toUInt(&zahl) : 0;
    QString host = text.left(trenner);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    // A name is not looked up: only loopback's own name stands for an address.
    QHostAddress ip(host == "localhost"_L1 ? u"127.0.0.1"_s : host);
    // The range is checked on the uint, before the cast to quint16 would wrap 65536 to 0.
    if (!zahl || port < 1 || port > 65535 || ip.isNull())
        return aus(u"WebAdresse „%1“ ist nicht IP-Adresse:Port (etwa 127.0.0.1:8080)"_s.arg(text));
    Webplan plan;
    plan.adresse = ip;
    plan.port = static_cast<quint16>(port);
    if (ip.isLoopback()) {
        plan.art = Webplan::Art::Http;
        return plan;
    }
    if (zertifikatDatei.isEmpty() || schlüsselDatei.isEmpty())
        return aus(u"%1 ist keine Loopback-Adresse und braucht TLS: WebZertifikat und WebSchluessel setzen"_s.arg(text));
    const QList<QSslCertificate> zertifikate = QSslCertificate::fromData(dateiLesen(zertifikatDatei), QSsl::Pem);
    if (zertifikate.isEmpty() || zertifikate.first().isNull())
        return aus(u"WebZertifikat „%1“ ist kein lesbares PEM-Zertifikat"_s.arg(zertifikatDatei));
    const QByteArray schlüsselText = dateiLesen(schlüsselDatei);
    // QSslKey must be told the algorithm, so RSA is tried first and EC only when that gives a null
    // key.
    QSslKey schlüssel(schlüsselText, QSsl::Rsa);
    if (schlüssel.isNull())
        schlüssel = QSslKey(schlüsselText, QSsl::Ec);
    if (schlüssel.isNull())
        return aus(u"WebSchluessel „%1“ ist kein lesbarer PEM-Schlüssel (RSA oder EC, unverschlüsselt)"_s.arg(schlüsselDatei));
    plan.art = Webplan::Art::Https;
    plan.zertifikat = zertifikate.first();
    plan.schlüssel = schlüssel;
    return plan;
}
