#pragma once

#include <QWidget>

class AbschaltenFrage;
class QLabel;
class QPushButton;

// The countdown window: shows what AbschaltenFrage counts and forwards "&Stoppen" and the close
// box. It is attached to OderformAB while the main window can be seen.
class AbschaltenFrageFenster : public QWidget
{
    Q_OBJECT
public:
    AbschaltenFrageFenster(AbschaltenFrage &frage, QWidget *hauptfenster);

    QLabel *TextAus;
    QPushButton *StopenKv;
    // The window the countdown is attached to: the power window while it is open, else the main window.
    QWidget *OderformAB;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void zeigen();
    void anzeigen();

    AbschaltenFrage &m_frage;
    QWidget *m_hauptfenster;
};
