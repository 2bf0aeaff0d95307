/*
 * Decides whether a server certificate the browser objects to is accepted because it is the one
 * extra certificate read from a PEM file. The constructor loads the first certificate of that file
 * or keeps the reason for failing. annehmen leaves the decision to gilt and words the outcome,
 * adding that reason to a refusal.
 */
#include "zusatzvertrauen.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QUrl>

using namespace Qt::StringLiterals;

Zusatzvertrauen::Zusatzvertrauen(const QString &datei)
{
    if (datei.isEmpty())
        return;
    QFile f(datei);
    const QList<QSslCertificate> liste =
        f.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(f.readAll(), QSsl::Pem) : QList<QSslCertificate>();
    if (liste.isEmpty())
        m_fehler = u"Zusatzzertifikat nicht lesbar: "_s + datei;
    else
        m_zusatz = liste.constFirst();
}

bool Zusatzvertrauen::gilt(const QSslCertificate &zusatz, const QSslCertificate &server, const QUrl &url)
{
    const QString host = url.host();
    // Two null certificates compare equal, so without the null check a missing file would match a
    // server certificate that is null as well.
    if (zusatz.isNull() || server != zusatz || host.isEmpty())
        return false;
    const QHostAddress adresse(host);
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || adresse.isLoopback())
        return true;
    const QMultiMap<QSsl::AlternativeNameEntryType, QString> namen = zusatz.subjectAlternativeNames();
    const QList<QString> dns = namen.values(QSsl::DnsEntry);
    // Names are compared whole, so a wildcard entry such as *.example.org covers no subdomain
    // here.
    const auto gleich = [&](const QString &n) { return n.compare(host, Qt::CaseInsensitive) == 0; };
    if (std::any_of(dns.cbegin(), dns.cend(), gleich))
        return true;
    const QList<QString> ip = namen.values(QSsl::IpAddressEntry);
    // Addresses are compared by value, so different spellings of one IPv6 address match. A host
    // that is a name gives a null address and is refused here.
    return !adresse.isNull()
        && std::any_of(ip.cbegin(), ip.cend(), [&](const QString &n) { return QHostAddress(n).isEqual(adresse); });
}

bool Zusatzvertrauen::annehmen(const QSslCertificate &server, const QUrl &url, const QString &beschreibung,
                               QString &meldung)
{
    const QString ort = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) + u' ' + beschreibung;
    if (gilt(m_zusatz, server, url)) {
        meldung = (m_gemeldet ? u"Zertifikat angenommen (Zusatzzertifikat): "_s
                              : u"Zusatzzertifikat in Gebrauch, Zertifikat angenommen: "_s)
            + ort;
        m_gemeldet = true;
        return true;
    }
    meldung = u"Zertifikat abgelehnt: "_s + ort;
    if (!m_zusatz.isNull() && server == m_zusatz)
        meldung += u" (das Zusatzzertifikat gilt nicht für diesen Host)"_s;
    else if (!m_fehler.isEmpty())
        meldung += u" ("_s + m_fehler + u')';
    return false;
}
