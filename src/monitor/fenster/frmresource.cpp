/*
 * Shows the state of the fetch rotation as a table with one line per slot and two labels below it.
 * The window keeps no copy of its own: each refresh asks the rotation again and overwrites the
 * cell texts. A half-second timer drives the refresh and runs only between the show and hide
 * events, so a hidden window costs nothing.
 */
#include "frmresource.h"

#include "abrufrotation.h"
#include "texthelfer.h"
#include "wincoms.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmResource::frmResource(Abrufrotation &abruf, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Abrufer(new QTableWidget(this))
    , LetzteDaten(new QLabel(this))
    , SeitenRate(new QLabel(this))
    , m_abruf(abruf)
{
    setWindowTitle(u"Resurcen"_s);
    Abrufer->setColumnCount(4);
    Abrufer->setHorizontalHeaderLabels({u"Abrufer"_s, u"Zustand"_s, u"Zeile"_s, u"Datei"_s});
    Abrufer->verticalHeader()->hide();
    Abrufer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Abrufer->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Abrufer);
    layout->addWidget(LetzteDaten);
    layout->addWidget(SeitenRate);
    resize(480, 360);
    m_auffrischen.setInterval(500);
    connect(&m_auffrischen, &QTimer::timeout, this, [this] { Auffrischen(); });
}

void frmResource::Auffrischen()
{
    const int anzahl = m_abruf.anzahlAbrufer();
    Abrufer->setRowCount(anzahl);
    for (int a = 1; a <= anzahl; ++a) {
        const QString datei = m_abruf.AbrufDatei(a);
        QString zustand;
        // Tested before the emptiness check, so that a loading slot is not shown as waiting or
        // free.
        if (datei == Abrufrotation::Läuft)
            zustand = u"lädt"_s;
        else if (!datei.isEmpty())
            zustand = u"wartet"_s;
        else
            zustand = m_abruf.abrufer(a).State() == 0 ? u"frei"_s : u"beschäftigt"_s;
        // In the order of the column headers. Slot 3 waiting with "x/a.htm" for row 7 gives "3",
        // "wartet", "7", "a.htm".
        const QStringList zellen{QString::number(a), zustand,
                                 datei.isEmpty() ? QString() : QString::number(m_abruf.AbrufZeile(a)),
                                 datei == Abrufrotation::Läuft ? QString() : QFileInfo(datei).fileName()};
        for (int spalte = 0; spalte < zellen.size(); ++spalte) {
            // Slots count from 1, table rows from 0. A new row has no items yet; later refreshes
            // reuse them.
            QTableWidgetItem *zelle = Abrufer->item(a - 1, spalte);
            if (!zelle) {
                zelle = new QTableWidgetItem;
                Abrufer->setItem(a - 1, spalte, zelle);
            }
            zelle->setText(zellen.at(spalte));
        }
    }
    LetzteDaten->setText(u"Letzte Daten: "_s + m_abruf.letzteDatenZeit());
    SeitenRate->setText(u"Seiten je Sekunde: "_s + QString::number(m_abruf.seitenProSekunde(), 'f', 1).replace(u'.', u','));
}

void frmResource::showEvent(QShowEvent *event)
{
    // The timer first fires after 500 ms; without this call the window would open with old or
    // empty cells.
    Auffrischen();
    m_auffrischen.start();
    QWidget::showEvent(event);
}

void frmResource::hideEvent(QHideEvent *event)
{
    m_auffrischen.stop();
    QWidget::hideEvent(event);
}
