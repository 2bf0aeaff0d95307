#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

class DebugLog;
class Uhr;

// Fetches one web page at a time with a single HTTP/1.1 GET over its own socket, stores the
// body in a file of its own in the temp folder and reports the result with one Empfangen.
// Completion is decided by the announced length, by the server closing, or by silence.
class WinComS : public QObject
{
    Q_OBJECT
public:
    // Bounds against broken or hostile servers: a head that does not end, a page without end.
    static constexpr qsizetype KopfGrenze = 256 * 1024;
    static constexpr qint64 SeitenGrenze = 8 * 1024 * 1024;
    // A page must keep coming, however slowly: a request has at most Zeitguthaben seconds in
    // hand, and every MindestRate bytes of page that arrive buy it one more second. A page that
    // keeps coming at MindestRate or faster never runs out; a server that drips a byte now and
    // then, or sends a burst and then drips, is given up once the time in hand is spent.
    static constexpr double Zeitguthaben = 30.0;
    static constexpr double MindestRate = 1024.0; // bytes per second

    WinComS(const Uhr &uhr, DebugLog &log, const QString &tempOrdner, QObject *parent = nullptr);
    ~WinComS() override;

    // Starts a request; the result comes later through Empfangen. Ignored while busy.
    void ISender(const QString &url, int indexMS = 0, const QString &cookieGetS = {});
    // Aborts the request without an event; the body file goes with it.
    void Closer();
    // 7 while a request is under way, 0 when idle.
    int State() const;
    int ListIndexState() const { return m_listIndex; }
    QDateTime TimeState() const { return m_startZeit; }
    QTime TimeOutState() const;
    // Milliseconds from the start of the request to the tick the timer wakes up for next.
    qint64 nächsterTaktMs() const { return m_geplanterTakt * m_taktIntervall; }

    // One tick of the 90 ms timer; public so that tests drive it after moving the clock.
    void Takt();
    // The socket's connect and data-arrival events; public so that tests and the fuzz target
    // can hand the fetcher bytes without a server.
    void Verbunden();
    void DatenAnkunft(const QByteArray &neu);

    // Splits an address into host, port and path.
    struct Ziel
    {
        QString host;
        int port = 80;
        QString pfad;
    };
    static Ziel ZielTeilen(QString url);
    // The request as it goes on the wire.
    static QByteArray Anfrage(const Ziel &ziel, const QString &cookie);
    // The cookie pieces of a head; false when a Set-Cookie line has no ";" after it.
    static bool CookiesLesen(const QString &kopf, QString &cookies);
    // The value of the first head line that begins with name (any letter case); false when none.
    static bool KopfWert(const QString &kopf, const QString &name, QString &wert);
    // The first free name base<n>.ext in folder (a link, even one that leads nowhere, takes its
    // name); "" when the folder cannot be searched.
    static QString FreierName(const QString &ordner, const QString &dateiName, DebugLog *log = nullptr);

Q_SIGNALS:
    void Empfangen(const QString &Datei, int ListeIndex, const QString &TempDatei, const QString &CookieSet);
    void Fortschritt(int DateiGroesse, int BytesReceived);
    // The answer's head carried the site's Date: its clock stood at that whole second somewhere
    // between the request sent and the head in (steady-clock milliseconds).
    void seitenDatum(const QDateTime &datum, qint64 gesendetMs, qint64 kopfMs);

protected:
    // Opens the connection; the fuzz target replaces it so that no address is ever looked up.
    virtual void verbinden(const QString &host, quint16 port);

private:
    void starten(const QString &url, const QDateTime &jetzt);
    // Collects arriving bytes until the head is complete and read; true once the bytes kept
    // in m_ausstehend belong to the page.
    bool kopfSammeln(const QByteArray &neu, double jetzt);
    bool kopfLesen(double jetzt);
    // Writes the page's bytes to the body file; the first batch still starts with the head.
    void körperSchreiben(const QByteArray &bytes, double jetzt);
    // After a batch of page: more time in hand, a progress event, and the wait for the rest.
    void körperGewachsen(qint64 bytes, double jetzt);
    // Creates the body file under the first free name "Spr<n>.KvT" and keeps it open.
    void körperAnlegen();
    // Closes and deletes the body file; returns its path when it could not be deleted.
    QString körperVerwerfen();
    void anDateiAnhängen(const QByteArray &bytes);
    void fertig();
    void abbrechen(const QString &grund);
    void socketFehler(QAbstractSocket::SocketError fehler);
    void frist(double sekunden);
    void frist(double sekunden, double jetzt) { m_frist = jetzt + sekunden; }
    bool fristAktiv() const { return m_frist > 0; }
    void guthabenMehren(qint64 bytes, double jetzt);
    // The timer ticks on a fixed grid from the start of the request, but wakes only on the
    // ticks at which Takt can do something; the ticks in between would find nothing due.
    void taktStarten(int intervall);
    void taktStoppen();
    void taktAusTimer();
    void taktPlanen(qint64 ab);
    qint64 taktJetzt() const;
    void fortschrittMelden();
    bool fortschrittGehört() const;

    const Uhr &m_uhr;
    DebugLog &m_log;
    QString m_temp;
    QTcpSocket m_socket;
    QTimer m_timer;
    qint64 m_taktAnfang = 0; // the grid's origin on the steady clock
    int m_taktIntervall = 90;
    bool m_taktAktiv = false;
    qint64 m_geplanterTakt = 0; // grid index of the next wake
    qint64 m_fortschrittTakt = 0; // grid index of the tick that raises the pending progress event

    bool m_beschäftigt = false;
    double m_frist = 0;
    double m_verbindenFrist = 0;
    double m_umleitungFrist = 0;
    double m_guthabenFrist = 0; // when the time in hand is spent
    QString m_umleitungZiel;
    Ziel m_ziel;
    QString m_cookie;
    int m_listIndex = 0;
    QDateTime m_startZeit;
    qint64 m_gesendetMs = 0; // steady clock: the request went on the wire
    QString m_kopfText;
    QByteArray m_ausstehend; // received bytes not yet taken while the head is incomplete
    bool m_kopfFertig = false;
    bool m_körperGesehen = false;
    bool m_körperBeginn = false;
    qint64 m_dateiEnde = 0; // IWInDateiEnde
    qint64 m_dateiLen = 0;  // IWInDateiLen
    QString m_cookieSet;
    QString m_datei;
    QFile m_körper; // the body file, open from the connect to the end of the request
    int m_dateiNummer = 0;
    bool m_fortschrittOffen = false;
    bool m_fertigWache = false;
    bool m_verworfen = false; // the request broke a bound and ends as a failure
};
