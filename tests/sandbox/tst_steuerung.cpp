#include "sandbox.h"
#include "testhilfe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// The JSON control API under "/_sandbox/", driven over plain HTTP as a tool outside would.
class TstSteuerung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.starten()); }

    void auctions_createdRelativeToNow_andReadBack()
    {
        const RohAntwort angelegt = json("POST", "auktionen", R"([
            {"nummer": "8001", "titel": "Märklin Lok", "endeInSekunden": 90.5, "startpreis": "2,50",
             "rivalen": [{"name": "frueh", "maximum": 12}, {"name": "spaet", "maximum": "30,00", "sekundenVorEnde": 10}]},
            {"nummer": 8002, "endeInSekunden": 300, "sofortKaufPreis": 49.9, "beobachtet": false}])");
        QCOMPARE(angelegt.status(), 201);

        QJsonArray liste = QJsonDocument::fromJson(json("GET", "auktionen").koerper).array();
        QCOMPARE(liste.size(), 2);
        QJsonObject lok = liste[0].toObject();
        QCOMPARE(lok[u"titel"_s].toString(), u"Märklin Lok"_s);
        QCOMPARE(QDateTime::fromString(lok[u"ende"_s].toString(), Qt::ISODateWithMs), m_uhr.zeit.addMSecs(90500));
        QCOMPARE(lok[u"hoechstbieter"_s].toString(), u"frueh"_s);
        QCOMPARE(lok[u"preis"_s].toDouble(), 2.5);
        QCOMPARE(liste[1].toObject()[u"nummer"_s].toString(), u"8002"_s);
        QCOMPARE(liste[1].toObject()[u"sofortKaufPreis"_s].toDouble(), 49.9);

        // The late rival bids 10 s before the end.
        m_uhr.zeit = m_uhr.zeit.addSecs(85);
        lok = QJsonDocument::fromJson(json("GET", "auktionen").koerper).array()[0].toObject();
        QCOMPARE(lok[u"hoechstbieter"_s].toString(), u"spaet"_s);
        QCOMPARE(lok[u"preis"_s].toDouble(), 12.5);
        QCOMPARE(lok[u"gebote"_s].toInt(), 2);
    }

    void badInput_isRefusedWithoutChange_data()
    {
        QTest::addColumn<QByteArray>("weg");
        QTest::addColumn<QByteArray>("koerper");
        QTest::newRow("no JSON") << QByteArray("auktionen") << QByteArray("{nummer");
        QTest::newRow("no end") << QByteArray("auktionen") << QByteArray(R"([{"nummer": "9"}])");
        QTest::newRow("second of two bad") << QByteArray("auktionen")
                                           << QByteArray(R"([{"nummer": "9", "endeInSekunden": 5},
                                                             {"nummer": "10", "endeInSekunden": 5, "startpreis": "x"}])");
        QTest::newRow("unknown fault") << QByteArray("stoerung") << QByteArray(R"({"art": "blitz"})");
        QTest::newRow("unknown time answer") << QByteArray("zeitdienst") << QByteArray(R"({"antwort": "sechs"})");
        QTest::newRow("clock offset not a number") << QByteArray("uhr") << QByteArray(R"({"versatzMs": "viel"})");
    }

    void badInput_isRefusedWithoutChange()
    {
        QFETCH(QByteArray, weg);
        QFETCH(QByteArray, koerper);
        const qsizetype vorher = m_sandbox.marktplatz().auktionen().size();
        const RohAntwort a = json("POST", weg, koerper);
        QCOMPARE(a.status(), 400);
        QVERIFY(QJsonDocument::fromJson(a.koerper).object().contains(u"fehler"_s));
        QCOMPARE(m_sandbox.marktplatz().auktionen().size(), vorher);
        QVERIFY(!m_sandbox.marktplatz().naechsteAnfragen().aktiv());
    }

    void clockOffset_movesTheTimeServiceAndThePages_data()
    {
        QTest::addColumn<int>("versatzMs");
        QTest::newRow("ahead 1.5 s") << 1500;
        QTest::newRow("behind 20 min") << -20 * 60 * 1000;
        QTest::newRow("none") << 0;
    }
    void clockOffset_movesTheTimeServiceAndThePages()
    {
        QFETCH(int, versatzMs);
        const RohAntwort gesetzt = json("POST", "uhr", R"({"versatzMs": )" + QByteArray::number(versatzMs) + "}");
        QCOMPARE(gesetzt.status(), 200);
        const QJsonObject gelesen = QJsonDocument::fromJson(json("GET", "uhr").koerper).object();
        QCOMPARE(gelesen[u"versatzMs"_s].toInt(), versatzMs);
        const QDateTime site = m_uhr.zeit.addMSecs(versatzMs);
        QCOMPARE(QDateTime::fromString(gelesen[u"jetzt"_s].toString(), Qt::ISODateWithMs), site);

        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_s, m_sandbox.zeitPort());
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        const QByteArray bytes = socket.readAll();
        QCOMPARE(bytes.size(), 4);
        const quint32 s = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
            | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
        QCOMPARE(qint64(s) - 2208988800LL, site.toSecsSinceEpoch());
        json("POST", "uhr", R"({"versatzMs": 0})");
    }

    void accountFaultsAndRecords_areSetAndReadOverJson()
    {
        QCOMPARE(json("POST", "konto", R"({"name": "anna", "passwort": "lila"})").status(), 200);
        const QByteArray sitzung = GesetztesCookie(
            RohAbrufen(port(), Post("/ws2/eBayISAPI.dll?SignInWelcome", port(), "userid=anna&pass=lila")));
        QVERIFY(sitzung.startsWith("ebaysitzung="));

        json("POST", "auktionen", R"({"nummer": "8100", "endeInSekunden": 60})");
        RohAbrufen(port(), Post("/ws/eBayISAPI.dll", port(), "MfcISAPICommand=AcceptBid&item=8100&maxbid=5,00", sitzung));
        const QJsonArray gebote = QJsonDocument::fromJson(json("GET", "gebote").koerper).array();
        QCOMPARE(gebote.last()[u"mitglied"_s].toString(), u"anna"_s);
        QCOMPARE(gebote.last()[u"ergebnis"_s].toString(), u"hoechstbieter"_s);
        QCOMPARE(QDateTime::fromString(gebote.last()[u"zeit"_s].toString(), Qt::ISODateWithMs), m_uhr.zeit);

        QCOMPARE(json("POST", "stoerung", R"({"nummer": "8100", "art": "fehlerseite", "anzahl": 1})").status(), 200);
        QCOMPARE(RohAbrufen(port(), Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=8100", port())).status(), 500);
        QCOMPARE(RohAbrufen(port(), Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=8100", port())).status(), 200);

        QCOMPARE(json("POST", "zeitdienst", R"({"antwort": "drei-bytes", "anzahl": 1})").status(), 200);
        QTcpSocket zeit;
        zeit.connectToHost(u"127.0.0.1"_s, m_sandbox.zeitPort());
        QTRY_COMPARE(zeit.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(zeit.readAll().size(), 3);

        QCOMPARE(json("GET", "zertifikat").koerper, Sandbox::zertifikat().toPem());
        QCOMPARE(QJsonDocument::fromJson(json("GET", "").koerper).object()[u"zeit"_s].toInt(), m_sandbox.zeitPort());
    }

    void refusing_overJson_reopensAfterTheTime()
    {
        QCOMPARE(json("POST", "verweigern", R"({"sekunden": 0.3})").status(), 200);
        QTcpSocket socket;
        QTRY_VERIFY([&] {
            socket.abort();
            socket.connectToHost(u"127.0.0.1"_s, port());
            return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 50)
                && socket.error() == QAbstractSocket::ConnectionRefusedError;
        }());
        QTRY_COMPARE(RohAbrufen(port(), Get("/", port())).status(), 200);
    }

private:
    quint16 port() const { return m_sandbox.httpPort(); }

    RohAntwort json(const QByteArray &methode, const QByteArray &weg, const QByteArray &koerper = {})
    {
        return RohAbrufen(port(), methode + " /_sandbox/" + weg + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                      + QByteArray::number(koerper.size()) + "\r\n\r\n" + koerper);
    }

    StellUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
};

QTEST_GUILESS_MAIN(TstSteuerung)
#include "tst_steuerung.moc"
