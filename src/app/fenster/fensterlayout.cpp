/*
 * Scales a layout recorded at start to another window size. FormFest stores the reference size,
 * rectangles and shares; steuerelemente and spalten compute from them without changing them, so
 * repeated resizing adds up no rounding errors.
 */
#include "fensterlayout.h"

#include <cmath>

void FensterLayout::FormFest(double breite, double höhe, const QList<Rechteck> &steuerelemente,
                             const QList<Anteile> &anteile, const QList<double> &spaltenBreiten,
                             const QList<double> &spaltenAnteile)
{
    m_breite = breite;
    m_höhe = höhe;
    m_rechtecke = steuerelemente;
    m_anteile = anteile;
    m_spaltenBreiten = spaltenBreiten;
    m_spaltenAnteile = spaltenAnteile;
}

QList<FensterLayout::Rechteck> FensterLayout::steuerelemente(double breite, double höhe) const
{
    // D and E carry an extra 1, and 1 comes off again after rounding: with 1000 twips more width D
    // is 1001, and a width of 1695 with share 0.2 becomes round(1895.2) - 1 = 1894.
    const double d = breite - m_breite + 1;
    const double e = höhe - m_höhe + 1;
    QList<Rechteck> ergebnis;
    for (qsizetype i = 0; i < m_rechtecke.size(); ++i) {
        const Rechteck &r = m_rechtecke.at(i);
        const Anteile &a = m_anteile.at(i);
        ergebnis.append({std::round(r.top + e * a.top) - 1, std::round(r.left + d * a.left) - 1,
                         std::round(r.height + e * a.height) - 1, std::round(r.width + d * a.width) - 1});
    }
    return ergebnis;
}

QList<double> FensterLayout::spalten(double breite) const
{
    QList<double> ergebnis;
    for (qsizetype i = 0; i < m_spaltenBreiten.size(); ++i)
        ergebnis.append(m_spaltenBreiten.at(i) + (breite - m_breite) * m_spaltenAnteile.value(i));
    return ergebnis;
}
