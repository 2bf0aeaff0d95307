#include "auktionsfarben.h"

#include "auktionstabelle.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace {
QColor textfarbe(Zeilenfarbe farbe)
{
    switch (farbe) {
    case Zeilenfarbe::Orange: return QColor(255, 128, 0);
    case Zeilenfarbe::Rot: return QColor(255, 0, 0);
    case Zeilenfarbe::Grau: return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    case Zeilenfarbe::Schwarz: break;
    }
    return QColor(0, 0, 0);
}
}

QVariant AuktionsFarben::data(const QModelIndex &index, int role) const
{
    if (role != Qt::ForegroundRole)
        return QIdentityProxyModel::data(index, role);
    const QVariant farbe = QIdentityProxyModel::data(index, AuktionsTabelle::FarbeRolle);
    if (!farbe.isValid())
        return {};
    return QBrush(textfarbe(farbe.value<Zeilenfarbe>()));
}
