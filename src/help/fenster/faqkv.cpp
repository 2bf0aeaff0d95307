/*
 * Builds the FAQ dialog and fills it from fixed German titles and texts. Titles and texts are two
 * parallel lists: a tree node carries its title's position, counted from 1, and choosing the node
 * shows the text at that position. Filling replaces both lists, rebuilds the tree and reads the
 * start-up setting into the check box; it happens on each call to load the window, even when the
 * window then stays hidden.
 */
#include "faqkv.h"

#include "einstellungen.h"
#include "fenster.h"
#include "texthelfer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {
const QString Anführung = u"\""_s;

QStringList faqTitel()
{
    // Nothing follows the "<S>" in these titles, so they have no parent number and become
    // top-level nodes.
    return {u"Hier finden Sie Hilfe<S>"_s,
            u"Probleme mit Norton Antivirus<S>"_s,
            u"Warum ein Autobiet Programm ?<S>"_s,
            u"Aufnahme von Auktionen<S>"_s,
            u"Aufnahme von Auktionen per Maus<S>"_s,
            u"Aufwachen aus dem Ruhe Modus<S>"_s,
            u"Gebot setzen und Bieten<S>"_s};
}

QStringList faqTexte()
{
    // The order must match the titles above, because a topic finds its text by position alone. An
    // entry added or moved in one list needs the same change in the other, or topics show the
    // wrong text.
    return {
        u"Hier finden Sie Informationen zu den Funktionen des "_s + u"Palvaros und zur Problembeseitigung."_s,

        u"Wenn bei Norton Antivirus der Menüpunkt :"_s + Anführung
            + u"Elemente, die von Viren hinterlassen wurden automatisch entfernen."_s + Anführung
            + u"aktiv ist, kann der Palvaro sich nicht richtig bei eBay einloggen, der"_s
            + u"Tool Tipp kann nicht angezeigt werden und es können keine Gebote abgegeben werden,"_s
            + u"da Norton  die vom Programm benutzen Timer blockiert. Bitte  beheben Sie das Problem "_s
            + u"indem Sie bei Norton den Menü Punkt ausschalten."_s,

        u"Weshalb ist denn ein automatisches Bietprogramm überhaupt notwendig, "_s
            + u"wo doch eBay selbst einen Bietagenten hat, der bis zu Ihrem Maximal Gebot mitbietet? "_s
            + u"Jedes frühe Gebot treibt nur den Endpreis in die Höhe, denn die anderen Bieter sehen es. "_s
            + u"Ein Beispiel: Sie bieten 50 € auf einen Artikel, ein anderer Bieter hat bereits 45 € geboten. "_s
            + u"Der Artikel steht nun bei 46 €, und der andere Bieter sieht, dass er überboten wurde. "_s
            + u"Er erhöht daraufhin sein Gebot auf 51 € und gewinnt die Auktion. "_s
            + u"Hätten Sie Ihr Gebot erst in den letzten Sekunden abgegeben, "_s
            + u"wäre ihm keine Zeit zum Erhöhen geblieben und Sie hätten den Artikel für 46 € bekommen. "_s
            + u"Mit dem Ombrix Palvaro verpassen Sie keine Auktion mehr. Sie haben Zeit "_s
            + u"für andere Dinge und müssen zum Auktionsende nicht vor dem Computer sitzen. "_s
            + u"Ihr Maximal Gebot legen Sie in aller Ruhe vorher fest, "_s
            + u"ohne sich in der Hektik der letzten Minuten zu einem höheren Gebot hinreißen zu lassen. "_s
            + u"So zahlen Sie nie mehr, als Sie wirklich ausgeben wollten, und müssen nicht "_s
            + u"im Nachhinein denken"_s + Anführung + u"Soviel wollte ich eigentlich nicht ausgeben"_s + Anführung
            + u"."_s,

        u"Sie können Auktionen einzeln manuell durch Eingabe der Auktionsnummer einfügen. "_s
            + u"Durch Maus mittel Doppelklick in der ausgewählten Auktion oder durch anklicken des Buttons "_s
            + Anführung + u"Mein eBay"_s + Anführung
            + u"(Sie müssen vorher Artikel in „Mein eBay“ abgespeichert haben). "_s,

        u"Auktionen können per Maus mittel Doppelklick eingefügt werden, der Palvaro "_s
            + u"muss hierfür minimiert oder im Fenster Modus aktiv sein. Wenn die Auktion gespeichert "_s
            + u"wurde, gibt der Palvaro ein Signal Ton aus. "_s,

        u"Der Computer wacht 5 Minuten vor dem Bieten aus dem Ruhestand / Standby Modus auf. "_s
            + u"Sie müssen sicher stellen das bei Reaktivierung, weder der Willkommens Bildschirm noch "_s
            + u"ein Kennwort angefordert wird. Hierzu benutzen Sie bitte Ihre Energie Verwaltung oder die "_s
            + u"Automatische Problem - Behebung."_s,

        u"Der Palvaro setzt ca 3 Minuten vor  Auktionsende das eingegebene Gebot es seiden "_s
            + u"Sie geben es später ein. Der Palvaro  bestätigt   je nach Eingabe in letzter Sekunde "_s
            + u"Ihr  Maximal Gebot. Bitte beachten Sie, das Ebay etwa 1,5 Sekunden zur Verarbeitung braucht. "_s
            + u"Wenn Ihr Gebot nicht ausreicht meldet Sich der Palvaro mit einer Sofort Nachricht. "_s,
    };
}
}

FAQKv::FAQKv(Einstellungen &einstellungen, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_einstellungen(einstellungen)
{
    setObjectName(u"FAQKv"_s);
    setWindowTitle(u"FAQ"_s);
    FAQTREE = new QTreeWidget(this);
    FAQTREE->setObjectName(u"FAQTREE"_s);
    FAQTREE->setHeaderHidden(true);
    FAQTREE->setMinimumSize(TwipsZuPixel(3300), TwipsZuPixel(4200));
    FAQTEXT = new QPlainTextEdit(this);
    FAQTEXT->setObjectName(u"FAQTEXT"_s);
    FAQTEXT->setReadOnly(true);
    QFont schrift(u"Times New Roman"_s);
    schrift.setPointSizeF(11.25);
    FAQTEXT->setFont(schrift);
    FAQTEXT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FAQTEXT->setMinimumSize(TwipsZuPixel(5400), TwipsZuPixel(4200));
    // Despite the member's name, a tick means that the window does show at start, and is stored as
    // 1.
    NichtMehr = new QCheckBox(u"  Beim   Start   anzeigen"_s, this);
    NichtMehr->setObjectName(u"NichtMehr"_s);
    SchließenT = new QPushButton(u"Schließen"_s, this);
    SchließenT->setObjectName(u"SchließenT"_s);

    auto *raster = new QGridLayout(this);
    raster->addWidget(FAQTREE, 0, 0);
    raster->addWidget(FAQTEXT, 0, 1);
    raster->addWidget(NichtMehr, 1, 0);
    raster->addWidget(SchließenT, 1, 1, Qt::AlignRight);
    // The layout holds the dialog at its size hint, so the user cannot resize it and the minimum
    // sizes above determine how large it gets.
    raster->setSizeConstraint(QLayout::SetFixedSize);
    TitelPlatz(this);

    // A click on the node that is already current does not change the current item, so the click
    // needs its own connection to show the text again.
    connect(FAQTREE, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *knoten) {
        TextZeigen(knoten->data(0, Qt::UserRole).toInt());
    });
    // This covers moving through the tree with the keyboard and setting the current item from
    // code. The node is null when no item is current any more, as when the tree is cleared.
    connect(FAQTREE, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *knoten) {
        if (knoten)
            TextZeigen(knoten->data(0, Qt::UserRole).toInt());
    });
    // The signal clicked comes only from the user, unlike toggled, so setting the box while
    // filling does not write the setting back.
    connect(NichtMehr, &QCheckBox::clicked, this,
            [this](bool an) { m_einstellungen.schreiben(Einstellung::FAQ, an ? 1 : 0); });
    // Closing only hides the dialog; the object stays and can be shown again.
    connect(SchließenT, &QPushButton::clicked, this, &QWidget::hide);
}

void FAQKv::baumAufbauen()
{
    FAQTREE->clear();
    QList<QTreeWidgetItem *> knoten;
    // Nodes are collected in title order so that a later title can name an earlier one as its
    // parent. A fifth title ending in "<S>2" would hang below the second; a number that is
    // missing, below 1 or not yet reached puts the node at the top.
    for (int i = 0; i < Titel.size(); ++i) {
        QString felder = Titel.at(i);
        const QString name = FeldNehmen(felder);
        bool zahl = false;
        const int eltern = FeldNehmen(felder).toInt(&zahl);
        QTreeWidgetItem *element = nullptr;
        if (zahl && eltern >= 1 && eltern <= knoten.size())
            element = new QTreeWidgetItem(knoten.at(eltern - 1), QStringList{name});
        else
            element = new QTreeWidgetItem(FAQTREE, QStringList{name});
        // Stored from 1, as TextZeigen expects it, so the first title leads to the first text.
        element->setData(0, Qt::UserRole, i + 1);
        knoten.append(element);
    }
    // Expanding comes last because it reaches only nodes that already exist.
    FAQTREE->expandAll();
}

void FAQKv::TextZeigen(int nummer)
{
    // A number outside the list leaves the text shown so far in place.
    if (nummer >= 1 && nummer <= Texte.size())
        FAQTEXT->setPlainText(Texte.at(nummer - 1));
}

void FAQKv::Füllen()
{
    // The icon is taken from the public member at this moment, so it must be set before filling to
    // have an effect.
    setWindowIcon(Symbol);
    // Whatever a caller put into the two public lists is overwritten here, and the tree is built
    // from the new titles.
    Titel = faqTitel();
    Texte = faqTexte();
    baumAufbauen();
    TextZeigen(1);
    // Exactly 1 counts as on; another value leaves the box clear.
    NichtMehr->setChecked(m_einstellungen.lesen(Einstellung::FAQ) == 1);
}

void FAQKv::Texteinladen(QWidget *OderForm, bool AnAus)
{
    Füllen();
    // Without an explicit request the setting decides, and a window still open from before is
    // hidden too.
    if (!AnAus && m_einstellungen.lesen(Einstellung::FAQ) != 1) {
        hide();
        return;
    }
    // setParent with a parent alone would reset the window flags and make the dialog a child
    // widget, so its flags are passed along. It also hides the widget, which is why showing comes
    // afterwards.
    if (OderForm && parentWidget() != OderForm)
        setParent(OderForm, windowFlags());
    // Its fixed size is known once it is shown and polished.
    show();
    if (OderForm)
        FormMittig(OderForm, this);
    // If the window was already visible, showing it again does not bring it to the front; these
    // two calls do.
    raise();
    activateWindow();
    // Making the first node current also shows its text through the connection above, so selection
    // and text agree each time the window opens.
    FAQTREE->setCurrentItem(FAQTREE->topLevelItem(0));
    FAQTREE->setFocus();
}
