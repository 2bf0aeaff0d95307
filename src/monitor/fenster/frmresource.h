#pragma once

#include <QTimer>
#include <QWidget>

class Abrufrotation;
class QLabel;
class QTableWidget;

// The monitor window. Hidden in normal use; the event log's button "Resurcen" shows it, so
// that one can watch the fetch rotation work: every slot with its state and row, the time of
// the last page and the pages per second.
class frmResource : public QWidget
{
    Q_OBJECT
public:
    explicit frmResource(Abrufrotation &abruf, QWidget *parent = nullptr);

    // Reads the rotation into the table and the labels.
    void Auffrischen();

    QTableWidget *Abrufer;
    QLabel *LetzteDaten;
    QLabel *SeitenRate;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Abrufrotation &m_abruf;
    QTimer m_auffrischen;
};
