#include "auktionsfarben.h"

#include "auktionstabelle.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {
constexpr double LesbarAb = 4.5;

double leuchtdichte(const QColor &c)
{
    const auto kanal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

QColor textfarbe(Zeilenfarbe farbe)
{
    switch (farbe) {
    case Zeilenfarbe::Orange: return QColor(255, 128, 0);
    case Zeilenfarbe::Rot: return QColor(255, 0, 0);
    case Zeilenfarbe::Grau: {
        const QPalette farben = QGuiApplication::palette();
        return Lesbar(farben.color(QPalette::Disabled, QPalette::Text), farben.color(QPalette::Base));
    }
    case Zeilenfarbe::Schwarz: break;
    }
    return QColor(0, 0, 0);
}
}

double Kontrastverhältnis(const QColor &a, const QColor &b)
{
    const double la = leuchtdichte(a);
    const double lb = leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Lesbar(const QColor &farbe, const QColor &grund)
{
    // Toward whichever end lies farther from the ground; that end always reaches 4.5:1.
    const QColor ziel = leuchtdichte(grund) > 0.18 ? QColor(0, 0, 0) : QColor(255, 255, 255);
    QColor c = farbe;
    for (int schritt = 1; schritt <= 20 && Kontrastverhältnis(c, grund) < LesbarAb; ++schritt) {
        const double t = schritt / 20.0;
        c = QColor::fromRgbF(float(farbe.redF() + (ziel.redF() - farbe.redF()) * t),
                             float(farbe.greenF() + (ziel.greenF() - farbe.greenF()) * t),
                             float(farbe.blueF() + (ziel.blueF() - farbe.blueF()) * t));
    }
    return c;
}

QVariant AuktionsFarben::data(const QModelIndex &index, int role) const
{
    if (role == Qt::FontRole) {
        // The number column is as wide as a number in the plain font.
        if (index.column() == AuktionsTabelle::Nummer
            || !QIdentityProxyModel::data(index, AuktionsTabelle::GewonnenRolle).toBool())
            return QIdentityProxyModel::data(index, role);
        QFont fett = QGuiApplication::font();
        fett.setBold(true);
        return fett;
    }
    if (role != Qt::ForegroundRole)
        return QIdentityProxyModel::data(index, role);
    const QVariant farbe = QIdentityProxyModel::data(index, AuktionsTabelle::FarbeRolle);
    if (!farbe.isValid())
        return {};
    return QBrush(textfarbe(farbe.value<Zeilenfarbe>()));
}
