// The browser control on Qt WebEngine against the simulated site, run as a process of its own
// like a real site: how late 20 confirmations arrive after their bid time (by the site's own
// record), and the memory of this process and its browser processes with 1, 5 and 10 controls
// holding a loaded page, and after their jobs.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
//   QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox" build/bench/bench_browsel

#include "browserprofil.h"
#include "ie_kv.h"
#include "prozessbaum.h"
#include "sandboxsteuerung.h"
#include "uhr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
using namespace Qt::StringLiterals;

// The site's address on loopback.
QString Basis(quint16 port)
{
    return u"http://127.0.0.1:"_s + QString::number(port);
}

void AuktionAnlegen(QNetworkAccessManager &netz, quint16 port, const QString &nummer, const QDateTime &ende)
{
    Steuern(netz, Basis(port), "POST", u"auktionen"_s,
            QJsonDocument(QJsonObject{{u"nummer"_s, nummer}, {u"ende"_s, ende.toString(Qt::ISODateWithMs)}}));
}

// The process and every process below it (the browser's helpers and page processes): their
// count and proportional set size in KiB.
struct Speicher
{
    // Counts only the processes below this one, whereas gesamtKiB includes eigenKiB.
    int prozesse = 0;
    qint64 eigenKiB = 0;
    qint64 gesamtKiB = 0;
};

// The proportional size splits each shared page among the processes mapping it, so the values can
// be added up without counting shared memory twice. A process that has ended since it was listed
// cannot be read and adds 0.
qint64 Pss(const QString &pid)
{
    QFile f(u"/proc/"_s + pid + u"/smaps_rollup"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &zeile : f.readAll().split('\n')) {
        // The colon keeps out longer names such as "Pss_Anon:". "Pss:   20480 kB" yields 20480.
        if (zeile.startsWith("Pss:"))
            return zeile.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// `ausser` is the process id of the site, which is also a child of this program but no part of the
// browser's cost. The descendants are listed anew on each call, since browser processes come and
// go between measurements.
Speicher Messen(qint64 ausser)
{
    Speicher s;
    s.eigenKiB = Pss(QString::number(QCoreApplication::applicationPid()));
    s.gesamtKiB = s.eigenKiB;
    for (const QString &pid : Nachkommen()) {
        if (pid == QString::number(ausser))
            continue;
        s.gesamtKiB += Pss(pid);
        ++s.prozesse;
    }
    return s;
}

void Zeigen(const char *was, const Speicher &s)
{
    qInfo("%-44s browser processes %2d   own %7.1f MiB   with them %7.1f MiB", was, s.prozesse,
          s.eigenKiB / 1024.0, s.gesamtKiB / 1024.0);
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Uhr uhr;
    QTemporaryDir ordner;
    if (!ordner.isValid())
        return 1;
    const QString zertifikat = ordner.filePath(u"sandbox.pem"_s);
    const QString statusDatei = ordner.filePath(u"sandbox.json"_s);
    // Declared after `ordner` and therefore destroyed before it: on an early return the QProcess
    // destructor kills the site before the folder holding its files is removed.
    QProcess site;
    site.start(QStringLiteral(SANDBOX_PROGRAMM), {u"--status-datei"_s, statusDatei, u"--zertifikat"_s, zertifikat});
    if (!Warten([&] { return QFile::exists(statusDatei); }, 20000))
        return 1;
    // The file's existence does not prove that its content is complete, so reading waits a little
    // longer. A condition that is never true turns Warten into a plain pause.
    Warten([] { return false; }, 200);
    QFile statusLesen(statusDatei);
    if (!statusLesen.open(QIODevice::ReadOnly))
        return 1;
    const auto port = quint16(QJsonDocument::fromJson(statusLesen.readAll())[u"http"_s].toInt());
    QNetworkAccessManager netz;
    // Both schemes use the one port from the status file, so only the prefix differs between http
    // and https addresses.
    const auto adresse = [&](const QString &schema, const QString &pfad) -> QString {
        return schema + u"://127.0.0.1:"_s + QString::number(port) + pfad;
    };
    const QString Bieten = adresse(u"http"_s, u"/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item="_s);

    BrowserProfil profil(ordner.filePath(u"profil"_s), zertifikat);
    // Every control gets its sign-in and bid addresses here before its first HtmlSet or GebotSet.
    const auto einrichten = [&](IE_Kv &kv) {
        kv.LoginDaten(u"127.0.0.1"_s, adresse(u"https"_s, u"/ws2/eBayISAPI.dll?SignIn"_s), u"palvaro_tester"_s,
                      u"geheim"_s);
        kv.GebotDaten(Bieten, adresse(u"http"_s, u"/ws/eBayISAPI.dll?MfcISAPICommand=BinConfirm&fb=1&co_partnerid=&item="_s));
    };

    // Sign in once; the profile keeps the session for every control.
    {
        IE_Kv kv(uhr, profil.fabrik());
        einrichten(kv);
        int erfolg = 0;
        // Code 3 is counted as a successful sign-in. The wait below also requires that loading has
        // finished, so the control is not destroyed at the end of the block while its page is
        // still loading.
        QObject::connect(&kv, &IE_Kv::StatusGeb, &kv, [&](const QString &, qint16 c, qint32) { erfolg += c == 3; });
        kv.HtmlSet(adresse(u"http"_s, u"/ws/eBayISAPI.dll?MyeBay"_s), true, false, true);
        if (!Warten([&] { return erfolg > 0 && !kv.LadeStatus(); }, 30000)) {
            qWarning("Anmeldung gescheitert");
            return 1;
        }
    }

    // 20 bids one after the other, on one control.
    IE_Kv kv(uhr, profil.fabrik());
    einrichten(kv);
    int letzterCode = -1;
    QObject::connect(&kv, &IE_Kv::StatusGeb, &kv, [&](const QString &, qint16 c, qint32) { letzterCode = c; });
    std::vector<qint64> spaet;
    for (int i = 0; i < 20; ++i) {
        const QString nummer = u"7700"_s + QString::number(i);
        // Dropping the milliseconds puts the bid time on a whole second: at 12:00:00.700 it
        // becomes 12:00:04.000, a lead of 3.3 s. The lead is thus always more than 3 and at most 4
        // seconds, and the auction ends 4 s after the bid time.
        const QDateTime bietzeit = QDateTime::fromSecsSinceEpoch(uhr.jetzt().toSecsSinceEpoch() + 4);
        AuktionAnlegen(netz, port, nummer, bietzeit.addSecs(4));
        // Without this reset the code left by the previous bid would end the wait below at once.
        letzterCode = -1;
        kv.GebotSet(nummer, u"20,00"_s, bietzeit, false, i + 1);
        // Any of these three codes ends the wait. A bid that times out is skipped, so `spaet` may
        // hold fewer than 20 values.
        if (!Warten([&] { return letzterCode == 21 || letzterCode == 16 || letzterCode == 20; }, 30000)) {
            qWarning("Gebot %d ohne Ergebnis", i);
            continue;
        }
        // The site's list also holds other entries, hence the filter by kind and auction number. A
        // positive difference means that the confirmation was recorded after the bid time, a
        // negative one before it.
        for (const QJsonValue &e : Steuern(netz, Basis(port), "GET", u"gebote"_s).array()) {
            if (e[u"art"_s].toString() == u"bestaetigung"_s && e[u"nummer"_s].toString() == nummer)
                spaet.push_back(bietzeit.msecsTo(QDateTime::fromString(e[u"zeit"_s].toString(), Qt::ISODateWithMs)));
        }
    }
    // Median, worst and best are read by position and need the sorted order. With 20 values the
    // median is element 10, the upper of the two middle ones, not their mean.
    std::sort(spaet.begin(), spaet.end());
    if (spaet.empty())
        return 1;
    qInfo("%zu confirmations after the bid time: median %lld ms, worst %lld ms, best %lld ms", spaet.size(),
          spaet[spaet.size() / 2], spaet.back(), spaet.front());
    QString alle;
    for (qint64 s : spaet)
        alle += QString::number(s) + u' ';
    qInfo("all (ms, sorted): %s", qPrintable(alle));

    // Memory: controls waiting on the review page hold a loaded page; after the result their
    // job is over.
    Zeigen("no control", Messen(site.processId()));
    for (int anzahl : {1, 5, 10}) {
        std::vector<std::unique_ptr<IE_Kv>> kvs;
        int warten = 0;
        int fertig = 0;
        // All controls of a round share one bid time, and the lead grows with their number: 13, 17
        // and 22 seconds, less the dropped milliseconds. They have to reach the review page and be
        // measured there before it comes.
        const QDateTime bietzeit = QDateTime::fromSecsSinceEpoch(uhr.jetzt().toSecsSinceEpoch() + 12 + anzahl);
        for (int i = 0; i < anzahl; ++i) {
            // The round's size in the number keeps the auctions of different rounds apart on the
            // one site: control 4 of 5 gets "880504", control 4 of 10 gets "8801004".
            const QString nummer = u"880"_s + QString::number(anzahl) + u'0' + QString::number(i);
            AuktionAnlegen(netz, port, nummer, bietzeit.addSecs(4));
            kvs.push_back(std::make_unique<IE_Kv>(uhr, profil.fabrik()));
            einrichten(*kvs.back());
            QObject::connect(kvs.back().get(), &IE_Kv::StatusGeb, kvs.back().get(),
                             [&](const QString &, qint16 c, qint32) {
                                 // Each control reports code 6 when it holds the review page and
                                 // code 21 when its job is done; the two sums tell when the whole
                                 // round has got there.
                                 warten += c == 6;
                                 fertig += c == 21;
                             });
            kvs.back()->GebotSet(nummer, u"20,00"_s, bietzeit, false, i + 1);
        }
        // A timeout only warns, and the measurement still runs, so the figures after such a
        // warning cover a round that is not entirely in the named state.
        if (!Warten([&] { return warten == anzahl; }, 60000))
            qWarning("only %d of %d controls reached the review page", warten, anzahl);
        Warten([] { return false; }, 500);
        Zeigen(qPrintable(QString::number(anzahl) + u" controls holding the review page"_s), Messen(site.processId()));
        if (!Warten([&] { return fertig == anzahl; }, 60000))
            qWarning("only %d of %d controls finished", fertig, anzahl);
        // The controls still exist during this pause and the measurement after it; `kvs` destroys
        // them only at the end of the round, before the next size starts.
        Warten([] { return false; }, 2000);
        Zeigen(qPrintable(QString::number(anzahl) + u" controls after their jobs"_s), Messen(site.processId()));
    }
    // Asks the site to end by itself and allows it 5 seconds; the QProcess destructor kills it if
    // it is still running then.
    site.terminate();
    site.waitForFinished(5000);
    return 0;
}
