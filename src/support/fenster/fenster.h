#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>

class QWidget;

// Window geometry is given in twips: 1440 to the logical inch.
int TwipsZuPixel(double twips);
double PixelZuTwips(int pixel);

// Places child centred over parent.
void FormMittig(const QWidget *eltern, QWidget *kind);

// Centres the window on its screen.
void FensterZentrieren(QWidget *fenster);

// The width in pixels a title bar needs to show the window's caption whole, beside the icon and
// the buttons the window manager puts there.
int TitelBreite(const QWidget *fenster);

// Makes the window at least as wide as its caption needs; called again after the caption changes.
void TitelPlatz(QWidget *fenster);

// A control and its place at design, in twips (left, top, width, height).
struct TwipsPlatz
{
    QWidget *steuerelement;
    QRectF twips;
};

// The scale in pixels per twip at which each control shows its whole text (and a text box its
// whole line) in the font in use, and the window of the given width its longest caption; never
// below the screen's own scale.
double PixelJeTwip(const QList<TwipsPlatz> &steuerelemente, double fensterBreite, const QStringList &titel);

// Places the controls at that scale.
void TwipsPlatzieren(const QList<TwipsPlatz> &steuerelemente, double pixelJeTwip);
