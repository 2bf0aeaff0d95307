#pragma once

#include <QWidget>

class QLineEdit;
class QWebEnginePage;
class QWebEngineView;

// The window a page is shown in when the user has to see it: the page's title as the window's
// title and its address in a line above it, which the user can read and copy but not change.
class Browserfenster : public QWidget
{
    Q_OBJECT
public:
    explicit Browserfenster(QWebEnginePage *seite);

    QString adresszeile() const;

private:
    void titelSetzen();

    QWebEnginePage *m_seite;
    QLineEdit *m_adresse;
    QWebEngineView *m_ansicht;
};
