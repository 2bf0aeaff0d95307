#pragma once

#include <QIdentityProxyModel>

// The auction list as the list view shows it: each row's colour from the table turned into the
// text colour, grey text in the palette's disabled text colour.
class AuktionsFarben : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
