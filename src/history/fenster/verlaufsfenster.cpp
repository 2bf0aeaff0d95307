/*
 * Shows the history as a table, totals and a chart, all fed from one filter. Rows go from
 * m_teile.lesen into m_modell and through m_filter, and the table, totals, chart and export all
 * take them from the filter, so they agree on what is shown. A new filter or a reload ends in
 * gefiltert, which refreshes everything at once; a single changed row comes through zeileGeändert,
 * which puts off the costly chart. m_diagrammVeraltet remembers that a redraw is due until the
 * chart's page is visible.
 */
#include "verlaufsfenster.h"

#include "uhr.h"
#include "verlaufsdiagramm.h"
#include "wiederaufnahme.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The order here is the order in the selection box.
constexpr Ausgang Ausgänge[] = {Ausgang::Gewonnen, Ausgang::Überboten, Ausgang::Fehler, Ausgang::NichtGeboten,
                                 Ausgang::Gelöscht};
}

VerlaufsFenster::VerlaufsFenster(Teile teile, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_teile(std::move(teile))
    , m_ausgang(new QComboBox(this))
    , m_suche(new QLineEdit(this))
    , m_seiten(new QTabWidget(this))
    , m_liste(new QTableView(this))
    , m_diagramm(new Verlaufsdiagramm(this))
    , m_summen(new QLabel(this))
    , m_status(new QLabel(this))
    , m_wiederAufnehmen(new QPushButton(u"Wieder aufnehmen"_s, this))
    , m_exportieren(new QPushButton(u"Exportieren …"_s, this))
    , m_schließen(new QPushButton(u"Schließen"_s, this))
{
    setWindowTitle(u"Verlauf"_s);
    setObjectName(u"Verlauf"_s);
    // This item carries no data, and that is how the filter handler recognises "no restriction".
    m_ausgang->addItem(u"Alle Ausgänge"_s);
    for (Ausgang a : Ausgänge)
        m_ausgang->addItem(AusgangWort(a), static_cast<int>(a));
    m_ausgang->setAccessibleName(u"Ausgang"_s);
    m_suche->setPlaceholderText(u"Titel oder Auktions Nr."_s);
    m_suche->setClearButtonEnabled(true);
    m_suche->setAccessibleName(u"Suche"_s);

    // Must come before the column widths and before the connection to selectionModel(): setting a
    // model creates a new selection model, and a connection to the old one would no longer report
    // anything.
    m_liste->setModel(&m_filter);
    m_liste->setAccessibleName(u"Verlaufsliste"_s);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setWordWrap(false);
    m_liste->verticalHeader()->hide();
    // Rows are one line high: 100,000 of them must not be measured one by one.
    m_liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_liste->horizontalHeader()->setStretchLastSection(true);
    // Set before sorting is enabled, because setSortingEnabled sorts at once by the indicator. The
    // list therefore starts with the latest end on top.
    m_liste->horizontalHeader()->setSortIndicator(Verlaufsmodell::Ende, Qt::DescendingOrder);
    m_liste->setSortingEnabled(true);
    m_liste->setColumnWidth(Verlaufsmodell::Titel, 260);
    m_liste->setColumnWidth(Verlaufsmodell::Ende, 140);
    m_seiten->addTab(m_liste, u"Liste"_s);
    m_seiten->addTab(m_diagramm, u"Diagramm"_s);
    m_status->setWordWrap(true);
    m_wiederAufnehmen->setEnabled(false);

    auto *filterzeile = new QHBoxLayout;
    filterzeile->addWidget(new QLabel(u"Ausgang:"_s, this));
    filterzeile->addWidget(m_ausgang);
    filterzeile->addSpacing(12);
    filterzeile->addWidget(new QLabel(u"Suche:"_s, this));
    filterzeile->addWidget(m_suche, 1);
    auto *knöpfe = new QHBoxLayout;
    knöpfe->addWidget(m_wiederAufnehmen);
    knöpfe->addWidget(m_exportieren);
    knöpfe->addStretch(1);
    knöpfe->addWidget(m_schließen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterzeile);
    layout->addWidget(m_seiten, 1);
    layout->addWidget(m_summen);
    layout->addWidget(m_status);
    layout->addLayout(knöpfe);
    resize(900, 560);

    connect(m_ausgang, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant wert = m_ausgang->currentData();
        m_filter.ausgangSetzen(wert.isValid() ? std::optional(static_cast<Ausgang>(wert.toInt())) : std::nullopt);
        gefiltert();
    });
    connect(m_suche, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter.textSetzen(text);
        gefiltert();
    });
    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { auswahlGeändert(); });
    // A model reset empties the selection without a selectionChanged signal, so the button has to
    // be updated from here.
    connect(&m_filter, &QAbstractItemModel::modelReset, this, [this] { auswahlGeändert(); });
    connect(m_seiten, &QTabWidget::currentChanged, this, [this] { diagrammFüllen(); });
    m_diagrammTimer.setSingleShot(true);
    m_diagrammTimer.setInterval(2000);
    connect(&m_diagrammTimer, &QTimer::timeout, this, [this] { diagrammFüllen(); });
    connect(m_wiederAufnehmen, &QPushButton::clicked, this, [this] { wiederAufnehmen(); });
    connect(m_exportieren, &QPushButton::clicked, this, [this] { dateiWählen(); });
    connect(m_schließen, &QPushButton::clicked, this, &QWidget::close);
    connect(&m_teile.wiederaufnahme, &Wiederaufnahme::beendet, this, &VerlaufsFenster::wiederaufgenommen);
}

VerlaufsFenster::~VerlaufsFenster() = default;

void VerlaufsFenster::showEvent(QShowEvent *event)
{
    // What happened since the window was last open is shown when it opens again.
    if (!event->spontaneous())
        neuLaden();
    QWidget::showEvent(event);
}

void VerlaufsFenster::neuLaden()
{
    m_modell.setzen(m_teile.lesen());
    gefiltert();
}

void VerlaufsFenster::zeileGeändert(const QString &nummer, const std::optional<Verlaufseintrag> &zeile)
{
    // The model must change first, since the totals and the button below read their rows through
    // it.
    m_modell.zeileSetzen(nummer, zeile);
    summenZeigen();
    m_diagrammVeraltet = true;
    // Each further change restarts the two seconds: changes at 0, 1 and 1.5 s lead to a single
    // redraw at 3.5 s. On the other page no timer is needed, because changing pages draws a stale
    // chart.
    if (m_seiten->currentWidget() == m_diagramm)
        m_diagrammTimer.start();
    // The selected row may be the one that changed, and its new outcome can allow or rule out
    // resuming although the selection stayed the same.
    auswahlGeändert();
}

void VerlaufsFenster::gefiltert()
{
    summenZeigen();
    m_diagrammVeraltet = true;
    diagrammFüllen();
    auswahlGeändert();
}

void VerlaufsFenster::summenZeigen()
{
    m_summen->setText(m_filter.summen().text());
}

void VerlaufsFenster::diagrammFüllen()
{
    // While the list is in front the flag stays set, so the drawing is postponed and not lost.
    if (!m_diagrammVeraltet || m_seiten->currentWidget() != m_diagramm)
        return;
    // This drawing already covers the changes a pending tick was waiting for.
    m_diagrammTimer.stop();
    m_diagrammVeraltet = false;
    m_diagramm->zeigen(m_filter.gefilterte());
}

void VerlaufsFenster::auswahlGeändert()
{
    // The table shows m_filter, so these row numbers are the filter's and must not be used on
    // m_modell.
    const QModelIndexList gewählt = m_liste->selectionModel()->selectedRows();
    m_wiederAufnehmen->setEnabled(
        !gewählt.isEmpty()
        && Wiederaufnahme::möglich(m_filter.eintrag(gewählt.first().row()), m_teile.uhr.jetzt()));
}

void VerlaufsFenster::wiederAufnehmen()
{
    const QModelIndexList gewählt = m_liste->selectionModel()->selectedRows();
    // The button is disabled without a selection, but this method is public and can be called
    // directly.
    if (gewählt.isEmpty()) {
        m_status->setText(u"Bitte erst eine Auktion auswählen."_s);
        return;
    }
    // A copy, so the entry stays intact if resuming it changes the rows.
    const Verlaufseintrag e = m_filter.eintrag(gewählt.first().row());
    // Written before the call, so that a result reported during aufnehmen is not overwritten by
    // this text.
    m_status->setText(u"Die Auktion %1 wird wieder aufgenommen …"_s.arg(e.nummer));
    m_teile.wiederaufnahme.aufnehmen(e);
}

void VerlaufsFenster::wiederaufgenommen(const Wiederaufnahmeergebnis &ergebnis)
{
    // The row itself follows the history's change (a deleted one leaves it).
    m_status->setText(ergebnis.text);
}

void VerlaufsFenster::dateiWählen()
{
    // Created once and then reused. The connection belongs inside this block: made on every
    // opening, it would export the file several times for one choice.
    if (!m_dateiwahl) {
        m_dateiwahl = new QFileDialog(this, u"Verlauf exportieren"_s, QString(), u"CSV-Dateien (*.csv)"_s);
        m_dateiwahl->setAcceptMode(QFileDialog::AcceptSave);
        m_dateiwahl->setDefaultSuffix(u"csv"_s);
        m_dateiwahl->selectFile(u"Verlauf.csv"_s);
        connect(m_dateiwahl, &QFileDialog::fileSelected, this, &VerlaufsFenster::exportieren);
    }
    // Opened beside the window: the program's timers and bids go on while the user chooses.
    m_dateiwahl->open();
}

void VerlaufsFenster::exportieren(const QString &pfad)
{
    // Fetched once, so the number reported below is the number of rows handed over for writing.
    const QList<Verlaufseintrag> zeilen = m_filter.gefilterte();
    const QString fehler = m_teile.exportieren(pfad, zeilen);
    if (!fehler.isEmpty()) {
        m_status->setText(u"Der Verlauf wurde nicht exportiert: %1"_s.arg(fehler));
        return;
    }
    const QString anzahl = zeilen.size() == 1 ? u"1 Auktion"_s : u"%1 Auktionen"_s.arg(zeilen.size());
    // Both values go into a single arg call, so a "%1" or "%2" within the path stays as it is.
    m_status->setText(u"%1 nach %2 exportiert."_s.arg(anzahl, QDir::toNativeSeparators(pfad)));
}
