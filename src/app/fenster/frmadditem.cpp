/*
 * Takes an auction number, a bid, a lead and a group from the user and either hands a new auction
 * to the take-in or changes a listed one. Änderungszeile decides between the two: OkKlick checks
 * the input, then starts AuktionSenden for 0 or calls Speichern for a row. A new auction finishes
 * later, when the take-in's signals reach Fertig, so the number and lead wait in members until
 * then. The lead and the group are applied only after the auction itself is stored. Closing hides
 * the dialog and stops the take-in, and the object is used again for the next auction.
 */
#include "frmadditem.h"

#include "anwendungsname.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "auktionswerte.h"
#include "betrag.h"
#include "debuglog.h"
#include "gebotsaenderung.h"
#include "fenster.h"
#include "gruppenbildung.h"
#include "gruppennaehe.h"
#include "meldungen.h"
#include "texthelfer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

// Builds the controls, places them by twips and connects the take-in. The parts in `teile` are
// held for the dialog's whole life and are used even in the destructor, so the take-in must
// outlive the dialog.
frmAddItem::frmAddItem(Teile teile, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Label1(new QLabel(u"Auktions Nr. :"_s, this))
    , txtItemID(new QLineEdit(this))
    , Label2(new QLabel(u"Max Gebot   :"_s, this))
    , MaxGebot(new QLineEdit(this))
    , AutoBieten(new QCheckBox(u"Auto Bieten "_s, this))
    , LabelVorlauf(new QLabel(u"Bieten"_s, this))
    , Vorlauf(new QLineEdit(this))
    , LabelVorEnde(new QLabel(u"s vor Ende"_s, this))
    , cmdOK(new QPushButton(u"&OK"_s, this))
    , cmdCancel(new QPushButton(u"&Schließen"_s, this))
    , lblGruppe(new QLabel(u"Gruppe :"_s, this))
    , cboGruppe(new QComboBox(this))
    , lblAnzahl(new QLabel(u"Anzahl :"_s, this))
    , spnAnzahl(new QSpinBox(this))
    , lblGruppenhinweis(new QLabel(this))
    , m_teile(std::move(teile))
{
    setWindowTitle(u" Neue  Auktion"_s);
    setModal(false);
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(farben);
    // The design's twips were made for a small font at 96 dpi; the dialog keeps their
    // proportions at the scale where every text and both captions fit in the font in use.
    const QList<TwipsPlatz> plätze = {
        {Label1, {80, 200, 975, 255}},     {txtItemID, {1080, 120, 2535, 315}}, {Label2, {75, 645, 975, 255}},
        {MaxGebot, {1080, 600, 975, 285}}, {AutoBieten, {2160, 560, 1215, 375}}, {cmdOK, {3720, 100, 1455, 375}},
        {cmdCancel, {3720, 560, 1455, 375}}, {LabelVorlauf, {80, 1125, 975, 255}},
        {Vorlauf, {1080, 1080, 600, 285}},   {LabelVorEnde, {1740, 1125, 1335, 255}},
        {lblGruppe, {80, 1500, 975, 255}}, {cboGruppe, {1080, 1440, 2535, 315}},
        {lblAnzahl, {3720, 1500, 700, 255}}, {spnAnzahl, {4440, 1440, 735, 315}},
        {lblGruppenhinweis, {80, 1860, 5100, 600}},
    };
    // Both captions are measured because AuktionNeu and Ändern change the title later, while the
    // fixed size is set just once, here.
    const double maßstab = PixelJeTwip(plätze, 5325, {u" Neue  Auktion"_s, u"Auktion ändern"_s});
    TwipsPlatzieren(plätze, maßstab);
    // Rounded up so that a fraction of a pixel does not cut into the lowest or rightmost control.
    setFixedSize(static_cast<int>(std::ceil(5325 * maßstab)), static_cast<int>(std::ceil(2520 * maßstab)));
    Vorlauf->setPlaceholderText(u"Zeit"_s);
    Vorlauf->setToolTip(u"Sekunden vor Ende, zu denen das Gebot dieser Auktion bestätigt wird (1 bis 170); leer: "
                        "die Zeit aus „Mein Account“"_s);
    cboGruppe->setEditable(true);
    cboGruppe->lineEdit()->setMaxLength(int(Gruppenbildung::NameHöchstens));
    cboGruppe->setToolTip(u"Von den Auktionen einer Gruppe wird höchstens die Anzahl gewonnen"_s);
    spnAnzahl->setRange(1, 99);
    lblGruppenhinweis->setWordWrap(true);
    cmdOK->setDefault(true);
    // Quick help finds the controls by these names.
    setObjectName(u"frmAddItem"_s);
    Label1->setObjectName(u"Label1"_s);
    txtItemID->setObjectName(u"txtItemID"_s);
    Label2->setObjectName(u"Label2"_s);
    MaxGebot->setObjectName(u"MaxGebot"_s);
    AutoBieten->setObjectName(u"AutoBieten"_s);
    LabelVorlauf->setObjectName(u"LabelVorlauf"_s);
    Vorlauf->setObjectName(u"Vorlauf"_s);
    LabelVorEnde->setObjectName(u"LabelVorEnde"_s);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cboGruppe->setObjectName(u"cboGruppe"_s);
    spnAnzahl->setObjectName(u"spnAnzahl"_s);
    lblGruppenhinweis->setObjectName(u"lblGruppenhinweis"_s);
    Auktionsaufnahme &aufnahme = m_teile.aufnahme;
    // From here on the take-in can ask this dialog for the bid through Gebotseingabe; the
    // destructor withdraws the pointer.
    aufnahme.eingabeSetzen(this);
    // The take-in may report auctions other than the one entered here. Only a result whose number
    // equals m_eigeneNummer is kept, and Fertig evaluates it once the take-in says it is done.
    connect(&aufnahme, &Auktionsaufnahme::aufgenommen, this, [this](const Aufnahmeergebnis &ergebnis) {
        if (!m_eigeneNummer.isEmpty() && ergebnis.AuktionsNr == m_eigeneNummer)
            m_eigenesErgebnis = ergebnis;
    });
    connect(&aufnahme, &Auktionsaufnahme::fertig, this, &frmAddItem::Fertig);
    connect(cmdOK, &QPushButton::clicked, this, [this] { OkKlick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Schließen(); });
    // Choosing an entry also sets the count of that group, while typing only renews the warning
    // about close end times.
    connect(cboGruppe, &QComboBox::textActivated, this, [this](const QString &name) { gruppeGewählt(name); });
    connect(cboGruppe, &QComboBox::editTextChanged, this, [this] { näheZeigen(txtItemID->text()); });
}

// The take-in lives on after the dialog, so its pointer to the dialog is cleared first. A wait
// cursor still set would otherwise stay on the whole application.
frmAddItem::~frmAddItem()
{
    m_teile.aufnahme.eingabeSetzen(nullptr);
    Beschäftigt(false);
}

void frmAddItem::Zeigen(QWidget *OderForm)
{
    // setParent resets the window flags unless they are passed along, and it hides the dialog.
    // After a change of parent the dialog therefore counts as not visible and is centred again;
    // one already open under the same parent stays where the user moved it.
    if (OderForm && parentWidget() != OderForm)
        setParent(OderForm, windowFlags());
    if (OderForm && !isVisible())
        FormMittig(OderForm, this);
    show();
    raise();
    activateWindow();
}

// Row 0 makes OkKlick take the path for a new auction. The number box is unlocked again because
// Ändern leaves it read-only.
void frmAddItem::AuktionNeu(QWidget *OderForm)
{
    Änderungszeile = 0;
    txtItemID->setEnabled(true);
    txtItemID->setReadOnly(false);
    setWindowTitle(u"Neue  Auktion"_s);
    gruppenZeigen(QString());
    Zeigen(OderForm);
}

// Fills the boxes from the table row and locks the number, since it identifies the record that
// Speichern changes. A row outside 1 to the table's count is logged and the dialog stays as it is.
void frmAddItem::Ändern(int zeile, QWidget *OderForm)
{
    if (zeile < 1 || zeile > m_teile.tabelle.anzahl()) {
        m_teile.log.DebugKv(u"frmAddItem Ändern: keine Zeile "_s + QString::number(zeile));
        return;
    }
    const AuctionEntry &e = m_teile.tabelle.zeile(zeile);
    Änderungszeile = zeile;
    txtItemID->setText(e.AuktionsNr.trimmed());
    MaxGebot->setText(Betrag::anzeige(e.MeinGebot));
    Vorlauf->setText(Vorlaufeingabe::text(e.Vorlauf));
    setWindowTitle(u"Auktion ändern"_s);
    txtItemID->setReadOnly(true);
    // The tick is derived from the row's state: a numeric value of 2 or more counts as automatic
    // bidding, 0 and 1 do not.
    AutoBieten->setChecked(static_cast<int>(e.zustand) > 1);
    gruppenZeigen(e.AuktionsNr.trimmed());
    Zeigen(OderForm);
}

// Checks number, bid and lead in this order and stops at the first one refused, with the focus in
// the box concerned. Nothing is sent or stored before all of them have passed.
void frmAddItem::OkKlick()
{
    Meldungen &meldungen = m_teile.meldungen;
    // Blanks around the number are dropped; anything else that is no digit makes it no number.
    if (!Artikelnummer(txtItemID->text())) {
        meldungen.hinweis(this, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                          u"bitte geben Sie dei Auktionsnummerein"_s);
        txtItemID->setFocus();
        return;
    }
    // An empty bid is refused here only with automatic bidding ticked; without the tick it goes on
    // to the check for a readable amount.
    if (MaxGebot->text().isEmpty() && AutoBieten->isChecked()) {
        meldungen.hinweis(this, Meldungen::Symbol::Keins, Anwendungsname::Titel, u"bitte geben Sie ein Gebot ein."_s);
        MaxGebot->setFocus();
        return;
    }
    // The store reads a bid back as an amount; any other text would make its record unreadable.
    if (!GebotLesbar(MaxGebot->text())) {
        meldungen.hinweis(this, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                          u"bitte geben Sie ein gültiges Gebot ein."_s);
        MaxGebot->setFocus();
        return;
    }
    // The result carries either an error text to show or the seconds; without a value in the
    // seconds the auction has no lead of its own.
    const Vorlaufeingabe vorlauf = Vorlaufeingabe::lesen(Vorlauf->text());
    if (!vorlauf.fehler.isEmpty()) {
        meldungen.hinweis(this, Meldungen::Symbol::Keins, Anwendungsname::Titel, vorlauf.fehler);
        Vorlauf->setFocus();
        return;
    }
    // The buttons stay locked until Fertig or Schließen, so a second OK cannot replace the number
    // and lead still waiting for their result.
    if (Änderungszeile == 0) {
        cmdOK->setEnabled(false);
        cmdCancel->setEnabled(false);
        Beschäftigt(true);
        // Number, lead and the emptied result are set before the call, so that a result signalled
        // while AuktionSenden is still running is already matched. The trimmed number is used
        // because the comparison with the reported one is exact.
        m_eigeneNummer = txtItemID->text().trimmed();
        m_eigenerVorlauf = vorlauf.sekunden;
        m_eigenesErgebnis.reset();
        m_teile.aufnahme.AuktionSenden(m_eigeneNummer, true);
    } else {
        Speichern();
    }
}

// Answers the take-in with the tick as it stands at the moment of asking. The same holds for the
// bid text below, which is why Fertig clears the boxes only after the take-in is done.
bool frmAddItem::autoBieten() const
{
    return AutoBieten->isChecked();
}

QString frmAddItem::gebot() const
{
    return MaxGebot->text();
}

void frmAddItem::gebotVerwerfen()
{
    MaxGebot->clear();
}

// Ends the busy state and then handles the outcome of the user's own auction. A failed take-in or
// a refused lead returns early and leaves the input standing; otherwise lead and group are applied
// and the three text boxes emptied for the next number.
void frmAddItem::Fertig(bool EndeRückgabe)
{
    // Takes the result out and empties the member in one step, so that a later fertig signal
    // cannot evaluate it a second time.
    const std::optional<Aufnahmeergebnis> eigenes = std::exchange(m_eigenesErgebnis, std::nullopt);
    m_eigeneNummer.clear();
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
    // The wait cursor goes before any message below is shown.
    Beschäftigt(false);
    if (eigenes && !eigenes->gespeichert()) {
        // Nothing was stored: the input stays for the user to put right.
        txtItemID->setFocus();
        txtItemID->selectAll();
        m_teile.meldungen.hinweis(this, Meldungen::Symbol::Warnung, u"Palvaro: Fehler"_s,
                                  Aufnahmetext(*eigenes, true));
        return;
    }
    if (eigenes && !VorlaufSpeichern(eigenes->AuktionsNr, m_eigenerVorlauf))
        return;
    // The group comes last because it needs an auction that is already stored. Its box is not
    // cleared below, so the next new auction starts with the same group.
    if (eigenes)
        gruppeÜbernehmen(eigenes->AuktionsNr);
    if (EndeRückgabe)
        txtItemID->setFocus();
    txtItemID->clear();
    MaxGebot->clear();
    Vorlauf->clear();
}

// Sets the auction's own lead, or removes it when no seconds are given. On failure the user is
// told both in the status line and in a message, so callers just return without adding a message
// of their own.
bool frmAddItem::VorlaufSpeichern(const QString &nummer, std::optional<int> sekunden)
{
    if (m_teile.werte.vorlaufSetzen(nummer, sekunden))
        return true;
    const QString text = u"Fehler beim Auktionspeichern: „Bieten … s vor Ende“ der Auktion %1 wurde nicht gespeichert; "
                         "das Ereignisprotokoll nennt den Grund."_s.arg(nummer.trimmed());
    Q_EMIT statusweitergabe(text);
    m_teile.meldungen.hinweis(this, Meldungen::Symbol::Warnung, u"Palvaro: Fehler"_s, text);
    return false;
}

// Changes a listed auction in the order lead, bid, group. Each step runs only if the one before it
// succeeded, and the dialog closes only at the end or when the auction has left the list.
void frmAddItem::Speichern()
{
    const QString nummer = txtItemID->text();
    // The lead goes first so that a refused one leaves the bid as it was; an auction no longer
    // listed keeps neither.
    if (m_teile.tabelle.zeileVon(nummer) != 0
        && !VorlaufSpeichern(nummer, Vorlaufeingabe::lesen(Vorlauf->text()).sekunden))
        return;
    const Gebotsänderung änderung = GebotSpeichern(m_teile.speicher, m_teile.tabelle, nummer,
                                                    Betrag::lesen(MaxGebot->text()), AutoBieten->isChecked());
    // Two of the three outcomes return from inside the switch; only a stored change goes on to the
    // status message and the group.
    switch (änderung.art) {
    case Gebotsänderung::Art::NichtGelistet:
        m_teile.log.DebugKv(u"frmAddItem Speichern: Auktion "_s + nummer + u" nicht mehr in der Liste"_s);
        Schließen();
        return;
    case Gebotsänderung::Art::NichtGespeichert: {
        // The row keeps what the file keeps, and the dialog what the user typed.
        const QString text = u"Fehler beim Auktionspeichern: Die Änderung der Auktion %1 wurde nicht gespeichert; das "
                             "Ereignisprotokoll nennt den Grund."_s.arg(nummer.trimmed());
        m_teile.log.DebugKv(u"frmAddItem Speichern: Auktion "_s + nummer + u" nicht gespeichert"_s);
        Q_EMIT statusweitergabe(text);
        m_teile.meldungen.hinweis(this, Meldungen::Symbol::Warnung, u"Palvaro: Fehler"_s, text);
        return;
    }
    case Gebotsänderung::Art::Gespeichert: break;
    }
    Q_EMIT statusweitergabe(u"Auktion %1 wurde gespeichert"_s.arg(nummer.trimmed()));
    gruppeÜbernehmen(nummer.trimmed());
    // Sent after the group has been set, so that whoever reads the list anew finds the whole
    // change in place.
    if (änderung.platzGewechselt)
        Q_EMIT listeNeuLaden();
    Schließen();
}

// Rebuilds the group list and selects the entry for the auction; an empty number stands for a new
// auction.
void frmAddItem::gruppenZeigen(const QString &nummer)
{
    // Read before clear(), which also empties the edit field and would lose the name typed last.
    const QString vorher = cboGruppe->currentText();
    QString eigene;
    // Stays in force unless a group containing the auction supplies its own count.
    int anzahl = spnAnzahl->value();
    // Clearing and filling would emit editTextChanged and work out the warning from a half-built
    // list. It is worked out once at the end instead.
    cboGruppe->blockSignals(true);
    cboGruppe->clear();
    // The empty first entry lets the user choose no group at all.
    cboGruppe->addItem(QString());
    for (const ::Gruppe &g : m_teile.gruppen.gruppen()) {
        cboGruppe->addItem(g.name);
        if (g.mitglieder.contains(nummer)) {
            eigene = g.name;
            anzahl = g.anzahl;
        }
    }
    // A new auction keeps the group typed last, a listed one shows its own.
    cboGruppe->setCurrentText(nummer.isEmpty() ? vorher : eigene);
    cboGruppe->blockSignals(false);
    spnAnzahl->setValue(anzahl);
    näheZeigen(nummer);
}

// A name matching no existing group leaves the count as the user set it, so a new group can be
// given its own.
void frmAddItem::gruppeGewählt(const QString &name)
{
    for (const ::Gruppe &g : m_teile.gruppen.gruppen()) {
        if (g.name == name)
            spnAnzahl->setValue(g.anzahl);
    }
    näheZeigen(txtItemID->text());
}

// An auction not yet in the table has row 0 and gets an invalid end time, so the table is not
// asked for a row that does not exist.
void frmAddItem::näheZeigen(const QString &nummer)
{
    const int zeile = m_teile.tabelle.zeileVon(nummer.trimmed());
    const QDateTime ende = zeile != 0 ? m_teile.tabelle.zeile(zeile).EndzeitDatum : QDateTime();
    lblGruppenhinweis->setText(Nähewarnung(
        NaheEnden(m_teile.gruppen.gruppen(), cboGruppe->currentText(), nummer, ende, m_teile.tabelle)));
}

// Tells three cases apart: no name and no membership does nothing, no name with a membership takes
// the auction out of its group, and a name puts it into that group with the chosen count. A
// refusal is shown in the dialog's hint as well as in the status line.
void frmAddItem::gruppeÜbernehmen(const QString &nummer)
{
    const QString name = cboGruppe->currentText().trimmed();
    Gruppenbildung &gruppen = m_teile.gruppen;
    bool inGruppe = false;
    for (const ::Gruppe &g : gruppen.gruppen())
        inGruppe = inGruppe || g.mitglieder.contains(nummer);
    if (name.isEmpty() && !inGruppe)
        return;
    const Gruppenergebnis e = name.isEmpty() ? gruppen.lösen({nummer}) : gruppen.bilden(name, spnAnzahl->value(), {nummer});
    Q_EMIT statusweitergabe(e.text);
    if (!e.ok()) {
        lblGruppenhinweis->setText(e.text);
        return;
    }
    // Reads the groups again so that one just created or dissolved is shown correctly in the list.
    gruppenZeigen(nummer);
    cboGruppe->setCurrentText(name);
}

// Qt keeps override cursors on a stack, so each one set needs exactly one restore. m_sanduhr makes
// a repeated call with the same value do nothing, which lets Fertig, Schließen and the destructor
// all switch it off.
void frmAddItem::Beschäftigt(bool an)
{
    if (an == m_sanduhr)
        return;
    m_sanduhr = an;
    if (an)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The common end for the button, Escape, the window's close box and a finished change. The buttons
// are released here too, because closing during a take-in would otherwise leave them locked when
// the dialog is next shown.
void frmAddItem::Schließen()
{
    // The fetches and the pages not yet read go with the dialog.
    m_teile.aufnahme.Closer();
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
    Beschäftigt(false);
    hide();
}

// Escape arrives here. Without this override QDialog would just hide the dialog and the take-in
// would go on running.
void frmAddItem::reject()
{
    Schließen();
}

void frmAddItem::closeEvent(QCloseEvent *event)
{
    Schließen();
    event->accept();
}
