#include "palvarofixture.h"

#include "einstellungen.h"
#include "aufnahmewarten.h"
#include "auktionsaufnahme.h"
#include "frmadditem.h"
#include "testdateien.h"
#include "testeinstellungen.h"
#include "wincoms.h"
#include "windows1252.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

void ZeithostsAufLoopback()
{
    Einstellungen e;
    ZeithostsSetzen(e);
}

PalvaroFixture::PalvaroFixture(const QString &sitzungsbus)
    : uhr(QDateTime(QDate(2026, 12, 15), QTime(12, 0, 0)))
{
    EinstellungenIsolieren(ordner.filePath(u"einstellungen"_s));
    // No system services and no host beyond loopback.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QFile::encodeName(u"unix:path="_s + ordner.filePath(u"kein-bus"_s)));
    // No Secret Service either: the account key comes from the key file in the data folder.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(sitzungsbus.isEmpty()
                                                              ? u"unix:path="_s + ordner.filePath(u"kein-bus"_s)
                                                              : sitzungsbus));
    Einstellungen().schreiben(Einstellung::ReferenzHost, u"127.0.0.1"_s);
    // Item pages from a loopback port where nothing listens: the rotation runs, nothing leaves.
    Einstellungen().schreiben(Einstellung::ArtikelHost, u"127.0.0.1:9"_s);
    // The site's other pages likewise, for the account window's browsers.
    Einstellungen seiten;
    SeitenhostsSetzen(seiten, u"127.0.0.1:9"_s);
    ZeithostsAufLoopback();
    palvaro = std::make_unique<Palvaro>(uhr, meldungen, ordner.filePath(u"daten"_s), browser.fabrik());
    palvaro->tray().infobereichDa = true;
    QDir().mkpath(ordner.filePath(u"daten"_s));
}

void PalvaroFixture::auktionsdatei(const QStringList &sätze) const
{
    QString text = u"<SPR>\r\n"_s;
    for (const QString &satz : sätze)
        text += satz + u"\r\n"_s;
    dateiSchreiben(datei(u"DataBas.dat"_s), zuWindows1252(text));
}

QString PalvaroFixture::datei(const QString &name) const
{
    return palvaro->ordner().datei(name);
}

QByteArray PalvaroFixture::dateiBytes(const QString &name) const
{
    QFile d(datei(name));
    return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
}

bool PalvaroFixture::aufnahmeAbwarten()
{
    return AufnahmeAbwarten(uhr, palvaro->aufnahme());
}
