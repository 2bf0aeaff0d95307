#include "vaufbaufenster.h"

#include "fenster.h"
#include "vaufbau.h"
#include "verbindungszustand.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VAufbauFenster::VAufbauFenster(VAufbau &logik, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_logik(logik)
{
    setWindowTitle(u"Verbindungseingenschaften"_s);
    auto *rahmen = new QGroupBox(u"Verbindung Festlegen"_s, this);
    VerbindungenCom = new QComboBox(rahmen);
    AnalogISDN_OP = new QRadioButton(u"ANALOG / &ISDN"_s, rahmen);
    DSL_OP = new QRadioButton(u"&DSL (DFÜ Konto)"_s, rahmen);
    LAN_OP = new QRadioButton(u"&Lan (Manuell)"_s, rahmen);
    Verbinden = new QPushButton(u"&Verbinden"_s, rahmen);
    Auflegen = new QPushButton(u"&Auflegen"_s, rahmen);
    onoff = new QLabel(rahmen);
    onoff->setAlignment(Qt::AlignCenter);
    Command1 = new QPushButton(u"&Schließen"_s, this);
    // Quick help finds the window and its controls by these names.
    setObjectName(u"VAufbau"_s);
    VerbindungenCom->setObjectName(u"VerbindungenCom"_s);
    AnalogISDN_OP->setObjectName(u"AnalogISDN_OP"_s);
    DSL_OP->setObjectName(u"DSL_OP"_s);
    LAN_OP->setObjectName(u"LAN_OP"_s);
    Verbinden->setObjectName(u"Verbinden"_s);
    Auflegen->setObjectName(u"Auflegen"_s);
    onoff->setObjectName(u"onoff"_s);
    Command1->setObjectName(u"Command1"_s);

    auto *rahmenLayout = new QVBoxLayout(rahmen);
    rahmenLayout->addWidget(VerbindungenCom);
    rahmenLayout->addWidget(AnalogISDN_OP);
    rahmenLayout->addWidget(DSL_OP);
    rahmenLayout->addWidget(LAN_OP);
    auto *knöpfe = new QHBoxLayout;
    knöpfe->addWidget(Verbinden);
    knöpfe->addWidget(Auflegen);
    rahmenLayout->addLayout(knöpfe);
    rahmenLayout->addWidget(onoff);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rahmen);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    // Fixed size: the window has nothing that grows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    TitelPlatz(this);

    // Only the user's clicks count; setting the options from the logic stores nothing.
    connect(AnalogISDN_OP, &QRadioButton::clicked, this, [this] { m_logik.ArtGewählt(Verbindungszustand::AnalogIsdn); });
    connect(DSL_OP, &QRadioButton::clicked, this, [this] { m_logik.ArtGewählt(Verbindungszustand::Dsl); });
    connect(LAN_OP, &QRadioButton::clicked, this, [this] { m_logik.ArtGewählt(Verbindungszustand::Lan); });
    connect(VerbindungenCom, &QComboBox::activated, this, [this](int position) { m_logik.EintragGeklickt(position); });
    connect(Verbinden, &QPushButton::clicked, this, [this] { m_logik.VerbindenKlick(); });
    connect(Auflegen, &QPushButton::clicked, this, [this] { m_logik.AuflegenKlick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(&m_logik, &VAufbau::geaendert, this, [this] { anzeigen(); });
    anzeigen();
}

void VAufbauFenster::anzeigen()
{
    const int gewählt = m_logik.zustand().VerbindungsArt;
    const int art = gewählt == Verbindungszustand::KeineGewählt ? m_logik.Vorschlag : gewählt;
    AnalogISDN_OP->setChecked(art == Verbindungszustand::AnalogIsdn);
    DSL_OP->setChecked(art == Verbindungszustand::Dsl);
    LAN_OP->setChecked(art == Verbindungszustand::Lan);
    QStringList gezeigt;
    for (int i = 0; i < VerbindungenCom->count(); ++i)
        gezeigt.append(VerbindungenCom->itemText(i));
    if (gezeigt != m_logik.Listeneinträge) {
        VerbindungenCom->clear();
        VerbindungenCom->addItems(m_logik.Listeneinträge);
    }
    VerbindungenCom->setCurrentIndex(m_logik.ListenPosition);
    VerbindungenCom->setEnabled(m_logik.ListeAn);
    Verbinden->setEnabled(m_logik.VerbindenAn);
    Auflegen->setEnabled(m_logik.AuflegenAn);
    onoff->setText(m_logik.onoff);
}

void VAufbauFenster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    anzeigen();
}

void VAufbauFenster::reject()
{
    close();
}

void VAufbauFenster::closeEvent(QCloseEvent *event)
{
    if (m_logik.SchließenErlaubt()) {
        event->accept();
        Q_EMIT verborgen();
        return;
    }
    event->ignore();
}
