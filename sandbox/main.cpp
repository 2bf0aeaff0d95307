// palvaro-sandbox: the simulated auction site as a program of its own, for demos and by-hand runs.

#include "sandbox.h"
#include "steuerung.h"
#include "uhr.h"
#include "zeitdienst.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

namespace {
using namespace Qt::StringLiterals;

// Returns false with fehler set to "DATEI: reason" when the file can't be opened or its auctions
// are refused. JSON that does not parse becomes a null document, and auktionenAnlegen() is left to
// judge it.
bool AuktionenLaden(Sandbox &sandbox, const QString &datei, QString &fehler)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler = datei + u": "_s + f.errorString();
        return false;
    }
    if (!sandbox.steuerung().auktionenAnlegen(QJsonDocument::fromJson(f.readAll()), fehler)) {
        // fehler already holds the reason from auktionenAnlegen(); only the file name goes in
        // front.
        fehler = datei + u": "_s + fehler;
        return false;
    }
    return true;
}

// Needs a started sandbox, since ports chosen by the system are known only then.
bool StatusSchreiben(Sandbox &sandbox, const QString &datei)
{
    QJsonArray auktionen;
    // One moment for all, so the entries of one file describe the same instant.
    const QDateTime jetzt = sandbox.marktplatz().jetzt();
    for (const Auktion *a : sandbox.marktplatz().auktionen())
        auktionen.append(Steuerung::auktionSchreiben(*a, jetzt));
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile remembers a failed write and then fails in commit(), so the result needs no check
    // here. The content appears under the target name only on commit(), so a program waiting for
    // the file does not read half of it.
    f.write(QJsonDocument(QJsonObject{{u"http"_s, sandbox.httpPort()},
                                      {u"zeit"_s, sandbox.zeitPort()},
                                      {u"auktionen"_s, auktionen}})
                .toJson());
    return f.commit();
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"palvaro-sandbox"_s);

    QCommandLineParser cl;
    cl.setApplicationDescription(
        u"Simulierte Auktionsseite auf 127.0.0.1 für Tests und Vorführungen von Palvaro.\n"
        "Ein HTTP-Port bedient alle Seiten (http:// und https:// auf demselben Port) und die\n"
        "Steuerung unter /_sandbox/; ein zweiter Port beantwortet das Time Protocol (RFC 868)."_s);
    cl.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"HTTP- und HTTPS-Port (0: das System wählt)."_s, u"N"_s, u"0"_s);
    const QCommandLineOption zeitPort(u"zeit-port"_s, u"Port des Zeitdienstes (0: das System wählt)."_s, u"N"_s,
                                      u"0"_s);
    const QCommandLineOption name(u"name"_s, u"Mitgliedsname des Kontos (palvaro_tester)."_s, u"NAME"_s);
    const QCommandLineOption passwort(u"passwort"_s, u"Passwort des Kontos (geheim)."_s, u"PASSWORT"_s);
    const QCommandLineOption auktionen(
        u"auktionen"_s, u"Auktionen aus einer JSON-Datei anlegen (Form wie POST /_sandbox/auktionen)."_s,
        u"DATEI"_s);
    const QCommandLineOption status(u"status-datei"_s,
                                    u"Nach dem Start Ports und Auktionen als JSON in DATEI schreiben."_s,
                                    u"DATEI"_s);
    const QCommandLineOption zertifikat(u"zertifikat"_s, u"Das TLS-Zertifikat (PEM) nach DATEI schreiben."_s,
                                        u"DATEI"_s);
    cl.addOptions({port, zeitPort, name, passwort, auktionen, status, zertifikat});
    // process() ends the program itself for --help and for unknown options.
    cl.process(app);

    QTextStream fehlerAusgabe(stderr);
    // The sandbox keeps a reference to the clock, so the clock is declared first and outlives it.
    const Uhr uhr;
    Sandbox sandbox(uhr);
    Konto &konto = sandbox.marktplatz().konto();
    // These two options have no default value of their own; without them the defaults of Konto
    // stay.
    konto.name = cl.isSet(name) ? cl.value(name) : konto.name;
    konto.passwort = cl.isSet(passwort) ? cl.value(passwort) : konto.passwort;

    QString fehler;
    // Before the ports open, so the first request already finds the auctions. Exit code 2 marks a
    // failed auctions file, 1 a port or an output file that failed.
    if (cl.isSet(auktionen) && !AuktionenLaden(sandbox, cl.value(auktionen), fehler)) {
        fehlerAusgabe << fehler << Qt::endl;
        return 2;
    }
    if (!sandbox.starten(cl.value(port).toUShort(), cl.value(zeitPort).toUShort())) {
        fehlerAusgabe << u"Ports können nicht geöffnet werden."_s << Qt::endl;
        return 1;
    }
    if (cl.isSet(zertifikat)) {
        QSaveFile f(cl.value(zertifikat));
        if (!f.open(QIODevice::WriteOnly) || f.write(Sandbox::zertifikat().toPem()) < 0 || !f.commit()) {
            fehlerAusgabe << cl.value(zertifikat) << u": nicht geschrieben"_s << Qt::endl;
            return 1;
        }
    }
    if (cl.isSet(status) && !StatusSchreiben(sandbox, cl.value(status))) {
        fehlerAusgabe << cl.value(status) << u": nicht geschrieben"_s << Qt::endl;
        return 1;
    }
    // Qt::endl flushes, so a program reading the output through a pipe learns the ports before
    // exec() blocks.
    QTextStream(stdout) << u"http 127.0.0.1:"_s << sandbox.httpPort() << Qt::endl
                        << u"zeit 127.0.0.1:"_s << sandbox.zeitPort() << Qt::endl;
    return app.exec();
}
