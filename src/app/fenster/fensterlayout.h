#pragma once

#include <QList>

// The main window's resize rule, in twips: each control keeps its recorded rectangle plus
// shares of the change in width (D) and height (E), and each column grows by its share of
// the change in width.
class FensterLayout
{
public:
    struct Rechteck
    {
        double top = 0;
        double left = 0;
        double height = 0;
        double width = 0;
    };

    // How a control follows the window: its top and height grow by E times the factor,
    // its left and width by D times the factor.
    struct Anteile
    {
        double top = 0;
        double left = 0;
        double height = 0;
        double width = 0;
    };

    // Records the window size and the controls' rectangles as they are at start.
    void FormFest(double breite, double höhe, const QList<Rechteck> &steuerelemente, const QList<Anteile> &anteile,
                  const QList<double> &spaltenBreiten, const QList<double> &spaltenAnteile);

    // The rectangles of the controls for a window of this size, rounded to whole twips.
    QList<Rechteck> steuerelemente(double breite, double höhe) const;

    // The column widths for a window of this width.
    QList<double> spalten(double breite) const;

private:
    double m_breite = 0;
    double m_höhe = 0;
    QList<Rechteck> m_rechtecke;
    QList<Anteile> m_anteile;
    QList<double> m_spaltenBreiten;
    QList<double> m_spaltenAnteile;
};
