#pragma once

#include <QHostAddress>
#include <QObject>

class DebugLog;
class Echo;
class Einstellungen;
class Meldungen;
class QHostInfo;

// The online check: two echo requests to the reference host. It runs in the background and
// reports on the user-interface thread, so a host that does not answer never freezes a window.
class PingBas : public QObject
{
    Q_OBJECT
public:
    PingBas(Echo &echo, const Einstellungen &einstellungen, Meldungen &meldungen, DebugLog &log,
            QObject *parent = nullptr);

    // Starts a check; ergebnis() follows. While a check runs, a second start is left out.
    void InternetPrüfen();

    bool läuft() const { return m_läuft; }

Q_SIGNALS:
    void ergebnis(bool erreicht);

private:
    void AdresseAuflösen(const QString &host);
    void adresseErhalten(const QHostInfo &info);
    void EchoSenden();
    void echoErhalten(qint64 ergebnis);
    void fertig(bool erreicht);

    Echo &m_echo;
    const Einstellungen &m_einstellungen;
    Meldungen &m_meldungen;
    DebugLog &m_log;
    bool m_läuft = false;
    QString m_host;
    QHostAddress m_adresse;
    int m_gesendet = 0;
    int m_beantwortet = 0;
};
