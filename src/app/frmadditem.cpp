/*
 * Runs one dialog both for adding an auction and for changing a listed one; Änderungszeile tells
 * which, with 0 for a new one. A new auction goes from OkKlick through AuktionSenden to a fetcher,
 * whose page file comes back in Empfangen; on the timer, Seitelesen turns it into a stored record
 * and Fertig ends the run. A change needs no page and goes from OkKlick straight to Speichern.
 * WinComM, Seitendateien and Nummern share one index, which ties a page to its fetcher and to the
 * number asked for.
 */
#include "frmadditem.h"

#include "abrufrotation.h"
#include "anwendungsname.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "debuglog.h"
#include "fenster.h"
#include "loescher.h"
#include "meldungen.h"
#include "monitorlauf.h"
#include "seitenauswertung.h"
#include "texthelfer.h"
#include "wincoms.h"
#include "zeilentext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Twips of the layout at 96 dpi.
int px(double twips)
{
    // An inch has 1440 twips, so at 96 pixels an inch 15 twips make a pixel: 5325 gives 355, and
    // 560 is rounded from 37.33 to 37.
    return static_cast<int>(std::lround(twips / 15.0));
}

void platzieren(QWidget *w, double links, double oben, double breite, double höhe)
{
    w->setGeometry(px(links), px(oben), px(breite), px(höhe));
}

// A bid the store can read back: empty, or an amount.
bool gebotLesbar(const QString &text)
{
    return text.trimmed().isEmpty() || BetragWert(text).has_value();
}
}

frmAddItem::frmAddItem(Teile teile, Anbindung anbindung, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Label1(new QLabel(u"Auktions Nr. :"_s, this))
    , txtItemID(new QLineEdit(this))
    , Label2(new QLabel(u"Max Gebot   :"_s, this))
    , MaxGebot(new QLineEdit(this))
    , AutoBieten(new QCheckBox(u"Auto Bieten "_s, this))
    , cmdOK(new QPushButton(u"&OK"_s, this))
    , cmdCancel(new QPushButton(u"&Schließen"_s, this))
    , m_teile(std::move(teile))
    , m_a(std::move(anbindung))
{
    setWindowTitle(u" Neue  Auktion"_s);
    setModal(false);
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(farben);
    platzieren(Label1, 80, 200, 975, 255);
    platzieren(txtItemID, 1080, 120, 2535, 315);
    platzieren(Label2, 75, 645, 975, 255);
    platzieren(MaxGebot, 1080, 600, 975, 285);
    platzieren(AutoBieten, 2160, 560, 1215, 375);
    platzieren(cmdOK, 3720, 100, 1455, 375);
    platzieren(cmdCancel, 3720, 560, 1455, 375);
    setFixedSize(px(5325), px(1080));
    cmdOK->setDefault(true);
    // Quick help finds the controls by these names.
    setObjectName(u"frmAddItem"_s);
    Label1->setObjectName(u"Label1"_s);
    txtItemID->setObjectName(u"txtItemID"_s);
    Label2->setObjectName(u"Label2"_s);
    MaxGebot->setObjectName(u"MaxGebot"_s);
    AutoBieten->setObjectName(u"AutoBieten"_s);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    // Slot 0 is a placeholder in both lists: FreierAbrufer searches from 1, and the signal of this
    // fetcher is not connected.
    WinComM.push_back(std::make_unique<WinComS>(m_teile.uhr, m_teile.log, m_teile.temp));
    Seitendateien.append(QString());
    TimerDatei.setInterval(200);
    connect(&TimerDatei, &QTimer::timeout, this, [this] { TimerDateiTakt(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { OkKlick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Schließen(); });
}

frmAddItem::~frmAddItem()
{
    // The wait cursor belongs to the whole application and would stay on after the dialog is gone.
    Beschäftigt(false);
}

void frmAddItem::Zeigen(QWidget *OderForm)
{
    // setParent without the flags would turn the dialog into a plain child widget. It also hides
    // the dialog, so one that changes its owner is centred anew below, while one already open over
    // the same owner stays where the user put it.
    if (OderForm && parentWidget() != OderForm)
        setParent(OderForm, windowFlags());
    if (OderForm && !isVisible())
        FormMittig(OderForm, this);
    show();
    raise();
    activateWindow();
}

void frmAddItem::AuktionNeu(QWidget *OderForm)
{
    // 0 sends OkKlick down the path with the fetch. The number field is opened again because
    // Ändern leaves it read-only.
    Änderungszeile = 0;
    txtItemID->setEnabled(true);
    txtItemID->setReadOnly(false);
    setWindowTitle(u"Neue  Auktion"_s);
    Zeigen(OderForm);
}

void frmAddItem::Ändern(int zeile, QWidget *OderForm)
{
    if (zeile < 1 || zeile > m_teile.tabelle.anzahl()) {
        m_teile.log.DebugKv(u"frmAddItem Ändern: keine Zeile "_s + QString::number(zeile));
        return;
    }
    const AuctionEntry &e = m_teile.tabelle.zeile(zeile);
    Änderungszeile = zeile;
    txtItemID->setText(e.AuktionsNr.trimmed());
    MaxGebot->setText(GebotText(e.MeinGebot));
    setWindowTitle(u"Auktion ändern"_s);
    // Speichern finds the auction again by this number, so it must not change during an edit.
    txtItemID->setReadOnly(true);
    AutoBieten->setChecked(static_cast<int>(e.zustand) > 1);
    Zeigen(OderForm);
}

void frmAddItem::OkKlick()
{
    Meldungen &meldungen = m_teile.meldungen;
    if (txtItemID->text().isEmpty()) {
        meldungen.hinweis(this, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                          u"bitte geben Sie dei Auktionsnummerein"_s);
        txtItemID->setFocus();
        return;
    }
    if (MaxGebot->text().isEmpty() && AutoBieten->isChecked()) {
        meldungen.hinweis(this, Meldungen::Symbol::Keins, Anwendungsname::Titel, u"bitte geben Sie ein Gebot ein."_s);
        MaxGebot->setFocus();
        return;
    }
    // The store reads a bid back as an amount; any other text would make its record unreadable.
    if (!gebotLesbar(MaxGebot->text())) {
        meldungen.hinweis(this, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                          u"bitte geben Sie ein gültiges Gebot ein."_s);
        MaxGebot->setFocus();
        return;
    }
    // A new auction needs its page first, so the buttons stay off until Fertig, a fetch without a
    // page or Schließen turns them on again.
    if (Änderungszeile == 0) {
        cmdOK->setEnabled(false);
        cmdCancel->setEnabled(false);
        Beschäftigt(true);
        AuktionSenden(txtItemID->text().trimmed(), true);
    } else {
        Speichern();
    }
}

int frmAddItem::FreierAbrufer()
{
    for (std::size_t i = 1; i < WinComM.size(); ++i)
        if (WinComM.at(i)->State() == 0)
            return static_cast<int>(i);
    const int neu = static_cast<int>(WinComM.size());
    auto abrufer = std::make_unique<WinComS>(m_teile.uhr, m_teile.log, m_teile.temp);
    // The index is captured by value, so a page lands in the slot of the fetcher that got it, also
    // when that fetcher is used again for another auction.
    connect(abrufer.get(), &WinComS::Empfangen, this,
            [this, neu](const QString &datei, int, const QString &, const QString &) { Empfangen(neu, datei); });
    WinComM.push_back(std::move(abrufer));
    return neu;
}

void frmAddItem::AuktionSenden(const QString &AuktionsNr, bool EndeRückgabe)
{
    const int i = FreierAbrufer();
    // The list only grows here, so pages waiting in other slots keep their place; Nummern follows
    // to the same length.
    while (Seitendateien.size() <= i)
        Seitendateien.append(QString());
    Nummern.resize(Seitendateien.size());
    Nummern[i] = AuktionsNr.trimmed();
    // The parameter hides the member of the same name. The flag is shared by the fetches, so the
    // latest call also decides for pages not yet read.
    this->EndeRückgabe = EndeRückgabe;
    WinComM.at(i)->ISender(m_teile.abruf.Artikeladresse(AuktionsNr));
    // Clears the mark left by an earlier page, so that an idle tick does not end the run before
    // another page has been read.
    Verarbeitet = false;
}

void frmAddItem::Empfangen(int i, const QString &Datei)
{
    if (!Datei.isEmpty()) {
        Seitendateien[i] = Datei;
        // Starting a running timer begins its interval anew. A lone page is thus read about 200 ms
        // after it arrives, and the idle tick some 200 ms later calls Fertig.
        TimerDatei.start(200);
        return;
    }
    // Without a page there is nothing for the timer to read, so the dialog is released here and
    // not in Fertig.
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
    Beschäftigt(false);
    m_teile.log.DebugKv(u"frmAddItem: Abruf ohne Seite"_s);
    m_a.hauptStatus(u"Fehler beim Auktionspeichern"_s);
}

void frmAddItem::Seitelesen(const QString &datei, const QString &auktionsNr)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        m_teile.log.DebugKv(u"frmAddItem TimerDatei Fehler "_s + QString::number(int(f.error())) + u' '
                              + f.errorString());
        return;
    }
    // Latin-1 maps each byte to one character, so decoding cannot fail on a page in another
    // encoding.
    QString seite = QString::fromLatin1(f.readAll());
    f.close();
    seite.remove(u'\r');
    seite.remove(u'\n');

    QString status;
    // A bid counts only together with automatic bidding for an auction entered in the dialog. With
    // 12,50 typed but the box off, the field is cleared and the record gets "Manuell" and no bid.
    if (EndeRückgabe && AutoBieten->isChecked()) {
        status = u"Auto"_s;
    } else {
        MaxGebot->clear();
        status = u"Manuell"_s;
    }
    const Seitenkopf kopf = SeitenkopfLesen(seite);
    const QString ende = kopf.EndeText.trimmed();
    const QString &titel = kopf.Titel;
    const QString nummer = ZahlFiltern(kopf.Nummer.trimmed());
    if (titel.isEmpty()) {
        m_teile.log.DebugKv(u"frmAddItem: Seite ohne Titel "_s + datei);
        return;
    }
    // The auction is the one asked for; a page may claim any number.
    if (nummer != auktionsNr)
        m_teile.log.DebugKv(u"frmAddItem: Seite nennt Auktion %1, gespeichert als %2"_s.arg(nummer, auktionsNr));
    // Only the buttons are off during the fetch and the bid can still be edited, so the check made
    // in OkKlick may no longer hold.
    QString gebot = MaxGebot->text();
    if (!gebotLesbar(gebot)) {
        m_teile.log.DebugKv(u"frmAddItem: Gebot ist kein Betrag, gespeichert ohne Gebot: "_s + gebot);
        gebot.clear();
    }
    m_teile.speicher.AuktionSpeichern(AuktionsSpeicher::Satzzeile(auktionsNr, titel, ende, gebot, status));
}

void frmAddItem::TimerDateiTakt()
{
    bool gelesen = false;
    for (qsizetype i = 0; i < Seitendateien.size(); ++i) {
        const QString datei = Seitendateien.at(i);
        if (datei.isEmpty())
            continue;
        Verarbeitet = true;
        gelesen = true;
        Seitelesen(datei, Nummern.value(i));
        // The file may go to the deleter only after it was read; emptying the slot keeps the next
        // tick from reading it again.
        m_teile.löscher.LöscherAdd(datei);
        Seitendateien[i].clear();
    }
    // A tick that has read a page leaves the ending to a later one, so a page arriving in between
    // still joins this run. If no page was read since the last request, the timer just goes on
    // waiting.
    if (gelesen || !Verarbeitet)
        return;
    Fertig();
}

void frmAddItem::Fertig()
{
    Verarbeitet = false;
    if (EndeRückgabe) {
        m_a.kontoStatus(u"Auktion wurde gespeichert"_s);
        txtItemID->setFocus();
    } else {
        m_a.kontoStatus(u"Auktionen wurden gespeichert"_s);
    }
    m_a.importBeendet();
    // The bid is cleared only now because Seitelesen takes it from the field, not from the
    // request.
    txtItemID->clear();
    MaxGebot->clear();
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
    TimerDatei.stop();
    Beschäftigt(false);
    m_a.listeNeuLaden();
}

int frmAddItem::ZeileDerNummer(const QString &nummer) const
{
    const AuktionsTabelle &tabelle = m_teile.tabelle;
    // The remembered row counts only while it still carries the same number.
    if (Änderungszeile >= 1 && Änderungszeile <= tabelle.anzahl()
        && tabelle.zeile(Änderungszeile).AuktionsNr.trimmed() == nummer.trimmed())
        return Änderungszeile;
    // The list was rebuilt while the dialog was open: the auction has another row now.
    return tabelle.zeileVon(nummer);
}

void frmAddItem::Speichern()
{
    const QString nummer = txtItemID->text();
    const int zeile = ZeileDerNummer(nummer);
    // Row 0 means the auction has left the list while the dialog was open; saving now would bring
    // back its record, so the change is dropped.
    if (zeile == 0) {
        m_teile.log.DebugKv(u"frmAddItem Speichern: Auktion "_s + nummer + u" nicht mehr in der Liste"_s);
        Schließen();
        return;
    }
    const QString titel = m_teile.tabelle.zeile(zeile).Titel;
    const QString ende = m_teile.lauf.TimeAbE(zeile);
    const bool auto_ = AutoBieten->isChecked();
    const QString status = auto_ ? u"Auto"_s : u"Manuell"_s;
    // Without automatic bidding the typed amount is dropped, and the list and the store both get a
    // bid without a value.
    const std::optional<qint64> cent = auto_ ? BetragCent(MaxGebot->text()) : std::nullopt;
    const QString gebot = GebotText(cent);
    m_teile.tabelle.gebotGeändert(nummer, cent, auto_);
    const std::optional<bool> platzBehalten =
        m_teile.speicher.AuktionSpeichern(QStringList{nummer, titel, ende.trimmed(), gebot, status}.join(FeldTrenner));
    // Only a clear true leaves the list as it is, with the bid already changed by gebotGeändert
    // above. False and a missing answer both reload it.
    if (!platzBehalten.value_or(false)) {
        m_a.listeNeuLaden();
    }
    Schließen();
}

void frmAddItem::Beschäftigt(bool an)
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. This check
    // makes repeated calls harmless, and callers may switch off without knowing whether it was on.
    if (an == m_sanduhr)
        return;
    m_sanduhr = an;
    if (an)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The Schließen button, Escape, the title bar and a saved change all end here. The dialog is only
// hidden and shown again later, so buttons, timer and cursor must go back to their idle state.
void frmAddItem::Schließen()
{
    // The fetches and the pages not yet read go with the dialog.
    for (std::size_t i = 1; i < WinComM.size(); ++i)
        WinComM.at(i)->Closer();
    for (QString &datei : Seitendateien) {
        if (!datei.isEmpty())
            m_teile.löscher.LöscherAdd(datei);
        datei.clear();
    }
    TimerDatei.stop();
    Verarbeitet = false;
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
    Beschäftigt(false);
    hide();
}

// Escape calls reject, and the one in QDialog would hide the window but leave the fetches and the
// timer running.
void frmAddItem::reject()
{
    Schließen();
}

void frmAddItem::closeEvent(QCloseEvent *event)
{
    Schließen();
    event->accept();
}
