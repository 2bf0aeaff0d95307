// The floor under the campaign's landing times: the same review form through the same browser
// engine (one page of the program's profile, trusting the site's certificate as the campaign's
// program does), submitted by nothing but a precise one-shot timer armed for the bid time, one
// auction at a time, or GLEICHZEITIG auctions whose bid times fall in the same moment, each in a
// page of its own as the program's bid controls are. Prints how far after the "Zeit" point each
// confirmation arrived by the site's record: median, 95th percentile and worst.
//
//   bench_bietboden HTTP-PORT [ANZAHL (20)] [ZEIT (4)] [GLEICHZEITIG (1)]   against a running palvaro-sandbox

#include "browserprofil.h"
#include "sandboxsteuerung.h"
#include "webenginemotor.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
using namespace Qt::StringLiterals;

// Runs schritt and waits for the page it leads to.
bool Seite(WebEngineMotor &motor, const std::function<void()> &schritt)
{
    bool da = false;
    const auto verbindung = QObject::connect(&motor, &Motor::ereignis, [&da](const QString &name, const QVariantList &) {
        da = da || name == u"DocumentComplete"_s;
    });
    schritt();
    const bool ok = Warten([&da] { return da; }, 15000);
    QObject::disconnect(verbindung);
    return ok;
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("bench_bietboden HTTP-PORT [ANZAHL] [ZEIT] [GLEICHZEITIG]");
        return 2;
    }
    const QString hostPort = u"127.0.0.1:"_s + QString::fromLatin1(argv[1]);
    const int anzahl = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 20;
    const int zeit = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 4;
    const int gleichzeitig = std::max(1, argc > 4 ? QString::fromLatin1(argv[4]).toInt() : 1);
    const QString basis = u"http://"_s + hostPort;
    QNetworkAccessManager netz;
    QTemporaryDir ordner;
    BrowserProfil profil(ordner.filePath(u"profil"_s), QString());
    std::vector<std::unique_ptr<WebEngineMotor>> motoren;
    for (int m = 0; m < gleichzeitig; ++m)
        motoren.push_back(std::make_unique<WebEngineMotor>(profil));
    WebEngineMotor &motor = *motoren.front();

    // Signed in once, as the program is.
    if (!Seite(motor, [&] { motor.navigieren(u"https://"_s + hostPort + u"/ws2/eBayISAPI.dll?SignIn"_s); })
        || !Seite(motor, [&] {
               motor.formularSenden(u"https://"_s + hostPort + u"/ws2/eBayISAPI.dll?SignInWelcome"_s,
                                    {{u"userid"_s, u"palvaro_tester"_s}, {u"pass"_s, u"geheim"_s}});
           })) {
        qWarning("Anmeldung gescheitert");
        return 1;
    }

    std::vector<qint64> abweichungen;
    const qint64 anfang = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < anzahl; i += gleichzeitig) {
        // One auction per page, all ending in the same second.
        // The crowd's size in the number keeps apart the auctions of the lone and the crowded runs
        // on one site.
        const QString vorsilbe = u"110077"_s + QString::number(gleichzeitig % 10);
        const QString erste = vorsilbe + QString::number(anfang % 100000 + i);
        QJsonArray neue;
        QStringList nummern;
        for (int m = 0; m < gleichzeitig; ++m) {
            nummern << vorsilbe + QString::number(anfang % 100000 + i + m);
            neue.append(QJsonObject{{u"nummer"_s, nummern.last()}, {u"endeInSekunden"_s, zeit + 3 + gleichzeitig},
                                    {u"ganzeSekunde"_s, true}, {u"startpreis"_s, u"1,00"_s}});
        }
        const QJsonDocument angelegt = Steuern(netz, basis, "POST", u"auktionen"_s, QJsonDocument(neue));
        const QJsonArray auktionen = angelegt.isArray() ? angelegt.array() : QJsonArray{angelegt.object()};
        QDateTime ende;
        for (const QJsonValue &a : auktionen) {
            const QDateTime e = QDateTime::fromString(a[u"ende"_s].toString(), Qt::ISODateWithMs);
            if (!e.isValid() || (ende.isValid() && e != ende)) {
                qWarning("Auktionen ab %s nicht im selben Moment angelegt", qPrintable(erste));
                return 1;
            }
            ende = e;
        }
        const QDateTime bietzeit = ende.addSecs(-zeit);
        std::vector<std::unique_ptr<QTimer>> zeitgeber;
        int bestätigt = 0;
        for (int m = 0; m < gleichzeitig; ++m) {
            WebEngineMotor &seite = *motoren[size_t(m)];
            if (!Seite(seite, [&] { seite.navigieren(basis + u"/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item="_s + nummern[m]); })
                || !Seite(seite, [&] {
                       seite.wertSetzen(u"maxbid"_s, u"20.00"_s);
                       seite.absenden(u"PlaceBid"_s);
                   })) {
                qWarning("Prüfseite für %s nicht erreicht", qPrintable(nummern[m]));
                continue;
            }
            auto &t = zeitgeber.emplace_back(std::make_unique<QTimer>());
            t->setSingleShot(true);
            t->setTimerType(Qt::PreciseTimer);
            QObject::connect(t.get(), &QTimer::timeout, [&seite, &bestätigt] {
                seite.absenden(u"PlaceBid"_s);
                ++bestätigt;
            });
        }
        for (auto &t : zeitgeber)
            t->start(int(std::max<qint64>(0, QDateTime::currentDateTime().msecsTo(bietzeit))));
        const int erwartet = int(zeitgeber.size());
        Warten([&] { return bestätigt == erwartet; }, 20000);
        Warten([] { return false; }, 300);
        for (const QJsonValue &e : Steuern(netz, basis, "GET", u"gebote"_s).array()) {
            if (e[u"art"_s].toString() == u"bestaetigung"_s && nummern.contains(e[u"nummer"_s].toString()))
                abweichungen.push_back(qRound64((zeit - e[u"vorEnde"_s].toDouble()) * 1000));
        }
    }
    if (abweichungen.empty())
        return 1;
    std::sort(abweichungen.begin(), abweichungen.end());
    const size_t n = abweichungen.size();
    const qint64 median = n % 2 ? abweichungen[n / 2] : (abweichungen[n / 2 - 1] + abweichungen[n / 2]) / 2;
    const qint64 p95 = abweichungen[std::min(n - 1, (95 * n + 99) / 100 - 1)];
    const qint64 schlechteste = std::abs(abweichungen.front()) > std::abs(abweichungen.back()) ? abweichungen.front()
                                                                                            : abweichungen.back();
    std::printf("Boden%s (%zu Bestätigungen, nur der Zeitgeber): Median %lld ms, 95. Perzentil %lld ms, schlechteste %lld ms\n",
                gleichzeitig > 1 ? qPrintable(u" zu %1 im selben Moment"_s.arg(gleichzeitig)) : "", n, qlonglong(median),
                qlonglong(p95), qlonglong(schlechteste));
    QString alle;
    for (const qint64 a : abweichungen)
        alle += QString::number(a) + u' ';
    std::printf("alle (ms, sortiert): %s\n", qPrintable(alle));
    return 0;
}
