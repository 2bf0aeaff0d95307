#include "auktionsfarben.h"

#include "auktionstabelle.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace {
QColor textfarbe(int farbe)
{
    if (farbe == AuctionEntry::GrauText)
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF);
}
}

QVariant AuktionsFarben::data(const QModelIndex &index, int role) const
{
    if (role != Qt::ForegroundRole)
        return QIdentityProxyModel::data(index, role);
    const QVariant farbe = QIdentityProxyModel::data(index, AuktionsTabelle::FarbeRolle);
    if (!farbe.isValid())
        return {};
    return QBrush(textfarbe(farbe.value<int>()));
}
