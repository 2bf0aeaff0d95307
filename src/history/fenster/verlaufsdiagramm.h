#pragma once

#include "verlaufseintrag.h"

#include <QWidget>

class QChart;
class QChartView;

// The history's chart: what was spent per month (bars), and each auction's final price against
// the user's maximum (points), with the line where the two are equal: points above it went
// higher than the user would go.
class Verlaufsdiagramm : public QWidget
{
    Q_OBJECT
public:
    explicit Verlaufsdiagramm(QWidget *parent = nullptr);

    void zeigen(const QList<Verlaufseintrag> &zeilen);

    QChart *monate() const;
    QChart *preise() const;

private:
    QChartView *m_monate;
    QChartView *m_preise;
};
