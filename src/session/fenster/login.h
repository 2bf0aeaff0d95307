#pragma once

#include "gebotsverteilung.h"
#include "ie_kv.h"
#include "kontowerte.h"

#include <QDialog>
#include <QLabel>

#include <memory>

class DebugLog;
class Einstellungen;
class Kontospeicher;
class Meldungen;
class QLineEdit;
class QPushButton;
class Sitzung;
class Uhr;

// A label that reports a click; the account window's hidden door to the event log.
class Klicklabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void geklickt();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The account window " Mein eBay Account": the account data in its text boxes, storing them
// through the encoder, the status line, and the links that open site pages for the user. The
// session itself is the headless Sitzung; this window only feeds and shows it.
class LogIN : public QDialog
{
    Q_OBJECT
public:
    // werte: where the window hands the bid lead and the member name over to the logic.
    LogIN(const Uhr &uhr, IE_Kv::MotorFabrik fabrik, const Einstellungen &einstellungen, Kontospeicher &konto,
          Meldungen &meldungen, DebugLog &log, Sitzung &sitzung, Kontowerte &werte,
          QWidget *parent = nullptr);
    ~LogIN() override;

    // Puts the stored account data into the text boxes.
    void EinstellungeLaden();
    // Whether all four values are stored; then the fetch pool takes the stored size.
    bool LogInDaten();
    // The click on "&Speichern".
    void SpeichernKlick();
    // A new number of parallel page fetches, stored at once.
    void SockelSp(const QString &zahlS);
    // Sizes the fetch pool by the fetch count in the window.
    void SockelÜbernehmen();
    void Statusweitergabe(const QString &text);
    // The site refused the account data just saved.
    void zugangsdatenFalsch();
    // Opens one of the site's pages ("Bewertung", "Mein eBay", "eBay", "Zeit") for the user.
    void WebLInk(const QString &links);
    // Opens the address in a browser window of its own for the user, signed in.
    void AuktionsLink(const QString &LinksA);

    // What every bid control is set up with: the US site and the stored account.
    Gebotsverteilung::Zugang bietZugang() const;

    QLineEdit *Text1;
    QLineEdit *Text2;
    QLineEdit *BieterZeitKv;
    QLineEdit *SockelKv;
    QPushButton *Speichern;
    QPushButton *Abbrechen;
    QLabel *lblStatus;
    Klicklabel *BebugLabel;

    // The link opener, created on first use; null before.
    IE_Kv *IE_Kv1_5() const { return m_linkOeffner.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;

Q_SIGNALS:
    // The page fetcher pool is to have this many fetchers.
    void laderAnfordern(int anzahl);
    // A text for the main window's status label.
    void hauptStatus(const QString &text);
    // The event log's access prompt is wanted.
    void protokollzugangAnfordern();

private:
    // The fields in their grid, at the size the window keeps.
    void anordnen();
    bool eingeloggtSonstMelden();

    const Uhr &m_uhr;
    IE_Kv::MotorFabrik m_fabrik;
    const Einstellungen &m_einstellungen;
    Kontospeicher &m_konto;
    Meldungen &m_meldungen;
    DebugLog &m_log;
    Sitzung &m_sitzung;
    Kontowerte &m_werte;
    std::unique_ptr<IE_Kv> m_linkOeffner;
};
