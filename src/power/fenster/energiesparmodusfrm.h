#pragma once

#include <QSystemTrayIcon>
#include <QWidget>

class Energiesparmodus;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The window "Energiesparmodus" with the power notification icon: shows what Energiesparmodus
// holds and forwards the clicks. Closing it only hides it.
class EnergiesparmodusFRM : public QWidget
{
    Q_OBJECT
public:
    explicit EnergiesparmodusFRM(Energiesparmodus &energie, QWidget *parent = nullptr);
    ~EnergiesparmodusFRM() override;

    // The program ends: the power notification icon goes.
    void entladen();

    QGroupBox *Frame2;
    QLabel *Label1;
    QPushButton *Command2;
    QPushButton *Problembeheben;
    QLabel *IconP;
    QGroupBox *Frame1;
    QCheckBox *EnergiesparmodusAktivieren;
    QCheckBox *AuktionSparen;
    QRadioButton *Standby_Modus;
    QRadioButton *Ruhemodus_Modus;
    QPushButton *Abbrechen_Modus;

    QSystemTrayIcon symbol;

Q_SIGNALS:
    // The window was hidden by the user.
    void verborgen();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void anzeigen();
    void geklickt();
    void symbolZeigen(bool da, const QString &tip);

    Energiesparmodus &m_energie;
};

// The image of the power notification icon: a crescent moon.
QIcon Energiesymbol();
