#pragma once

class QWidget;

// Window geometry is given in twips: 1440 to the logical inch.
int TwipsZuPixel(double twips);
double PixelZuTwips(int pixel);

// Places child centred over parent.
void FormMittig(const QWidget *eltern, QWidget *kind);

// Centres the window on its screen.
void FensterZentrieren(QWidget *fenster);
