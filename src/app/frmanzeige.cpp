/*
 * Builds the main window and turns clicks, menu actions, tray signals and timer ticks into calls
 * on the Palvaro object, which holds the table, store, settings and tray. The constructor creates
 * the controls and menus, but sizes come from FormFest and check marks from EinstellungenLesen, so
 * both have to be called before the window is usable. Rows are counted from 1; ListKlick carries
 * the clicked row from the list to the actions and is 0 when none is chosen. Geometry is kept in
 * twips and converted by one pixel factor. Minimising hides the window into the notification area,
 * and Zurückholen reverses that.
 */
#include "frmanzeige.h"

#include "auktionenloeschen.h"
#include "auktionsfarben.h"
#include "auktionsspeicher.h"
#include "auktionstabelle.h"
#include "benachrichtigungssymbol.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "faqkv.h"
#include "fenster.h"
#include "frmadditem.h"
#include "login.h"
#include "meldungen.h"
#include "palvaro.h"
#include "programmsymbol.h"
#include "reggist.h"
#include "schnellhilfe.h"
#include "statuslabel.h"
#include "texthelfer.h"
#include "uhr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QUrl>
#include <QTimer>
#include <QTreeView>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The client area as laid out at design time, in twips.
constexpr double EntwurfBreite = 9720;
// Height without the menu bar, which FormFest adds when it sizes the window.
constexpr double EntwurfHöhe = 4320;

// The 3000 for "Titel" has no effect on the result: pixelJeTwip skips that column and FormFest
// overwrites the value with the space the others leave.
const QList<double> SpaltenBreiten = {1270, 3000, 1660, 1290, 1160, 860};
// The shares add up to 1 (five times 0.05 plus 0.75). Both lists and SpaltenMuster run in column
// order and need the same length, since they are read by a common index.
const QList<double> SpaltenAnteile = {0.05, 0.75, 0.05, 0.05, 0.05, 0.05};
// The longest texts each column shows, which must fit whole at the start; "Titel" takes the rest.
const QStringList SpaltenMuster = {u"123456789012"_s, QString(), u"15.12.26 08:34:25"_s, u"1234,50  G. 012"_s,
                                   u"1234,50"_s, u"Manuell"_s};
// Has to be the index of the empty entry in SpaltenMuster, or the column that takes the rest would
// also be measured.
constexpr int TitelSpalte = 1;

// The widths above are twips of a small Windows font. The desktop's font differs, so the window
// keeps their proportions at the scale where every column fits its longest text and caption in
// the font in use, and never below the screen's own scale.
double pixelJeTwip(const QTreeView *liste)
{
    // Starting from the screen's own scale makes it the lower bound; the loop can raise the factor
    // but not reduce it.
    double faktor = 1 / PixelZuTwips(1);
    for (qsizetype i = 0; i < SpaltenMuster.size(); ++i) {
        if (SpaltenMuster.at(i).isEmpty())
            continue;
        // The style measures the text as a list cell, so its margins count as well. Without
        // HasDisplay it would leave the text out of the size.
        QStyleOptionViewItem zelle;
        zelle.initFrom(liste);
        zelle.font = liste->font();
        zelle.fontMetrics = liste->fontMetrics();
        zelle.features = QStyleOptionViewItem::HasDisplay;
        zelle.text = SpaltenMuster.at(i);
        const int inhalt = liste->style()->sizeFromContents(QStyle::CT_ItemViewItem, &zelle, QSize(), liste).width();
        const int kopf = liste->header()->sectionSizeHint(static_cast<int>(i));
        // One spare pixel is added before dividing. If the first column needs 99 pixels, 100 /
        // 1270 gives about 0.079 pixels per twip, more than 1/15 (0.067), and the design width of
        // 9720 twips becomes 765 pixels.
        faktor = std::max(faktor, (std::max(inhalt, kopf) + 1) / SpaltenBreiten.at(i));
    }
    return faktor;
}

// Makes a menu entry with a check mark. The handlers listen to triggered, which carries the new
// state and comes from the user's choice; setChecked from code does not emit it, so setting a mark
// never runs a handler or writes a setting.
QAction *schalter(QMenu *menü, const QString &text)
{
    QAction *aktion = menü->addAction(text);
    aktion->setCheckable(true);
    return aktion;
}
}

// Builds and connects everything but shows nothing. Timer1 is connected here and not started, so
// labels stay empty until something else starts it.
frmAnzeige::frmAnzeige(Palvaro &palvaro)
    : m_palvaro(palvaro)
    , m_fläche(new QWidget(this))
{
    setWindowTitle(u" Ombrix Palvaro 2.2"_s);
    setWindowIcon(Programmsymbol());
    setCentralWidget(m_fläche);

    NeueAuktion = new QPushButton(u"&Neue Auktion"_s, m_fläche);
    Gebotaendern = new QPushButton(u"&Gebot Ändern"_s, m_fläche);
    LöscheAuktion = new QPushButton(u"&Lösche Auktion"_s, m_fläche);
    ZurAuktion = new QPushButton(u"&Zur Auktion"_s, m_fläche);
    ZurAuktion->setObjectName(u"ZurAuktion"_s);
    MeinEbay = new QPushButton(u"&Mein eBay"_s, m_fläche);
    MeinEbay->setObjectName(u"MeinEbay"_s);
    AuktionAN = new QTreeView(m_fläche);
    auto *farben = new AuktionsFarben(AuktionAN);
    farben->setSourceModel(&m_palvaro.tabelle);
    // The view works on the colouring model while its row numbers are used directly as table rows,
    // without mapping. That model must therefore keep the row order of the table.
    AuktionAN->setModel(farben);
    AuktionAN->setRootIsDecorated(false);
    AuktionAN->setUniformRowHeights(true);
    AuktionAN->setAllColumnsShowFocus(true);
    AuktionAN->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AuktionAN->setSelectionBehavior(QAbstractItemView::SelectRows);
    AuktionAN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // layoutAnwenden sets the column widths itself; a stretching last section would override the
    // width given to the last column.
    AuktionAN->header()->setStretchLastSection(false);
    Status = new Statuslabel(m_fläche);
    BeobachteteC = new Statuslabel(m_fläche);
    LabelTime = new Statuslabel(m_fläche);
    // The order is a contract with FormFest: the rectangles and shares there belong to the
    // controls by position. A control added or moved here needs the same change in both lists.
    m_steuerelemente = {NeueAuktion, Gebotaendern, LöscheAuktion, AuktionAN, Status, BeobachteteC, LabelTime,
                        ZurAuktion, MeinEbay};
    // Quick help finds the controls by these names.
    setObjectName(u"frmAnzeige"_s);
    NeueAuktion->setObjectName(u"NeueAuktion"_s);
    Gebotaendern->setObjectName(u"Gebotaendern"_s);
    LöscheAuktion->setObjectName(u"LöscheAuktion"_s);
    AuktionAN->setObjectName(u"AuktionAN"_s);
    Status->setObjectName(u"Status"_s);
    BeobachteteC->setObjectName(u"BeobachteteC"_s);
    LabelTime->setObjectName(u"LabelTime"_s);

    // Has to come before the connections below, which use Gebotändern_TM and Makiertelöschen_M;
    // until this call those pointers are not set.
    menüsAnlegen();

    // The view counts rows from 0, the program from 1, so that 0 can mean "no row".
    connect(AuktionAN, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        ListKlick = index.row() + 1;
        AuktionAN->viewport()->update();
    });
    // After a load the old row number may stand for another auction, so the choice is dropped.
    connect(&m_palvaro.speicher, &AuktionsSpeicher::geladen, this, [this] { ListKlickSub(); });
    connect(&m_palvaro.speicher, &AuktionsSpeicher::status, Status, &QLabel::setText);
    // The button runs the action for the marked rows, not the one for the single clicked auction,
    // and so shares its handler with the menu.
    connect(LöscheAuktion, &QPushButton::clicked, Makiertelöschen_M, &QAction::trigger);
    connect(NeueAuktion, &QPushButton::clicked, this, [this] { m_palvaro.AddItem().AuktionNeu(this); });
    connect(Gebotaendern, &QPushButton::clicked, Gebotändern_TM, &QAction::trigger);
    connect(ZurAuktion, &QPushButton::clicked, this, [this] {
        // The list may have become shorter since the click, so the row is checked against the
        // current count before the table is read.
        if (ListKlick <= 0 || ListKlick > m_palvaro.tabelle.anzahl())
            return;
        const QString nummer = m_palvaro.tabelle.zeile(ListKlick).AuktionsNr.trimmed();
        m_palvaro.login->AuktionsLink(u"https://"_s + m_palvaro.einstellungen.lesen(Einstellung::SucheHostDE)
                                      + u"/search/search.dll?from=R40&satitle="_s
                                      + QString::fromLatin1(QUrl::toPercentEncoding(nummer)));
    });
    // The window does no work for this itself; it passes the click on as a signal.
    connect(MeinEbay, &QPushButton::clicked, this, &frmAnzeige::meinEbayAngefordert);
    // The first click of the pair has already set ListKlick through clicked, so the action finds
    // its row.
    connect(AuktionAN, &QTreeView::doubleClicked, Gebotändern_TM, &QAction::trigger);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Takt(); });
    connect(&m_palvaro.tray, &Benachrichtigungssymbol::linksKlick, this, [this] {
        // herforStop lets one left click through per stay in the notification area; InsInfobereich
        // clears it again at the next hide. The "show" entry of the tray menu does not look at it.
        if (m_palvaro.tray.herforStop)
            return;
        m_palvaro.tray.herforStop = true;
        Zurückholen();
    });
    connect(m_palvaro.tray.mnuShow, &QAction::triggered, this, [this] { Zurückholen(); });
    connect(m_palvaro.tray.SofortNachricht_M1, &QAction::triggered, this, [this] { SofortNachrichtSub(); });
    connect(m_palvaro.tray.mnuExit, &QAction::triggered, &m_palvaro, &Palvaro::Beenden);
}

void frmAnzeige::menüsAnlegen()
{
    Auktionen_Menü = menuBar()->addMenu(u"Auktionen"_s);
    NeueAuktion_TM = Auktionen_Menü->addAction(u"Neue Auktion"_s);
    Gebotändern_TM = Auktionen_Menü->addAction(u"Gebot ändern"_s);
    Auktionen_Menü->addSeparator();
    AuktionLöschen_TM = Auktionen_Menü->addAction(u"Auktion    löschen"_s);
    Makiertelöschen_M = Auktionen_Menü->addAction(u"Markierte  löschen"_s);
    BeendeteLöschen_TM = Auktionen_Menü->addAction(u"Beendete löschen "_s);
    Auktionen_Menü->addSeparator();
    Beender_T = Auktionen_Menü->addAction(u"Beenden"_s);

    Ansicht_Menü = menuBar()->addMenu(u"Ansicht"_s);
    BeendeteAuktionen_T = schalter(Ansicht_Menü, u"Beendete Auktionen"_s);
    BeendeteAuktionen_T->setChecked(true);
    Ansicht_Menü->addSeparator();
    Countdown_MT = schalter(Ansicht_Menü, u"Countdown"_s);

    Einstellungen_Menü = menuBar()->addMenu(u"Einstellungen"_s);
    Einergieverwaltung_M = Einstellungen_Menü->addAction(u"Energieverwaltung"_s);
    MeinAcound_TM = Einstellungen_Menü->addAction(u"Mein Account"_s);
    MeinAcound_TM->setObjectName(u"MeinAcound_TM"_s);
    Verbindungseinstellung_M = Einstellungen_Menü->addAction(u"Verbindungseinstellung"_s);
    Einstellungen_Menü->addSeparator();
    MitWindowsStarten = schalter(Einstellungen_Menü, u"Mit Windows starten"_s);
    SofortNachricht_M2 = schalter(Einstellungen_Menü, u"Sofort Nachricht"_s);
    InfoEndetbald = schalter(Einstellungen_Menü, u"Info Endet bald"_s);
    Benachrichtigungen_M = schalter(Einstellungen_Menü, u"Desktop-Benachrichtigungen"_s);
    Benachrichtigungen_M->setObjectName(u"Benachrichtigungen_M"_s);

    Link_Menü = menuBar()->addMenu(u"Link"_s);
    // The caption is the host name from the settings, read once here; a later change does not
    // alter the entry.
    Ebay_MM = Link_Menü->addAction(m_palvaro.einstellungen.lesen(Einstellung::StartseiteHostDE));
    Ebay_MM->setObjectName(u"Ebay_MM"_s);
    MeinEbay_MM = Link_Menü->addAction(u"Mein eBay"_s);
    MeinEbay_MM->setObjectName(u"MeinEbay_MM"_s);
    Bewertung_MM = Link_Menü->addAction(u"Bewertung"_s);
    Bewertung_MM->setObjectName(u"Bewertung_MM"_s);

    Hilfe_Menü = menuBar()->addMenu(u"Hilfe"_s);
    FAQ_MM = Hilfe_Menü->addAction(u"FAQ"_s);
    Hilfe_Menü->addSeparator();
    Direkthilfe_M = schalter(Hilfe_Menü, u"Schnell Hilfe"_s);
    Hilfe_Menü->addSeparator();
    InfoKv = Hilfe_Menü->addAction(u"Info"_s);

    I_Time = menuBar()->addAction(u"I Time"_s);

    // The lambdas that capture p by reference refer to the Palvaro object itself, so they stay
    // valid after this method returns.
    Palvaro &p = m_palvaro;
    connect(NeueAuktion_TM, &QAction::triggered, this, [this, &p] {
        p.AddItem().AuktionNeu(this);
        ListKlick = 0;
    });
    connect(Gebotändern_TM, &QAction::triggered, this, [this, &p] {
        if (ListKlick > 0)
            p.AddItem().Ändern(ListKlick, this);
    });
    // The quick help is hidden before the question appears. The list is reloaded whatever the
    // answer was.
    connect(AuktionLöschen_TM, &QAction::triggered, this, [this, &p] {
        p.schnellhilfe.HilfeVerbergen();
        p.AuktionEntfernenFrage(ListKlick, this);
        p.listeNeuLaden();
    });
    connect(Makiertelöschen_M, &QAction::triggered, this, [this, &p] {
        p.schnellhilfe.HilfeVerbergen();
        // Closer runs before the deletion here and in the handler for ended auctions; keep that
        // order.
        p.abruf.Closer();
        // Gets both the clicked row and the selection, since either can be empty without the
        // other: ListKlick is 0 after a load, and markierteZeilen returns an empty list when
        // nothing is selected.
        p.löschen.markierte(ListKlick, markierteZeilen(), this);
    });
    connect(BeendeteLöschen_TM, &QAction::triggered, this, [&p] {
        p.abruf.Closer();
        p.löschen.beendete();
    });
    connect(Beender_T, &QAction::triggered, &p, &Palvaro::Beenden);
    connect(BeendeteAuktionen_T, &QAction::triggered, this, [this, &p](bool an) {
        // The menu says "show", the store keeps "hide", hence the negation. It is set before the
        // reload so that the new list follows it. Row numbers shift when ended auctions come or
        // go, so ListKlick is cleared afterwards.
        p.speicher.BeendeteAusblenden = !an;
        p.speicher.CookiesSpeichern();
        p.listeNeuLaden();
        ListKlick = 0;
    });
    connect(Countdown_MT, &QAction::triggered, this, [this, &p](bool an) {
        CountdownAn = an;
        p.einstellungen.schreiben(Einstellung::CondDown, an);
        // Switching on needs no more than the flag; switching off also saves and reloads the list.
        if (!an) {
            p.speicher.CookiesSpeichern();
            p.listeNeuLaden();
        }
    });
    connect(Einergieverwaltung_M, &QAction::triggered, &p, &Palvaro::energieFensterZeigen);
    connect(Verbindungseinstellung_M, &QAction::triggered, &p, &Palvaro::verbindungsFensterZeigen);
    connect(MeinAcound_TM, &QAction::triggered, this, [this, &p] { p.kontoFensterZeigen(this); });
    connect(Ebay_MM, &QAction::triggered, this, [&p] { p.login->WebLInk(u"eBay"_s); });
    connect(MeinEbay_MM, &QAction::triggered, this, [&p] { p.login->WebLInk(u"Mein eBay"_s); });
    connect(Bewertung_MM, &QAction::triggered, this, [&p] { p.login->WebLInk(u"Bewertung"_s); });
    connect(I_Time, &QAction::triggered, &p, &Palvaro::zeitFensterZeigen);
    connect(MitWindowsStarten, &QAction::triggered, this, [this, &p](bool an) {
        const QString name = u"Ombrix_Palvaro"_s;
        QString fehler;
        if (!(an ? AutostartEin(name, QCoreApplication::applicationFilePath(), &fehler) : AutostartAus(name, &fehler))) {
            // The text is built while an still holds what the user asked for; flipped first, it
            // would name the wrong action.
            const QString text = (an ? u"Der Autostart-Eintrag %1 kann nicht angelegt werden: %2"_s
                                     : u"Der Autostart-Eintrag %1 kann nicht entfernt werden: %2"_s)
                                     .arg(AutostartDatei(name), fehler);
            p.log.DebugKv(text);
            p.meldungen.hinweis(this, Meldungen::Symbol::Warnung, u"Fehler"_s, text);
            // The switch goes back to its former state and that state is stored. If switching on
            // fails, an turns from true to false, the mark disappears and AutoStart is written as
            // false.
            an = !an;
            MitWindowsStarten->setChecked(an);
        }
        p.einstellungen.schreiben(Einstellung::AutoStart, an);
    });
    connect(SofortNachricht_M2, &QAction::triggered, this, [this] { SofortNachrichtSub(); });
    connect(InfoEndetbald, &QAction::triggered, this, [this, &p](bool an) {
        InfoEndetBaldAn = an;
        p.einstellungen.schreiben(Einstellung::HelpInfoEndet, an);
    });
    // No field mirrors this switch; the setting itself is the only place this window keeps it.
    connect(Benachrichtigungen_M, &QAction::triggered, this,
            [&p](bool an) { p.einstellungen.schreiben(Einstellung::Benachrichtigungen, an); });
    connect(Direkthilfe_M, &QAction::triggered, this, [this, &p](bool an) {
        SchnellHilfeAn = an ? 1 : 0;
        p.einstellungen.schreiben(Einstellung::DirectHilfe, SchnellHilfeAn);
    });
    connect(FAQ_MM, &QAction::triggered, this, [this, &p] { p.faq->Texteinladen(this, true); });
    connect(InfoKv, &QAction::triggered, this, [this, &p] {
        p.meldungen.hinweis(this, Meldungen::Symbol::Information, u"Info"_s,
                            u"Ombrix Palvaro 2.2\n\nVersion 2.2\nBietet automatisch kurz vor Auktionsende."_s);
    });
}

// Call this before the user can reach the menus: SofortNachrichtSub flips its field blindly and
// relies on field and marks agreeing from the start.
void frmAnzeige::EinstellungenLesen()
{
    const Einstellungen &e = m_palvaro.einstellungen;
    CountdownAn = e.lesen(Einstellung::CondDown);
    SofortNachrichtAn = e.lesen(Einstellung::SofortNachricht);
    SchnellHilfeAn = e.lesen(Einstellung::DirectHilfe);
    InfoEndetBaldAn = e.lesen(Einstellung::HelpInfoEndet);
    Countdown_MT->setChecked(CountdownAn);
    SofortNachricht_M2->setChecked(SofortNachrichtAn);
    m_palvaro.tray.SofortNachricht_M1->setChecked(SofortNachrichtAn);
    // The setting is a number, and anything other than 1 shows as off.
    Direkthilfe_M->setChecked(SchnellHilfeAn == 1);
    MitWindowsStarten->setChecked(e.lesen(Einstellung::AutoStart));
    InfoEndetbald->setChecked(InfoEndetBaldAn);
    Benachrichtigungen_M->setChecked(e.lesen(Einstellung::Benachrichtigungen));
}

// Serves both the menu entry and the tray entry. The clicked one has already changed its own mark,
// so the new state comes from flipping the field, and both marks are then set to it. From off, a
// click in the tray gives true, and the menu entry follows.
void frmAnzeige::SofortNachrichtSub()
{
    SofortNachrichtAn = !SofortNachrichtAn;
    SofortNachricht_M2->setChecked(SofortNachrichtAn);
    m_palvaro.tray.SofortNachricht_M1->setChecked(SofortNachrichtAn);
    if (!SofortNachrichtAn)
        m_palvaro.schnellhilfe.HilfeVerbergen();
    m_palvaro.einstellungen.schreiben(Einstellung::SofortNachricht, SofortNachrichtAn);
}

void frmAnzeige::Timer1Takt()
{
    const Uhr &uhr = m_palvaro.uhr;
    const Verbindungszustand &verbindung = m_palvaro.verbindung;
    // The clock synchronisation is due, or midnight has passed since it was scheduled.
    const float jetzt = float(uhr.sekundenSeitMitternacht());
    // senTim is 0 when nothing is scheduled, 1 when the query of this connection has been started,
    // and otherwise a deadline in seconds since midnight. With a deadline of 50000 the query
    // starts from 50000 on, or at 49880 and below, which is taken as the next day.
    if (float(senTim) > 1.0f && (jetzt >= float(senTim) || jetzt <= float(senTim) - 120.0f)) {
        // Set before the query so that a tick arriving while it runs does not start a second one.
        senTim = 1;
        m_palvaro.log.DebugKv(u"Zeitabgleich: automatische Abfrage des Zeitservers"_s);
        m_palvaro.internetTime.ZeitAbfrage(true, true);
    }
    if (verbindung.InternetDa) {
        // Scheduling needs senTim to be 0, so the 1 left by a query prevents another while the
        // connection lasts. A connection type below AnalogIsdn schedules nothing.
        if (senTim == 0 && verbindung.VerbindungsArt > Verbindungszustand::AnalogIsdn)
            senTim = Frist(uhr, 6);
        else if (senTim == 0 && verbindung.VerbindungsArt == Verbindungszustand::AnalogIsdn)
            senTim = Frist(uhr, 8);
        LabelTime->setText(uhr.jetzt().time().toString(u"HH:mm:ss"_s) + u"  Letzte Daten: "_s
                           + m_palvaro.monitor.LetzteDatenZeit);
    } else {
        // A lost connection also drops a pending deadline; the next tick with a connection sets a
        // new one.
        senTim = 0;
        LabelTime->setText(u"Verbindung getrennt"_s);
    }
    BeobachteteC->setText(u"Beobachte "_s + QString::number(m_palvaro.tabelle.anzahl()) + u" ,  zu zahlen "_s
                          + BetragFormat(GesamtPreis) + u" €"_s);
}

QList<int> frmAnzeige::markierteZeilen() const
{
    QList<int> zeilen;
    const QModelIndexList auswahl = AuktionAN->selectionModel()->selectedRows();
    for (const QModelIndex &index : auswahl)
        zeilen.append(index.row() + 1);
    // The selection comes in no guaranteed order. Rows clicked as 5 and then 2 are returned as 2,
    // 5.
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

// Records the design geometry, then sizes the window and places the controls. It needs the final
// font and style of the list, because the scale is measured from them.
void frmAnzeige::FormFest()
{
    using A = FensterLayout::Anteile;
    // Each entry is top, left, height and width in twips, in the order of m_steuerelemente.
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
    // How each control shares in the window's growth. The list takes all of it in both directions,
    // the three labels move down and take a third of the width each, and the five buttons start at
    // 0, 0.2, 0.4, 0.6 and 0.8 of the extra width.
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
    // Comes first because pixel() and the margin below depend on this factor.
    m_pixelJeTwip = pixelJeTwip(AuktionAN);
    QList<double> spalten = SpaltenBreiten;
    const double listenBreite = rechtecke.at(m_steuerelemente.indexOf(AuktionAN)).width;
    // Frame and scroll bar are measured in pixels and turned into twips. The bar's width is
    // reserved even while it is hidden, so its appearance does not push columns out of view.
    const double rand = (2 * AuktionAN->frameWidth()
                         + AuktionAN->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                           AuktionAN->verticalScrollBar()))
        / m_pixelJeTwip;
    // The title gets what is left of the list's 9585 twips: the other columns take 6240, so a
    // margin of 300 leaves 3045.
    spalten[TitelSpalte] = listenBreite - rand;
    for (qsizetype i = 0; i < spalten.size(); ++i)
        if (i != TitelSpalte)
            spalten[TitelSpalte] -= spalten.at(i);
    m_layout.FormFest(EntwurfBreite, EntwurfHöhe, rechtecke, anteile, spalten, SpaltenAnteile);
    m_fläche->setMinimumSize(pixel(EntwurfBreite / 2), pixel(EntwurfHöhe / 2));
    resize(pixel(EntwurfBreite), pixel(EntwurfHöhe) + menuBar()->sizeHint().height());
    layoutAnwenden();
}

// Converts the current size from pixels to twips, lets the recorded layout compute the positions
// there, and converts the results back. Working from the design values each time keeps rounding
// errors from adding up over many resizes.
void frmAnzeige::layoutAnwenden()
{
    const double breite = m_fläche->width() / m_pixelJeTwip;
    const double höhe = m_fläche->height() / m_pixelJeTwip;
    const QList<FensterLayout::Rechteck> rechtecke = m_layout.steuerelemente(breite, höhe);
    for (qsizetype i = 0; i < rechtecke.size() && i < m_steuerelemente.size(); ++i) {
        const FensterLayout::Rechteck &r = rechtecke.at(i);
        m_steuerelemente.at(i)->setGeometry(pixel(r.left), pixel(r.top), pixel(r.width), pixel(r.height));
    }
    const QList<double> spalten = m_layout.spalten(breite);
    for (qsizetype i = 0; i < spalten.size(); ++i)
        AuktionAN->header()->resizeSection(static_cast<int>(i), pixel(spalten.at(i)));
}

// Rounds to the nearest pixel; at 1/15 a button width of 1695 twips gives 113.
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

void frmAnzeige::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // MeShow is 1 while Zurückholen runs, so state changes during the restore do not hide the
    // window again. The hide itself waits for the event loop, after this state change has been
    // handled.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && MeShow == 0)
        QTimer::singleShot(0, this, [this] { InsInfobereich(); });
}

void frmAnzeige::InsInfobereich()
{
    if (!m_palvaro.tray.infobereichDa) {
        // Without a notification area the window must stay reachable, so it is minimised instead
        // of hidden. The flag limits the log line to the first time.
        if (!m_infobereichFehltGemeldet) {
            m_infobereichFehltGemeldet = true;
            m_palvaro.log.DebugKv(u"Kein Infobereich auf diesem Desktop: Palvaro bleibt als Fenster minimiert"_s);
        }
        showMinimized();
        return;
    }
    hide();
    m_palvaro.tray.TrayAdd(windowIcon(), windowTitle());
    m_palvaro.tray.ImTray = true;
    // Arms the tray icon's left click again for this stay.
    m_palvaro.tray.herforStop = false;
}

void frmAnzeige::Zurückholen()
{
    // Set around the whole restore for changeEvent, and cleared at the end so that the next
    // minimise hides the window again.
    MeShow = 1;
    showNormal();
    raise();
    activateWindow();
    m_palvaro.tray.ImTray = false;
    m_palvaro.tray.TrayDelete();
    MeShow = 0;
}

void frmAnzeige::closeEvent(QCloseEvent *event)
{
    // Only the user's close asks; the end of the desktop session lets the window go.
    if (m_ohneFrage || qApp->isSavingSession() || m_palvaro.SchließenFragen())
        event->accept();
    else
        event->ignore();
}
