#include "benachrichtigungssymbol.h"

#include "debuglog.h"

using namespace Qt::StringLiterals;

Benachrichtigungssymbol::Benachrichtigungssymbol(DebugLog &log, QObject *parent)
    : QObject(parent)
    , mnuShow(mnuOptions.addAction(u"Palvaro Anzeigen"_s))
    , SofortNachricht_M1(mnuOptions.addAction(u"Sofort Nachricht"_s))
    , m_log(log)
{
    SofortNachricht_M1->setCheckable(true);
    mnuOptions.addSeparator();
    mnuExit = mnuOptions.addAction(u"Beenden"_s);
    m_symbol.setContextMenu(&mnuOptions);
    connect(&m_symbol, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason grund) {
        if (grund == QSystemTrayIcon::Trigger)
            Q_EMIT linksKlick();
    });
}

void Benachrichtigungssymbol::TrayAdd(const QIcon &symbol, const QString &tip)
{
    m_log.DebugKv(u"TrayADD mod An"_s);
    if (angezeigt()) {
        TrayModify(symbol, tip);
        m_log.DebugKv(u"TrayADD mod EN"_s);
        return;
    }
    m_log.DebugKv(u"TrayADD An"_s);
    TrayModify(symbol, tip);
    m_log.DebugKv(u"TrayADD  EN"_s);
    m_symbol.show();
}

void Benachrichtigungssymbol::TrayModify(const QIcon &symbol, const QString &tip)
{
    m_symbol.setIcon(symbol);
    m_symbol.setToolTip(tip);
}

void Benachrichtigungssymbol::TrayDelete()
{
    m_symbol.hide();
}
