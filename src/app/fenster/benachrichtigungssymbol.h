#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class DebugLog;

// The program's icon in the notification area while the main window is hidden there,
// with its pop-up menu.
class Benachrichtigungssymbol : public QObject
{
    Q_OBJECT
public:
    explicit Benachrichtigungssymbol(DebugLog &log, QObject *parent = nullptr);


    // Shows the icon, or updates it when it is shown already.
    void TrayAdd(const QIcon &symbol, const QString &tip);
    void TrayModify(const QIcon &symbol, const QString &tip);
    void TrayDelete();
    bool angezeigt() const { return m_symbol.isVisible(); }
    QString tip() const { return m_symbol.toolTip(); }

    // The desktop has a notification area; without one, minimising stays a plain minimise.
    bool infobereichDa = QSystemTrayIcon::isSystemTrayAvailable();
    // The main window is hidden in the notification area.
    bool ImTray = false;
    // A left click has already asked for the main window.
    bool herforStop = false;

    QMenu mnuOptions;
    QAction *mnuShow;
    QAction *SofortNachricht_M1;
    QAction *mnuExit;

Q_SIGNALS:
    void linksKlick();

private:
    DebugLog &m_log;
    QSystemTrayIcon m_symbol;
};
