#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class VAufbau;

// The connection window "Verbindungseingenschaften": shows VAufbau and forwards the clicks.
class VAufbauFenster : public QDialog
{
    Q_OBJECT
public:
    VAufbauFenster(VAufbau &logik, QWidget *parent = nullptr);

    // Brings the shown values up to date with the logic.
    void anzeigen();

    QComboBox *VerbindungenCom;
    QRadioButton *AnalogISDN_OP;
    QRadioButton *DSL_OP;
    QRadioButton *LAN_OP;
    QPushButton *Verbinden;
    QPushButton *Auflegen;
    QPushButton *Command1;
    QLabel *onoff;

    void reject() override;

Q_SIGNALS:
    // The user closed the window and it went away.
    void verborgen();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    VAufbau &m_logik;
};
