/*
 * Runs the monitor pass on a small auction list under a clock the tests move by hand, and checks
 * what one pass leaves behind: row colours, status and countdown cells, messages, the running
 * total, bids handed over, wake-up lead, and dial, sleep and hang-up requests. A test builds a
 * MonitorUmgebung, fills its table, calls Durchlauf and reads the results from the table, the log
 * or the recording members. Two records of bids matter: aufrufe lists the calls in order, aufträge
 * holds the bids still standing, keyed by auction number. Rows count from 1 in the table's own
 * calls and in ListIndex, but from 0 in model indexes. The clock starts on a full second,
 * 13.12.2026 14:00:00, and the account's "Zeit" is 4 unless a test sets it; many expected numbers
 * rest on both.
 */
#include "auktionsfarben.h"
#include "monitorumgebung.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Price, two blanks, then the bid count. The layout matters: the tooLow case with a bare "12,50"
// shows that a price without the blanks is not compared with the bid, and the count of three makes
// the next accepted bid 13,00 instead of the start price.
const QString GrünPreis = u"12,50  G. 003"_s;

// A row colour as the RGB value 0x00BBGGRR the cases are written in; grey is -1.
int farbwert(Zeilenfarbe farbe)
{
    // Red sits in the lowest byte. Orange is 33023 = 0x0080FF, so red 255, green 128, blue 0.
    switch (farbe) {
    case Zeilenfarbe::Schwarz: return 0;
    case Zeilenfarbe::Orange: return 33023;
    case Zeilenfarbe::Rot: return 255;
    case Zeilenfarbe::Grau: break;
    }
    // Grey has no fixed RGB value here, as the list derives it from the palette. -1 lies outside
    // the colour range, so the callers can tell it apart and skip the exact colour check.
    return -1;
}

// Reads the cell as shown, so it yields the countdown, the date or "Auktion beendet", depending on
// the switch and the time left.
QString endzeit(const MonitorUmgebung &u, int zeile)
{
    return Spaltentext(u.tabelle, zeile, AuktionsTabelle::Endzeit);
}
}

// The monitor pass over the list, driven through the clock.
class TestMonitorlauf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countdownText_data()
    {
        // Days are split off first and the rest is shown as a clock time: 90061 s is 86400 + 3600
        // + 60 + 1, so one day and 01:01:01.
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << u"00:00:00"_s;
        QTest::newRow("minutes") << qint64(245) << u"00:04:05"_s;
        QTest::newRow("last second of a day") << qint64(86399) << u"23:59:59"_s;
        // The singular "Tag" carries two blanks and the plural "Tage" one, so that the times
        // behind them line up.
        QTest::newRow("one day exactly") << qint64(86400) << u"1 Tag  00:00:00"_s;
        QTest::newRow("one day") << qint64(90061) << u"1 Tag  01:01:01"_s;
        QTest::newRow("two days") << qint64(172810) << u"2 Tage 00:00:10"_s;
        QTest::newRow("twelve days") << qint64(12 * 86400 + 3599) << u"12 Tage 00:59:59"_s;
    }

    void countdownText()
    {
        QFETCH(qint64, sekunden);
        QFETCH(QString, text);
        QCOMPARE(CountdownText(sekunden), text);
    }

    void wakeupKv_data()
    {
        // The lead is counted from the largest of the marks 150, 250, 350 and 480 s that lies
        // below the time left: 300 - 250 = 50, 480 - 350 = 130, 700 - 480 = 220. At 150 s or less
        // it is a flat 20. One second past a mark therefore gives 1, which is why the cases come
        // in pairs around the marks.
        QTest::addColumn<qint64>("nächste");
        QTest::addColumn<int>("wakeup");
        QTest::newRow("none armed") << qint64(0) << 0;
        QTest::newRow("1") << qint64(1) << 20;
        QTest::newRow("150") << qint64(150) << 20;
        QTest::newRow("151") << qint64(151) << 1;
        QTest::newRow("250") << qint64(250) << 100;
        QTest::newRow("251") << qint64(251) << 1;
        QTest::newRow("300") << qint64(300) << 50;
        QTest::newRow("350") << qint64(350) << 100;
        QTest::newRow("351") << qint64(351) << 1;
        QTest::newRow("480") << qint64(480) << 130;
        QTest::newRow("481") << qint64(481) << 1;
        QTest::newRow("700") << qint64(700) << 220;
    }

    void wakeupKv()
    {
        QFETCH(qint64, nächste);
        QFETCH(int, wakeup);
        QCOMPARE(WakeupKvFür(nächste), wakeup);
        // The pass writes it for its nearest armed row.
        MonitorUmgebung u;
        // The manual row comes first in the list and ends later. The result must come from the
        // armed second row, so a pass that took the first row or a manual one would fail here.
        u.tabelle.setzen({u.zeile(u"1"_s, nächste + 5000, Zustand::Manuell), u.zeile(u"2"_s, nächste, Zustand::Auto)});
        u.lauf.Durchlauf();
        // With 0 s the armed row stands exactly at its end and no longer counts as one to wake up
        // for.
        QCOMPARE(u.energie.WakeupKv, nächste > 0 ? wakeup : 0);
    }

    void bidWindow_data()
    {
        // The window opens "Zeit" + 180 s before the end and closes 10 s after it, both limits
        // included. Within it the row is red while it runs and grey once ended; outside it is
        // orange below four hours and black from four hours up.
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<int>("msVorher"); // the clock stands this far into its second
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<bool>("sofort");
        QTest::addColumn<bool>("übergeben");
        QTest::addColumn<int>("farbe");
        QTest::addColumn<qint64>("bietVorEnde");
        const int grau = -1;
        QTest::newRow("184 s with Zeit 4") << u"4"_s << 0 << qint64(184) << 2 << false << true << 255 << qint64(4);
        QTest::newRow("185 s with Zeit 4") << u"4"_s << 0 << qint64(185) << 2 << false << false << 33023 << qint64(0);
        // 900 ms into the second only 184.1 s really remain, but the pass subtracts whole clock
        // seconds and still gets 185, so the window stays shut.
        QTest::newRow("second boundaries, not elapsed time") << u"4"_s << 900 << qint64(185) << 2 << false << false
                                                            << 33023 << qint64(0);
        QTest::newRow("at the end") << u"4"_s << 0 << qint64(0) << 2 << false << true << 255 << qint64(4);
        QTest::newRow("10 s after the end") << u"4"_s << 0 << qint64(-10) << 2 << false << true << grau << qint64(4);
        QTest::newRow("11 s after the end") << u"4"_s << 0 << qint64(-11) << 2 << false << false << grau << qint64(0);
        // An empty or unreadable "Zeit" counts as 0: the window is then 180 s and the bid is timed
        // at the end itself.
        QTest::newRow("empty Zeit at 180 s") << u""_s << 0 << qint64(180) << 2 << false << true << 255 << qint64(0);
        QTest::newRow("empty Zeit at 181 s") << u""_s << 0 << qint64(181) << 2 << false << false << 33023 << qint64(0);
        QTest::newRow("Zeit not a number") << u"vier"_s << 0 << qint64(180) << 2 << false << true << 255 << qint64(0);
        // The window uses the full 90000 s, so it is open at 90180 s, while the bid time wraps at
        // a day: 90000 - 86400 leaves 3600 s before the end.
        QTest::newRow("Zeit of more than a day") << u"90000"_s << 0 << qint64(90180) << 2 << false << true << 255
                                                 << qint64(3600);
        QTest::newRow("bidding state") << u"8"_s << 0 << qint64(100) << 4 << false << true << 255 << qint64(8);
        // Turns red like a row being bid on, yet hands nothing over, so the colour alone is no
        // proof of a bid.
        QTest::newRow("buy-it-now") << u"4"_s << 0 << qint64(100) << 2 << true << false << 255 << qint64(0);
        QTest::newRow("manual") << u"4"_s << 0 << qint64(100) << 1 << false << false << 33023 << qint64(0);
        QTest::newRow("armed, five hours") << u"4"_s << 0 << qint64(5 * 3600) << 2 << false << false << 0 << qint64(0);
        QTest::newRow("armed, four hours") << u"4"_s << 0 << qint64(4 * 3600) << 2 << false << false << 0 << qint64(0);
        QTest::newRow("armed, just under four hours")
            << u"4"_s << 0 << qint64(4 * 3600 - 1) << 2 << false << false << 33023 << qint64(0);
    }

    void bidWindow()
    {
        QFETCH(QString, zeit);
        QFETCH(int, msVorher);
        QFETCH(qint64, sekunden);
        QFETCH(int, zustand);
        QFETCH(bool, sofort);
        QFETCH(bool, übergeben);
        QFETCH(int, farbe);
        QFETCH(qint64, bietVorEnde);
        MonitorUmgebung u;
        // Has to be set before the first pass, as both the window and the bid time are worked out
        // from it.
        u.konto.Zeit = zeit;
        AuctionEntry andere = u.zeile(u"111"_s, 9 * 3600, Zustand::Manuell);
        AuctionEntry e = u.zeile(u"222"_s, sekunden, static_cast<Zustand>(zustand));
        e.Sofortkauf = sofort;
        const QDateTime ende = e.EndzeitDatum;
        // The tested auction goes on row 2, behind a manual one nine hours away, so that a mix-up
        // of row numbers shows in ListIndex and in the colour.
        u.tabelle.setzen({andere, e});
        // The clock moves after the ends were fixed, so they keep their full seconds while "now"
        // falls inside one.
        u.gehen(msVorher / 1000.0);

        // Several passes at the same moment show that repeating the work changes neither the
        // colour nor the values handed over.
        for (int pass = 0; pass < 3; ++pass)
            u.lauf.Durchlauf();

        // First the colour stored in the row, then the one the view receives through the proxy
        // model. Table row 2 is index 1 there.
        QCOMPARE(farbwert(u.tabelle.zeile(2).Farbe), farbe);
        AuktionsFarben farben;
        farben.setSourceModel(&u.tabelle);
        const QBrush pinsel = farben.data(farben.index(1, AuktionsTabelle::Status), Qt::ForegroundRole).value<QBrush>();
        // Takes the value apart again as 0x00BBGGRR: for 33023, 33023 & 0xFF is 255, (33023 >> 8)
        // & 0xFF is 128 and 33023 >> 16 is 0. Grey is left out, as it depends on the palette.
        if (farbe >= 0)
            QCOMPARE(pinsel.color(), QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, farbe >> 16));
        // The bid phase is tied to a bid going out and not to the window: the manual and the
        // buy-it-now row leave it off at 100 s.
        QCOMPARE(u.werte.BietphaseAktiv, übergeben);
        if (!übergeben) {
            QVERIFY(u.gebote.aufrufe.isEmpty());
            return;
        }
        // Every pass hands the same values over.
        QCOMPARE(u.gebote.aufrufe.size(), 3);
        // 20,00 is the bid u.zeile() gives a row when the test names none.
        for (const Gebotsprotokoll::Auftrag &a : std::as_const(u.gebote.aufrufe)) {
            QCOMPARE(a.gebot.MaxGebot, Betrag::lesen(u"20,00"_s));
            QCOMPARE(a.gebot.AuktionsNr, u"222"_s);
            QCOMPARE(a.ListIndex, 2);
            QCOMPARE(a.gebot.BietenSofort, false);
            QCOMPARE(a.gebot.Gebottime, ende.addSecs(-bietVorEnde));
        }
        // The pass also notes the number as handed over, in addition to what the bid side holds.
        QVERIFY(u.lauf.Abgegeben.contains(u"222"_s));
    }

    // An auction's own lead opens its window at that lead plus 180 s and times its bid at it,
    // whatever the account's "Zeit" says; without one the account's goes.
    void ownLead_timesWindowAndBid_data()
    {
        // The row's own lead replaces "Zeit" in both places: a lead of 30 opens the window at 30 +
        // 180 = 210 s and times the bid 30 s before the end. The cases stand in pairs on either
        // side of that limit.
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<int>("vorlauf"); // 0: none of its own
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<bool>("übergeben");
        QTest::addColumn<qint64>("bietVorEnde");
        QTest::newRow("own lead 30, at 210 s") << u"4"_s << 30 << qint64(210) << true << qint64(30);
        QTest::newRow("own lead 30, at 211 s") << u"4"_s << 30 << qint64(211) << false << qint64(0);
        QTest::newRow("own lead 1, at 181 s") << u"4"_s << 1 << qint64(181) << true << qint64(1);
        QTest::newRow("own lead 1, at 182 s") << u"4"_s << 1 << qint64(182) << false << qint64(0);
        QTest::newRow("own lead 170, at 350 s") << u"4"_s << 170 << qint64(350) << true << qint64(170);
        // An own lead does not need a readable "Zeit", so 8 + 180 = 188 s holds with an empty one.
        QTest::newRow("own lead, empty Zeit") << u""_s << 8 << qint64(188) << true << qint64(8);
        QTest::newRow("own lead, Zeit not a number") << u"vier"_s << 8 << qint64(100) << true << qint64(8);
        QTest::newRow("none of its own: Zeit") << u"12"_s << 0 << qint64(192) << true << qint64(12);
        QTest::newRow("none of its own: Zeit, not yet") << u"12"_s << 0 << qint64(193) << false << qint64(0);
    }
    void ownLead_timesWindowAndBid()
    {
        QFETCH(QString, zeit);
        QFETCH(int, vorlauf);
        QFETCH(qint64, sekunden);
        QFETCH(bool, übergeben);
        QFETCH(qint64, bietVorEnde);
        MonitorUmgebung u;
        u.konto.Zeit = zeit;
        const AuctionEntry e = u.zeile(u"222"_s, sekunden);
        // The first auction has no lead of its own and, at 180 s, is inside its window with each
        // "Zeit" used here. Its bid is in the record too, so the checks below pick by auction
        // number.
        u.tabelle.setzen({u.zeile(u"111"_s, 180), e});
        // Leads are set by auction number after the rows are in the table. With 0 nothing is set
        // and the account's value applies.
        if (vorlauf > 0)
            u.tabelle.vorläufeSetzen({{u"222"_s, vorlauf}});
        u.lauf.Durchlauf();
        QCOMPARE(farbwert(u.tabelle.zeile(2).Farbe), übergeben ? 255 : 33023);
        QList<QDateTime> termine;
        for (const Gebotsprotokoll::Auftrag &a : std::as_const(u.gebote.aufrufe))
            if (a.gebot.AuktionsNr == u"222"_s)
                termine.append(a.gebot.Gebottime);
        // The size is checked before the first element is read, as at(0) on an empty list would
        // abort the test program.
        QCOMPARE(termine.size(), übergeben ? 1 : 0);
        if (übergeben)
            QCOMPARE(termine.at(0), e.EndzeitDatum.addSecs(-bietVorEnde));
    }

    // A changed lead moves the bid handed over, as a changed "Zeit" does; the others keep theirs.
    void ownLead_changedMovesTheBid()
    {
        MonitorUmgebung u;
        u.konto.Zeit = u"4"_s;
        const AuctionEntry a = u.zeile(u"111"_s, 100);
        const AuctionEntry b = u.zeile(u"222"_s, 100);
        // Both auctions are inside their windows from the first pass on, so the three passes give
        // two calls each, in row order.
        u.tabelle.setzen({a, b});
        u.lauf.Durchlauf();
        u.tabelle.vorläufeSetzen({{u"222"_s, 20}});
        u.lauf.Durchlauf();
        // An empty set of leads removes the one given before, so the bid of 222 moves back from 20
        // s to the account's 4 s.
        u.tabelle.vorläufeSetzen({});
        u.lauf.Durchlauf();
        // One text per call, "number seconds before the end". Comparing the list checks the order,
        // the count and the timing at once, and shows that 111 keeps its 4 s throughout.
        QStringList termine;
        for (const Gebotsprotokoll::Auftrag &x : std::as_const(u.gebote.aufrufe))
            termine << x.gebot.AuktionsNr + u' '
                           + QString::number(x.gebot.Gebottime.secsTo(x.gebot.AuktionsNr == u"111"_s ? a.EndzeitDatum
                                                                                                     : b.EndzeitDatum));
        QCOMPARE(termine, (QStringList{u"111 4"_s, u"222 4"_s, u"111 4"_s, u"222 20"_s, u"111 4"_s, u"222 4"_s}));
    }

    // The ends are the site's: the window, the countdown and the bid time go by the site's clock,
    // the PC's plus the measured offset, and the bid time is handed over on the PC's clock.
    void siteClock_timesWindowCountdownAndBid_data()
    {
        // At 1.5 s ahead the site shows 14:00:01 when the PC shows 14:00:00, so an end at 14:03:05
        // is 184 s off and the window opens. At 1.5 s behind it shows 13:59:58, and an end at
        // 14:03:03 is still 185 s off. 250 ms stays within the same second and changes no
        // countdown.
        QTest::addColumn<qint64>("versatzMs"); // the site's clock ahead of the PC's
        QTest::addColumn<qint64>("sekunden");  // the end, from now by the PC's clock
        QTest::addColumn<bool>("übergeben");
        QTest::addColumn<qint64>("restzeit"); // the countdown column
        QTest::newRow("site 1.5 s ahead: the window opens by its clock") << qint64(1500) << qint64(185) << true
                                                                         << qint64(184);
        QTest::newRow("site 1.5 s behind: not yet") << qint64(-1500) << qint64(183) << false << qint64(185);
        QTest::newRow("site 250 ms ahead") << qint64(250) << qint64(100) << true << qint64(100);
        QTest::newRow("no offset") << qint64(0) << qint64(184) << true << qint64(184);
    }
    void siteClock_timesWindowCountdownAndBid()
    {
        QFETCH(qint64, versatzMs);
        QFETCH(qint64, sekunden);
        QFETCH(bool, übergeben);
        QFETCH(qint64, restzeit);
        MonitorUmgebung u;
        // Positive means the site is ahead. The pass adds the value for its own reckoning and
        // subtracts it again from the time handed to the bid side.
        u.seitenzeit.versatzMs = versatzMs;
        u.schalter.CountdownAn = true;
        const AuctionEntry e = u.zeile(u"222"_s, sekunden);
        u.tabelle.setzen({e});
        u.lauf.Durchlauf();
        // Restzeit is optional because it is empty until a pass has written it, so the comparison
        // also checks that this pass did.
        QCOMPARE(u.tabelle.zeile(1).Restzeit, std::optional<qint64>(restzeit));
        QCOMPARE(u.gebote.aufrufe.size(), übergeben ? 1 : 0);
        // Taking the offset off turns the site's time into the PC's: an end at 14:03:05, 4 s of
        // lead and 1.5 s of offset give 14:02:59.5.
        if (übergeben)
            QCOMPARE(u.gebote.aufrufe.at(0).gebot.Gebottime, e.EndzeitDatum.addSecs(-4).addMSecs(-versatzMs));
    }

    // The contrast as the accessibility guidelines measure it.
    void kontrast_data()
    {
        // The ratio is (lighter + 0.05) / (darker + 0.05) of the relative luminances. Black on
        // white gives 1.05 / 0.05 = 21, two equal colours give 1, and #777777 on white falls just
        // short of the 4.5 asked for below.
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("verhältnis");
        QTest::newRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
        QTest::newRow("the same") << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0;
        QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(255, 255, 255) << 4.48;
        QTest::newRow("#BEBEBE on white") << QColor(0xBE, 0xBE, 0xBE) << QColor(255, 255, 255) << 1.86;
    }
    void kontrast()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, verhältnis);
        // The expected values are rounded to two decimals, hence the tolerance.
        QVERIFY2(qAbs(Kontrastverhältnis(a, b) - verhältnis) < 0.01, qPrintable(QString::number(Kontrastverhältnis(a, b))));
        // Swapping text and ground must not change the ratio, so callers need not know which of
        // the two is lighter.
        QCOMPARE(Kontrastverhältnis(b, a), Kontrastverhältnis(a, b));
    }

    // Ended rows read on the list's ground (a contrast of 4.5:1 at least) whatever grey the
    // palette gives disabled text; a won auction stands out in bold.
    void endedRows_readAndAWonOneStandsOut_data()
    {
        // The second case has a grey of only 1.86:1 on white, and the third a dark grey on a dark
        // ground, where the text has to get lighter instead of darker.
        QTest::addColumn<QColor>("grund");
        QTest::addColumn<QColor>("grau");
        const QPalette farben = QGuiApplication::palette();
        QTest::newRow("the application's palette")
            << farben.color(QPalette::Base) << farben.color(QPalette::Disabled, QPalette::Text);
        QTest::newRow("#BEBEBE on white") << QColor(255, 255, 255) << QColor(0xBE, 0xBE, 0xBE);
        QTest::newRow("dark ground") << QColor(0x20, 0x20, 0x20) << QColor(0x50, 0x50, 0x50);
    }
    void endedRows_readAndAWonOneStandsOut()
    {
        QFETCH(QColor, grund);
        QFETCH(QColor, grau);
        // The palette belongs to the whole application. It is kept here and put back at the end,
        // so that the tests after this one draw with the usual colours.
        const QPalette vorher = QGuiApplication::palette();
        QPalette farben = vorher;
        farben.setColor(QPalette::Base, grund);
        farben.setColor(QPalette::Disabled, QPalette::Text, grau);
        QGuiApplication::setPalette(farben);
        MonitorUmgebung u;
        AuctionEntry gewonnen = u.zeile(u"1"_s, -60, Zustand::Höchstbieter);
        gewonnen.Status = u"H. B."_s;
        AuctionEntry überboten = u.zeile(u"2"_s, -60, Zustand::Überboten);
        // Two ended rows, one won and one outbid, and a third in the high bidder's state that is
        // still running. It separates "leading" from "won".
        u.tabelle.setzen({gewonnen, überboten, u.zeile(u"3"_s, 90, Zustand::Höchstbieter)});
        u.lauf.Durchlauf();
        AuktionsFarben liste;
        liste.setSourceModel(&u.tabelle);
        // Just the first two rows have ended. Each of their columns is checked, as the proxy could
        // colour one cell differently from its neighbours.
        for (int r = 0; r < 2; ++r) {
            for (int spalte = 0; spalte < AuktionsTabelle::SpaltenAnzahl; ++spalte) {
                const QColor text = liste.data(liste.index(r, spalte), Qt::ForegroundRole).value<QBrush>().color();
                QVERIFY2(Kontrastverhältnis(text, grund) >= 4.5,
                         qPrintable(text.name() + u" auf "_s + grund.name()));
            }
        }
        // Asks the proxy for the font as a view would. A cell without a font of its own yields a
        // default QFont, which is not bold.
        const auto fett = [&liste](int r, int spalte = AuktionsTabelle::Status) {
            return liste.data(liste.index(r, spalte), Qt::FontRole).value<QFont>().bold();
        };
        QVERIFY(fett(0));
        QVERIFY(fett(0, AuktionsTabelle::Titel));
        // Bold is limited to certain columns: status and title stand out, the number stays plain.
        QVERIFY(!fett(0, AuktionsTabelle::Nummer));
        // Outbid, or leading while it runs: not won.
        QVERIFY(!fett(1));
        QVERIFY(!fett(2));
        QGuiApplication::setPalette(vorher);
    }

    void tooLow_data()
    {
        // A bid at or below the price turns the row to outbid, whatever the time left: 12,50
        // against 12,50 does, 12,51 does not. Rows without a bid, without the price layout or
        // already in the high bidder's state are left as they are.
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<QString>("gebote");
        QTest::addColumn<bool>("zuNiedrig");
        QTest::newRow("inside the window") << qint64(100) << 2 << u"10,00"_s << GrünPreis << true;
        QTest::newRow("outside the window, manual") << qint64(3 * 3600) << 1 << u"10,00"_s << GrünPreis << true;
        QTest::newRow("outside the window, armed") << qint64(5 * 3600) << 2 << u"10,00"_s << GrünPreis << true;
        QTest::newRow("after the end") << qint64(-100) << 2 << u"10,00"_s << GrünPreis << true;
        QTest::newRow("equal to the price") << qint64(1000) << 2 << u"12,50"_s << GrünPreis << true;
        QTest::newRow("above the price") << qint64(1000) << 2 << u"12,51"_s << GrünPreis << false;
        // Four-digit amounts must be compared as numbers with their decimals: 1250,00 is above
        // 1234,50.
        QTest::newRow("thousands above") << qint64(1000) << 2 << u"1250,00"_s << u"1234,50  G. 012"_s << false;
        QTest::newRow("price without blank") << qint64(1000) << 2 << u"10,00"_s << u"12,50"_s << false;
        QTest::newRow("no bid") << qint64(1000) << 1 << u""_s << GrünPreis << false;
        QTest::newRow("high bidder") << qint64(1000) << 9 << u"10,00"_s << GrünPreis << false;
    }

    void tooLow()
    {
        QFETCH(qint64, sekunden);
        QFETCH(int, zustand);
        QFETCH(QString, gebot);
        QFETCH(QString, gebote);
        QFETCH(bool, zuNiedrig);
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"333"_s, sekunden, static_cast<Zustand>(zustand), gebot, gebote)});
        u.lauf.Durchlauf();
        const AuctionEntry &e = u.tabelle.zeile(1);
        QCOMPARE(e.Status == u"Ü. B."_s, zuNiedrig);
        QCOMPARE(e.zustand == Zustand::Überboten, zuNiedrig);
        // The state changes after the end as well, but the message is limited to running auctions:
        // the case at -100 s becomes outbid and stays silent.
        const bool läuft = sekunden >= 0;
        QCOMPARE(u.werte.Meldungsliste.endsWith(u"333 Gebot zu niedrig "_s), zuNiedrig && läuft);
    }

    void belowMinimum_data()
    {
        // The lowest accepted bid is price plus increment, and the increment depends on the price.
        // At 12,50 it is 0,50, giving 13,00; at 24,99 still 0,50, so 25,49 will do; at 25,00 it is
        // 1,00, so 25,99 is a cent short of 26,00.
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<QString>("gebote");
        QTest::addColumn<QString>("status");
        const QString zuNiedrig = u"Gebot zu niedrig"_s;
        // At 12,50 after three bids the site takes 13,00.
        QTest::newRow("a cent above the price") << qint64(3600) << 2 << u"12,51"_s << GrünPreis << zuNiedrig;
        QTest::newRow("a cent below price and increment") << qint64(3600) << 2 << u"12,99"_s << GrünPreis << zuNiedrig;
        QTest::newRow("price and increment") << qint64(3600) << 2 << u"13,00"_s << GrünPreis << u"Auto"_s;
        QTest::newRow("increment at an edge") << qint64(3600) << 2 << u"25,99"_s << u"25,00  G. 001"_s << zuNiedrig;
        QTest::newRow("increment below an edge") << qint64(3600) << 2 << u"25,49"_s << u"24,99  G. 001"_s
                                                 << u"Auto"_s;
        QTest::newRow("days before the end") << qint64(5 * 86400) << 2 << u"12,99"_s << GrünPreis << zuNiedrig;
        QTest::newRow("manual") << qint64(3600) << 1 << u"12,99"_s << GrünPreis << zuNiedrig;
        QTest::newRow("inside the window, not yet bid") << qint64(100) << 2 << u"12,99"_s << GrünPreis << zuNiedrig;
        // A row already being bid on or leading keeps the text of its state; the hint must not
        // hide what is going on.
        QTest::newRow("being bid on") << qint64(100) << 4 << u"12,99"_s << GrünPreis << u"Warten"_s;
        QTest::newRow("high bidder") << qint64(3600) << 9 << u"12,99"_s << GrünPreis << u"H. B."_s;
        // With a count of 000 nobody has bid yet, so the start price itself is accepted and no
        // increment is added.
        QTest::newRow("before the first bid the start price") << qint64(3600) << 2 << u"12,51"_s
                                                             << u"12,50  G. 000"_s << u"Auto"_s;
        QTest::newRow("no bid count: not an auction") << qint64(3600) << 2 << u"12,51"_s << u"12,50  Liste  "_s
                                                      << u"Auto"_s;
        QTest::newRow("ended") << qint64(-5) << 2 << u"12,99"_s << GrünPreis << u"Auto"_s;
        // Not above the price at all: this is the outbid case, which goes before the hint about
        // the minimum.
        QTest::newRow("at the price: outbid") << qint64(3600) << 2 << u"12,50"_s << GrünPreis << u"Ü. B."_s;
    }

    // Above the price but below what the site takes next: told in the list, long before the bid.
    void belowMinimum()
    {
        QFETCH(qint64, sekunden);
        QFETCH(int, zustand);
        QFETCH(QString, gebot);
        QFETCH(QString, gebote);
        QFETCH(QString, status);
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"444"_s, sekunden, static_cast<Zustand>(zustand), gebot, gebote)});
        u.lauf.Durchlauf();
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Status), status);
        // The hint lives in the shown text alone. The row stays armed or manual underneath, so it
        // can still be bid on; only the outbid case changes the state, to 8.
        QCOMPARE(u.tabelle.zeile(1).zustand, static_cast<Zustand>(status == u"Ü. B."_s ? 8 : zustand));
    }

    void belowMinimum_ownIncrements()
    {
        MonitorUmgebung u;
        // A single step, 1,00 from 0,00 upwards, in place of the built-in ones. The minimum at
        // 12,50 moves from 13,00 to 13,50, so the bid of 13,00 that would otherwise do is too low.
        u.lauf.Schritte = *Gebotsschritte::lesen(u"0,00=1,00"_s);
        u.tabelle.setzen({u.zeile(u"444"_s, 3600, Zustand::Auto, u"13,00"_s, GrünPreis)});
        u.lauf.Durchlauf();
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Status), u"Gebot zu niedrig"_s);
        // Betrag counts in cents, so this is 13,50 and exactly the new minimum, which must be
        // accepted.
        u.tabelle.gebotGeändert(u"444"_s, Betrag(1350), true);
        u.lauf.Durchlauf();
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Status), u"Auto"_s);
    }

    // Ten minutes before the bid window opens, once per auction and bid; a raised bid clears it.
    void belowMinimum_notifiedTenMinutesBeforeTheWindow()
    {
        MonitorUmgebung u;
        u.konto.Zeit = u"4"_s;
        QStringList meldungen; // "number|title|bid|lowest bid"
        // Collects each notice as one line of text, so that number, title and both amounts are
        // compared together below.
        QObject::connect(&u.lauf, &Monitorlauf::gebotZuNiedrig,
                         [&](const QString &nr, const QString &titel, Betrag gebot, Betrag mindest) {
                             meldungen << QStringList{nr, titel, gebot.anzeige(), mindest.anzeige()}.join(u'|');
                         });
        // The window opens 184 s before the end: the notice is due at 784 s.
        u.tabelle.setzen({u.zeile(u"555"_s, 785, Zustand::Auto, u"12,60"_s, GrünPreis),
                          u.zeile(u"556"_s, 785, Zustand::Manuell, u"12,60"_s, GrünPreis)});
        // At 785 s the list already shows the hint, but the notice is a second early. Cell and
        // notice are timed separately.
        u.lauf.Durchlauf();
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Status), u"Gebot zu niedrig"_s);
        QCOMPARE(meldungen.size(), 0);
        u.gehen(1);
        u.lauf.Durchlauf();
        // At 784 s = 4 + 180 + 600 the notice is due. There is one and not two: the manual row has
        // the same end and the same bid but no bid to lose.
        QCOMPARE(meldungen.size(), 1);
        u.gehen(1);
        u.lauf.Durchlauf();
        QCOMPARE(meldungen.size(), 1);
        QCOMPARE(meldungen.at(0), u"555|Titel 555|12,60|13,00"_s);
        QVERIFY(u.log.text().contains(u"Auktion 555: Gebot 12,60 unter dem Mindestgebot 13,00"_s));

        // Raised, but still too low: the new bid is told once more.
        u.tabelle.gebotGeändert(u"555"_s, Betrag(1280), true);
        // Two passes on purpose: the changed bid allows one new notice, and the second pass must
        // not repeat it.
        u.lauf.Durchlauf();
        u.lauf.Durchlauf();
        QCOMPARE(meldungen.size(), 2);
        QCOMPARE(meldungen.at(1), u"555|Titel 555|12,80|13,00"_s);

        // Raised enough: the list says so at once, and nothing more is told.
        u.tabelle.gebotGeändert(u"555"_s, Betrag(1300), true);
        // 13,00 equals the minimum, so the hint goes away with the next pass, without waiting for
        // another time mark.
        u.lauf.Durchlauf();
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Status), u"Auto"_s);
        // 583 s are left now, which is still inside the ten minutes before the window. The silence
        // thus comes from the sufficient bid and not from the time.
        u.gehen(200);
        u.lauf.Durchlauf();
        QCOMPARE(meldungen.size(), 2);
    }

    void total_data()
    {
        // What a row adds to the total: the own bid if it is armed and above the price of 12,50,
        // the price paid as high bidder if there is one, otherwise nothing. A won auction goes on
        // counting after its end, a lost one drops out.
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<double>("hbPreis");
        QTest::addColumn<double>("gesamt");
        QTest::newRow("armed bid above the price") << qint64(1000) << 2 << u"20,00"_s << 0.0 << 20.0;
        QTest::newRow("high bidder counts his price") << qint64(1000) << 9 << u"20,00"_s << 15.0 << 15.0;
        // The row has a high bidder's price and a bid, yet counts as 0, as a manual row is only
        // watched.
        QTest::newRow("manual row") << qint64(1000) << 1 << u"20,00"_s << 15.0 << 0.0;
        QTest::newRow("bid below the price") << qint64(1000) << 2 << u"10,00"_s << 0.0 << 0.0;
        QTest::newRow("ended, won") << qint64(-5) << 9 << u"20,00"_s << 13.5 << 13.5;
        QTest::newRow("ended, never high bidder") << qint64(-5) << 2 << u"20,00"_s << 0.0 << 0.0;
    }

    void total()
    {
        QFETCH(qint64, sekunden);
        QFETCH(int, zustand);
        QFETCH(QString, gebot);
        QFETCH(double, hbPreis);
        QFETCH(double, gesamt);
        MonitorUmgebung u;
        AuctionEntry e = u.zeile(u"444"_s, sekunden, static_cast<Zustand>(zustand), gebot, GrünPreis);
        // Converts to whole cents, 13.5 to 1350. Rounding instead of cutting off keeps a binary
        // fraction from losing a cent.
        e.HBPreis = Betrag(qRound64(hbPreis * 100));
        // A second row that always counts: the total adds up over the rows.
        AuctionEntry zweite = u.zeile(u"445"_s, 2000, Zustand::Auto, u"30,00"_s, GrünPreis);
        u.tabelle.setzen({e, zweite});
        u.lauf.Durchlauf();
        // Adding the fixed 30,00 of the second row also catches a total that is overwritten by the
        // last row instead of summed.
        QCOMPARE(u.GesamtPreis, gesamt + 30.0);
    }

    void total_followsChangedTextsAndRows()
    {
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"1"_s, 2000, Zustand::Auto, u"20,00"_s, GrünPreis),
                          u.zeile(u"2"_s, 3000, Zustand::Auto, u"40,00"_s, GrünPreis)});
        u.lauf.Durchlauf();
        QCOMPARE(u.GesamtPreis, 60.0);
        // The entries change between two passes without a rebuild of the list. A total or a parsed
        // amount remembered per row would go stale here: row 1 now counts 25,00, and row 2 drops
        // out because its price of 45,00 has passed its bid of 40,00.
        ZeileUmschreiben(u.tabelle, 1, [](AuctionEntry &e) { e.MeinGebot = GebotAusText(u"25,00"_s); });
        ZeileUmschreiben(u.tabelle, 2, [](AuctionEntry &e) { GeboteSetzen(e, u"45,00  G. 009"_s); });
        u.lauf.Durchlauf();
        QCOMPARE(u.GesamtPreis, 25.0);
        // A rebuild puts other auctions on the same rows.
        u.tabelle.setzen({u.zeile(u"3"_s, 100, Zustand::Auto, u"7,00"_s, u"5,00  G. 001"_s),
                          u.zeile(u"4"_s, 50, Zustand::Auto, u"9,00"_s, u"5,00  G. 001"_s)});
        u.lauf.Durchlauf();
        QCOMPARE(u.GesamtPreis, 16.0);
        QCOMPARE(endzeit(u, 1), u"00:01:40"_s);
        QCOMPARE(endzeit(u, 2), u"00:00:50"_s);
        // The nearest armed row is the second one at 50 s, and below 150 s the lead is 20.
        QCOMPARE(u.energie.WakeupKv, 20);
    }

    void messages_data()
    {
        // The running states each have their own text, and the blanks inside and at the end belong
        // to it. "Endet" is for manual rows that end within four hours and depends on the switch.
        // An armed row still in state 2 says nothing, even in its window.
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<bool>("infoEndetBald");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("manual, three hours") << qint64(3 * 3600) << 1 << true << u"555 Endet 03:00:00 "_s;
        QTest::newRow("hint switched off") << qint64(3 * 3600) << 1 << false << u""_s;
        QTest::newRow("more than four hours") << qint64(5 * 3600) << 1 << true << u""_s;
        QTest::newRow("auto in the window") << qint64(100) << 2 << true << u""_s;
        QTest::newRow("placing") << qint64(100) << 3 << true << u"555 Gebot     Setzen "_s;
        QTest::newRow("waiting") << qint64(100) << 4 << true << u"555 Zeit    abwarten "_s;
        QTest::newRow("confirming") << qint64(100) << 5 << true << u"555 bestätige  Gebot "_s;
        QTest::newRow("outbid") << qint64(100) << 8 << true << u"555 Gebot zu niedrig "_s;
        QTest::newRow("high bidder") << qint64(100) << 9 << true << u"555 Höchst Bietender "_s;
        // An ended row has no message, although its state 9 would give one while it runs.
        QTest::newRow("ended") << qint64(-1) << 9 << true << u""_s;
    }

    void messages()
    {
        QFETCH(qint64, sekunden);
        QFETCH(int, zustand);
        QFETCH(bool, infoEndetBald);
        QFETCH(QString, meldung);
        MonitorUmgebung u;
        u.schalter.InfoEndetBaldAn = infoEndetBald;
        // The second row, manual with two hours left, adds its own "Endet" text when the switch is
        // on. It shows that the texts follow row order and that a row without one leaves no empty
        // entry.
        u.tabelle.setzen({u.zeile(u"555"_s, sekunden, static_cast<Zustand>(zustand)),
                          u.zeile(u"556"_s, 7200, Zustand::Manuell)});
        u.lauf.Durchlauf();
        QStringList erwartet;
        if (!meldung.isEmpty())
            erwartet << meldung;
        if (infoEndetBald)
            erwartet << u"556 Endet 02:00:00 "_s;
        // "<S>" stands between two messages and not after the last, which is what join() gives.
        QCOMPARE(u.werte.Meldungsliste, erwartet.join(u"<S>"_s));
    }

    void countdownColumn_followsTheSwitchAndTheEnd()
    {
        MonitorUmgebung u;
        AuctionEntry e = u.zeile(u"1"_s, 245, Zustand::Manuell);
        u.tabelle.setzen({e});
        // Without the countdown the cell shows the date and time of the end, and a later pass with
        // the switch on replaces it.
        u.schalter.CountdownAn = false;
        u.lauf.Durchlauf();
        QCOMPARE(endzeit(u, 1), u"13.12.26 14:04:05"_s);
        u.schalter.CountdownAn = true;
        u.lauf.Durchlauf();
        QCOMPARE(endzeit(u, 1), u"00:04:05"_s);
        // 246 s go one second past the end at 245 s, so the row is over by the smallest step.
        u.gehen(246);
        u.lauf.Durchlauf();
        QCOMPARE(endzeit(u, 1), u"Auktion beendet"_s);
        QCOMPARE(u.tabelle.zeile(1).Farbe, Zeilenfarbe::Grau);
    }

    void rowWithoutEndTime_countsAsEnded()
    {
        MonitorUmgebung u;
        AuctionEntry e = u.zeile(u"1"_s, 100, Zustand::Auto);
        // Both the text and the parsed date are emptied, as a row whose end is not known has
        // neither. It is armed, so a pass that took the missing end for a time inside the window
        // would hand over a bid.
        e.Endzeit.clear();
        e.EndzeitDatum = QDateTime();
        u.tabelle.setzen({e});
        u.lauf.Durchlauf();
        QCOMPARE(endzeit(u, 1), u"Auktion beendet"_s);
        QCOMPARE(u.tabelle.zeile(1).Farbe, Zeilenfarbe::Grau);
        QVERIFY(u.gebote.aufrufe.isEmpty());
        // An empty string instead of a made-up date, so a caller can see that there is no end to
        // write.
        QCOMPARE(u.lauf.TimeAbE(1), QString());
    }

    void unchangedRows_areNotRedrawn()
    {
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"1"_s, -100, Zustand::Auto), u.zeile(u"2"_s, 5000, Zustand::Manuell),
                          u.zeile(u"3"_s, 9000, Zustand::Manuell)});
        // The first pass fills in colours and countdowns and does signal changes. The spy is
        // created after it, so that it counts only what later passes do.
        u.lauf.Durchlauf();
        QSignalSpy geändert(&u.tabelle, &QAbstractItemModel::dataChanged);
        u.lauf.Durchlauf();
        // Half a second on, the clock is still in the same full second, so the countdown text is
        // the same and nothing may be signalled.
        u.gehen(0.5);
        u.lauf.Durchlauf();
        QCOMPARE(geändert.size(), 0);
        // The next second changes the countdown of the two running rows only.
        u.gehen(0.5);
        u.lauf.Durchlauf();
        QCOMPARE(geändert.size(), 2);
        // Argument 0 of dataChanged is the top left index. Model rows 1 and 2 are the two running
        // auctions; row 0 has ended and its text stands still.
        QCOMPARE(geändert.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(geändert.at(1).at(0).toModelIndex().row(), 2);
    }

    void busyStore_skipsThePass()
    {
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"1"_s, 100, Zustand::Auto)});
        // The lock lasts as long as the object. Holding it in an optional lets the test release it
        // by reset() in the middle of the function.
        std::optional<AuktionsSpeicher::Sperre> sperre(std::in_place, u.speicher);
        // The timer's tick is called here instead of Durchlauf. While the store is locked it does
        // nothing and does not wait, and the next tick catches up.
        u.lauf.TimerLesenTakt();
        QVERIFY(u.gebote.aufrufe.isEmpty());
        QVERIFY(!u.tabelle.zeile(1).Restzeit); // the pass has not written the column
        sperre.reset();
        u.lauf.TimerLesenTakt();
        QCOMPARE(u.gebote.aufrufe.size(), 1);
        QCOMPARE(endzeit(u, 1), u"00:01:40"_s);
    }

    void withdraw_untilThirtySecondsAfterTheEnd_data()
    {
        // The auction ends 100 s after the bid was handed over, so 130 s are 30 s past the end,
        // the last moment at which a withdrawal is still sent. This limit is longer than the 10 s
        // for which bids are handed over.
        QTest::addColumn<qint64>("sekundenNachAbgabe");
        QTest::addColumn<bool>("zurückgezogen");
        QTest::newRow("in the window") << qint64(50) << true;
        QTest::newRow("30 s after the end") << qint64(130) << true;
        QTest::newRow("31 s after the end") << qint64(131) << false;
    }

    void withdraw_untilThirtySecondsAfterTheEnd()
    {
        QFETCH(qint64, sekundenNachAbgabe);
        QFETCH(bool, zurückgezogen);
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"7"_s, 100, Zustand::Auto)});
        u.lauf.Durchlauf();
        QCOMPARE(u.gebote.aufträge.size(), 1);
        // Setting the row to manual is what withdraws a bid: the next pass finds a standing bid
        // whose row is no longer armed.
        ZeileUmschreiben(u.tabelle, 1, [](AuctionEntry &e) { e.zustand = Zustand::Manuell; });
        u.gehen(double(sekundenNachAbgabe));
        // Drops the call that placed the bid, so that the count below covers just the pass after
        // the change.
        u.gebote.aufrufe.clear();
        u.lauf.Durchlauf();
        QCOMPARE(u.gebote.aufrufe.size(), zurückgezogen ? 1 : 0);
        if (zurückgezogen) {
            // A withdrawal is a call with the auction's number but without an amount or a valid
            // bid time. The bid side then takes the order off its books.
            QVERIFY(!u.gebote.aufrufe.at(0).gebot.MaxGebot);
            QCOMPARE(u.gebote.aufrufe.at(0).gebot.AuktionsNr, u"7"_s);
            QVERIFY(!u.gebote.aufrufe.at(0).gebot.Gebottime.isValid());
            QVERIFY(u.gebote.aufträge.isEmpty());
        }
    }

    // Rows are renumbered by every rebuild; a bid handed over before it stays with its auction.
    void rebuild_keepsEveryBidOnItsAuction()
    {
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"900"_s, 100, Zustand::Auto), u.zeile(u"901"_s, 150, Zustand::Auto)});
        u.lauf.Durchlauf();
        // The bids are looked up by auction number, and ListIndex is the row that auction had in
        // the last pass.
        QCOMPARE(u.gebote.aufträge.value(u"900"_s).ListIndex, 1);
        QCOMPARE(u.gebote.aufträge.value(u"901"_s).ListIndex, 2);

        // A new manual auction ending first takes row 1; the armed ones move down.
        u.tabelle.setzen({u.zeile(u"800"_s, 50, Zustand::Manuell), u.zeile(u"900"_s, 100, Zustand::Auto),
                          u.zeile(u"901"_s, 150, Zustand::Auto)});
        // Tells the pass that the row numbers have changed. It renumbers the standing bids first
        // and then clears the flag, as the checks below show.
        u.speicher.ListeNeu = true;
        u.gebote.aufrufe.clear();
        u.lauf.Durchlauf();
        // One renumbering for the whole rebuild, not one per bid.
        QCOMPARE(u.gebote.GebotREAnzahl, 1);
        QVERIFY(!u.speicher.ListeNeu);
        for (const QString &nr : {u"900"_s, u"901"_s}) {
            // Goes from the bid to its row and back to the number, which holds only if ListIndex
            // was moved along with the auction.
            const int zeile = u.gebote.aufträge.value(nr).ListIndex;
            QCOMPARE(u.tabelle.zeile(zeile).AuktionsNr, nr);
        }
        // The manual row that took the old row number of 900 gets no withdrawing call.
        for (const Gebotsprotokoll::Auftrag &a : std::as_const(u.gebote.aufrufe))
            QVERIFY2(a.gebot.AuktionsNr != u"800"_s, qPrintable(a.gebot.AuktionsNr));

        // Disarming 900 on its new row withdraws 900.
        ZeileUmschreiben(u.tabelle, 2, [](AuctionEntry &e) { e.zustand = Zustand::Manuell; });
        u.gebote.aufrufe.clear();
        u.lauf.Durchlauf();
        QVERIFY(!u.gebote.aufträge.contains(u"900"_s));
        QVERIFY(u.gebote.aufträge.contains(u"901"_s));
        QVERIFY(!u.gebote.aufrufe.at(0).gebot.MaxGebot);
        // Row 1 is manual and holds no bid, so it causes no call. The first call after the clear
        // is therefore the withdrawal for row 2.
        QCOMPARE(u.gebote.aufrufe.at(0).ListIndex, 2);
    }

    void rebuild_dropsBidsOfAuctionsNoLongerListed()
    {
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"900"_s, 100, Zustand::Auto)});
        u.lauf.Durchlauf();
        u.tabelle.setzen({u.zeile(u"901"_s, 5000, Zustand::Manuell)});
        // With the rebuild flag set, a bid whose auction is no longer found in the list is
        // removed. Auction 901 has taken over row 1, but it must not inherit the bid of 900.
        u.speicher.ListeNeu = true;
        u.lauf.Durchlauf();
        QVERIFY(u.gebote.aufträge.isEmpty());
    }

    void clockSync_requestedOncePerBidPhase()
    {
        MonitorUmgebung u;
        // 200 s is outside the window of 184 s, so the first pass neither starts a phase nor asks
        // for the clock.
        u.tabelle.setzen({u.zeile(u"1"_s, 200, Zustand::Auto)});
        u.lauf.Durchlauf();
        QVERIFY(!u.werte.BietphaseAktiv);
        QCOMPARE(u.senTim, 0.0);
        u.gehen(20);
        u.lauf.Durchlauf();
        QVERIFY(u.werte.BietphaseAktiv);
        // The synchronisation is planned for two seconds after the pass that opens the phase,
        // given as seconds since midnight.
        const double erwartet = u.uhr.sekundenSeitMitternacht() + 2;
        QCOMPARE(u.senTim, erwartet);
        // An arbitrary marker: if a later pass in the same phase asked again, it would overwrite
        // the 1.
        u.senTim = 1;
        u.gehen(1);
        u.lauf.Durchlauf();
        QCOMPARE(u.senTim, 1.0);
        // After the phase the next one asks again.
        u.gehen(200);
        u.lauf.Durchlauf();
        QVERIFY(!u.lauf.ZeitSyncAngefordert);
        u.tabelle.setzen({u.zeile(u"2"_s, 100, Zustand::Auto)});
        u.lauf.Durchlauf();
        QCOMPARE(u.senTim, u.uhr.sekundenSeitMitternacht() + 2);
    }

    void dial_onceForTheNearestArmedAuction()
    {
        MonitorUmgebung u;
        u.verbindung.VerbindungsArt = Verbindungszustand::AnalogIsdn;
        u.tabelle.setzen({u.zeile(u"1"_s, 300, Zustand::Auto)});
        // Five passes 0.14 s apart stay within one full second, so each of them sees 300 s and
        // could dial. WahlAngestoßen keeps it at one.
        for (int pass = 0; pass < 5; ++pass) {
            u.lauf.Durchlauf();
            u.gehen(0.14);
        }
        QCOMPARE(u.wahlen, QList<bool>{true});
        QCOMPARE(u.energie.WakeupKv, 50);
        // Once the connection stands, the flag is cleared so that a later auction can dial again,
        // and this pass itself does not dial.
        u.verbindung.RasVerbunden = true;
        u.lauf.Durchlauf();
        QVERIFY(!u.lauf.WahlAngestoßen);
        QCOMPARE(u.wahlen.size(), 1);
    }

    void dial_notOutsideItsRange_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<int>("zustand");
        // The dial range ends before 360 s. The last two cases keep the 300 s and the armed state
        // that led to a dial above, so the kind of connection alone holds it back.
        QTest::newRow("360 s") << 1 << qint64(360) << 2;
        QTest::newRow("manual row") << 1 << qint64(300) << 1;
        QTest::newRow("DSL") << 2 << qint64(300) << 2;
        QTest::newRow("LAN") << 3 << qint64(300) << 2;
    }

    void dial_notOutsideItsRange()
    {
        QFETCH(int, art);
        QFETCH(qint64, sekunden);
        QFETCH(int, zustand);
        MonitorUmgebung u;
        u.verbindung.VerbindungsArt = art;
        u.tabelle.setzen({u.zeile(u"1"_s, sekunden, static_cast<Zustand>(zustand))});
        u.lauf.Durchlauf();
        QVERIFY(u.wahlen.isEmpty());
    }

    void sleep_countdownOncePerMinute()
    {
        MonitorUmgebung u;
        u.energie.SchläferAktiv = true;
        u.tabelle.setzen({u.zeile(u"1"_s, 800, Zustand::Auto)});
        u.lauf.Durchlauf();
        // The countdown before sleep starts at 30, and the lead for waking up is 800 - 480 = 320
        // s.
        QCOMPARE(u.schlafCountdowns, QList<int>{30});
        QCOMPARE(u.energie.WakeupKv, 320);
        // An armed auction is still to come, so the program wants to go back to sleep after the
        // next wake-up.
        QVERIFY(!u.energie.WiederSchlafenAus);
        u.gehen(59);
        // The display timer counts the pause between two countdowns and the pass reads it, so both
        // have to run, in this order.
        u.lauf.Anzeige_TimerTakt();
        u.lauf.Durchlauf();
        QCOMPARE(u.schlafCountdowns.size(), 1);
        u.gehen(1.5);
        u.lauf.Anzeige_TimerTakt();
        // 60.5 s have gone by, the minute is full and the counter is back at 0, which allows the
        // next pass to start a second countdown. With 740 s left the auction is still far enough
        // away.
        QCOMPARE(u.lauf.SchläferI, 0.0);
        u.lauf.Durchlauf();
        QCOMPARE(u.schlafCountdowns.size(), 2);
    }

    void sleep_withNothingArmedIsTheLast()
    {
        MonitorUmgebung u;
        u.energie.SchläferAktiv = true;
        u.tabelle.setzen({u.zeile(u"1"_s, 100, Zustand::Manuell)});
        u.lauf.Durchlauf();
        QCOMPARE(u.schlafCountdowns, QList<int>{30});
        // With no armed row there is nothing to wake up for: this sleep is the last one, and the
        // wake-up lead is 0.
        QVERIFY(u.energie.WiederSchlafenAus);
        QCOMPARE(u.energie.WakeupKv, 0);
    }

    void sleep_notBeforeANearAuction()
    {
        MonitorUmgebung u;
        u.energie.SchläferAktiv = true;
        // 680 s is too near to sleep, while the test above still sleeps with 740 s left.
        u.tabelle.setzen({u.zeile(u"1"_s, 680, Zustand::Auto)});
        u.lauf.Durchlauf();
        QVERIFY(u.schlafCountdowns.isEmpty());
    }

    void hangUp_onceUntilTheConnectionWasDown_data()
    {
        QTest::addColumn<bool>("vonHand");
        QTest::newRow("dialled by the program") << false;
        QTest::newRow("dialled by hand") << true;
    }

    void hangUp_onceUntilTheConnectionWasDown()
    {
        QFETCH(bool, vonHand);
        MonitorUmgebung u;
        // The one auction is manual, so nothing in the list needs the line and the monitor may
        // offer to hang up.
        u.verbindung.VerbindungsArt = Verbindungszustand::AnalogIsdn;
        u.verbindung.RasVerbunden = true;
        u.tabelle.setzen({u.zeile(u"1"_s, 100, Zustand::Manuell)});
        if (vonHand) {
            // A connection the user opened is never hung up by the monitor.
            u.lauf.Trennen_block();
            u.lauf.Durchlauf();
            QVERIFY(u.trennCountdowns.isEmpty());
            return;
        }
        u.lauf.Durchlauf();
        u.lauf.Durchlauf();
        // Two passes, one countdown from 25: the first sets TrennSperre, which holds back the
        // second.
        QCOMPARE(u.trennCountdowns, QList<int>{25});
        // Only a pass that sees the line down lifts the lock. A connection opened after that is
        // new, and the countdown may start once more.
        u.verbindung.RasVerbunden = false;
        u.lauf.Durchlauf();
        QVERIFY(!u.lauf.TrennSperre);
        u.verbindung.RasVerbunden = true;
        u.lauf.Durchlauf();
        QCOMPARE(u.trennCountdowns.size(), 2);
    }

    // A reload reads the rows from the file, which knows nothing of the site: what the pages and
    // the passes told stays on screen through it, and so does the total.
    void reload_keepsWhatIsKnown_data()
    {
        QTest::addColumn<bool>("höchstbieter"); // the page showed the account as high bidder
        QTest::addColumn<QString>("neuesGebot"); // the bid of the record at the reload
        QTest::addColumn<QString>("status");     // the status cell after the reload
        QTest::addColumn<double>("gesamt");
        QTest::newRow("price and bids") << false << u"20,00"_s << u"Auto"_s << 20.0;
        QTest::newRow("high bidder") << true << u"20,00"_s << u"H. B."_s << 12.5;
        // The bid was changed: the row's state starts from what it was stored with.
        QTest::newRow("bid changed") << true << u"30,00"_s << u"Auto"_s << 12.5;
    }

    void reload_keepsWhatIsKnown()
    {
        QFETCH(bool, höchstbieter);
        QFETCH(QString, neuesGebot);
        QFETCH(QString, status);
        QFETCH(double, gesamt);
        MonitorUmgebung u;
        // Builds the file as the program stores it: a header line, then one record per line with
        // number, title, end, bid and state. The second record has an empty bid and is manual, so
        // it adds nothing to the total.
        const auto datei = [](const QString &gebot) {
            return (u"<SPR>\r\n3001<S>Radio<S>13.12.26 15:00:00<S>"_s + gebot
                    + u"<S>Auto\r\n3002<S>Zange<S>13.12.26 16:00:00<S><S>Manuell\r\n"_s)
                .toLatin1();
        };
        u.laden(datei(u"20,00"_s));
        AuctionEntry e = u.tabelle.zeile(1);
        GeboteSetzen(e, GrünPreis);
        if (höchstbieter) {
            e.zustand = Zustand::Höchstbieter;
            e.Status = u"H. B."_s;
            e.HBPreis = Betrag(1250);
        }
        // Hands in the changed entry the way a page that was read does, so the table knows these
        // values came from the site and keeps them through the reload.
        u.tabelle.seiteGelesen(e.AuktionsNr, Seitenstand::von(e));
        AuctionEntry zweite = u.tabelle.zeile(2);
        GeboteSetzen(zweite, u"5,00  G. 001"_s);
        u.tabelle.seiteGelesen(zweite.AuktionsNr, Seitenstand::von(zweite));
        u.lauf.Durchlauf();
        const double vorher = u.GesamtPreis;
        QCOMPARE(vorher, höchstbieter ? 12.5 : 20.0);

        u.laden(datei(neuesGebot));
        // Checked before the next pass, since the cells must be right straight after the reload
        // and not only once a pass has filled them again.
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Gebote), GrünPreis);
        QCOMPARE(Spaltentext(u.tabelle, 2, AuktionsTabelle::Gebote), u"5,00  G. 001"_s);
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Status), status);
        QCOMPARE(Spaltentext(u.tabelle, 2, AuktionsTabelle::Status), u"Manuell"_s);
        // The colour is what the earlier pass gave: one hour left is below four hours, so orange.
        QCOMPARE(farbwert(u.tabelle.zeile(1).Farbe), farbwert(Zeilenfarbe::Orange));
        u.lauf.Durchlauf();
        QCOMPARE(u.GesamtPreis, gesamt);
    }

    // A row inside its bid window that will not be bid on says why, in its status cell and once in
    // the event log, when the window opens.
    void noBid_saysWhyWhenTheWindowOpens_data()
    {
        QTest::addColumn<int>("zustand");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<bool>("sofortkauf");
        QTest::addColumn<QString>("zelle");
        QTest::addColumn<QString>("grund"); // "" when the bid goes out
        // The status cell gets a short word and the log the full reason. A manual row keeps
        // "Manuell" in its cell, as that already says why.
        QTest::newRow("buy-it-now") << 2 << u"20,00"_s << true << u"Sofort-Kauf"_s
                                    << u"Sofort-Kauf-Angebot, das nicht automatisch gekauft wird"_s;
        QTest::newRow("no amount") << 2 << u""_s << false << u"kein Gebot"_s << u"kein Maximalgebot eingetragen"_s;
        QTest::newRow("manual row") << 1 << u"20,00"_s << false << u"Manuell"_s
                                    << u"Manuell, die Auktion wird nur beobachtet"_s;
        QTest::newRow("armed with a bid") << 2 << u"20,00"_s << false << u"Auto"_s << u""_s;
    }

    void noBid_saysWhyWhenTheWindowOpens()
    {
        QFETCH(int, zustand);
        QFETCH(QString, gebot);
        QFETCH(bool, sofortkauf);
        QFETCH(QString, zelle);
        QFETCH(QString, grund);
        MonitorUmgebung u;
        AuctionEntry e = u.zeile(u"700"_s, 185, static_cast<Zustand>(zustand), gebot);
        e.Sofortkauf = sofortkauf;
        u.tabelle.setzen({e});
        u.lauf.Durchlauf();
        // At 185 s the window is still shut, so the cell shows the plain name of the state and the
        // log has no such line yet.
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Status), ZustandText(static_cast<Zustand>(zustand)));
        QVERIFY(!u.log.text().contains(u"wird nicht geboten"_s));

        // "Zeit" 4: the window opens 184 s before the end.
        u.gehen(1);
        // Three passes inside the open window show that the reason is logged once per auction and
        // not once per pass.
        for (int i = 0; i < 3; ++i) {
            u.lauf.Durchlauf();
            u.gehen(0.14);
        }
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Status), zelle);
        QCOMPARE(u.log.text().count(u"Auktion 700 wird nicht geboten: "_s), grund.isEmpty() ? 0 : 1);
        if (!grund.isEmpty())
            QVERIFY(u.log.text().contains(u"Auktion 700 wird nicht geboten: "_s + grund));
        // Only a bid that goes out makes a bid phase.
        QCOMPARE(u.gebote.aufträge.contains(u"700"_s), grund.isEmpty());
        QCOMPARE(u.werte.BietphaseAktiv, grund.isEmpty());
    }

    // The running auction that ends next, for the notification area's tip.
    void nextEnd_isTheFirstRunningAuction()
    {
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"1"_s, -5, Zustand::Auto), u.zeile(u"2"_s, 245, Zustand::Manuell),
                          u.zeile(u"3"_s, 90061, Zustand::Auto)});
        u.lauf.Durchlauf();
        // The first row has already ended and is passed over. Armed or manual makes no difference,
        // as the second row is manual.
        QCOMPARE(u.werte.NächstesEnde, u"Nächstes Ende: 2 Titel 2 in 00:04:05"_s);
        u.gehen(250);
        u.lauf.Durchlauf();
        // 90061 - 250 = 89811 s, which is one day and 3411 s, or 00:56:51.
        QCOMPARE(u.werte.NächstesEnde, u"Nächstes Ende: 3 Titel 3 in 1 Tag  00:56:51"_s);
        u.gehen(90000);
        u.lauf.Durchlauf();
        // All three auctions are over now, and the text is empty instead of keeping the last one.
        QCOMPARE(u.werte.NächstesEnde, QString());
    }

    // A change writes the end with a four-digit year, at the clock time the row was read with.
    void timeAbE_givesTheEndWithAFourDigitYear()
    {
        MonitorUmgebung u;
        u.tabelle.setzen({u.zeile(u"1"_s, 3600, Zustand::Manuell)});
        QCOMPARE(u.lauf.TimeAbE(1), u"13.12.2026 15:00:00"_s);
        // Row 2 does not exist in a list of one row. The call must cope with that and return an
        // empty string.
        QCOMPARE(u.lauf.TimeAbE(2), QString());
    }
};

// The tests use palette, brush and font, which need a GUI application object. This macro creates
// one, unlike the guiless variant.
QTEST_MAIN(TestMonitorlauf)
#include "tst_monitorlauf.moc"
