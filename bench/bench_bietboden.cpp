// The floor under the campaign's landing times: the same review form through the same browser
// engine (one page of the program's profile, trusting the site's certificate as the campaign's
// program does), submitted by nothing but a precise one-shot timer armed for the bid time, one
// auction at a time. Prints how far after the "Zeit" point each confirmation arrived by the site's
// record: median, 95th percentile and worst.
//
//   bench_bietboden HTTP-PORT [ANZAHL (20)] [ZEIT (4)]      against a running palvaro-sandbox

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
        qWarning("bench_bietboden HTTP-PORT [ANZAHL] [ZEIT]");
        return 2;
    }
    const QString hostPort = u"127.0.0.1:"_s + QString::fromLatin1(argv[1]);
    const int anzahl = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 20;
    const int zeit = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 4;
    const QString basis = u"http://"_s + hostPort;
    QNetworkAccessManager netz;
    QTemporaryDir ordner;
    BrowserProfil profil(ordner.filePath(u"profil"_s), QString());
    WebEngineMotor motor(profil);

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
    for (int i = 0; i < anzahl; ++i) {
        const QString nummer = u"1100770"_s + QString::number(anfang % 100000 + i);
        const QJsonDocument angelegt =
            Steuern(netz, basis, "POST", u"auktionen"_s,
                    QJsonDocument(QJsonObject{{u"nummer"_s, nummer}, {u"endeInSekunden"_s, zeit + 3},
                                              {u"ganzeSekunde"_s, true}, {u"startpreis"_s, u"1,00"_s}}));
        const QJsonObject auktion = angelegt.isArray() ? angelegt.array().first().toObject() : angelegt.object();
        const QDateTime ende = QDateTime::fromString(auktion[u"ende"_s].toString(), Qt::ISODateWithMs);
        if (!ende.isValid()) {
            qWarning("Auktion %s nicht angelegt", qPrintable(nummer));
            return 1;
        }
        const QDateTime bietzeit = ende.addSecs(-zeit);
        if (!Seite(motor, [&] { motor.navigieren(basis + u"/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item="_s + nummer); })
            || !Seite(motor, [&] {
                   motor.wertSetzen(u"maxbid"_s, u"20.00"_s);
                   motor.absenden(u"PlaceBid"_s);
               })) {
            qWarning("Prüfseite für %s nicht erreicht", qPrintable(nummer));
            continue;
        }
        QTimer zeitgeber;
        zeitgeber.setSingleShot(true);
        zeitgeber.setTimerType(Qt::PreciseTimer);
        bool bestätigt = false;
        QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
            motor.absenden(u"PlaceBid"_s);
            bestätigt = true;
        });
        zeitgeber.start(int(std::max<qint64>(0, QDateTime::currentDateTime().msecsTo(bietzeit))));
        Warten([&] { return bestätigt; }, 20000);
        Warten([] { return false; }, 300);
        for (const QJsonValue &e : Steuern(netz, basis, "GET", u"gebote"_s).array()) {
            if (e[u"art"_s].toString() == u"bestaetigung"_s && e[u"nummer"_s].toString() == nummer)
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
    std::printf("Boden (%zu Bestätigungen, nur der Zeitgeber): Median %lld ms, 95. Perzentil %lld ms, schlechteste %lld ms\n",
                n, qlonglong(median), qlonglong(p95), qlonglong(schlechteste));
    QString alle;
    for (const qint64 a : abweichungen)
        alle += QString::number(a) + u' ';
    std::printf("alle (ms, sortiert): %s\n", qPrintable(alle));
    return 0;
}
