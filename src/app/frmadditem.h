#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class Abrufrotation;
class AuktionsSpeicher;
class AuktionsTabelle;
class DebugLog;
class Löscher;
class Meldungen;
class Monitorlauf;
class Uhr;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WinComS;

// The dialog in which the user adds an auction by its number or changes the bid of a listed
// one. It is also the one way into the store for new auctions: every number it is given is
// fetched once with its own fetchers, and the page's title and end time are stored with it.
// It keeps working while it is not shown.
class frmAddItem : public QDialog
{
    Q_OBJECT
public:
    // What the dialog reads and writes.
    struct Teile
    {
        const Uhr &uhr;
        DebugLog &log;
        Meldungen &meldungen;
        AuktionsTabelle &tabelle;
        AuktionsSpeicher &speicher;
        Löscher &löscher;
        const Abrufrotation &abruf;
        const Monitorlauf &lauf;
        // The folder "temp", where the fetchers store the pages.
        QString temp;
    };
    // What it tells the program.
    struct Anbindung
    {
        std::function<void(const QString &)> hauptStatus;  // the main window's status label
        std::function<void(const QString &)> kontoStatus;  // the account window's status line
        std::function<void()> importBeendet;               // every fetched page is stored: a running import is over
        std::function<void()> listeNeuLaden;
    };

    frmAddItem(Teile teile, Anbindung anbindung, QWidget *parent);
    ~frmAddItem() override;

    // Shows the dialog for a new auction; the boxes keep what they hold.
    void AuktionNeu(QWidget *OderForm);
    // Shows the dialog to change the auction of row `zeile` (from 1).
    void Ändern(int zeile, QWidget *OderForm);
    // Fetches the item page of the auction and stores the auction when it arrives; a number that
    // is not digits (blanks around it aside) is refused with an event-log line.
    // EndeRückgabe is true when the user's own OK started it.
    void AuktionSenden(const QString &AuktionsNr, bool EndeRückgabe);

    // The OK button.
    void OkKlick();
    // One tick of TimerDatei; public so that tests drive it.
    void TimerDateiTakt();

    QLabel *Label1;
    QLineEdit *txtItemID;
    QLabel *Label2;
    QLineEdit *MaxGebot;
    QCheckBox *AutoBieten;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QTimer TimerDatei;

    // Fetcher i from 1; element 0 never fetches.
    std::vector<std::unique_ptr<WinComS>> WinComM;
    // The page each fetcher stored that waits to be read; "" when none.
    QStringList Seitendateien;
    // The auction number each fetcher was asked for, as given (trimmed); stored with its page.
    QStringList Nummern;
    // Row being changed; 0 while a new auction is entered.
    int Änderungszeile = 0;
    // At least one page was read since the last completion.
    bool Verarbeitet = false;
    bool EndeRückgabe = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    int FreierAbrufer();
    void Empfangen(int i, const QString &Datei);
    void Seitelesen(const QString &datei, const QString &auktionsNr);
    void Fertig();
    void Speichern();
    // The row that shows the auction being changed; 0 when it is no longer listed.
    int ZeileDerNummer(const QString &nummer) const;
    void Schließen();
    void Beschäftigt(bool an);
    void Zeigen(QWidget *OderForm);

    Teile m_teile;
    Anbindung m_a;
    bool m_sanduhr = false;
};
