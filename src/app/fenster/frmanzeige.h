#pragma once

#include "fensterlayout.h"

#include <QMainWindow>
#include <QTimer>

class AuktionsTabelle;
class Benachrichtigungssymbol;
class DebugLog;
class Einstellungen;
class Meldungen;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class Uhr;
struct Anzeigeschalter;
struct Monitorwerte;
struct Verbindungszustand;

// What the main window asks of the program: the procedures behind its menus and buttons.
// Rows are counted from 1; `über` is the window a dialog or message is centred over.
class Hauptfensterbefehle
{
public:
    virtual void AuktionNeu(QWidget *über) = 0;
    virtual void GebotÄndern(int zeile, QWidget *über) = 0;
    virtual void auktionLöschen(int zeile, QWidget *über) = 0;
    virtual void markierteLöschen(int zeile, const QList<int> &markiert, QWidget *über) = 0;
    virtual void beendeteLöschen() = 0;
    virtual void beendeteZeigen(bool an) = 0;
    // The window of the ended and removed auctions.
    virtual void verlaufZeigen() = 0;
    virtual void gespeichertNeuLaden() = 0;
    virtual void zurAuktion(int zeile) = 0;
    // One of the site's pages ("eBay", "Mein eBay", "Bewertung") for the user.
    virtual void seiteÖffnen(const QString &seite) = 0;
    virtual void energieFensterZeigen() = 0;
    virtual void verbindungsFensterZeigen() = 0;
    virtual void kontoFensterZeigen(QWidget *über) = 0;
    virtual void zeitFensterZeigen() = 0;
    virtual void faqZeigen(QWidget *über) = 0;
    virtual void hilfeVerbergen() = 0;
    // The clock synchronisation that the window's timer found due.
    virtual void zeitabgleichStarten() = 0;
    virtual void Beenden() = 0;
    virtual bool SchließenFragen() = 0;

protected:
    ~Hauptfensterbefehle() = default;
};

// The parts the main window reads and shows.
struct Hauptfensterteile
{
    const Uhr &uhr;
    DebugLog &log;
    Meldungen &meldungen;
    Einstellungen &einstellungen;
    AuktionsTabelle &tabelle;
    Benachrichtigungssymbol &tray;
    const Verbindungszustand &verbindung;
    const Monitorwerte &monitor;
    Anzeigeschalter &schalter;
};

// The main window: the list of watched auctions, the status labels and the menus.
class frmAnzeige : public QMainWindow
{
    Q_OBJECT
public:
    frmAnzeige(Hauptfensterteile teile, Hauptfensterbefehle &befehle);

    // Records the layout for resizing.
    void FormFest();

    // Reads the switches of the menus from the settings and sets their check marks.
    void EinstellungenLesen();

    void ListKlickSub() { m_ListKlick = 0; }
    void SofortNachrichtSub();

    // One tick of Timer1: the clock and count labels.
    void Timer1Takt();

    // Hides the window into the notification area (a plain minimise where there is none).
    void InsInfobereich();
    // The caption, and the auction that ends next with its countdown.
    QString trayTip() const;

    // Brings the window back from the notification area.
    void Zurückholen();

    // The rows (from 1) selected in the list.
    QList<int> markierteZeilen() const;

    // Ends the program on the next close without asking.
    void ohneFrageSchließen() { m_ohneFrage = true; }

    // Row last clicked, from 1; 0 = none.
    int ListKlick() const { return m_ListKlick; }
    void ListKlickSetzen(int zeile) { m_ListKlick = zeile; }
    // 1 while the window is being brought back from the notification area.
    int MeShow() const { return m_MeShow; }

    QLabel *Status() const { return m_Status; }
    QTimer &Timer1() { return m_Timer1; }

    // The controls and menu items, for the tests that drive them.
    QPushButton *NeueAuktion() const { return m_NeueAuktion; }
    QPushButton *Gebotaendern() const { return m_Gebotaendern; }
    QPushButton *LöscheAuktion() const { return m_LöscheAuktion; }
    QPushButton *ZurAuktion() const { return m_ZurAuktion; }
    QPushButton *MeinEbay() const { return m_MeinEbay; }
    QTreeView *AuktionAN() const { return m_AuktionAN; }
    QLabel *BeobachteteC() const { return m_BeobachteteC; }
    QLabel *LabelTime() const { return m_LabelTime; }
    QMenu *Einstellungen_Menü() const { return m_Einstellungen_Menü; }
    QAction *NeueAuktion_TM() const { return m_NeueAuktion_TM; }
    QAction *AuktionLöschen_TM() const { return m_AuktionLöschen_TM; }
    QAction *Makiertelöschen_M() const { return m_Makiertelöschen_M; }
    QAction *BeendeteLöschen_TM() const { return m_BeendeteLöschen_TM; }
    QAction *Verlauf_M() const { return m_Verlauf_M; }
    QAction *Beender_T() const { return m_Beender_T; }
    QAction *BeendeteAuktionen_T() const { return m_BeendeteAuktionen_T; }
    QAction *Countdown_MT() const { return m_Countdown_MT; }
    QAction *Einergieverwaltung_M() const { return m_Einergieverwaltung_M; }
    QAction *Verbindungseinstellung_M() const { return m_Verbindungseinstellung_M; }
    QAction *MitWindowsStarten() const { return m_MitWindowsStarten; }
    QAction *SofortNachricht_M2() const { return m_SofortNachricht_M2; }
    QAction *InfoEndetbald() const { return m_InfoEndetbald; }
    QAction *Benachrichtigungen_M() const { return m_Benachrichtigungen_M; }
    QAction *Direkthilfe_M() const { return m_Direkthilfe_M; }
    QAction *FAQ_MM() const { return m_FAQ_MM; }
    QAction *MeinAcound_TM() const { return m_MeinAcound_TM; }

Q_SIGNALS:
    // "&Mein eBay" (button and menu item): import the watched auctions.
    void meinEbayAngefordert();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void menüsAnlegen();
    void menüsAnbinden();
    void knöpfeAnbinden();
    void layoutAnwenden();
    // "Mit Windows starten": writes or removes the autostart entry; a failure is reported and
    // the check mark goes back.
    void autostartSchalten(bool an);
    // Twips of the layout in pixels at the scale of the font in use.
    int pixel(double twips) const;

    Hauptfensterteile m_teile;
    Hauptfensterbefehle &m_befehle;
    Anzeigeschalter &m_schalter;

    QPushButton *m_NeueAuktion;
    QPushButton *m_Gebotaendern;
    QPushButton *m_LöscheAuktion;
    QPushButton *m_ZurAuktion;
    QPushButton *m_MeinEbay;
    QTreeView *m_AuktionAN;
    QLabel *m_Status;
    QLabel *m_BeobachteteC;
    QLabel *m_LabelTime;
    QTimer m_Timer1;

    QMenu *m_Auktionen_Menü;
    QMenu *m_Ansicht_Menü;
    QMenu *m_Einstellungen_Menü;
    QMenu *m_Hilfe_Menü;
    QAction *m_NeueAuktion_TM;
    QAction *m_Gebotändern_TM;
    QAction *m_AuktionLöschen_TM;
    QAction *m_Makiertelöschen_M;
    QAction *m_BeendeteLöschen_TM;
    QAction *m_Verlauf_M;
    QAction *m_Beender_T;
    QAction *m_BeendeteAuktionen_T;
    QAction *m_Countdown_MT;
    QAction *m_Einergieverwaltung_M;
    QAction *m_Verbindungseinstellung_M;
    QAction *m_MitWindowsStarten;
    QAction *m_SofortNachricht_M2;
    QAction *m_InfoEndetbald;
    QAction *m_Benachrichtigungen_M;
    QAction *m_Direkthilfe_M;
    QAction *m_FAQ_MM;
    QAction *m_InfoKv;
    QAction *m_I_Time;
    QMenu *m_Link_Menü;
    QAction *m_MeinAcound_TM;
    QAction *m_Ebay_MM;
    QAction *m_MeinEbay_MM;
    QAction *m_Bewertung_MM;

    int m_ListKlick = 0;
    int m_MeShow = 0;

    QWidget *m_fläche;
    QList<QWidget *> m_steuerelemente;
    FensterLayout m_layout;
    double m_pixelJeTwip = 1.0 / 15;
    bool m_ohneFrage = false;
    bool m_infobereichFehltGemeldet = false;
};
