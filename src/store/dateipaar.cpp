#include "dateipaar.h"

#include "dateischreiber.h"
#include "datenordner.h"
#include "debuglog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// The temporary file of a data file, in the folder of the file it names.
QString daneben(const QString &datei, const QString &name)
{
    return QFileInfo(DateiZiel(datei)).absoluteDir().filePath(name);
}

bool markeAnlegen(const QString &pfad, QString *fehler)
{
    const int datei = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (datei < 0) {
        *fehler = qt_error_string(errno);
        return false;
    }
    ::close(datei);
    // The marker's name must be on the disk before either rename is.
    OrdnerSynchronisieren(pfad);
    return true;
}
}

DateiPaar::DateiPaar(const Datenordner &ordner)
    : m_ordner(ordner)
{
}

QString DateiPaar::dat() const
{
    return m_ordner.datei(u"DataBas.dat"_s);
}

QString DateiPaar::txc() const
{
    return m_ordner.datei(u"DataBas.txc"_s);
}

QString DateiPaar::zwischenDat() const
{
    return daneben(dat(), u"DataBas.da2"_s);
}

QString DateiPaar::zwischenTxc() const
{
    return daneben(txc(), u"DataBas.tx2"_s);
}

QString DateiPaar::marke() const
{
    return m_ordner.datei(u"DataBas.paar"_s);
}

bool DateiPaar::ersetzen(const QByteArray &auktionen, const QByteArray &cookies, QString *fehler) const
{
    const QString zielDat = DateiZiel(dat());
    const QString zielTxc = DateiZiel(txc());
    QString grund;
    // The auction file holds the maximum bids, the cookie file session cookies: only their
    // owner reads them.
    if (!ZwischenDateiSchreiben(zwischenDat(), auktionen, zielDat, 0600, &grund)) {
        *fehler = u"DataBas.dat: "_s + grund;
        return false;
    }
    if (!ZwischenDateiSchreiben(zwischenTxc(), cookies, zielTxc, 0600, &grund)) {
        QFile::remove(zwischenDat());
        *fehler = u"DataBas.txc: "_s + grund;
        return false;
    }
    // The temporary files' names must be on the disk before the marker's. In the marker's own
    // folder the one sync after the marker covers them: the journal keeps the order.
    for (const QString &zwischen : {zwischenDat(), zwischenTxc()}) {
        if (QFileInfo(zwischen).absolutePath() != QFileInfo(marke()).absolutePath())
            OrdnerSynchronisieren(zwischen);
    }
    if (!markeAnlegen(marke(), &grund)) {
        QFile::remove(zwischenDat());
        QFile::remove(zwischenTxc());
        *fehler = u"DataBas.paar: "_s + grund;
        return false;
    }
    if (!DateiUmbenennen(zwischenDat(), zielDat, &grund)) {
        // Nothing has changed yet: undo the commit.
        QFile::remove(marke());
        QFile::remove(zwischenDat());
        QFile::remove(zwischenTxc());
        *fehler = u"DataBas.dat: "_s + grund;
        return false;
    }
    if (!DateiUmbenennen(zwischenTxc(), zielTxc, &grund)) {
        // The auction file is new already: the marker stays, so the cookie file follows later.
        *fehler = u"DataBas.txc: "_s + grund;
        return true;
    }
    OrdnerSynchronisieren(zielDat);
    if (QFileInfo(zielTxc).absolutePath() != QFileInfo(zielDat).absolutePath())
        OrdnerSynchronisieren(zielTxc);
    // Lost in a crash, the marker only makes the next start look for renames left to do.
    QFile::remove(marke());
    return true;
}

void DateiPaar::aufräumen(DebugLog &log) const
{
    const bool zwischenDa = QFileInfo::exists(zwischenDat()) || QFileInfo::exists(zwischenTxc());
    if (QFileInfo::exists(marke())) {
        QString grund;
        bool ok = true;
        if (QFileInfo::exists(zwischenDat()))
            ok = DateiUmbenennen(zwischenDat(), DateiZiel(dat()), &grund) && ok;
        if (QFileInfo::exists(zwischenTxc()))
            ok = DateiUmbenennen(zwischenTxc(), DateiZiel(txc()), &grund) && ok;
        if (!ok) {
            log.DebugKv(u"DataBas: unterbrochenes Speichern nicht abgeschlossen: "_s + grund);
            return;
        }
        OrdnerSynchronisieren(DateiZiel(dat()));
        OrdnerSynchronisieren(DateiZiel(txc()));
        QFile::remove(marke());
        log.DebugKv(u"DataBas: unterbrochenes Speichern abgeschlossen"_s);
    } else if (zwischenDa) {
        QFile::remove(zwischenDat());
        QFile::remove(zwischenTxc());
        log.DebugKv(u"DataBas: Reste eines unterbrochenen Speicherns entfernt"_s);
    }
}
