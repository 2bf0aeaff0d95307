#pragma once

#include "verlaufsfilter.h"
#include "verlaufsmodell.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class Uhr;
class Verlaufsdiagramm;
class Wiederaufnahme;
struct Wiederaufnahmeergebnis;

// The window "Verlauf": the ended and removed auctions, filtered by outcome and by a text, their
// totals, a chart of what was spent and how high the prices went, the export as CSV, and
// "Wieder aufnehmen" for a deleted or unended auction. It never waits for the user: the file
// dialog opens beside it, and every outcome stands in its status line.
class VerlaufsFenster : public QWidget
{
    Q_OBJECT
public:
    struct Teile
    {
        const Uhr &uhr;
        Wiederaufnahme &wiederaufnahme;
        // The history's rows.
        std::function<QList<Verlaufseintrag>()> lesen;
        // Writes the rows as CSV to the file; "" when done, else why not.
        std::function<QString(const QString &pfad, const QList<Verlaufseintrag> &zeilen)> exportieren;
    };

    explicit VerlaufsFenster(Teile teile, QWidget *parent = nullptr);
    ~VerlaufsFenster() override;

    // Reads the history again and shows it, keeping filter and sorting.
    void neuLaden();
    // The history's row of one auction changed (none: it went out of the history).
    void zeileGeändert(const QString &nummer, const std::optional<Verlaufseintrag> &zeile);
    // Writes the rows shown (newest end first) to the file and says how it went.
    void exportieren(const QString &pfad);
    // Puts the selected auction back in the list.
    void wiederAufnehmen();
    // The tick of the chart's timer after rows changed; public so that tests drive it.
    void diagrammTakt() { diagrammFüllen(); }

    // The controls, for the tests that drive them.
    QComboBox *ausgangWahl() const { return m_ausgang; }
    QLineEdit *suche() const { return m_suche; }
    QTableView *liste() const { return m_liste; }
    QLabel *summen() const { return m_summen; }
    QLabel *status() const { return m_status; }
    QPushButton *wiederAufnehmenKnopf() const { return m_wiederAufnehmen; }
    QPushButton *exportierenKnopf() const { return m_exportieren; }
    QTabWidget *seiten() const { return m_seiten; }
    Verlaufsdiagramm *diagramm() const { return m_diagramm; }
    QFileDialog *dateiwahl() const { return m_dateiwahl; }
    const QTimer &diagrammTimer() const { return m_diagrammTimer; }
    const Verlaufsfilter &filter() const { return m_filter; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void gefiltert();
    void summenZeigen();
    void auswahlGeändert();
    void diagrammFüllen();
    void dateiWählen();
    void wiederaufgenommen(const Wiederaufnahmeergebnis &ergebnis);

    Teile m_teile;
    Verlaufsmodell m_modell;
    Verlaufsfilter m_filter{m_modell};
    QComboBox *m_ausgang;
    QLineEdit *m_suche;
    QTabWidget *m_seiten;
    QTableView *m_liste;
    Verlaufsdiagramm *m_diagramm;
    QLabel *m_summen;
    QLabel *m_status;
    QPushButton *m_wiederAufnehmen;
    QPushButton *m_exportieren;
    QPushButton *m_schließen;
    QFileDialog *m_dateiwahl = nullptr;
    // The chart is drawn when its page is shown, and again after a change of what is shown.
    bool m_diagrammVeraltet = true;
    // Rows that change while the chart is shown (auctions ending) redraw it once they have
    // paused: drawing a long history takes long enough to delay a bid due in that moment.
    QTimer m_diagrammTimer;
};
