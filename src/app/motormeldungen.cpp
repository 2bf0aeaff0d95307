#include "motormeldungen.h"

#include "debuglog.h"

#include <QByteArrayView>
#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace {
// The engine writes a handful of notes while it starts; a flood before the log exists is cut.
constexpr qsizetype FrüheHöchstzahl = 50;

Motormeldungen *aktiv = nullptr;
}

Motormeldungen::Motormeldungen()
    : m_vorher(qInstallMessageHandler(&Motormeldungen::behandeln))
{
    aktiv = this;
}

Motormeldungen::~Motormeldungen()
{
    qInstallMessageHandler(m_vorher);
    aktiv = nullptr;
}

void Motormeldungen::protokollSetzen(DebugLog *log)
{
    m_log = log;
    if (m_log) {
        for (const QString &zeile : std::as_const(m_frühe))
            m_log->DebugKv(zeile);
    }
    m_frühe.clear();
}

bool Motormeldungen::vomMotor(QtMsgType typ, const char *kategorie)
{
    const QByteArrayView k(kategorie ? kategorie : "default");
    return k.startsWith("qt.webengine") || k == "js" || (k == "default" && typ == QtInfoMsg);
}

void Motormeldungen::behandeln(QtMsgType typ, const QMessageLogContext &ort, const QString &text)
{
    if (!aktiv)
        return;
    if (!vomMotor(typ, ort.category)) {
        aktiv->m_vorher(typ, ort, text);
        return;
    }
    const QString zeile = u"Browser: "_s + text.simplified();
    if (DebugLog *log = aktiv->m_log) {
        // The log lives on the UI thread; a note from another thread is handed over to it.
        QMetaObject::invokeMethod(log, [log, zeile] { log->DebugKv(zeile); });
    } else if (aktiv->m_frühe.size() < FrüheHöchstzahl) {
        aktiv->m_frühe.append(zeile);
    }
}
