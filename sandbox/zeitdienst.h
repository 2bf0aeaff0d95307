#pragma once

#include <QDateTime>
#include <QTcpServer>

class Uhr;

// The Time Protocol of RFC 868 on a loopback port: on every connection four bytes, the seconds
// since 1900-01-01 00:00 UTC in network order, then the server closes. Faults on demand.
class Zeitdienst : public QTcpServer
{
    Q_OBJECT
public:
    enum class Antwort { Richtig, DreiBytes, FuenfBytes, Schweigen, Schliessen };

    Zeitdienst(const Uhr &uhr, QObject *parent = nullptr);

    bool starten(quint16 port);
    // The next anzahl connections (0: all from now on) are answered so.
    void stoeren(Antwort antwort, int anzahl);
    // The answers run so far ahead of the clock (behind when negative).
    void setVersatzMs(qint64 ms) { m_versatzMs = ms; }
    // The exact moment of the site's clock that the last answer was made from.
    QDateTime letzteAntwort() const { return m_letzteAntwort; }

    static QByteArray zeitBytes(const QDateTime &zeit);
    static QString name(Antwort antwort);
    static std::optional<Antwort> ausName(const QString &name);

private:
    void beantworten();

    const Uhr &m_uhr;
    Antwort m_stoerung = Antwort::Richtig;
    int m_anzahl = 0;
    qint64 m_versatzMs = 0;
    QDateTime m_letzteAntwort;
};
