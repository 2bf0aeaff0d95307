/*
 * Draws two charts from the same history rows: spending per month as bars, and bid against final
 * price as points. zeigen empties both and builds series and axes anew on every call, so nothing
 * carries over from the rows shown before. In each chart the series must be added first and the
 * axes next, because a series can only be attached to an axis once both belong to the chart.
 */
#include "verlaufsdiagramm.h"

#include "verlaufssummen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// More points make the chart slow to draw and no clearer to read.
constexpr qsizetype HöchstePunktzahl = 2000;

QChartView *ansicht(const QString &titel, QWidget *eltern)
{
    auto *chart = new QChart;
    chart->setTitle(titel);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart, and the parent widget owns the view.
    auto *view = new QChartView(chart, eltern);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void leeren(QChart *chart)
{
    chart->removeAllSeries();
    // Removing the series deletes them, but removeAxis hands the axis back to the caller, so each
    // one is deleted here. axes() returns a list of its own, which makes removing during the loop
    // possible.
    for (QAbstractAxis *achse : chart->axes()) {
        chart->removeAxis(achse);
        delete achse;
    }
}

QValueAxis *euroAchse(const QString &titel, double bis)
{
    auto *achse = new QValueAxis;
    achse->setTitleText(titel);
    achse->setLabelFormat(u"%.0f"_s);
    // Five percent of headroom keeps the highest value off the edge: 200 gives a range up to 210,
    // which applyNiceNumbers then rounds. With nothing to show, 0 to 1 avoids an empty range.
    achse->setRange(0, bis > 0 ? bis * 1.05 : 1);
    achse->applyNiceNumbers();
    return achse;
}
} // namespace

Verlaufsdiagramm::Verlaufsdiagramm(QWidget *parent)
    : QWidget(parent)
    , m_monate(ansicht(u"Ausgegeben je Monat"_s, this))
    , m_preise(ansicht(u"Mein Gebot und Endpreis"_s, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_monate);
    layout->addWidget(m_preise);
}

QChart *Verlaufsdiagramm::monate() const
{
    return m_monate->chart();
}

QChart *Verlaufsdiagramm::preise() const
{
    return m_preise->chart();
}

void Verlaufsdiagramm::zeigen(const QList<Verlaufseintrag> &zeilen)
{
    QChart *monatsChart = monate();
    leeren(monatsChart);
    auto *ausgaben = new QBarSet(u"Ausgegeben (€)"_s);
    QStringList monatsNamen;
    double höchste = 0;
    // Values and month names are appended in step, since a bar finds its category only by
    // position.
    for (const Monatsausgabe &m : AusgabenJeMonat(zeilen)) {
        // Dividing by 100.0 keeps the cents: 1250 becomes 12.5.
        const double euro = m.summe.cent() / 100.0;
        *ausgaben << euro;
        monatsNamen << m.monat.toString(u"MM.yyyy"_s);
        höchste = std::max(höchste, euro);
    }
    auto *balken = new QBarSeries;
    balken->append(ausgaben);
    monatsChart->addSeries(balken);
    auto *monatsAchse = new QBarCategoryAxis;
    monatsAchse->append(monatsNamen);
    monatsChart->addAxis(monatsAchse, Qt::AlignBottom);
    balken->attachAxis(monatsAchse);
    QValueAxis *betragsAchse = euroAchse(u"€"_s, höchste);
    monatsChart->addAxis(betragsAchse, Qt::AlignLeft);
    balken->attachAxis(betragsAchse);

    QChart *preisChart = preise();
    leeren(preisChart);
    const QList<QPointF> punkte = GebotGegenEndpreis(zeilen, HöchstePunktzahl);
    // A list that reaches the limit gets the title naming it; with 1999 points the plain title
    // stays.
    preisChart->setTitle(punkte.size() < HöchstePunktzahl
                             ? u"Mein Gebot und Endpreis"_s
                             : u"Mein Gebot und Endpreis der letzten %1 Auktionen"_s.arg(HöchstePunktzahl));
    // One bound serves both directions. Points (50, 80) and (120, 90) give 120, so the line runs
    // from 0, 0 to 120, 120 and both axes start from the same range. Without points the line
    // shrinks to the origin.
    double grenze = 0;
    for (const QPointF &p : punkte)
        grenze = std::max({grenze, p.x(), p.y()});
    auto *auktionen = new QScatterSeries;
    auktionen->setName(u"Auktionen"_s);
    auktionen->setMarkerSize(7);
    auktionen->replace(punkte);
    auto *gleich = new QLineSeries;
    gleich->setName(u"Endpreis = Mein Gebot"_s);
    gleich->append(0, 0);
    gleich->append(grenze, grenze);
    preisChart->addSeries(auktionen);
    preisChart->addSeries(gleich);
    QValueAxis *gebotsAchse = euroAchse(u"Mein Gebot (€)"_s, grenze);
    QValueAxis *endpreisAchse = euroAchse(u"Endpreis (€)"_s, grenze);
    preisChart->addAxis(gebotsAchse, Qt::AlignBottom);
    preisChart->addAxis(endpreisAchse, Qt::AlignLeft);
    // Points and line share both axes; on separate scales, a point's side of the line would mean
    // nothing.
    for (QAbstractSeries *reihe : preisChart->series()) {
        reihe->attachAxis(gebotsAchse);
        reihe->attachAxis(endpreisAchse);
    }
}
