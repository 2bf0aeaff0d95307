#pragma once

#include "auktionsaufnahme.h"

#include <QDialog>

#include <optional>

class AuktionsSpeicher;
class AuktionsTabelle;
class Auktionswerte;
class DebugLog;
class Gruppenbildung;
class Meldungen;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The dialog in which the user adds an auction by its number or changes the bid of a listed
// one. A new auction goes to the take-in, which fetches its page and stores it; the dialog
// gives it the bid and shows the outcome.
class frmAddItem : public QDialog, private Gebotseingabe
{
    Q_OBJECT
public:
    // What the dialog reads and writes.
    struct Teile
    {
        DebugLog &log;
        Meldungen &meldungen;
        AuktionsTabelle &tabelle;
        AuktionsSpeicher &speicher;
        Auktionsaufnahme &aufnahme;
        Auktionswerte &werte;
        Gruppenbildung &gruppen;
    };

    frmAddItem(Teile teile, QWidget *parent);
    ~frmAddItem() override;

    // Shows the dialog for a new auction; the boxes keep what they hold.
    void AuktionNeu(QWidget *OderForm);
    // Shows the dialog to change the auction of row `zeile` (from 1).
    void Ändern(int zeile, QWidget *OderForm);

    // The OK button.
    void OkKlick();

    QLabel *Label1;
    QLineEdit *txtItemID;
    QLabel *Label2;
    QLineEdit *MaxGebot;
    QCheckBox *AutoBieten;
    // "Bieten … s vor Ende": the auction's own lead; empty for the account's "Zeit".
    QLabel *LabelVorlauf;
    QLineEdit *Vorlauf;
    QLabel *LabelVorEnde;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    // The bid group: an existing one or a new name ("" none), and how many of it to win.
    QLabel *lblGruppe;
    QComboBox *cboGruppe;
    QLabel *lblAnzahl;
    QSpinBox *spnAnzahl;
    // Says when a member of the group ends too close to this auction, or why the group was not set.
    QLabel *lblGruppenhinweis;

    // Row being changed; 0 while a new auction is entered.
    int Änderungszeile = 0;

Q_SIGNALS:
    // A change moved its record in the file: the list is to be read anew.
    void listeNeuLaden();
    // What became of a change, for the status line.
    void statusweitergabe(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool autoBieten() const override;
    QString gebot() const override;
    void gebotVerwerfen() override;
    void Fertig(bool EndeRückgabe);
    void Speichern();
    // Keeps the lead given for the auction; false when it could not be kept (said already).
    bool VorlaufSpeichern(const QString &nummer, std::optional<int> sekunden);
    void Schließen();
    void Beschäftigt(bool an);
    void Zeigen(QWidget *OderForm);
    // The group boxes for the auction: the existing groups, and the one it is in.
    void gruppenZeigen(const QString &nummer);
    // The count of a group chosen from the list.
    void gruppeGewählt(const QString &name);
    // The warning for the auction as it would be in the chosen group.
    void näheZeigen(const QString &nummer);
    // Puts the stored auction into the chosen group (or out of its group); false when refused.
    void gruppeÜbernehmen(const QString &nummer);

    Teile m_teile;
    bool m_sanduhr = false;
    // The auction the user's own OK asked for, and its result once it came.
    QString m_eigeneNummer;
    std::optional<int> m_eigenerVorlauf;
    std::optional<Aufnahmeergebnis> m_eigenesErgebnis;
};
