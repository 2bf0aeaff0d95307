/*
 * Explains the control under the pointer in a popup, driven by three timers that begin when the
 * popup is first loaded. TimTakt chooses an entry in wählen and then lets zeigenOderVerbergen open
 * or close the popup, while Timer1Takt separately keeps it placed beside the pointer. Both paths
 * share Vorbereitet, which marks an entry as ready or open, and gewählt, which keeps the entry's
 * number even after the popup has closed. Because gewählt - 1 serves as an index, einträge must
 * not shrink or be reordered once an entry has been chosen.
 */
#include "schnellhilfe.h"

#include "anzeigeschalter.h"
#include "fenster.h"
#include "helptext.h"
#include "popupplatz.h"
#include "uhr.h"
#include "zeigerumgebung.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
bool istFenster(const QWidget *fenster, const QString &name)
{
    // A window without a matching object name is still found by its class. A null window matches
    // nothing.
    return fenster && (fenster->objectName() == name || QLatin1StringView(fenster->metaObject()->className()) == name);
}

// The control itself or one of the widgets it is made of (the list's viewport, for example).
bool istSteuerelement(const QWidget *unterZeiger, const QWidget *steuerelement)
{
    return steuerelement && unterZeiger
        && (unterZeiger == steuerelement || steuerelement->isAncestorOf(unterZeiger));
}

QRectF twips(const QRect &r)
{
    // QRect::right() is x + width - 1, while QRectF::right() is x + width. Converting origin and
    // size instead of the edges keeps the full extent: an area 100 pixels wide at 0 ends at 100,
    // not at 99.
    return {PixelZuTwips(r.x()), PixelZuTwips(r.y()), PixelZuTwips(r.width()), PixelZuTwips(r.height())};
}

// The popup's size in twips: as registered, or larger where its text needs more.
QSizeF popupTwips(const Helptext &popup, double breite, double höhe)
{
    // Width and height are decided separately, and the comparison is made in pixels because maß
    // counts in them. A registered size that suffices is returned as it came, without a trip
    // through pixels and back.
    const QSize maß = popup.maß(breite, höhe);
    return {maß.width() > TwipsZuPixel(breite) ? PixelZuTwips(maß.width()) : breite,
            maß.height() > TwipsZuPixel(höhe) ? PixelZuTwips(maß.height()) : höhe};
}

bool echtInnerhalb(QPoint p, const QRect &r)
{
    // The border pixels do not count. For a control at x = 100 with width 80, right() is 179, so x
    // must lie between 101 and 178.
    return p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom();
}
}

// The three references are kept, so their objects must outlive this one. The switches are read
// again on every tick, so a change takes effect without a call here.
Schnellhilfe::Schnellhilfe(const Uhr &uhr, Zeigerumgebung &umgebung, const Anzeigeschalter &schalter,
                           QObject *parent)
    : QObject(parent)
    , m_uhr(uhr)
    , m_umgebung(umgebung)
    , m_schalter(schalter)
{
    // Each timer starts again after its work, so a slow tick never piles up.
    for (QTimer *timer : {&Timer1, &Tim, &Timer2})
        timer->setSingleShot(true);
    Timer1.setInterval(45);
    Tim.setInterval(120);
    Timer2.setInterval(60);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Takt(); });
    connect(&Tim, &QTimer::timeout, this, [this] { TimTakt(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Takt(); });
}

// Defined here because destroying the unique_ptr needs the complete Helptext, which the header
// only declares.
Schnellhilfe::~Schnellhilfe() = default;

Helptext &Schnellhilfe::helptext()
{
    // Only the first call starts the timers. Nachricht and Fangen hang on those timers, so loading
    // the popup sets them going too.
    if (!m_helptext) {
        m_helptext = std::make_unique<Helptext>();
        Timer1.start();
        Tim.start();
        Timer2.start();
    }
    return *m_helptext;
}

void Schnellhilfe::HilfeAnmelden(const QString &text, int höhe, int breite, const QString &fenster,
                                 const QString &steuerelement)
{
    helptext();
    einträge.append({text, höhe, breite, fenster, steuerelement});
}

void Schnellhilfe::HilfeVerbergen()
{
    helptext().größeSetzen(0, 0);
    // Vorbereitet stays set on purpose: the entry is still chosen, so the next TimTakt can open it
    // again without choosing anew.
    Angezeigt = false;
}

QWidget *Schnellhilfe::steuerelementIn(QWidget *fenster, const HilfeEintrag &eintrag)
{
    if (!istFenster(fenster, eintrag.fenster))
        return nullptr;
    // The search goes through all levels of child widgets. The window check before it keeps equal
    // control names apart, such as "Verbinden" in both InternetTime and VAufbau.
    return fenster->findChild<QWidget *>(eintrag.steuerelement);
}

bool Schnellhilfe::hilfeAn() const
{
    // Any value other than 1 counts as off.
    return m_schalter.SchnellHilfeAn == 1;
}

void Schnellhilfe::Timer1Takt()
{
    if (hilfeAn() || m_schalter.SofortNachrichtAn) {
        Helptext &popup = helptext();
        const QPoint zeiger = m_umgebung.zeiger();
        // A chosen entry places the popup at its own size even before it opens; the instant
        // message at the size it has. Either as large as its text needs in the font in use.
        const bool eintrag = Vorbereitet && gewählt > 0;
        const double breite = eintrag ? einträge.at(gewählt - 1).breite : popup.breite();
        const double höhe = eintrag ? einträge.at(gewählt - 1).höhe : popup.höhe();
        const std::optional<QPointF> platz
            = PopupPlatz(QPointF(PixelZuTwips(zeiger.x()), PixelZuTwips(zeiger.y())), popupTwips(popup, breite, höhe),
                         twips(m_umgebung.nutzbareFläche(zeiger)), hindernisse(zeiger));
        if (platz)
            popup.platzieren(platz->x(), platz->y());
        // Without a place the popup keeps its last position and is told so here; the first tick
        // that finds a place again takes this back.
        popup.verdrängen(!platz);
    }
    // Started outside the condition, so the timer keeps running while both switches are off and
    // notices when one is turned on.
    Timer1.start();
}

QList<QRectF> Schnellhilfe::hindernisse(QPoint zeiger) const
{
    QList<QRectF> rahmen;
    for (const QRect &r : m_umgebung.hindernisse())
        rahmen.append(twips(r));
    // The control the pointer rests on in the window the user works in stays in sight.
    const QWidget *unter = m_umgebung.widgetUnter(zeiger);
    // The window itself is left out: over an empty part of it, the whole window would otherwise
    // become an obstacle and leave the popup hardly any room.
    if (unter && unter->window() == m_umgebung.aktivesFenster() && unter->window() != unter)
        rahmen.append(twips(QRect(unter->mapToGlobal(QPoint(0, 0)), unter->size())));
    return rahmen;
}

void Schnellhilfe::TimTakt()
{
    // The instant message never stands in the popup while an entry is chosen (it gives way the
    // tick before), so an open popup here is quick help's own.
    if (!hilfeAn() && Vorbereitet)
        HilfeVerbergen();
    if (hilfeAn())
        wählen();
    // After quick help was switched off, this call clears Vorbereitet, so the hiding above happens
    // once and not on every tick.
    if (Vorbereitet)
        zeigenOderVerbergen();
    Q_EMIT Nachricht();
    // The pause counts from the end of the work: if the receivers of Nachricht take 30 ms, the
    // next tick comes about 150 ms after this one began.
    Tim.start();
}

void Schnellhilfe::Timer2Takt()
{
    Q_EMIT Fangen();
    Timer2.start();
}

void Schnellhilfe::wählen()
{
    QWidget *aktiv = m_umgebung.aktivesFenster();
    if (!aktiv)
        return;
    const QPoint zeiger = m_umgebung.zeiger();
    // The first match in order of registration wins. If no entry matches, nothing changes here,
    // and closing is left to zeigenOderVerbergen.
    for (int i = 0; i < einträge.size(); ++i) {
        const HilfeEintrag &eintrag = einträge.at(i);
        QWidget *steuerelement = steuerelementIn(aktiv, eintrag);
        if (!steuerelement)
            continue;
        const QRect rechteck(steuerelement->mapToGlobal(QPoint(0, 0)), steuerelement->size());
        if (!echtInnerhalb(zeiger, rechteck) || !steuerelement->isVisible() || !steuerelement->isEnabled())
            continue;
        // Moving straight from one control to another, say from entry 3 to index 4 (number 5),
        // drops the old choice so that the new one is prepared below.
        if (i + 1 != gewählt)
            Vorbereitet = false;
        // An entry already prepared must be left alone. Preparing it again on every tick would set
        // the popup's size to zero and renew m_gewähltMs each time, so it could not stay open.
        if (Vorbereitet)
            return;
        Vorbereitet = true;
        gewählt = i + 1;
        m_steuerelement = steuerelement;
        // Measured once, at the moment of choice; zeigenOderVerbergen tests the pointer against
        // this rectangle until the next choice.
        m_rechteck = rechteck;
        m_gewähltMs = m_uhr.monotonMs();
        Helptext &popup = helptext();
        popup.textSetzen(eintrag.text, Qt::AlignLeft);
        popup.größeSetzen(0, 0);
        popup.ini(false);
        return;
    }
}

void Schnellhilfe::zeigenOderVerbergen()
{
    const QPoint zeiger = m_umgebung.zeiger();
    const bool drin = m_rechteck.contains(zeiger);
    // The rectangle alone is not enough, since another widget or window may lie over the control.
    // If the control has been destroyed, the QPointer is null and this is false, which closes the
    // popup.
    const bool unterZeiger = istSteuerelement(m_umgebung.widgetUnter(zeiger), m_steuerelement);
    Helptext &popup = helptext();
    // Choosing and opening can fall in the same tick. While the clock still shows the millisecond
    // of the choice, the popup stays closed, and a later tick opens it.
    if (!popup.offen() && m_uhr.monotonMs() != m_gewähltMs && drin && hilfeAn() && unterZeiger) {
        const HilfeEintrag &eintrag = einträge.at(gewählt - 1);
        // Width comes first here, but height comes first in an entry: 620, 1200 in the table opens
        // 1200 wide and 620 high.
        popup.größeSetzen(eintrag.breite, eintrag.höhe);
        popup.ini(false);
        Angezeigt = true;
    }
    if (!drin || !hilfeAn() || !unterZeiger) {
        popup.größeSetzen(0, 0);
        Vorbereitet = false;
        Angezeigt = false;
    }
}

void Schnellhilfe::TexteLaden()
{
    // Meant to run once. A second run would append every entry again, and the copies would never
    // be chosen because wählen stops at the first match.
    const QList<HilfeEintrag> tabelle = {
        {u"Stoppt  den Countdown"_s, 620, 1200, u"AbschaltenFrage"_s, u"StopenKv"_s},
        {u"Testet den einge- stellten   Energie- sparmodus"_s, 920, 1700, u"EnergiesparmodusFRM"_s, u"Command2"_s},
        {u"Behebt bekannte Probleme beim Energiesparmodus un- ter Win XP"_s, 920, 2640, u"EnergiesparmodusFRM"_s, u"Problembeheben"_s},
        {u"Aktiviert / deaktiviert  den Energiesparmodus. Setzt / löscht   Symbol   in   der Taskleiste"_s, 1210, 2510, u"EnergiesparmodusFRM"_s, u"EnergiesparmodusAktivieren"_s},
        {u"Bei  Aktivierung wird  der Computer nach Auktionsende, wenn keine wei- tere Auktion zum Zeitpunkt ersteigert werden muß, in den  Energiesparmo- dus versetzt"_s, 1500, 3490, u"EnergiesparmodusFRM"_s, u"AuktionSparen"_s},
        {u"Bei  Auswahl wird  der Standbymodus benutzt."_s, 640, 2210, u"EnergiesparmodusFRM"_s, u"Standby_Modus"_s},
        {u"Bei Auswahl wird der Ruhemodus    benutzt."_s, 640, 2120, u"EnergiesparmodusFRM"_s, u"Ruhemodus_Modus"_s},
        {u"Schließt das Menü."_s, 340, 1850, u"EnergiesparmodusFRM"_s, u"Abbrechen_Modus"_s},
        {u"Speichert Auktion"_s, 360, 1750, u"frmAddItem"_s, u"cmdOK"_s},
        {u"Schließt das Menü."_s, 340, 1850, u"frmAddItem"_s, u"cmdCancel"_s},
        {u"Neue Artikelnummer einge- ben  /  Auktion  hinzufügen"_s, 640, 2620, u"frmAnzeige"_s, u"NeueAuktion"_s},
        {u"Ändert Ihr Gebot für   die   Auktion."_s, 640, 1760, u"frmAnzeige"_s, u"Gebotaendern"_s},
        {u"Löscht     mar- kierte Auktion"_s, 640, 1450, u"frmAnzeige"_s, u"LöscheAuktion"_s},
        {u"Ruft Auktion  im Internet Explorer  auf. Sie sind so- fort eingeloggt."_s, 920, 2500, u"frmAnzeige"_s, u"ZurAuktion"_s},
        {u"Importiert Auktion- en aus  Mein eBay"_s, 640, 1880, u"frmAnzeige"_s, u"MeinEbay"_s},
        {u"Durch  Doppelklick  kön- nen Sie Ihr Gebot für die Auktion ändern."_s, 920, 2480, u"frmAnzeige"_s, u"AuktionAN"_s},
        {u"Hier können Sie ei- nen  anderen   Zeit- server   auswählen. "_s, 920, 1860, u"InternetTime"_s, u"ZeitServer"_s},
        {u"Holt  die genaue Zeit von einem Zeitserver."_s, 630, 2050, u"InternetTime"_s, u"Verbinden"_s},
        {u"Synchronisieren  Sie    Ihre Systemzeit mit der genauen Internetzeit"_s, 920, 2590, u"InternetTime"_s, u"Syn"_s},
        {u"Speichert die Einstellungen"_s, 640, 1300, u"LogIN"_s, u"Speichern"_s},
        {u"Bricht Menü ab."_s, 340, 1580, u"LogIN"_s, u"Abbrechen"_s},
        {u"Wie viele Sekunden vor Auktionsende bieten. Bei nicht gewonnen erhöhen."_s, 640, 3600, u"LogIN"_s, u"BieterZeitKv"_s},
        {u"Wieviele  Auktionen  dürfen gleichzeitig aktualisiert werden? Bei DSL 1000=  8, Bei DSL 2000=15,  Bei DSL 3000=20, Bei DSL 6000=30 und  nach Computer"_s, 1200, 3780, u"LogIN"_s, u"SockelKv"_s},
        {u"Wählen Sie eine Verbindung Aus."_s, 640, 1640, u"VAufbau"_s, u"VerbindungenCom"_s},
        {u"Auswählen wenn Sie Analog  oder ISDN  benutzen."_s, 920, 1650, u"VAufbau"_s, u"AnalogISDN_OP"_s},
        {u"Auswählen  wenn Sie DSL mit DFÜ Konto   benutzen."_s, 920, 1750, u"VAufbau"_s, u"DSL_OP"_s},
        {u"Auswählen wenn  Sie  LAN mit Router oder die Verbindung sel- ber herstellen  möchten  (AOL)."_s, 920, 3020, u"VAufbau"_s, u"LAN_OP"_s},
        {u"Verbindung mit dem Internet     herstellen."_s, 640, 2000, u"VAufbau"_s, u"Verbinden"_s},
        {u"Verbindung mit dem Internet        trennen."_s, 640, 2000, u"VAufbau"_s, u"Auflegen"_s},
        {u"Schließt das Menü."_s, 340, 1850, u"VAufbau"_s, u"Command1"_s},
    };
    for (const HilfeEintrag &e : tabelle)
        HilfeAnmelden(e.text, e.höhe, e.breite, e.fenster, e.steuerelement);
}
