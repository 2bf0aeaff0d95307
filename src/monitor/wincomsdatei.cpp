// The page's body file: its name in the temp folder, taken by creating it, the writing of the
// page into it, and its deletion.
#include "wincoms.h"

#include "debuglog.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

QString WinComS::FreierName(const QString &ordner, const QString &dateiName, DebugLog *log)
{
    const auto nichtLesbar = [&] {
        if (log)
            log->DebugKv(u"WinComS freier Name: Ordner nicht lesbar "_s + ordner);
        return QString();
    };
    if (ordner.isEmpty())
        return nichtLesbar();
    const QDir dir(ordner);
    const qsizetype punkt = dateiName.indexOf(u'.');
    const QString basis = punkt < 0 ? dateiName : dateiName.left(punkt);
    const QString endung = punkt < 0 ? QString() : dateiName.mid(punkt + 1);
    for (qint64 n = 0;; ++n) {
        const QString pfad = dir.filePath(basis + QString::number(n) + u'.' + endung);
        // A link takes its name too, also one that leads nowhere.
        const QFileInfo info(pfad);
        if (info.exists() || info.isSymLink())
            continue;
        // A name taken before proves the folder; only the first one needs to look at it.
        if (n == 0 && !dir.exists())
            return nichtLesbar();
        return pfad;
    }
}

void WinComS::körperAnlegen()
{
    körperVerwerfen();
    // The name is taken by creating the file, and the page goes through the descriptor made
    // then: whatever appears under the name later (a link among them) is never written to.
    // A name taken between the search and the creation sends the search on.
    for (int versuch = 0; versuch < 100; ++versuch) {
        m_datei = FreierName(m_temp, u"Spr.KvT"_s, &m_log);
        if (m_datei.isEmpty())
            return;
        const int fd = ::open(QFile::encodeName(m_datei).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            m_körper.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
            return;
        }
        if (errno != EEXIST) {
            m_log.DebugKv(u"WinComS Verbinden Fehler 1 Datei "_s + m_datei + u' ' + qt_error_string(errno));
            return;
        }
    }
    m_log.DebugKv(u"WinComS Verbinden Fehler 1 Datei "_s + m_datei + u" kein freier Name"_s);
}

QString WinComS::körperVerwerfen()
{
    m_körper.close();
    const QString datei = std::exchange(m_datei, {});
    if (datei.isEmpty() || ::unlink(QFile::encodeName(datei).constData()) == 0 || errno == ENOENT)
        return {};
    return datei;
}

void WinComS::anDateiAnhängen(const QByteArray &bytes)
{
    const bool ok = m_körper.isOpen() && (bytes.isEmpty() || m_körper.write(bytes) == bytes.size());
    // Written unbuffered from the file's start, the position is its length, without asking.
    m_dateiLen = m_körper.isOpen() ? m_körper.pos() : 0;
    if (!ok) {
        m_log.DebugKv(u"feler beim empfang "_s + QString::number(int(m_körper.error())) + u"Datei Nummer "_s
                      + QString::number(m_dateiNummer) + u' '
                      + (m_körper.isOpen() ? m_körper.errorString() : u"keine Datei"_s));
        m_socket.abort();
        if (fristAktiv())
            frist(0.1);
    }
}
