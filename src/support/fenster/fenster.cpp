/*
 * Lays out windows whose design is given in twips, and centres them. PixelJeTwip() finds the one
 * scale at which the texts and titles fit, and TwipsPlatzieren() then applies it to the same list
 * of controls. Windows with a Qt layout instead get room for their title through TitelPlatz().
 * Title widths are estimated from the application font.
 */
#include "fenster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
int titelBreite(const QString &titel)
{
    // Window managers set captions in a bold face of about the desktop's font; icon, buttons and
    // their gaps take some six line heights.
    QFont schrift = QApplication::font();
    schrift.setBold(true);
    const QFontMetrics maße(schrift);
    return maße.horizontalAdvance(titel) + 6 * maße.height();
}

// Check boxes and push buttons count as well, being QAbstractButtons; an input field does not, as
// its content may scroll.
bool hatText(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w);
}

// At 96 dpi, also assumed when there is no screen, this gives 15 twips per pixel.
double twipsJePixel()
{
    const QScreen *bildschirm = QGuiApplication::primaryScreen();
    return 1440.0 / (bildschirm ? bildschirm->logicalDotsPerInchX() : 96.0);
}
}

int TwipsZuPixel(double twips)
{
    return static_cast<int>(std::lround(twips / twipsJePixel()));
}

// Not rounded, so that TwipsZuPixel() leads back to the same pixel count.
double PixelZuTwips(int pixel)
{
    return pixel * twipsJePixel();
}

void FormMittig(const QWidget *eltern, QWidget *kind)
{
    const QRect e = eltern->frameGeometry();
    const QRect k = kind->frameGeometry();
    kind->move(e.left() + e.width() / 2 - k.width() / 2, e.top() + e.height() / 2 - k.height() / 2);
}

void FensterZentrieren(QWidget *fenster)
{
    const QScreen *bildschirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    if (!bildschirm)
        return;
    const QRect b = bildschirm->geometry();
    const QRect f = fenster->frameGeometry();
    fenster->move(b.left() + b.width() / 2 - f.width() / 2, b.top() + b.height() / 2 - f.height() / 2);
}

int TitelBreite(const QWidget *fenster)
{
    return titelBreite(fenster->windowTitle());
}

// May be called again after the title changes: the spacer is found by its object name and only its
// width is set anew.
void TitelPlatz(QWidget *fenster)
{
    // The room goes into the layout as a row of no height, so that the layout keeps deciding
    // the window's size from everything it holds.
    const auto *hauptfenster = qobject_cast<const QMainWindow *>(fenster);
    QWidget *fläche = hauptfenster && hauptfenster->centralWidget() ? hauptfenster->centralWidget() : fenster;
    QLayout *layout = fläche->layout();
    auto *platz = fläche->findChild<QWidget *>(u"Titelplatz"_s, Qt::FindDirectChildrenOnly);
    if (!platz) {
        auto *box = qobject_cast<QBoxLayout *>(layout);
        auto *raster = qobject_cast<QGridLayout *>(layout);
        // Also taken when there is no layout at all, as both casts then give null; past this block
        // layout can be used without a check.
        if (!box && !raster) {
            fenster->setMinimumWidth(TitelBreite(fenster));
            return;
        }
        platz = new QWidget(fläche);
        platz->setObjectName(u"Titelplatz"_s);
        platz->setFixedHeight(0);
        if (box)
            box->addWidget(platz);
        else
            raster->addWidget(platz, raster->rowCount(), 0, 1, std::max(1, raster->columnCount()));
    }
    const QMargins ränder = layout->contentsMargins();
    // The layout adds its margins around the spacer, so they are taken off first: a title of 300
    // pixels with margins of 9 on each side needs 282.
    platz->setMinimumWidth(TitelBreite(fenster) - ränder.left() - ränder.right());
}

// Starts from the screen's own scale and only grows, so the proportions of the design stay the
// same for all controls. At 96 dpi that is 1/15, about 0.067; a button 1500 twips wide whose text
// needs 120 pixels raises it to 0.08. The twips sizes and fensterBreite are divisors and must not
// be zero.
double PixelJeTwip(const QList<TwipsPlatz> &steuerelemente, double fensterBreite, const QStringList &titel)
{
    double faktor = 1 / twipsJePixel();
    for (const TwipsPlatz &p : steuerelemente) {
        // A control without a text of its own asks only for its minimum height; width 0 leaves the
        // scale alone.
        const QSize nötig = hatText(p.steuerelement) ? p.steuerelement->sizeHint()
                                                      : QSize(0, p.steuerelement->minimumSizeHint().height());
        faktor = std::max({faktor, nötig.width() / p.twips.width(), nötig.height() / p.twips.height()});
    }
    for (const QString &t : titel)
        faktor = std::max(faktor, titelBreite(t) / fensterBreite);
    return faktor;
}

void TwipsPlatzieren(const QList<TwipsPlatz> &steuerelemente, double pixelJeTwip)
{
    for (const TwipsPlatz &p : steuerelemente) {
        const QRectF &r = p.twips;
        // Positions go to the nearest pixel, sizes up: rounding a size down could cut off the text
        // the scale was chosen for.
        p.steuerelement->setGeometry(static_cast<int>(std::lround(r.left() * pixelJeTwip)),
                                     static_cast<int>(std::lround(r.top() * pixelJeTwip)),
                                     static_cast<int>(std::ceil(r.width() * pixelJeTwip)),
                                     static_cast<int>(std::ceil(r.height() * pixelJeTwip)));
    }
}
