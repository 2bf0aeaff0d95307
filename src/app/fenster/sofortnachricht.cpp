/*
 * Steps the instant message through the popup it shares with quick help, and keeps off it while
 * quick help has chosen an entry. Nachrichtrest holds the lines still to come. Nachrichtfrist is
 * the moment of the next scroll, and 0 there means that all four lines are filled at once.
 */
#include "sofortnachricht.h"

#include "helptext.h"
#include "schnellhilfe.h"
#include "texthelfer.h"
#include "uhr.h"

using namespace Qt::StringLiterals;

Sofortnachricht::Sofortnachricht(const Uhr &uhr, Schnellhilfe &hilfe)
    : m_uhr(uhr)
    , m_hilfe(hilfe)
{
}

void Sofortnachricht::Nachricht(bool an, const QString &text)
{
    const bool hilfeGewählt = m_hilfe.Vorbereitet;
    Helptext &popup = m_hilfe.helptext();
    if (an && !text.isEmpty() && !hilfeGewählt)
        zeigen(popup, text);
    if (text.isEmpty() && !hilfeGewählt && NachrichtAktiv) {
        NachrichtAktiv = false;
        popup.größeSetzen(0, 0);
        Nachrichtfrist = 0;
        Nachrichtrest.clear();
    }
    // With the flag cleared, the next zeigen sizes and prepares the popup afresh.
    if (hilfeGewählt || !an)
        NachrichtAktiv = false;
}

void Sofortnachricht::zeigen(Helptext &popup, const QString &text)
{
    if (!NachrichtAktiv) {
        popup.größeSetzen(3350, 1460);
        popup.ini(true);
        NachrichtAktiv = true;
    }
    // A rest that is used up starts over, so five lines a to e show a–d, then b–e, then c, d, e,
    // a.
    if (Nachrichtrest.isEmpty())
        Nachrichtrest = text;
    // Three separators make four lines, which fit without scrolling.
    if (Nachrichtfrist > 0 && text.count(FeldTrenner) <= 3)
        Nachrichtfrist = 0;
    zeilenNachrücken();
    popup.textSetzen(u"Palvaro Sofort Nachricht\r\n"_s + Nachrichtzeilen[0] + u"\r\n"_s + Nachrichtzeilen[1]
                         + u"\r\n"_s + Nachrichtzeilen[2] + u"\r\n"_s + Nachrichtzeilen[3],
                     Qt::AlignRight);
}

void Sofortnachricht::zeilenNachrücken()
{
    if (FristAbgelaufen(Nachrichtfrist, m_uhr)) {
        Nachrichtzeilen[0] = Nachrichtzeilen[1];
        Nachrichtzeilen[1] = Nachrichtzeilen[2];
        Nachrichtzeilen[2] = Nachrichtzeilen[3];
        Nachrichtzeilen[3] = FeldNehmen(Nachrichtrest);
        Nachrichtfrist = Frist(m_uhr, 1);
    }
    if (Nachrichtfrist == 0) {
        for (QString &zeile : Nachrichtzeilen)
            zeile = FeldNehmen(Nachrichtrest);
        if (!Nachrichtrest.isEmpty())
            Nachrichtfrist = Frist(m_uhr, 1);
    }
}
