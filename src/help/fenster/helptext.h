#pragma once

#include <QWidget>

class QLabel;

// The small borderless popup in the tooltip colour that shows a quick-help text or the instant
// message beside the mouse pointer. Sizes and lines are kept in twips. A size of 0 × 0 means
// hidden: the window is then not shown at all, since a window system cannot map an empty window.
class Helptext : public QWidget
{
    Q_OBJECT
public:
    explicit Helptext(QWidget *parent = nullptr);

    // One frame or underline, from (x1, y1) to (x2, y2) in twips.
    struct Linie
    {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool sichtbar = false;
        bool operator==(const Linie &) const = default;
    };

    // The popup's size in twips; 0 × 0 hides it.
    void größeSetzen(double breite, double höhe);
    double breite() const { return m_breite; }
    double höhe() const { return m_höhe; }
    bool offen() const { return m_breite > 0 && m_höhe > 0; }

    // Lays the label and the lines out for the current size; Unterstreichen shows the heading
    // underline.
    void ini(bool Unterstreichen);

    // The size in pixels the popup takes for a size in twips and the text it holds: at least
    // that size, and as much more as the font in use needs to show the whole text.
    QSize maß(double breite, double höhe) const;

    // A popup that finds no free place keeps its size but is not shown.
    void verdrängen(bool verdrängt);
    bool verdrängt() const { return m_verdrängt; }

    // Places the popup's top-left corner, in twips of the screen.
    void platzieren(double links, double oben);
    double links() const { return m_links; }
    double oben() const { return m_oben; }

    // The text as given (CR LF between lines) and its alignment.
    void textSetzen(const QString &text, Qt::Alignment ausrichtung);
    QString text() const { return m_text; }
    Qt::Alignment ausrichtung() const;

    // The label's place in twips (left, top, width, height).
    QRectF labelTwips() const { return m_labelTwips; }

    Linie LineA, LineB, LineC, LineD, LineU;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void anwenden();

    QLabel *m_label;
    QString m_text;
    QRectF m_labelTwips;
    double m_breite = 0;
    double m_höhe = 0;
    double m_links = 0;
    double m_oben = 0;
    bool m_verdrängt = false;
};
