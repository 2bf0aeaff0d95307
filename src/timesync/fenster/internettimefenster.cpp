/*
 * Shows the state that InternetTime holds and turns clicks, menu entries and shortcuts into calls
 * on it. Control leaves through the connections made in the constructor; state comes back through
 * the signal geaendert, on which anzeigen() copies texts and enabled flags into the widgets. The
 * window keeps no measurement of its own, so a value shown here is changed in InternetTime, not in
 * a widget. Hiding the window ends neither the connections nor a query under way.
 */
#include "internettimefenster.h"

#include "fenster.h"
#include "internettime.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The window stores a reference to zeit, which therefore has to outlive it. anzeigen() runs once
// at the end, after all widgets and actions exist, because it writes to each kind of them without
// a null check.
InternetTimeFenster::InternetTimeFenster(InternetTime &zeit, QWidget *parent)
    : QMainWindow(parent, Qt::Dialog)
    , m_zeit(zeit)
{
    setWindowTitle(u" Ombrix  I Time"_s);
    auto *fläche = new QWidget(this);
    setCentralWidget(fläche);

    ser = new QLabel(u"Bitte  wählen  Sie  einen  Zeitserver  aus"_s, fläche);
    ZeitServer = new QComboBox(fläche);
    ZeitServer->setEditable(false);
    // The filter sees the list's events before the list does, which is what lets eventFilter()
    // hold back key presses.
    ZeitServer->installEventFilter(this);
    Lab = new QLabel(u"System   Zeit"_s, fläche);
    SystemZeit = new QLabel(fläche);
    Label2 = new QLabel(u"Internet    Zeit"_s, fläche);
    InternetZeit = new QLabel(fläche);
    InternetZeit->setWordWrap(true);
    Abweichung = new QLabel(fläche);
    Ntp = new QLabel(fläche);
    Versatz = new QLabel(fläche);
    Versatz->setWordWrap(true);
    Hinweis = new QLabel(fläche);
    // Texts that come later break into lines rather than run past the window's edge.
    for (QLabel *wert : {Abweichung, Ntp, Hinweis})
        wert->setWordWrap(true);
    Verbinden = new QPushButton(u"&Verbinden"_s, fläche);
    Syn = new QPushButton(u"&Synchronisieren"_s, fläche);
    // Quick help finds the window and its controls by these names.
    setObjectName(u"InternetTime"_s);
    ser->setObjectName(u"ser"_s);
    ZeitServer->setObjectName(u"ZeitServer"_s);
    Lab->setObjectName(u"Lab"_s);
    SystemZeit->setObjectName(u"SystemZeit"_s);
    Label2->setObjectName(u"Label2"_s);
    InternetZeit->setObjectName(u"InternetZeit"_s);
    Abweichung->setObjectName(u"Abweichung"_s);
    Ntp->setObjectName(u"Ntp"_s);
    Versatz->setObjectName(u"Versatz"_s);
    Hinweis->setObjectName(u"Hinweis"_s);
    Verbinden->setObjectName(u"Verbinden"_s);
    Syn->setObjectName(u"Syn"_s);
    for (QLabel *wert : {SystemZeit, InternetZeit})
        wert->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *raster = new QGridLayout(fläche);
    raster->addWidget(ser, 0, 0, 1, 2);
    raster->addWidget(ZeitServer, 1, 0, 1, 2);
    raster->addWidget(Lab, 2, 0);
    raster->addWidget(Label2, 2, 1);
    raster->addWidget(SystemZeit, 3, 0);
    raster->addWidget(InternetZeit, 3, 1);
    raster->addWidget(Abweichung, 4, 0, 1, 2);
    raster->addWidget(Ntp, 5, 0, 1, 2);
    raster->addWidget(Versatz, 6, 0, 1, 2);
    raster->addWidget(Hinweis, 7, 0, 1, 2);
    raster->addWidget(Verbinden, 8, 0);
    raster->addWidget(Syn, 8, 1);
    // Both columns are at least one and a half times as wide as a full date and time, so digits
    // that change with the clock do not shift the layout: a text 120 pixels wide gives a column of
    // 180.
    raster->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(u"00.00.0000 00:00:00"_s) * 3 / 2);
    raster->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(u"00.00.0000 00:00:00"_s) * 3 / 2);

    TitelPlatz(this);
    Zeit_M = menuBar()->addMenu(u"Zeit"_s);
    AutoVerbinden_Kv = Zeit_M->addAction(u"Auto Verbinden "_s);
    AutoVerbinden_Kv->setShortcut(QKeySequence(u"Ctrl+A"_s));
    Verbinden_M = Zeit_M->addAction(u"Verbinden"_s);
    Verbinden_M->setShortcut(QKeySequence(u"Ctrl+V"_s));
    Zeit_M->addSeparator();
    Syn_M = Zeit_M->addAction(u"Synchronisieren"_s);
    Syn_M->setShortcut(QKeySequence(u"Ctrl+S"_s));
    Beenden_M = menuBar()->addAction(u"Schließen"_s);

    // The two flags are automatik and schließen. The button and "Verbinden" pass false for both,
    // so the query ends with the time shown; "Auto Verbinden" passes true first, which makes
    // InternetTime go on to set the clock and try further servers after a failure.
    connect(Verbinden, &QPushButton::clicked, &m_zeit, [this] { m_zeit.ZeitAbfrage(false, false); });
    connect(Verbinden_M, &QAction::triggered, &m_zeit, [this] { m_zeit.ZeitAbfrage(false, false); });
    connect(AutoVerbinden_Kv, &QAction::triggered, &m_zeit, [this] { m_zeit.ZeitAbfrage(true, false); });
    connect(Syn, &QPushButton::clicked, &m_zeit, [this] { m_zeit.Synchronisieren(); });
    connect(Syn_M, &QAction::triggered, &m_zeit, [this] { m_zeit.Synchronisieren(); });
    connect(Beenden_M, &QAction::triggered, this, &QWidget::hide);
    // The signal activated comes from a choice by the user and not from setCurrentIndex(), so the
    // selection made in anzeigen() is not sent back as a new choice.
    connect(ZeitServer, &QComboBox::activated, &m_zeit, [this](int wahl) { m_zeit.serverWählen(wahl); });
    connect(&m_zeit, &InternetTime::geaendert, this, [this] { anzeigen(); });
    connect(&m_zeit, &InternetTime::verbergen, this, &QWidget::hide);
    // A query can end while the window is hidden; the focus is then left as it is.
    connect(&m_zeit, &InternetTime::serverFokus, this, [this] {
        if (ZeitServer->isVisible())
            ZeitServer->setFocus();
    });
    anzeigen();
}

// Runs on every geaendert, which the 30 ms tick of InternetTime emits too. The list is therefore
// compared first and refilled just when its entries differ: clearing it on each tick would disturb
// a list the user has open.
void InternetTimeFenster::anzeigen()
{
    const QStringList server = m_zeit.zeitServer();
    QStringList gezeigt;
    for (int i = 0; i < ZeitServer->count(); ++i)
        gezeigt.append(ZeitServer->itemText(i));
    if (gezeigt != server) {
        ZeitServer->clear();
        ZeitServer->addItems(server);
    }
    // Refilling the list moves its selection to the first entry, so the index is compared after
    // that step and set back to the server InternetTime has chosen.
    if (ZeitServer->currentIndex() != m_zeit.serverWahl())
        ZeitServer->setCurrentIndex(m_zeit.serverWahl());
    SystemZeit->setText(m_zeit.SystemZeit);
    InternetZeit->setText(m_zeit.InternetZeit);
    Abweichung->setText(m_zeit.Abweichung);
    Ntp->setText(m_zeit.NtpText);
    // The remark on the page's date takes a second line, and none when it is empty.
    Versatz->setText(m_zeit.DatumText.isEmpty() ? m_zeit.VersatzText : m_zeit.VersatzText + u'\n' + m_zeit.DatumText);
    Hinweis->setText(m_zeit.Hinweis);
    // A button and its menu entry follow the same flag. Disabling the action also disables its
    // shortcut, so Ctrl+V cannot start a query while the button is grey.
    Verbinden->setEnabled(m_zeit.VerbindenAn);
    Verbinden_M->setEnabled(m_zeit.VerbindenAn);
    AutoVerbinden_Kv->setEnabled(m_zeit.VerbindenAn);
    Syn->setEnabled(m_zeit.SynAn);
    Syn_M->setEnabled(m_zeit.SynAn);
    ZeitServer->setEnabled(m_zeit.ServerAn);
}

bool InternetTimeFenster::eventFilter(QObject *objekt, QEvent *event)
{
    // Typing in the server list is swallowed; the list keeps the focus.
    if (objekt == ZeitServer && event->type() == QEvent::KeyPress) {
        ZeitServer->setFocus();
        // Returning true ends the handling of the key press, so letters and arrow keys cannot
        // change the server. Other event types, such as mouse clicks, go on to the list as usual.
        return true;
    }
    return QMainWindow::eventFilter(objekt, event);
}

void InternetTimeFenster::showEvent(QShowEvent *event)
{
    // How the system keeps its clock may have changed since the window was last shown.
    m_zeit.ntpAbfragen();
    QMainWindow::showEvent(event);
}

void InternetTimeFenster::closeEvent(QCloseEvent *event)
{
    // Without ignore() Qt would carry on with closing the window; ignored, the event leaves just
    // the hide() below to take effect.
    event->ignore();
    hide();
}
