/*
 * Sets up both ends of a page-fetch measurement. Messseite writes the same 200 auctions twice, as
 * JSON for the site process and as text for the program, and starten() returns the address that
 * process prints. An Abrufseite built afterwards loads the text, takes a host to ask and starts
 * the rotation. jedeSeite() then hooks a callback to the fetchers, so it belongs after
 * construction and before the event loop runs.
 */
#include "abrufaufbau.h"

#include "uhr.h"
#include "wincoms.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

long statusKiB(QByteArrayView feld)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon must follow the name directly, so a field that only begins with `feld` does not
    // match. "VmRSS:   5120 kB" leaves "5120 kB" after trimming and yields 5120.
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith(feld) && zeile.mid(feld.size()).startsWith(':'))
            return zeile.mid(feld.size() + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

QByteArray kindStarten(QProcess &kind, const QString &programm, const QStringList &argumente)
{
    // The child's error output goes straight to ours, so the line read below can only come from
    // its standard output.
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(programm, argumente);
    if (!kind.waitForStarted(5000) || !kind.waitForReadyRead(10000))
        return {};
    return kind.readLine().trimmed();
}

Messseite::Messseite(const Uhr &uhr, const QString &ordner)
    : m_liste(QDir(ordner).filePath(QStringLiteral("auktionen.json")))
{
    QJsonArray liste;
    m_auktionsdatei = "<SPR>\r\n";
    for (int i = 1; i <= 200; ++i) {
        const QString nummer = QString::number(300000 + i);
        // End times lie one second apart: auction 1 ends after 7201 s, auction 200 after 7400 s.
        const QDateTime ende = uhr.jetzt().addSecs(7200 + i);
        // The explicit UTC offset keeps the end time unambiguous for the other process; a plain
        // local ISO time would carry none.
        liste.append(QJsonObject{
            {QStringLiteral("nummer"), nummer},
            {QStringLiteral("titel"), QStringLiteral("Auktion %1").arg(i)},
            {QStringLiteral("ende"), ende.toOffsetFromUtc(ende.offsetFromUtc()).toString(Qt::ISODateWithMs)},
            {QStringLiteral("startpreis"), i}});
        m_auktionsdatei += nummer.toLatin1() + "<S>Auktion " + QByteArray::number(i) + "<S>"
            + ende.toString(QStringLiteral("dd.MM.yy HH:mm:ss")).toLatin1() + "<S>50<S>Auto\r\n";
    }
    QFile json(m_liste);
    json.open(QIODevice::WriteOnly);
    json.write(QJsonDocument(liste).toJson());
}

Messseite::~Messseite()
{
    m_prozess.kill();
    m_prozess.waitForFinished();
}

QString Messseite::starten()
{
    const QByteArray zeile
        = kindStarten(m_prozess, QStringLiteral(PALVARO_SANDBOX), {QStringLiteral("--auktionen"), m_liste});
    if (!zeile.startsWith("http 127.0.0.1:")) {
        std::fprintf(stderr, "Sandbox meldet sich nicht: %s\n", zeile.constData());
        return {};
    }
    return QString::fromLatin1(zeile.mid(5));
}

// Nobody answers them, so one serves every set-up.
static StilleMeldungen &stilleMeldungen()
{
    // The base class constructor already needs this object, before any member of Abrufseite
    // exists, so it cannot be a member.
    static StilleMeldungen meldungen;
    return meldungen;
}

Abrufseite::Abrufseite(const Uhr &uhr, const QString &ordnerPfad, const QByteArray &auktionsdatei,
                       const QString &artikelHost, int abrufer)
    : Auktionsbestand(uhr, ordnerPfad, stilleMeldungen())
    , abschaltenFrage(uhr, log)
    , abruf(uhr, log, tabelle, speicher, konto, schalter, verbindung, einstellungen, löscher, monitor, ordner.temp())
{
    // List, host and connection state are set before Lader() gets the number of fetchers.
    laden(auktionsdatei);
    einstellungen.schreiben(Einstellung::ArtikelHost, artikelHost);
    verbindung.InternetDa = true;
    abschaltenFrage.starten();
    abruf.Lader(abrufer);
}

void Abrufseite::jedeSeite(QObject *kontext, const std::function<void(bool)> &seite)
{
    for (int a = 1; a <= abruf.anzahlAbrufer(); ++a) {
        // An empty file name counts as a page without a body. Each connection holds its own copy
        // of `seite` and ends when `kontext` is destroyed.
        QObject::connect(&abruf.abrufer(a), &WinComS::Empfangen, kontext,
                         [seite](const QString &datei, int, const QString &, const QString &) {
                             seite(!datei.isEmpty());
                         });
    }
}
