#include "energiesparmodusfrm.h"

#include "energiesparmodus.h"
#include "fenster.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
template <typename W>
W *benannt(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}
}

QIcon Energiesymbol()
{
    QPixmap bild(32, 32);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    QPainterPath mond;
    mond.addEllipse(3, 3, 26, 26);
    QPainterPath schatten;
    schatten.addEllipse(11, 0, 24, 24);
    maler.fillPath(mond.subtracted(schatten), QColor(0xf0, 0xc0, 0x20));
    maler.setPen(QPen(QColor(0x60, 0x48, 0x00), 1.5));
    maler.drawPath(mond.subtracted(schatten));
    return QIcon(bild);
}

EnergiesparmodusFRM::EnergiesparmodusFRM(Energiesparmodus &energie, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_energie(energie)
{
    setObjectName(u"EnergiesparmodusFRM"_s);
    setWindowTitle(u"Energiesparmodus"_s);

    Frame2 = benannt(new QGroupBox(u"Energiesparmodus Testen "_s, this), u"Frame2"_s);
    Label1 = benannt(new QLabel(u"Wenn Sie beim Testen den Wilkommens Bildschirm  sehen,  klicken  Sie  bitte  auf "
                                "\"Problem beheben\""_s,
                                Frame2),
                     u"Label1"_s);
    Label1->setWordWrap(true);
    Command2 = benannt(new QPushButton(u"&Modus Testen "_s, Frame2), u"Command2"_s);
    Problembeheben = benannt(new QPushButton(u"&Problem beheben"_s, Frame2), u"Problembeheben"_s);
    IconP = benannt(new QLabel(this), u"IconP"_s);
    IconP->setPixmap(Energiesymbol().pixmap(32, 32));
    IconP->hide();
    Frame1 = benannt(new QGroupBox(u"Modus wählen"_s, this), u"Frame1"_s);
    EnergiesparmodusAktivieren
        = benannt(new QCheckBox(u"&Energiesparmodus Aktivieren"_s, Frame1), u"EnergiesparmodusAktivieren"_s);
    AuktionSparen = benannt(new QCheckBox(u"&Nach Auktion Energie sparen"_s, Frame1), u"AuktionSparen"_s);
    Standby_Modus = benannt(new QRadioButton(u"&Standby"_s, Frame1), u"Standby_Modus"_s);
    Ruhemodus_Modus = benannt(new QRadioButton(u"&Ruhemodus"_s, Frame1), u"Ruhemodus_Modus"_s);
    Standby_Modus->setChecked(true);
    Abbrechen_Modus = benannt(new QPushButton(u"&Schließen"_s, this), u"Abbrechen_Modus"_s);

    auto *test = new QVBoxLayout(Frame2);
    test->addWidget(Label1);
    auto *testKnöpfe = new QHBoxLayout;
    testKnöpfe->addWidget(Command2);
    testKnöpfe->addWidget(Problembeheben);
    test->addLayout(testKnöpfe);
    auto *modus = new QVBoxLayout(Frame1);
    modus->addWidget(EnergiesparmodusAktivieren);
    modus->addWidget(AuktionSparen);
    auto *wahl = new QHBoxLayout;
    wahl->addWidget(Standby_Modus);
    wahl->addWidget(Ruhemodus_Modus);
    modus->addLayout(wahl);
    auto *alles = new QVBoxLayout(this);
    alles->addWidget(Frame2);
    alles->addWidget(Frame1);
    alles->addWidget(Abbrechen_Modus, 0, Qt::AlignRight);
    alles->setSizeConstraint(QLayout::SetFixedSize);
    TitelPlatz(this);
    Label1->setMinimumWidth(fontMetrics().horizontalAdvance(u"Wenn Sie beim Testen den Wilkommens Bildschirm"_s));

    symbol.setIcon(QIcon(IconP->pixmap()));

    for (QAbstractButton *knopf :
         std::initializer_list<QAbstractButton *>{EnergiesparmodusAktivieren, AuktionSparen, Standby_Modus, Ruhemodus_Modus})
        connect(knopf, &QAbstractButton::clicked, this, [this] { geklickt(); });
    connect(Command2, &QPushButton::clicked, this, [this] { m_energie.Testen(); });
    connect(Problembeheben, &QPushButton::clicked, this, [this] { m_energie.ProblemBeheben(); });
    connect(Abbrechen_Modus, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT verborgen();
    });
    connect(&m_energie, &Energiesparmodus::geaendert, this, [this] { anzeigen(); });
    connect(&m_energie, &Energiesparmodus::symbol, this, [this](bool da, const QString &tip) { symbolZeigen(da, tip); });
    connect(&symbol, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason grund) {
        if (grund == QSystemTrayIcon::Trigger)
            m_energie.IconKlick();
    });
    m_energie.fenster = this;
    anzeigen();
}

EnergiesparmodusFRM::~EnergiesparmodusFRM()
{
    if (m_energie.fenster == this)
        m_energie.fenster = nullptr;
}

void EnergiesparmodusFRM::anzeigen()
{
    EnergiesparmodusAktivieren->setChecked(m_energie.EnergieAn);
    AuktionSparen->setChecked(m_energie.NachAuktionSparen);
    (m_energie.RuheModusAn ? Ruhemodus_Modus : Standby_Modus)->setChecked(true);
}

void EnergiesparmodusFRM::geklickt()
{
    m_energie.Speichern(EnergiesparmodusAktivieren->isChecked(), Ruhemodus_Modus->isChecked(),
                        AuktionSparen->isChecked());
}

void EnergiesparmodusFRM::symbolZeigen(bool da, const QString &tip)
{
    symbol.setToolTip(tip);
    symbol.setVisible(da);
}

void EnergiesparmodusFRM::entladen()
{
    symbol.hide();
}

void EnergiesparmodusFRM::closeEvent(QCloseEvent *event)
{
    // The window stays loaded; the close box only hides it.
    event->ignore();
    hide();
    Q_EMIT verborgen();
}
