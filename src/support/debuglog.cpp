#include "debuglog.h"

#include "dateischreiber.h"
#include "uhr.h"
#include "windows1252.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr qsizetype KürzenAb = 15001;
constexpr qsizetype BehaltenBis = 6999;
const QString ZeilenEnde = u"\r\n"_s;

// The member name travels in some addresses of the site; the log keeps the address without it.
QString ohneMitgliedsnamen(const QString &text)
{
    static const QRegularExpression name(u"\\b(userid|LogUID)=[^&\\s\"'<>]*"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(u"userid="_s, Qt::CaseInsensitive) && !text.contains(u"LogUID="_s, Qt::CaseInsensitive))
        return text;
    return QString(text).replace(name, u"\\1=***"_s);
}
}

DebugLog::DebugLog(const Uhr &uhr, const QString &dateiPfad, QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_dateiPfad(dateiPfad)
{
    m_kürzenTimer.setInterval(900);
    connect(&m_kürzenTimer, &QTimer::timeout, this, [this] { kürzen(); });
    m_kürzenTimer.start();
}

QString DebugLog::zeitStempel() const
{
    return m_uhr.jetzt().time().toString(u"HH:mm:ss"_s);
}

void DebugLog::DebugKv(const QString &debugText)
{
    const QString text = ohneMitgliedsnamen(debugText);
    const QString zeile = zeitStempel() + u' ' + text;
    // Two appends, not += of a concatenation: that doubles the buffer whenever the text passes
    // half of it, so the buffer would stay at four times the text.
    if (!m_text.isEmpty())
        m_text.append(ZeilenEnde);
    m_text.append(zeile);
    if (m_text.size() > Höchstlänge)
        schneiden();
    if (m_ausgabe)
        inDateiSchreiben(zeitStempel() + u' ' + text);
    Q_EMIT geaendert();
}

void DebugLog::inDateiSchreiben(const QString &zeile)
{
    const QByteArray bytes = zuWindows1252(zeile + ZeilenEnde);
    // The log is the user's alone; a file made here gets 0600 whatever the umask.
    const int fd = ::open(QFile::encodeName(m_dateiPfad).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    QString grund;
    qint64 größe = 0;
    if (fd < 0) {
        grund = qt_error_string(errno);
    } else {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size == 0)
            ::fchmod(fd, 0600);
        QFile datei;
        // Flushed here, so that a full disk shows at this line and not unnoticed when the file closes.
        const bool geschrieben = datei.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)
            && datei.write(bytes) == bytes.size() && datei.flush();
        größe = datei.size();
        if (!geschrieben)
            grund = datei.errorString();
    }
    // A log file that cannot be written must not stop the caller; the window keeps the line.
    if (!grund.isEmpty()) {
        if (!m_dateiFehlerGemeldet) {
            m_dateiFehlerGemeldet = true;
            m_text += ZeilenEnde + zeitStempel() + u" Logdatei nicht schreibbar: "_s + grund;
        }
        return;
    }
    if (größe > DateiHöchstgröße)
        dateiKürzen();
}

void DebugLog::dateiKürzen()
{
    QFile datei(m_dateiPfad);
    if (!datei.open(QIODevice::ReadOnly) || !datei.seek(datei.size() - DateiRest))
        return;
    QByteArray rest = datei.read(DateiRest);
    datei.close();
    // The kept part begins with a whole line.
    const qsizetype umbruch = rest.indexOf("\r\n");
    rest.remove(0, umbruch < 0 ? rest.size() : umbruch + 2);
    QString grund;
    if (!DateiErsetzen(m_dateiPfad, m_dateiPfad + u".neu"_s, rest, &grund, 0600) && !m_dateiFehlerGemeldet) {
        m_dateiFehlerGemeldet = true;
        m_text += ZeilenEnde + zeitStempel() + u" Logdatei nicht gekürzt: "_s + grund;
    }
}

void DebugLog::kürzen()
{
    if (schneiden())
        Q_EMIT geaendert();
}

bool DebugLog::schneiden()
{
    const qsizetype letzte = m_text.lastIndexOf(ZeilenEnde);
    if (letzte < 0 || letzte + 1 < KürzenAb)
        return false;
    qsizetype schnitt = m_text.lastIndexOf(ZeilenEnde, BehaltenBis - 1);
    // A first line longer than that goes alone; kept, it would hold the log at its length for good.
    if (schnitt < 0)
        schnitt = m_text.indexOf(ZeilenEnde);
    // Into a string of its own, sized to what is kept: a cut in place keeps the old buffer, which
    // appending then let grow with every line ever logged.
    m_text = m_text.sliced(schnitt + ZeilenEnde.size());
    return true;
}
