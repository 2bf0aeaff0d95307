/*
 * Shows the auction list with its buttons, menus and status labels, and passes what the user
 * chooses on to Hauptfensterbefehle. Most buttons trigger a menu action, so both ways share one
 * handler; switches write their new state to the settings at once. The row clicked last is kept in
 * m_ListKlick, counted from 1, with 0 for none. Timer1Takt renews the labels, the tray tip and the
 * clock synchronisation. FormFest fixes the scale and the starting layout, and later resizes are
 * computed from it by layoutAnwenden. Minimising moves the window into the notification area, and
 * Zurückholen brings it back.
 */
#include "frmanzeige.h"

#include "anzeigeschalter.h"
#include "auktionsfarben.h"
#include "auktionstabelle.h"
#include "benachrichtigungssymbol.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "fenster.h"
#include "meldungen.h"
#include "monitorwerte.h"
#include "programmsymbol.h"
#include "reggist.h"
#include "statuslabel.h"
#include "uhr.h"
#include "verbindungszustand.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTreeView>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The client area as laid out at design time, in twips. The controls reach 9715 twips; the
// area is wider by the left margin, so that the rightmost ones do not touch the window's edge.
constexpr double EntwurfBreite = 9840;
// The lowest labels end at 3960 + 270 = 4230 twips, which leaves 90 twips free below them.
constexpr double EntwurfHöhe = 4320;

// The widths, shares and sample texts are matched by index and need the same length. The 3000 for
// the title column is only a placeholder: FormFest replaces it with the room the other columns
// leave.
const QList<double> SpaltenBreiten = {1270, 3000, 1660, 1290, 1160, 860};
// The shares add up to 1, so the columns together grow exactly as much as the window: 1000 twips
// more give the title 750 and the other five 50 each.
const QList<double> SpaltenAnteile = {0.05, 0.75, 0.05, 0.05, 0.05, 0.05};
// The longest texts each column shows, which must fit whole at the start; "Titel" takes the rest.
const QStringList SpaltenMuster = {u"123456789012"_s, QString(), u"15.12.26 08:34:25"_s, u"1234,50  G. 012"_s,
                                   u"1234,50"_s, u"Gebot zu niedrig"_s};
constexpr int TitelSpalte = 1;

// The widths above are twips of a small Windows font. The desktop's font differs, so the window
// keeps their proportions at the scale where every column fits its longest text and caption in
// the font in use, and never below the screen's own scale.
double pixelJeTwip(const QTreeView *liste)
{
    // The lower limit is the screen's own scale. If one pixel is 15 twips, that is 1/15 = 0.0667
    // pixels per twip, and the loop can only raise it.
    double faktor = 1 / PixelZuTwips(1);
    for (qsizetype i = 0; i < SpaltenMuster.size(); ++i) {
        if (SpaltenMuster.at(i).isEmpty())
            continue;
        QStyleOptionViewItem zelle;
        zelle.initFrom(liste);
        zelle.font = liste->font();
        zelle.fontMetrics = liste->fontMetrics();
        // Without this flag the style treats the cell as having no text and the measured width
        // would leave it out.
        zelle.features = QStyleOptionViewItem::HasDisplay;
        zelle.text = SpaltenMuster.at(i);
        const int inhalt = liste->style()->sizeFromContents(QStyle::CT_ItemViewItem, &zelle, QSize(), liste).width();
        const int kopf = liste->header()->sectionSizeHint(static_cast<int>(i));
        // The wider of cell and caption counts, plus one spare pixel because pixel() may round
        // down. A first column needing 110 pixels gives 111 / 1270 = 0.0874 pixels per twip, and
        // the column with the largest such value sets the scale for the whole window.
        faktor = std::max(faktor, (std::max(inhalt, kopf) + 1) / SpaltenBreiten.at(i));
    }
    return faktor;
}

// Qt flips a checkable action before it emits triggered, so the handlers receive the new state.
QAction *schalter(QMenu *menü, const QString &text)
{
    QAction *aktion = menü->addAction(text);
    aktion->setCheckable(true);
    return aktion;
}
}

frmAnzeige::frmAnzeige(Hauptfensterteile teile, Hauptfensterbefehle &befehle)
    : m_teile(teile)
    , m_befehle(befehle)
    , m_schalter(teile.schalter)
    , m_fläche(new QWidget(this))
{
    setWindowTitle(u" Ombrix Palvaro 2.2"_s);
    setWindowIcon(Programmsymbol());
    setCentralWidget(m_fläche);

    m_NeueAuktion = new QPushButton(u"&Neue Auktion"_s, m_fläche);
    m_Gebotaendern = new QPushButton(u"&Gebot Ändern"_s, m_fläche);
    m_LöscheAuktion = new QPushButton(u"&Lösche Auktion"_s, m_fläche);
    m_ZurAuktion = new QPushButton(u"&Zur Auktion"_s, m_fläche);
    m_ZurAuktion->setObjectName(u"ZurAuktion"_s);
    m_MeinEbay = new QPushButton(u"&Mein eBay"_s, m_fläche);
    m_MeinEbay->setObjectName(u"MeinEbay"_s);
    m_AuktionAN = new QTreeView(m_fläche);
    // The view sees the table through this colouring model. Row numbers taken from the view are
    // passed on as table rows without being mapped back, so this model must keep the table's row
    // order.
    auto *farben = new AuktionsFarben(m_AuktionAN);
    farben->setSourceModel(&m_teile.tabelle);
    m_AuktionAN->setModel(farben);
    m_AuktionAN->setRootIsDecorated(false);
    // Lets the view measure a single row for all of them, which requires every row to have the
    // same height.
    m_AuktionAN->setUniformRowHeights(true);
    m_AuktionAN->setAllColumnsShowFocus(true);
    m_AuktionAN->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_AuktionAN->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_AuktionAN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // layoutAnwenden sets the width of each column itself; a stretching last section would
    // override its share.
    m_AuktionAN->header()->setStretchLastSection(false);
    m_Status = new Statuslabel(m_fläche);
    m_BeobachteteC = new Statuslabel(m_fläche);
    m_LabelTime = new Statuslabel(m_fläche);
    // FormFest lists rectangles and shares in this same order, and layoutAnwenden pairs them by
    // index. A control added or moved here must be added or moved there too.
    m_steuerelemente = {m_NeueAuktion, m_Gebotaendern, m_LöscheAuktion, m_AuktionAN, m_Status,
                        m_BeobachteteC, m_LabelTime, m_ZurAuktion, m_MeinEbay};
    // Quick help finds the controls by these names.
    setObjectName(u"frmAnzeige"_s);
    m_NeueAuktion->setObjectName(u"NeueAuktion"_s);
    m_Gebotaendern->setObjectName(u"Gebotaendern"_s);
    m_LöscheAuktion->setObjectName(u"LöscheAuktion"_s);
    m_AuktionAN->setObjectName(u"AuktionAN"_s);
    m_Status->setObjectName(u"Status"_s);
    m_BeobachteteC->setObjectName(u"BeobachteteC"_s);
    m_LabelTime->setObjectName(u"LabelTime"_s);

    // The order matters: both connecting methods need the actions to exist, since buttons are
    // connected to menu actions directly.
    menüsAnlegen();
    menüsAnbinden();
    knöpfeAnbinden();
}

void frmAnzeige::knöpfeAnbinden()
{
    // Model rows count from 0 and the commands from 1, so a click on the first row stores 1. The
    // repaint covers the whole visible list, not just the clicked row.
    connect(m_AuktionAN, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        m_ListKlick = index.row() + 1;
        m_AuktionAN->viewport()->update();
    });
    // Triggers the menu action instead of calling the command, so that button and menu cannot
    // drift apart.
    connect(m_LöscheAuktion, &QPushButton::clicked, m_Makiertelöschen_M, &QAction::trigger);
    connect(m_NeueAuktion, &QPushButton::clicked, this, [this] { m_befehle.AuktionNeu(this); });
    connect(m_Gebotaendern, &QPushButton::clicked, m_Gebotändern_TM, &QAction::trigger);
    connect(m_ZurAuktion, &QPushButton::clicked, this, [this] { m_befehle.zurAuktion(m_ListKlick); });
    connect(m_MeinEbay, &QPushButton::clicked, this, &frmAnzeige::meinEbayAngefordert);
    connect(m_AuktionAN, &QTreeView::doubleClicked, m_Gebotändern_TM, &QAction::trigger);
    connect(&m_Timer1, &QTimer::timeout, this, [this] { Timer1Takt(); });
    Benachrichtigungssymbol &tray = m_teile.tray;
    // Several clicks in quick succession bring the window back once: the first sets herforStop,
    // and the others are dropped until InsInfobereich clears it at the next minimising.
    connect(&tray, &Benachrichtigungssymbol::linksKlick, this, [this] {
        if (m_teile.tray.herforStop)
            return;
        m_teile.tray.herforStop = true;
        Zurückholen();
    });
    connect(tray.mnuShow, &QAction::triggered, this, [this] { Zurückholen(); });
    connect(tray.SofortNachricht_M1, &QAction::triggered, this, [this] { SofortNachrichtSub(); });
    connect(tray.mnuExit, &QAction::triggered, this, [this] { m_befehle.Beenden(); });
}

void frmAnzeige::menüsAnlegen()
{
    m_Auktionen_Menü = menuBar()->addMenu(u"Auktionen"_s);
    m_NeueAuktion_TM = m_Auktionen_Menü->addAction(u"Neue Auktion"_s);
    m_Gebotändern_TM = m_Auktionen_Menü->addAction(u"Gebot ändern"_s);
    m_Auktionen_Menü->addSeparator();
    m_AuktionLöschen_TM = m_Auktionen_Menü->addAction(u"Auktion    löschen"_s);
    m_Makiertelöschen_M = m_Auktionen_Menü->addAction(u"Markierte  löschen"_s);
    m_BeendeteLöschen_TM = m_Auktionen_Menü->addAction(u"Beendete löschen "_s);
    m_Auktionen_Menü->addSeparator();
    m_Verlauf_M = m_Auktionen_Menü->addAction(u"Verlauf"_s);
    m_Verlauf_M->setObjectName(u"Verlauf_M"_s);
    m_Auktionen_Menü->addSeparator();
    m_Beender_T = m_Auktionen_Menü->addAction(u"Beenden"_s);

    m_Ansicht_Menü = menuBar()->addMenu(u"Ansicht"_s);
    m_BeendeteAuktionen_T = schalter(m_Ansicht_Menü, u"Beendete Auktionen"_s);
    // Ended auctions are shown at the start. setChecked does not emit triggered, so no command
    // runs here.
    m_BeendeteAuktionen_T->setChecked(true);
    m_Ansicht_Menü->addSeparator();
    m_Countdown_MT = schalter(m_Ansicht_Menü, u"Countdown"_s);

    m_Einstellungen_Menü = menuBar()->addMenu(u"Einstellungen"_s);
    m_Einergieverwaltung_M = m_Einstellungen_Menü->addAction(u"Energieverwaltung"_s);
    m_MeinAcound_TM = m_Einstellungen_Menü->addAction(u"Mein Account"_s);
    m_MeinAcound_TM->setObjectName(u"MeinAcound_TM"_s);
    m_Verbindungseinstellung_M = m_Einstellungen_Menü->addAction(u"Verbindungseinstellung"_s);
    m_Einstellungen_Menü->addSeparator();
    m_MitWindowsStarten = schalter(m_Einstellungen_Menü, u"Mit Windows starten"_s);
    m_SofortNachricht_M2 = schalter(m_Einstellungen_Menü, u"Sofort Nachricht"_s);
    m_InfoEndetbald = schalter(m_Einstellungen_Menü, u"Info Endet bald"_s);
    m_Benachrichtigungen_M = schalter(m_Einstellungen_Menü, u"Desktop-Benachrichtigungen"_s);
    m_Benachrichtigungen_M->setObjectName(u"Benachrichtigungen_M"_s);

    m_Link_Menü = menuBar()->addMenu(u"Link"_s);
    // The caption is the setting's value at the time the menu is built.
    m_Ebay_MM = m_Link_Menü->addAction(m_teile.einstellungen.lesen(Einstellung::StartseiteHostDE));
    m_Ebay_MM->setObjectName(u"Ebay_MM"_s);
    m_MeinEbay_MM = m_Link_Menü->addAction(u"Mein eBay"_s);
    m_MeinEbay_MM->setObjectName(u"MeinEbay_MM"_s);
    m_Bewertung_MM = m_Link_Menü->addAction(u"Bewertung"_s);
    m_Bewertung_MM->setObjectName(u"Bewertung_MM"_s);

    m_Hilfe_Menü = menuBar()->addMenu(u"Hilfe"_s);
    m_FAQ_MM = m_Hilfe_Menü->addAction(u"FAQ"_s);
    m_Hilfe_Menü->addSeparator();
    m_Direkthilfe_M = schalter(m_Hilfe_Menü, u"Schnell Hilfe"_s);
    m_Hilfe_Menü->addSeparator();
    m_InfoKv = m_Hilfe_Menü->addAction(u"Info"_s);

    // Sits directly in the menu bar as an action without a menu, so one click triggers it.
    m_I_Time = menuBar()->addAction(u"I Time"_s);
}

// Connects to triggered and not to toggled. That way setting the ticks in code, as
// EinstellungenLesen does, neither runs commands nor writes settings back.
void frmAnzeige::menüsAnbinden()
{
    // The handlers capture these references and run long after this method has returned; the
    // commands and settings they name must therefore outlive the window's connections.
    Hauptfensterbefehle &b = m_befehle;
    Einstellungen &e = m_teile.einstellungen;
    connect(m_NeueAuktion_TM, &QAction::triggered, this, [this, &b] {
        b.AuktionNeu(this);
        m_ListKlick = 0;
    });
    // Does nothing while no row has been clicked. A double click on the list and the button for
    // changing a bid end here as well.
    connect(m_Gebotändern_TM, &QAction::triggered, this, [this, &b] {
        if (m_ListKlick > 0)
            b.GebotÄndern(m_ListKlick, this);
    });
    connect(m_AuktionLöschen_TM, &QAction::triggered, this, [this, &b] { b.auktionLöschen(m_ListKlick, this); });
    // Passes both the row clicked last and the sorted selection, and leaves it to the command to
    // choose between them.
    connect(m_Makiertelöschen_M, &QAction::triggered, this,
            [this, &b] { b.markierteLöschen(m_ListKlick, markierteZeilen(), this); });
    connect(m_BeendeteLöschen_TM, &QAction::triggered, this, [&b] { b.beendeteLöschen(); });
    connect(m_Verlauf_M, &QAction::triggered, this, [&b] { b.verlaufZeigen(); });
    connect(m_Beender_T, &QAction::triggered, this, [&b] { b.Beenden(); });
    // Showing or hiding ended auctions can shift the rows, so the remembered row number no longer
    // fits and is dropped.
    connect(m_BeendeteAuktionen_T, &QAction::triggered, this, [this, &b](bool an) {
        b.beendeteZeigen(an);
        m_ListKlick = 0;
    });
    // Switching the countdown off also has the stored list loaded again; switching it on only sets
    // the flag and the setting.
    connect(m_Countdown_MT, &QAction::triggered, this, [this, &b, &e](bool an) {
        m_schalter.CountdownAn = an;
        e.schreiben(Einstellung::CondDown, an);
        if (!an)
            b.gespeichertNeuLaden();
    });
    connect(m_Einergieverwaltung_M, &QAction::triggered, this, [&b] { b.energieFensterZeigen(); });
    connect(m_Verbindungseinstellung_M, &QAction::triggered, this, [&b] { b.verbindungsFensterZeigen(); });
    connect(m_MeinAcound_TM, &QAction::triggered, this, [this, &b] { b.kontoFensterZeigen(this); });
    connect(m_Ebay_MM, &QAction::triggered, this, [&b] { b.seiteÖffnen(u"eBay"_s); });
    connect(m_MeinEbay_MM, &QAction::triggered, this, [&b] { b.seiteÖffnen(u"Mein eBay"_s); });
    connect(m_Bewertung_MM, &QAction::triggered, this, [&b] { b.seiteÖffnen(u"Bewertung"_s); });
    connect(m_I_Time, &QAction::triggered, this, [&b] { b.zeitFensterZeigen(); });
    connect(m_MitWindowsStarten, &QAction::triggered, this, &frmAnzeige::autostartSchalten);
    connect(m_SofortNachricht_M2, &QAction::triggered, this, [this] { SofortNachrichtSub(); });
    connect(m_InfoEndetbald, &QAction::triggered, this, [this, &e](bool an) {
        m_schalter.InfoEndetBaldAn = an;
        e.schreiben(Einstellung::HelpInfoEndet, an);
    });
    connect(m_Benachrichtigungen_M, &QAction::triggered, this,
            [&e](bool an) { e.schreiben(Einstellung::Benachrichtigungen, an); });
    // Held as a number, 1 for on and 0 for off; EinstellungenLesen ticks the entry only for
    // exactly 1.
    connect(m_Direkthilfe_M, &QAction::triggered, this, [this, &e](bool an) {
        m_schalter.SchnellHilfeAn = an ? 1 : 0;
        e.schreiben(Einstellung::DirectHilfe, m_schalter.SchnellHilfeAn);
    });
    connect(m_FAQ_MM, &QAction::triggered, this, [this, &b] { b.faqZeigen(this); });
    connect(m_InfoKv, &QAction::triggered, this, [this] {
        m_teile.meldungen.hinweis(this, Meldungen::Symbol::Information, u"Info"_s,
                                  u"Ombrix Palvaro 2.2\n\nVersion 2.2\nBietet automatisch kurz vor Auktionsende."_s);
    });
}

// Creates or removes the autostart entry first and writes the setting afterwards, so that the
// setting follows what really happened.
void frmAnzeige::autostartSchalten(bool an)
{
    const QString &name = AutostartName;
    QString fehler;
    if (!(an ? AutostartEin(name, QCoreApplication::applicationFilePath(), &fehler) : AutostartAus(name, &fehler))) {
        const QString text = (an ? u"Der Autostart-Eintrag %1 kann nicht angelegt werden: %2"_s
                                 : u"Der Autostart-Eintrag %1 kann nicht entfernt werden: %2"_s)
                                 .arg(AutostartDatei(name), fehler);
        m_teile.log.DebugKv(text);
        m_teile.meldungen.hinweis(this, Meldungen::Symbol::Warnung, u"Fehler"_s, text);
        // On failure the wish is turned round: if switching on fails, `an` becomes false, the tick
        // goes and false is stored. Setting the tick does not call this method again, because only
        // triggered is connected.
        an = !an;
        m_MitWindowsStarten->setChecked(an);
    }
    m_teile.einstellungen.schreiben(Einstellung::AutoStart, an);
}

// Copies the stored settings into the shared switches and then into the ticks. It needs the menus
// of the constructor, and the tray's own entry is set along with the menu's so that both start out
// equal.
void frmAnzeige::EinstellungenLesen()
{
    const Einstellungen &e = m_teile.einstellungen;
    m_schalter.CountdownAn = e.lesen(Einstellung::CondDown);
    m_schalter.SofortNachrichtAn = e.lesen(Einstellung::SofortNachricht);
    m_schalter.SchnellHilfeAn = e.lesen(Einstellung::DirectHilfe);
    m_schalter.InfoEndetBaldAn = e.lesen(Einstellung::HelpInfoEndet);
    m_Countdown_MT->setChecked(m_schalter.CountdownAn);
    m_SofortNachricht_M2->setChecked(m_schalter.SofortNachrichtAn);
    m_teile.tray.SofortNachricht_M1->setChecked(m_schalter.SofortNachrichtAn);
    m_Direkthilfe_M->setChecked(m_schalter.SchnellHilfeAn == 1);
    m_MitWindowsStarten->setChecked(e.lesen(Einstellung::AutoStart));
    m_InfoEndetbald->setChecked(m_schalter.InfoEndetBaldAn);
    m_Benachrichtigungen_M->setChecked(e.lesen(Einstellung::Benachrichtigungen));
}

// Serves both the menu entry and the one in the tray menu. The shared flag decides, not the tick:
// from false, a click in either place makes it true and then both ticks are set to true. The entry
// not clicked would otherwise keep its old tick.
void frmAnzeige::SofortNachrichtSub()
{
    m_schalter.SofortNachrichtAn = !m_schalter.SofortNachrichtAn;
    m_SofortNachricht_M2->setChecked(m_schalter.SofortNachrichtAn);
    m_teile.tray.SofortNachricht_M1->setChecked(m_schalter.SofortNachrichtAn);
    if (!m_schalter.SofortNachrichtAn)
        m_befehle.hilfeVerbergen();
    m_teile.einstellungen.schreiben(Einstellung::SofortNachricht, m_schalter.SofortNachrichtAn);
}

// Runs on each tick of m_Timer1. In senTim, 0 means nothing is scheduled, 1 that the
// synchronisation has been started, and a greater value is its due time in seconds since midnight.
void frmAnzeige::Timer1Takt()
{
    const Uhr &uhr = m_teile.uhr;
    const Verbindungszustand &verbindung = m_teile.verbindung;
    double &senTim = m_schalter.senTim;
    // The clock synchronisation is due, or midnight has passed since it was scheduled.
    const float jetzt = float(uhr.sekundenSeitMitternacht());
    // The second half catches midnight: with 86390 due and the clock at 5, 5 is below 86270 and
    // the synchronisation starts. With 30000 due and the clock at 29990 neither half holds. A due
    // time 120 seconds or more ahead of the clock would therefore fire at once.
    if (float(senTim) > 1.0f && (jetzt >= float(senTim) || jetzt <= float(senTim) - 120.0f)) {
        // With 1 neither the test above nor the scheduling below, which needs 0, applies on the
        // next tick, so the time server is not asked again every time.
        senTim = 1;
        m_teile.log.DebugKv(u"Zeitabgleich: automatische Abfrage des Zeitservers"_s);
        m_befehle.zeitabgleichStarten();
    }
    // A due time is set only while connected and only if none is set. The kind of connection
    // chooses the argument: 6 for values above AnalogIsdn, 8 for AnalogIsdn itself; a lower value
    // schedules nothing.
    if (verbindung.InternetDa) {
        if (senTim == 0 && verbindung.VerbindungsArt > Verbindungszustand::AnalogIsdn)
            senTim = Frist(uhr, 6);
        else if (senTim == 0 && verbindung.VerbindungsArt == Verbindungszustand::AnalogIsdn)
            senTim = Frist(uhr, 8);
        m_LabelTime->setText(uhr.jetzt().time().toString(u"HH:mm:ss"_s) + u"  Letzte Daten: "_s
                           + m_teile.monitor.LetzteDatenZeit);
    } else {
        // Forgets the schedule, so that a new due time is set on the first tick after the
        // connection returns.
        senTim = 0;
        m_LabelTime->setText(u"Verbindung getrennt"_s);
    }
    m_BeobachteteC->setText(u"Beobachte "_s + QString::number(m_teile.tabelle.anzahl()) + u" ,  zu zahlen "_s
                          + m_schalter.GesamtPreis.anzeige() + u" €"_s);
    // The comparison with the tip already shown spares the tray an update on each tick.
    if (m_teile.tray.ImTray && m_teile.tray.tip() != trayTip())
        m_teile.tray.TrayModify(windowIcon(), trayTip());
}

// The next end goes on a second line below the title; with no next end the tip is the title alone,
// without an empty line.
QString frmAnzeige::trayTip() const
{
    const QString &nächstes = m_teile.monitor.NächstesEnde;
    return nächstes.isEmpty() ? windowTitle() : windowTitle() + u'\n' + nächstes;
}

// Qt does not promise the selected rows in list order, so they are sorted. Model rows 4 and 1 come
// back as 2 and 5.
QList<int> frmAnzeige::markierteZeilen() const
{
    QList<int> zeilen;
    const QModelIndexList auswahl = m_AuktionAN->selectionModel()->selectedRows();
    for (const QModelIndex &index : auswahl)
        zeilen.append(index.row() + 1);
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

// Fixes the scale and hands the starting layout to m_layout. Until it has run, m_layout holds no
// rectangles or columns and layoutAnwenden moves nothing.
void frmAnzeige::FormFest()
{
    using A = FensterLayout::Anteile;
    const QList<FensterLayout::Rechteck> rechtecke = {
        {120, 120, 375, 1695},    // NeueAuktion
        {120, 2100, 375, 1695},   // Gebotaendern
        {120, 4080, 375, 1695},   // LöscheAuktion
        {600, 128, 3255, 9585},   // AuktionAN
        {3960, 130, 270, 3150},   // Status
        {3960, 3350, 270, 3150},  // BeobachteteC
        {3960, 6550, 265, 3150},  // LabelTime
        {120, 6030, 375, 1695},   // ZurAuktion
        {120, 8020, 375, 1695},   // MeinEbay
    };
    // The five buttons share the extra width equally, and each is shifted by the growth of those
    // to its left, so the gaps stay nearly constant. With 1000 twips more, the second button moves
    // by 200 and widens by 200. The list takes all the growth in both directions, and the labels
    // move down with the lower edge.
    const QList<A> anteile = {
        A{0, 0, 0, 1 / 5.0},
        A{0, 1 / 5.0, 0, 1 / 5.0},
        A{0, 1 / 2.5, 0, 1 / 5.0},
        A{0, 0, 1, 1},
        A{1, 0, 0, 1 / 3.0},
        A{1, 1 / 3.0, 0, 1 / 3.0},
        A{1, 1 / 1.5, 0, 1 / 3.0},
        A{0, 1 / (5 / 3.0), 0, 1 / 5.0},
        A{0, 1 / 1.25, 0, 1 / 5.0},
    };
    // Must come before the first call of pixel(), which multiplies by this scale, and before the
    // frame and scroll bar are converted below.
    m_pixelJeTwip = pixelJeTwip(m_AuktionAN);
    QList<double> spalten = SpaltenBreiten;
    const double listenBreite = rechtecke.at(m_steuerelemente.indexOf(m_AuktionAN)).width;
    // The frame and the vertical scroll bar take pixels from the list that no column may use, so
    // they are converted to twips and deducted.
    const double rand = (2 * m_AuktionAN->frameWidth()
                         + m_AuktionAN->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                           m_AuktionAN->verticalScrollBar()))
        / m_pixelJeTwip;
    // The title starts with the whole usable width and gives up the others' share: 9585 - 6240 =
    // 3345 twips, less the margin just worked out. The columns then fill the list without a
    // horizontal scroll bar.
    spalten[TitelSpalte] = listenBreite - rand;
    for (qsizetype i = 0; i < spalten.size(); ++i)
        if (i != TitelSpalte)
            spalten[TitelSpalte] -= spalten.at(i);
    m_layout.FormFest(EntwurfBreite, EntwurfHöhe, rechtecke, anteile, spalten, SpaltenAnteile);
    m_fläche->setMinimumSize(pixel(EntwurfBreite / 2), pixel(EntwurfHöhe / 2));
    // The design height covers only the central area, so the menu bar's height is added to the
    // window.
    resize(pixel(EntwurfBreite), pixel(EntwurfHöhe) + menuBar()->sizeHint().height());
    layoutAnwenden();
}

// Converts the current size to twips, asks m_layout for the positions and converts these back to
// pixels. It starts from the recorded layout each time, so calling it repeatedly does no harm.
void frmAnzeige::layoutAnwenden()
{
    const double breite = m_fläche->width() / m_pixelJeTwip;
    const double höhe = m_fläche->height() / m_pixelJeTwip;
    const QList<FensterLayout::Rechteck> rechtecke = m_layout.steuerelemente(breite, höhe);
    // Stops at the shorter of the two lists, so an empty or incomplete layout does not reach past
    // its end.
    for (qsizetype i = 0; i < rechtecke.size() && i < m_steuerelemente.size(); ++i) {
        const FensterLayout::Rechteck &r = rechtecke.at(i);
        m_steuerelemente.at(i)->setGeometry(pixel(r.left), pixel(r.top), pixel(r.width), pixel(r.height));
    }
    const QList<double> spalten = m_layout.spalten(breite);
    for (qsizetype i = 0; i < spalten.size(); ++i)
        m_AuktionAN->header()->resizeSection(static_cast<int>(i), pixel(spalten.at(i)));
}

// Rounds to the nearest pixel: at 0.0874 pixels per twip, 120 twips are 10.488 and become 10.
int frmAnzeige::pixel(double twips) const
{
    return static_cast<int>(std::lround(twips * m_pixelJeTwip));
}

void frmAnzeige::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The central area takes its new size after the window's own layout has run.
    QTimer::singleShot(0, this, [this] { layoutAnwenden(); });
}

// m_MeShow keeps the state changes caused by Zurückholen from sending the window straight back.
// Hiding is put off until the event has been dealt with, so the window is not hidden in the middle
// of its own state change.
void frmAnzeige::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_MeShow == 0)
        QTimer::singleShot(0, this, [this] { InsInfobereich(); });
}

// Without a notification area the window stays minimised, since a hidden one could not be reached
// any more. The log notes this only the first time.
void frmAnzeige::InsInfobereich()
{
    if (!m_teile.tray.infobereichDa) {
        if (!m_infobereichFehltGemeldet) {
            m_infobereichFehltGemeldet = true;
            m_teile.log.DebugKv(u"Kein Infobereich auf diesem Desktop: Palvaro bleibt als Fenster minimiert"_s);
        }
        showMinimized();
        return;
    }
    hide();
    m_teile.tray.TrayAdd(windowIcon(), trayTip());
    // From now on Timer1Takt keeps the tip current, and a left click on the icon is accepted
    // again.
    m_teile.tray.ImTray = true;
    m_teile.tray.herforStop = false;
}

// m_MeShow is set around the whole sequence, because showNormal changes the window state and
// changeEvent checks the flag. herforStop is left set until the window next goes into the
// notification area.
void frmAnzeige::Zurückholen()
{
    m_MeShow = 1;
    showNormal();
    raise();
    activateWindow();
    m_teile.tray.ImTray = false;
    m_teile.tray.TrayDelete();
    m_MeShow = 0;
}

// The three conditions are tested from left to right, so the question is put to the user only when
// neither m_ohneFrage is set nor the session is being saved. If the answer is no, the event is
// ignored and the window stays open.
void frmAnzeige::closeEvent(QCloseEvent *event)
{
    // Only the user's close asks; the end of the desktop session lets the window go.
    if (m_ohneFrage || qApp->isSavingSession() || m_befehle.SchließenFragen())
        event->accept();
    else
        event->ignore();
}
