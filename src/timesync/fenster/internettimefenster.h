#pragma once

#include <QMainWindow>

class InternetTime;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;

// The window " Ombrix  I Time": shows what InternetTime holds and forwards the clicks. Closing
// it only hides it.
class InternetTimeFenster : public QMainWindow
{
    Q_OBJECT
public:
    explicit InternetTimeFenster(InternetTime &zeit, QWidget *parent = nullptr);

    QLabel *ser;
    QComboBox *ZeitServer;
    QLabel *Lab;
    QLabel *SystemZeit;
    QLabel *Label2;
    QLabel *InternetZeit;
    QLabel *Abweichung;
    QLabel *Ntp;
    // The offset the bids are timed by, and where it comes from.
    QLabel *Versatz;
    QLabel *Hinweis;
    QPushButton *Verbinden;
    QPushButton *Syn;
    QMenu *Zeit_M;
    QAction *AutoVerbinden_Kv;
    QAction *Verbinden_M;
    QAction *Syn_M;
    QAction *Beenden_M;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    void anzeigen();

    InternetTime &m_zeit;
};
