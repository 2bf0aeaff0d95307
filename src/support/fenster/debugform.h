#pragma once

#include <QWidget>

class DebugLog;
class Einstellungen;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The event-log window "Ereignisse". It opens as an access prompt; the right access code
// switches it to the log view.
class DebugForm : public QWidget
{
    Q_OBJECT
public:
    DebugForm(DebugLog &log, const Einstellungen &einstellungen, QWidget *parent = nullptr);

    // Opens the access prompt.
    void KvABKv();

    QPlainTextEdit *Debug_Text;
    QCheckBox *AusgabeP;
    QPushButton *Schließen;
    QPushButton *ComReTaste; // shows the monitor window
    QPushButton *IEanzeigen; // shows the account window's hidden browsers
    QLineEdit *TextCKv;
    QPushButton *Commandmm;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void zugangPrüfen();
    void logViewZeigen(bool zeigen);
    void textAnzeigen();

    DebugLog &m_log;
    const Einstellungen &m_einstellungen;
    // Pixels per twip of the layout.
    double m_maßstab = 1;
};
