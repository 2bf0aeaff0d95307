// What one hostile page costs the browser engine: a "Mein eBay" page that the simulated site
// serves gzip-compressed and that inflates to N MiB (default 32). Prints the peak resident memory
// of this process and of the engine's processes below it (sampled every 50 ms), and what the
// control reported, until its job ends (at most 120 s).
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
//   QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox" build/bench/bench_seitengroesse [MiB]
//
// Run a size that the engine might take in full only with a bound on this process's memory
// (a memory cgroup), never on a machine that others need.

#include "browserprofil.h"
#include "ie_kv.h"
#include "prozessbaum.h"
#include "sandbox.h"
#include "uhr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int mib = argc > 1 ? QByteArray(argv[1]).toInt() : 32;
    Uhr uhr;
    QTemporaryDir ordner;
    Sandbox sandbox(uhr);
    if (!ordner.isValid() || !sandbox.starten() || mib < 1)
        return 1;
    QFile pem(ordner.filePath(u"sandbox.pem"_s));
    if (!pem.open(QIODevice::WriteOnly))
        return 1;
    pem.write(Sandbox::zertifikat().toPem());
    pem.close();

    Stoerung aufblaehen;
    aufblaehen.art = Stoerung::Art::Aufblaehen;
    aufblaehen.aufblaehenMiB = mib;
    sandbox.marktplatz().naechsteAnfragen() = aufblaehen;

    BrowserProfil profil(ordner.filePath(u"profil"_s), pem.fileName());
    IE_Kv kv(uhr, profil.fabrik());
    QElapsedTimer seit;
    QObject::connect(&kv, &IE_Kv::StatusGeb, &kv, [&](const QString &text, qint16 code, qint32) {
        qInfo("%6.2f s  status %d \"%s\"", seit.elapsed() / 1000.0, code, qPrintable(text));
    });
    QObject::connect(&kv, &IE_Kv::Complett, &kv, [&] { qInfo("%6.2f s  Complett", seit.elapsed() / 1000.0); });
    QObject::connect(&kv, &IE_Kv::DebugSend, &kv, [&](const QString &z) {
        if (z.contains(u"Browser-Prozess"_s) || z.contains(u"nicht geladen"_s) || z.contains(u"neu gestartet"_s))
            qInfo("%6.2f s  %s", seit.elapsed() / 1000.0, qPrintable(z));
    });

    const QString adresse = u"https://"_s + sandbox.adresse();
    kv.LoginDaten(u"127.0.0.1"_s, adresse + u"/ws2/eBayISAPI.dll?SignIn"_s, u"palvaro_tester"_s, u"geheim"_s);
    const Prozessspeicher vorher = ProzessbaumMessen();
    qInfo("before: own %.0f MiB, engine processes %d with %.0f MiB", vorher.eigenKiB / 1024.0, vorher.prozesse,
          vorher.kinderKiB / 1024.0);
    seit.start();
    kv.HtmlSet(adresse + u"/ws/eBayISAPI.dll?MyeBay"_s, true, false, true);

    Prozessspeicher spitze;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, &kv, [&] {
        const Prozessspeicher jetzt = ProzessbaumMessen();
        spitze.eigenKiB = std::max(spitze.eigenKiB, jetzt.eigenKiB);
        spitze.kinderKiB = std::max(spitze.kinderKiB, jetzt.kinderKiB);
        spitze.prozesse = std::max(spitze.prozesse, jetzt.prozesse);
        if (!kv.LadeStatus() || seit.elapsed() > 120000)
            app.quit();
    });
    takt.start(50);
    app.exec();
    qInfo("page inflating to %d MiB: job %s after %.1f s", mib, kv.LadeStatus() ? "still running" : "ended",
          seit.elapsed() / 1000.0);
    qInfo("peak resident: own %.0f MiB, engine processes %.0f MiB (up to %d of them)", spitze.eigenKiB / 1024.0,
          spitze.kinderKiB / 1024.0, spitze.prozesse);
    kv.IEtrennen();
    return 0;
}
