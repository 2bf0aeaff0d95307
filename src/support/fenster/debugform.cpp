/*
 * Shows the event log behind an access prompt, both in one window whose two sets of controls are
 * shown in turn. The constructor works out one scale for both layouts, and logViewZeigen() uses it
 * to size the window for the set on view. Log changes arrive by signal and refresh the text even
 * while the prompt is up or the window is hidden. The log and the settings are held by reference,
 * so both must outlive the window.
 */
#include "debugform.h"

#include "debuglog.h"
#include "einstellungen.h"
#include "fenster.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

using namespace Qt::StringLiterals;

DebugForm::DebugForm(DebugLog &log, const Einstellungen &einstellungen, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Debug_Text(new QPlainTextEdit(this))
    , AusgabeP(new QCheckBox(u"Ausgabe"_s, this))
    , Schließen(new QPushButton(u"Schließen"_s, this))
    , ComReTaste(new QPushButton(u"Resurcen"_s, this))
    , IEanzeigen(new QPushButton(u"IE anzeigen"_s, this))
    , TextCKv(new QLineEdit(this))
    , Commandmm(new QPushButton(u"OK"_s, this))
    , m_log(log)
    , m_einstellungen(einstellungen)
{
    setWindowTitle(u"Ereignisse"_s);
    Debug_Text->setReadOnly(true);
    Debug_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    IEanzeigen->setObjectName(u"IEanzeigen"_s);
    TextCKv->setEchoMode(QLineEdit::Password);
    // The design's twips at the scale where every text fits in the font in use.
    const QList<TwipsPlatz> plätze = {
        {Debug_Text, {60, 60, 7920, 4320}},  {AusgabeP, {120, 4500, 1500, 300}},
        {Schließen, {6480, 4500, 1500, 375}}, {ComReTaste, {4860, 4500, 1500, 375}},
        {IEanzeigen, {3240, 4500, 1500, 375}}, {TextCKv, {120, 240, 3600, 375}},
        {Commandmm, {3960, 240, 1500, 375}},
    };
    // 5745 is the width of the prompt, the narrower of the two layouts: a title that fits there
    // fits the log view too. The scale must be set before logViewZeigen() runs, which multiplies
    // by it.
    m_maßstab = PixelJeTwip(plätze, 5745, {windowTitle()});
    TwipsPlatzieren(plätze, m_maßstab);
    // Set before the signal is connected, so taking over the log's state does not write it back.
    AusgabeP->setChecked(m_log.ausgabe());

    connect(AusgabeP, &QCheckBox::toggled, this, [this](bool an) { m_log.setAusgabe(an); });
    connect(Schließen, &QPushButton::clicked, this, &QWidget::hide);
    connect(Commandmm, &QPushButton::clicked, this, [this] { zugangPrüfen(); });
    connect(TextCKv, &QLineEdit::returnPressed, this, [this] { zugangPrüfen(); });
    connect(&m_log, &DebugLog::geaendert, this, [this] { textAnzeigen(); });
    textAnzeigen();
    logViewZeigen(false);
}

// Each opening goes back to the prompt, even if the log view was showing. The size is switched
// before centring, which reads the current frame.
void DebugForm::KvABKv()
{
    logViewZeigen(false);
    FensterZentrieren(this);
    show();
}

void DebugForm::zugangPrüfen()
{
    // The code is read at each attempt, so a changed setting counts without a new window. The
    // comparison is exact, case included; a wrong entry hides the window.
    if (TextCKv->text() == m_einstellungen.lesen(Einstellung::DebugZugang)) {
        logViewZeigen(true);
        FensterZentrieren(this);
    } else {
        hide();
    }
}

void DebugForm::logViewZeigen(bool zeigen)
{
    TextCKv->setVisible(!zeigen);
    Commandmm->setVisible(!zeigen);
    Debug_Text->setVisible(zeigen);
    AusgabeP->setVisible(zeigen);
    Schließen->setVisible(zeigen);
    ComReTaste->setVisible(zeigen);
    IEanzeigen->setVisible(zeigen);
    const QSizeF twips = zeigen ? QSizeF(8160, 5535) : QSizeF(5745, 1245);
    // Rounded up so that no control loses a pixel at the edge. At 1/15 pixel per twip the prompt
    // becomes 383 by 83 pixels, the log view 544 by 369.
    const QSize größe(static_cast<int>(std::ceil(twips.width() * m_maßstab)),
                      static_cast<int>(std::ceil(twips.height() * m_maßstab)));
    setFixedSize(größe);
}

void DebugForm::textAnzeigen()
{
    // The whole text is set anew because the log also drops old lines at its front; the view then
    // has to be scrolled back to the newest line.
    Debug_Text->setPlainText(m_log.text());
    Debug_Text->verticalScrollBar()->setValue(Debug_Text->verticalScrollBar()->maximum());
}

void DebugForm::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window, so the object and its connections live on and KvABKv() can
    // show it again.
    event->ignore();
    hide();
}
