#include "datenordnersperre.h"

#include "datenordner.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
const QString Dateiname = u"palvaro.lock"_s;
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
    for (int versuch = 0; versuch < 3; ++versuch) {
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
        // A file that names no process (cut off by a power failure as it was written) is free once
        // no process holds it open; the removal asks the system for exactly that.
        if (QFileInfo::exists(pfad))
            datei->removeStaleLockFile();
    }
    m_fehler = u"Datenordner %1 kann nicht gesperrt werden: %2 lässt sich nicht anlegen"_s.arg(ordner.pfad(), pfad);
    return false;
}
