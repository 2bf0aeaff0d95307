#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <memory>

struct Anzeigeschalter;
class Helptext;
class Uhr;
class Zeigerumgebung;

// Quick help: while it is on, the popup beside the pointer explains the registered control the
// pointer rests on. Entries name their window and control by object name (or the window by its
// class), so the controls of a window that comes later find their entries without more work.
// The popup's three timers also drive the instant message and the capture of auctions.
class Schnellhilfe : public QObject
{
    Q_OBJECT
public:
    // schalter: the main window's switches of quick help and the instant message.
    Schnellhilfe(const Uhr &uhr, Zeigerumgebung &umgebung, const Anzeigeschalter &schalter,
                 QObject *parent = nullptr);
    ~Schnellhilfe() override;

    struct HilfeEintrag
    {
        QString text;
        int höhe;   // twips
        int breite; // twips
        QString fenster;
        QString steuerelement;
    };

    // Appends an entry; the first call loads the popup and starts its timers.
    void HilfeAnmelden(const QString &text, int höhe, int breite, const QString &fenster,
                       const QString &steuerelement);
    // Registers the program's entries, once at start.
    void TexteLaden();
    // Hides the popup; while the pointer still rests on the chosen control it opens again a tick later.
    void HilfeVerbergen();

    // The popup, loaded on first use.
    Helptext &helptext();

    // One tick of each timer; public so that tests drive them.
    void Timer1Takt(); // 45 ms: follows the pointer
    void TimTakt();    // 120 ms: choose, show, hide; the instant message
    void Timer2Takt(); // 60 ms: the capture of auctions

    // The control of the window `fenster` that entry `eintrag` explains, if both exist.
    static QWidget *steuerelementIn(QWidget *fenster, const HilfeEintrag &eintrag);

    QList<HilfeEintrag> einträge;
    bool Vorbereitet = false;
    bool Angezeigt = false;
    // The chosen entry, from 1; 0 = none yet.
    int gewählt = 0;

    QTimer Timer1;
    QTimer Tim;
    QTimer Timer2;

Q_SIGNALS:
    // Every 120 ms: the instant message's step.
    void Nachricht();
    // Every 60 ms: the capture of auctions.
    void Fangen();

private:
    bool hilfeAn() const;
    // What the popup must not cover, in twips of the screen.
    QList<QRectF> hindernisse(QPoint zeiger) const;
    void wählen();
    void zeigenOderVerbergen();

    const Uhr &m_uhr;
    Zeigerumgebung &m_umgebung;
    const Anzeigeschalter &m_schalter;
    std::unique_ptr<Helptext> m_helptext;
    QPointer<QWidget> m_steuerelement;
    QRect m_rechteck;
    qint64 m_gewähltMs = 0;
};
