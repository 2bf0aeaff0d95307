#pragma once

#include <QDialog>
#include <QIcon>
#include <QStringList>

class Einstellungen;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The FAQ window: topics on the left, the chosen topic's text on the right. It can show itself
// at start-up.
class FAQKv : public QDialog
{
    Q_OBJECT
public:
    FAQKv(Einstellungen &einstellungen, QWidget *parent = nullptr);

    // Fills the window; shows it over OderForm when AnAus is set or the setting "FAQ" is 1.
    void Texteinladen(QWidget *OderForm, bool AnAus);
    // Fills the window without showing it.
    void Füllen();

    // Shows text `nummer` (from 1).
    void TextZeigen(int nummer);

    // Rebuilds the tree from Titel.
    void baumAufbauen();

    // Each title carries "<S>" and the number of its parent node; empty puts it at the top.
    QStringList Titel;
    QStringList Texte;
    // The window icon; the power settings window's.
    QIcon Symbol;

    QTreeWidget *FAQTREE;
    QPlainTextEdit *FAQTEXT;
    QCheckBox *NichtMehr;
    QPushButton *SchließenT;

private:
    Einstellungen &m_einstellungen;
};
