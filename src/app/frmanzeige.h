#pragma once

#include "fensterlayout.h"

#include <QMainWindow>
#include <QTimer>

class Palvaro;
struct Anzeigeschalter;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;

// The main window: the list of watched auctions, the status labels and the menus.
class frmAnzeige : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmAnzeige(Palvaro &palvaro);

    // Records the layout for resizing.
    void FormFest();

    // Reads the switches of the menus from the settings and sets their check marks.
    void EinstellungenLesen();

    void ListKlickSub() { ListKlick = 0; }
    void SofortNachrichtSub();

    // One tick of Timer1: the clock and count labels.
    void Timer1Takt();

    // Hides the window into the notification area (a plain minimise where there is none).
    void InsInfobereich();

    // Brings the window back from the notification area.
    void Zurückholen();

    // The rows (from 1) selected in the list.
    QList<int> markierteZeilen() const;

    // Ends the program on the next close without asking.
    void ohneFrageSchließen() { m_ohneFrage = true; }

    QPushButton *NeueAuktion;
    QPushButton *Gebotaendern;
    QPushButton *LöscheAuktion;
    QPushButton *ZurAuktion;
    QPushButton *MeinEbay;
    QTreeView *AuktionAN;
    QLabel *Status;
    QLabel *BeobachteteC;
    QLabel *LabelTime;
    QTimer Timer1;

    QMenu *Auktionen_Menü;
    QMenu *Ansicht_Menü;
    QMenu *Einstellungen_Menü;
    QMenu *Hilfe_Menü;
    QAction *NeueAuktion_TM;
    QAction *Gebotändern_TM;
    QAction *AuktionLöschen_TM;
    QAction *Makiertelöschen_M;
    QAction *BeendeteLöschen_TM;
    QAction *Beender_T;
    QAction *BeendeteAuktionen_T;
    QAction *Countdown_MT;
    QAction *Einergieverwaltung_M;
    QAction *Verbindungseinstellung_M;
    QAction *MitWindowsStarten;
    QAction *SofortNachricht_M2;
    QAction *InfoEndetbald;
    QAction *Benachrichtigungen_M;
    QAction *Direkthilfe_M;
    QAction *FAQ_MM;
    QAction *InfoKv;
    QAction *I_Time;
    QMenu *Link_Menü;
    QAction *MeinAcound_TM;
    QAction *Ebay_MM;
    QAction *MeinEbay_MM;
    QAction *Bewertung_MM;

    // Row last clicked, from 1; 0 = none.
    int ListKlick = 0;
    // 1 while the window is being brought back from the notification area.
    int MeShow = 0;

Q_SIGNALS:
    // "&Mein eBay" (button and menu item): import the watched auctions.
    void meinEbayAngefordert();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void menüsAnlegen();
    void layoutAnwenden();
    // Twips of the layout in pixels at the scale of the font in use.
    int pixel(double twips) const;

    Palvaro &m_palvaro;
    Anzeigeschalter &m_schalter;
    QWidget *m_fläche;
    QList<QWidget *> m_steuerelemente;
    FensterLayout m_layout;
    double m_pixelJeTwip = 1.0 / 15;
    bool m_ohneFrage = false;
    bool m_infobereichFehltGemeldet = false;
};
