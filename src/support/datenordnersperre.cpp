#include "datenordnersperre.h"

#include "datenordner.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
const QString Dateiname = u"palvaro.lock"_s;
// A lock file younger than this that names nobody yet belongs to a start that is writing it.
constexpr qint64 NeuSekunden = 10;
}

Datenordnersperre::Datenordnersperre() = default;

Datenordnersperre::~Datenordnersperre() = default;

bool Datenordnersperre::nehmen(const Datenordner &ordner)
{
    m_fehler.clear();
    // A stand-in of this run alone, or a folder that could not be made: nothing there to share.
    if (ordner.bericht().fremd || !QFileInfo(ordner.pfad()).isDir())
        return true;
    const QString pfad = ordner.datei(Dateiname);
    auto datei = std::make_unique<QLockFile>(pfad);
    // Held for hours: only a holder that is gone makes the lock stale, never its age.
    datei->setStaleLockTime(0);
    for (int versuch = 0; versuch < 10; ++versuch) {
        if (datei->tryLock(0)) {
            ::chmod(QFile::encodeName(pfad).constData(), 0600);
            m_datei = std::move(datei);
            return true;
        }
        if (datei->error() != QLockFile::LockFailedError)
            break;
        qint64 pid = 0;
        QString rechner;
        if (datei->getLockInfo(&pid, &rechner, nullptr)) {
            m_fehler = u"Palvaro läuft schon mit dem Datenordner %1 (Prozess %2 auf %3)"_s.arg(
                ordner.pfad(), QString::number(pid), rechner);
            return false;
        }
        // A file that names no process is being written by a start at this very moment, or was cut
        // off long ago (a power failure as it was written). Only the old one is free, and only
        // when no process holds it open: the removal asks the system for exactly that.
        const QDateTime geändert = QFileInfo(pfad).lastModified();
        if (geändert.isValid() && geändert.secsTo(QDateTime::currentDateTime()) > NeuSekunden)
            datei->removeStaleLockFile();
        else
            QThread::msleep(20);
    }
    m_fehler = u"Datenordner %1 kann nicht gesperrt werden: %2 lässt sich nicht anlegen"_s.arg(ordner.pfad(), pfad);
    return false;
}
