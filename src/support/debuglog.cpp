#include "debuglog.h"

#include "uhr.h"
#include "windows1252.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {
constexpr qsizetype KürzenAb = 15001;
constexpr qsizetype BehaltenBis = 6999;
const QString ZeilenEnde = u"\r\n"_s;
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
    const QString zeile = zeitStempel() + u' ' + debugText;
    // Two appends, not += of a concatenation: that doubles the buffer whenever the text passes
    // half of it, so the buffer would stay at four times the text.
    if (!m_text.isEmpty())
        m_text.append(ZeilenEnde);
    m_text.append(zeile);
    if (m_text.size() > Höchstlänge)
        schneiden();
    if (m_ausgabe)
        inDateiSchreiben(zeitStempel() + u' ' + debugText);
    Q_EMIT geaendert();
}

void DebugLog::inDateiSchreiben(const QString &zeile)
{
    QFile datei(m_dateiPfad);
    const QByteArray bytes = zuWindows1252(zeile + ZeilenEnde);
    // Flushed here, so that a full disk shows at this line and not unnoticed when the file closes.
    const bool geschrieben = datei.open(QIODevice::WriteOnly | QIODevice::Append)
        && datei.write(bytes) == bytes.size() && datei.flush();
    // A log file that cannot be written must not stop the caller; the window keeps the line.
    if (!geschrieben && !m_dateiFehlerGemeldet) {
        m_dateiFehlerGemeldet = true;
        m_text += ZeilenEnde + zeitStempel() + u" Logdatei nicht schreibbar: "_s + datei.errorString();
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
