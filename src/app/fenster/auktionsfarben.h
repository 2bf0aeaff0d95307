#pragma once

#include <QIdentityProxyModel>

// The contrast of two colours as the accessibility guidelines (WCAG 2) measure it: 1 to 21.
double Kontrastverhältnis(const QColor &a, const QColor &b);

// The colour, moved toward black or white as far as it takes to read as text on the ground
// (a contrast of at least 4.5:1).
QColor Lesbar(const QColor &farbe, const QColor &grund);

// The auction list as the list view shows it: each row's colour from the table turned into the
// text colour, grey text in the palette's disabled text colour made readable on the list's
// ground, and a won auction in bold (all but its number, which the column is sized for).
class AuktionsFarben : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
