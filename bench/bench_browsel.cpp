// The browser control on Qt WebEngine against the simulated site: how late 20 confirmations
// arrive after their bid time (by the site's own record), and the memory of the process and
// its browser processes with 1, 5 and 10 controls holding a loaded page, and after their jobs.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
//   QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox" build/bench/bench_browsel

#include "browserprofil.h"
#include "ie_kv.h"
#include "sandbox.h"
#include "uhr.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
using namespace Qt::StringLiterals;

bool Warten(const std::function<bool()> &fertig, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!fertig()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The process and every process below it: count of page processes, proportional set size in KiB.
struct Speicher
{
    int renderer = 0;
    qint64 eigenKiB = 0;
    qint64 gesamtKiB = 0;
};

qint64 Pss(const QString &pid)
{
    QFile f(u"/proc/"_s + pid + u"/smaps_rollup"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &zeile : f.readAll().split('\n')) {
        if (zeile.startsWith("Pss:"))
            return zeile.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

Speicher Messen()
{
    const QString selbst = QString::number(QCoreApplication::applicationPid());
    QHash<QString, QString> eltern;
    for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile f(u"/proc/"_s + pid + u"/stat"_s);
        if (!pid.at(0).isDigit() || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        eltern.insert(pid, QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1)));
    }
    Speicher s;
    s.eigenKiB = Pss(selbst);
    s.gesamtKiB = s.eigenKiB;
    for (auto it = eltern.cbegin(); it != eltern.cend(); ++it) {
        QString p = it.value();
        while (!p.isEmpty() && p != u"0"_s && p != selbst)
            p = eltern.value(p);
        if (p != selbst)
            continue;
        s.gesamtKiB += Pss(it.key());
        QFile cmd(u"/proc/"_s + it.key() + u"/cmdline"_s);
        if (cmd.open(QIODevice::ReadOnly) && cmd.readAll().contains("--type=renderer"))
            ++s.renderer;
    }
    return s;
}

void Zeigen(const char *was, const Speicher &s)
{
    qInfo("%-44s page processes %2d   own %7.1f MiB   with browser processes %7.1f MiB", was, s.renderer,
          s.eigenKiB / 1024.0, s.gesamtKiB / 1024.0);
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Uhr uhr;
    Sandbox sandbox(uhr);
    QTemporaryDir ordner;
    if (!sandbox.starten() || !ordner.isValid())
        return 1;
    const QString zertifikat = ordner.filePath(u"sandbox.pem"_s);
    QFile z(zertifikat);
    if (!z.open(QIODevice::WriteOnly))
        return 1;
    z.write(Sandbox::zertifikat().toPem());
    z.close();
    const auto adresse = [&](const QString &schema, const QString &pfad) {
        return schema + u"://"_s + sandbox.adresse() + pfad;
    };
    const QString Bieten = adresse(u"http"_s, u"/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item="_s);

    BrowserProfil profil(ordner.filePath(u"profil"_s), zertifikat);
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
        const QDateTime bietzeit = QDateTime::fromSecsSinceEpoch(uhr.jetzt().toSecsSinceEpoch() + 4);
        AuktionsDaten d;
        d.nummer = nummer;
        d.ende = bietzeit.addSecs(4);
        sandbox.marktplatz().anlegen(d);
        letzterCode = -1;
        kv.GebotSet(nummer, u"20,00"_s, bietzeit, false, i + 1);
        if (!Warten([&] { return letzterCode == 21 || letzterCode == 16 || letzterCode == 20; }, 30000)) {
            qWarning("Gebot %d ohne Ergebnis", i);
            continue;
        }
        for (const Gebotseingang &e : sandbox.marktplatz().gebotseingaenge()) {
            if (e.art == Gebotseingang::Art::Bestaetigung && e.nummer == nummer)
                spaet.push_back(bietzeit.msecsTo(e.zeit));
        }
    }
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
    Zeigen("no control", Messen());
    for (int anzahl : {1, 5, 10}) {
        std::vector<std::unique_ptr<IE_Kv>> kvs;
        int warten = 0;
        int fertig = 0;
        const QDateTime bietzeit = QDateTime::fromSecsSinceEpoch(uhr.jetzt().toSecsSinceEpoch() + 12 + anzahl);
        for (int i = 0; i < anzahl; ++i) {
            const QString nummer = u"880"_s + QString::number(anzahl) + u'0' + QString::number(i);
            AuktionsDaten d;
            d.nummer = nummer;
            d.ende = bietzeit.addSecs(4);
            sandbox.marktplatz().anlegen(d);
            kvs.push_back(std::make_unique<IE_Kv>(uhr, profil.fabrik()));
            einrichten(*kvs.back());
            QObject::connect(kvs.back().get(), &IE_Kv::StatusGeb, kvs.back().get(),
                             [&](const QString &, qint16 c, qint32) {
                                 warten += c == 6;
                                 fertig += c == 21;
                             });
            kvs.back()->GebotSet(nummer, u"20,00"_s, bietzeit, false, i + 1);
        }
        if (!Warten([&] { return warten == anzahl; }, 60000))
            qWarning("only %d of %d controls reached the review page", warten, anzahl);
        Warten([] { return false; }, 500);
        Zeigen(qPrintable(QString::number(anzahl) + u" controls holding the review page"_s), Messen());
        if (!Warten([&] { return fertig == anzahl; }, 60000))
            qWarning("only %d of %d controls finished", fertig, anzahl);
        Warten([] { return false; }, 2000);
        Zeigen(qPrintable(QString::number(anzahl) + u" controls after their jobs"_s), Messen());
    }
    return 0;
}
