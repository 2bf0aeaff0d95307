#pragma once

#include <QLabel>

// A one-line label of the main window's status row. A text too long for it shows its start
// and ends in "…"; the whole text is then its tooltip. text() is always the whole text.
class Statuslabel : public QLabel
{
    Q_OBJECT
public:
    explicit Statuslabel(QWidget *parent = nullptr);

    // What the label shows of its text.
    QString sichtbarerText() const;

    // The text does not fit and is shown cut.
    bool abgeschnitten() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
