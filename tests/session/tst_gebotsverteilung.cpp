#include "auktionstabelle.h"
#include "gebotsverteilung.h"
#include "sitzungsaufbau.h"
#include "texthelfer.h"
#include "zeilenwerte.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

AuctionEntry zeile(const QString &nummer, Zustand zustand = Zustand::Auto)
{
    AuctionEntry e;
    e.AuktionsNr = nummer;
    e.Status = ZustandText(zustand);
    e.zustand = zustand;
    return e;
}

// The dispatch on scripted browsers, a standing clock and a list of three armed auctions.
struct Verteilung : SitzungsAufbau, Gebotsverteilung::Anbindung
{
    AuktionsTabelle tabelle;
    bool angemeldet = true;
    QStringList statuszeile;
    Gebotsverteilung v{uhr, fabrik(), tabelle, log, *this};

    bool eingeloggt() const override { return angemeldet; }
    Gebotsverteilung::Zugang zugang() const override
    {
        return {u"ebay.test"_s,
                u"https://signin.test/ws2/eBayISAPI.dll?SignIn"_s,
                u"http://offer.test/bid?item="_s,
                u"http://offer.test/bin?item="_s,
                u"kv_bieter"_s,
                u"Ge#heim-7q"_s};
    }
    void statusweitergabe(const QString &t) override { statuszeile.append(t); }

    Verteilung() { tabelle.setzen({zeile(u"1001"_s), zeile(u"1002"_s), zeile(u"1003"_s)}); }

    QDateTime bietzeit() const { return uhr.jetzt().addSecs(120); }
    void anfrage(const QString &nummer, int listIndex, const QString &betrag = u"12,50"_s)
    {
        v.GebotSet({nummer, Betrag::lesen(betrag), bietzeit(), false}, listIndex);
    }
    int ladevorgänge() const { return int(navigiert().size()); }
    // A page arrives in the control of the slot and is evaluated after its settle time.
    void seite(int platz, const QString &text)
    {
        IE_Kv &kv = v.WebBieten(platz);
        motoren.at(platz - 1)->seiteLaden(text);
        for (int i = 0; i < 8; ++i) {
            uhr.stellen(uhr.jetzt().addMSecs(90));
            if (kv.timeOut().isActive())
                kv.TimeOutTick();
        }
    }
    void melden(int platz, const QString &text, int code, int listIndex)
    {
        const std::optional<Statusmeldung> meldung = StatusAus(text, qint16(code));
        Q_EMIT v.WebBieten(platz).gemeldet({Statuscode(code), text, listIndex, meldung, false});
    }
};

} // namespace

class TstGebotsverteilung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zweiAuktionenZweiPlaetze()
    {
        Verteilung t;
        t.anfrage(u"1001"_s, 1);
        t.anfrage(u"1002"_s, 2);
        QCOMPARE(t.v.platzAnzahl(), 2);
        QCOMPARE(t.v.WebBieten(1).felder().AuktionsNr, u"1001"_s);
        QCOMPARE(t.v.WebBieten(2).felder().AuktionsNr, u"1002"_s);
        QCOMPARE(t.v.WebBieten(1).felder().Name, u"kv_bieter"_s);
        QCOMPARE(t.v.WebBieten(1).felder().EbayBiten, u"http://offer.test/bid?item="_s);
        // The first auction ends: its slot serves the next one, no third control.
        t.melden(1, u"Auktion Beendet"_s, 21, 1);
        QCOMPARE(t.v.PlatzAuktionsNr(1), QString());
        t.anfrage(u"1003"_s, 3);
        QCOMPARE(t.v.platzAnzahl(), 2);
        QCOMPARE(t.v.PlatzAuktionsNr(1), u"1003"_s);
        QCOMPARE(t.v.WebBieten(1).felder().AuktionsNr, u"1003"_s);
    }

    void gleicheAnfrageEinmal()
    {
        Verteilung t;
        for (int i = 0; i < 5; ++i)
            t.anfrage(u"1001"_s, 1);
        QCOMPARE(t.v.platzAnzahl(), 1);
        QCOMPARE(t.ladevorgänge(), 1);
        // A new amount restarts the bid from the bid page.
        t.anfrage(u"1001"_s, 1, u"14,00"_s);
        QCOMPARE(t.ladevorgänge(), 2);
        QCOMPARE(t.v.WebBieten(1).felder().MaxGebot, Betrag::lesen(u"14.00"_s));
        QCOMPARE(t.v.platzAnzahl(), 1);
    }

    void beantwortetesGebot_gehtNieEinZweitesMalHinaus_data()
    {
        QTest::addColumn<QList<int>>("codes"); // what the control of the second auction reports
        QTest::addColumn<QString>("betrag");   // the amount of the requests that follow
        QTest::addColumn<bool>("neuerStart");
        QTest::newRow("H. B., then the end") << QList<int>{7, 8, 21} << u"12,50"_s << false;
        QTest::newRow("too low, then the end") << QList<int>{7, 16, 21} << u"12,50"_s << false;
        QTest::newRow("end without an answer: tried again") << QList<int>{7, 21} << u"12,50"_s << true;
        QTest::newRow("H. B., then a new amount") << QList<int>{7, 8, 21} << u"20,00"_s << true;
    }

    void beantwortetesGebot_gehtNieEinZweitesMalHinaus()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QString, betrag);
        QFETCH(bool, neuerStart);
        Verteilung t;
        t.anfrage(u"1001"_s, 1);
        t.anfrage(u"1002"_s, 2);
        // The first slot is free when the second auction's bid ends.
        t.melden(1, u"Gebot gestoppt"_s, 20, 1);
        for (int code : std::as_const(codes))
            t.melden(2, u"Status"_s, code, 2);
        const int vorher = t.ladevorgänge();
        // The monitor repeats its request until after the end.
        for (int i = 0; i < 3; ++i)
            t.anfrage(u"1002"_s, 2, betrag);
        QCOMPARE(t.ladevorgänge() > vorher, neuerStart);
        QCOMPARE(t.v.PlatzAuktionsNr(1) == u"1002"_s, neuerStart);
        QCOMPARE(t.v.platzAnzahl(), 2);
    }

    void ohneSitzung()
    {
        Verteilung t;
        t.angemeldet = false;
        t.anfrage(u"1001"_s, 1);
        QCOMPARE(t.v.platzAnzahl(), 0);
        QCOMPARE(t.tabelle.zeile(1).Status, u"Auto"_s);
        QVERIFY(!t.log.text().contains(u"1001"_s));
        // The bid time passes while still signed out: visible once, with the auction named.
        t.uhr.stellen(t.bietzeit().addSecs(-120 + 121));
        t.v.GebotSet({u"1001"_s, Betrag::lesen(u"12,50"_s), t.uhr.jetzt().addSecs(-1), false}, 1);
        t.v.GebotSet({u"1001"_s, Betrag::lesen(u"12,50"_s), t.uhr.jetzt().addSecs(-1), false}, 1);
        QCOMPARE(t.v.platzAnzahl(), 0);
        QCOMPARE(t.tabelle.zeile(1).Status, u"Fehler"_s);
        QCOMPARE(t.log.text().count(u"Gebot auf Auktion 1001 nicht gesetzt"_s), 1);
        QCOMPARE(t.tabelle.zeile(2).Status, u"Auto"_s);
    }

    void statusTabelle_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<bool>("platzFrei");
        QTest::addColumn<int>("vorher"); // what the control reported before
        QTest::newRow("5") << 5 << u"Ihr Gebot wird gesetzt."_s << u"Setzen"_s << 3 << false << 6;
        QTest::newRow("6") << 6 << u"Warten auf Bietzeitraum"_s << u"Warten"_s << 4 << false << 6;
        QTest::newRow("7") << 7 << u"Gebot wird bestätigt"_s << u"Bieten"_s << 5 << false << 6;
        QTest::newRow("8") << 8 << u"Auktion gewonnen"_s << u"H. B."_s << 9 << false << 6;
        QTest::newRow("16") << 16 << u"Sie wurden überboten, neues Gebot."_s << u"Ü. B."_s << 8 << false << 6;
        QTest::newRow("20 gestoppt") << 20 << u"Gebot gestoppt"_s << u"Warten"_s << 2 << true << 6;
        QTest::newRow("20 Fehler") << 20 << u"Fehler beim Bieten"_s << u"Fehler"_s << 7 << true << 6;
        QTest::newRow("21 nach H. B.") << 21 << u"Auktion Beendet"_s << u"H. B."_s << 2 << true << 8;
        QTest::newRow("21 nach Ü. B.") << 21 << u"Auktion Beendet"_s << u"Ü. B."_s << 2 << true << 16;
        // Ended without an answer of the site to the bid: never left looking as if placed.
        // The failure stays in the state too, so that the next item page does not write "Auto" over it.
        QTest::newRow("21 ohne Ergebnis") << 21 << u"Auktion Beendet"_s << u"Fehler"_s << 7 << true << 7;
        QTest::newRow("21 aufgegeben") << 21 << u"Gebot Close"_s << u"Fehler"_s << 7 << true << 6;
        QTest::newRow("anderer") << 3 << u"Eingeloggt"_s << u"Warten"_s << 4 << false << 6;
        QTest::newRow("Anmeldung abgelehnt") << 11 << u"Ihre Zugangsdaten. sind ungültig"_s << u"Setzen"_s << 3
                                             << false << 5;
    }
    void statusTabelle()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, spalte);
        QFETCH(int, zustand);
        QFETCH(bool, platzFrei);
        QFETCH(int, vorher);
        const QHash<int, QString> texte{{5, u"Ihr Gebot wird gesetzt."_s},
                                        {6, u"Warten auf Bietzeitraum"_s},
                                        {7, u"Gebot wird bestätigt"_s},
                                        {8, u"Auktion gewonnen"_s},
                                        {16, u"Sie wurden überboten, neues Gebot."_s}};
        Verteilung t;
        t.anfrage(u"1001"_s, 1);
        t.melden(1, texte.value(vorher), vorher, 1);
        t.melden(1, text, code, 1);
        QCOMPARE(t.tabelle.zeile(1).Status, spalte);
        QCOMPARE(int(t.tabelle.zeile(1).zustand), zustand);
        QCOMPARE(t.v.PlatzAuktionsNr(1).isEmpty(), platzFrei);
        QCOMPARE(t.statuszeile.last(), text);
        QCOMPARE(t.tabelle.zeile(2).Status, u"Auto"_s);
        QCOMPARE(t.log.text().contains(u"Gebot auf Auktion 1001 nicht gesetzt: "_s + text), spalte == u"Fehler"_s);
    }

    // A row that comes to show how its bid ended says so once, with the auction's title and, for a
    // failure, the reason; the steps on the way and an end after an answer say nothing.
    void ausgangGemeldet_data()
    {
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ausgang"); // 0: none
        QTest::addColumn<QString>("grund");
        QTest::newRow("Höchstbietender") << 6 << 8 << u"Auktion gewonnen"_s << 9 << QString();
        QTest::newRow("überboten") << 6 << 16 << u"Sie wurden überboten, neues Gebot."_s << 8 << QString();
        QTest::newRow("Fehler") << 6 << 20 << u"Fehler beim Bieten"_s << 7 << u"Fehler beim Bieten"_s;
        QTest::newRow("Ende ohne Ergebnis") << 7 << 21 << u"Auktion Beendet"_s << 7 << u"Auktion Beendet"_s;
        QTest::newRow("Ende nach H. B.") << 8 << 21 << u"Auktion Beendet"_s << 0 << QString();
        QTest::newRow("Zwischenschritt") << 6 << 7 << u"Gebot wird bestätigt"_s << 0 << QString();
        QTest::newRow("gestoppt") << 6 << 20 << u"Gebot gestoppt"_s << 0 << QString();
    }
    void ausgangGemeldet()
    {
        QFETCH(int, vorher);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, ausgang);
        QFETCH(QString, grund);
        Verteilung t;
        ZeileUmschreiben(t.tabelle, 1, [](AuctionEntry &e) { e.Titel = u"Röhrenradio"_s; });
        t.anfrage(u"1001"_s, 1);
        t.melden(1, u"vorher"_s, vorher, 1);
        QSignalSpy spion(&t.v, &Gebotsverteilung::ausgang);
        t.melden(1, text, code, 1);
        QCOMPARE(spion.size(), ausgang != 0 ? 1 : 0);
        if (ausgang == 0)
            return;
        QCOMPARE(spion.at(0).at(0).toString(), u"1001"_s);
        QCOMPARE(spion.at(0).at(1).toString(), u"Röhrenradio"_s);
        QCOMPARE(int(spion.at(0).at(2).value<Zustand>()), ausgang);
        QCOMPARE(spion.at(0).at(3).toString(), grund);
    }

    // The monitor repeats the stop of a row switched to manual on every pass; it reaches the
    // control once, and the row keeps its slot and its state.
    void stoppFuerManuelleZeile()
    {
        Verteilung t;
        t.anfrage(u"1001"_s, 1);
        ZeileUmschreiben(t.tabelle, 1, [](AuctionEntry &e) {
            e.zustand = Zustand::Manuell;
            e.Status = u"Manuel"_s;
        });
        for (int i = 0; i < 5; ++i)
            t.v.GebotSet({u"1001"_s, std::nullopt, QDateTime(), false}, 1);
        QCOMPARE(t.statuszeile.count(u"Gebot gestoppt"_s), 1);
        QCOMPARE(t.tabelle.zeile(1).zustand, Zustand::Manuell);
        QCOMPARE(t.tabelle.zeile(1).Status, u"Manuel"_s);
        QVERIFY(!t.v.WebBieten(1).felder().MaxGebot);
        QCOMPARE(t.v.PlatzAuktionsNr(1), u"1001"_s);
        // Another auction gets a slot of its own; switched back, the bid starts again in the old one.
        t.anfrage(u"1002"_s, 2);
        QCOMPARE(t.v.platzAnzahl(), 2);
        ZeileUmschreiben(t.tabelle, 1, [](AuctionEntry &e) { e.zustand = Zustand::Auto; });
        t.anfrage(u"1001"_s, 1);
        QCOMPARE(t.v.WebBieten(1).felder().AuktionsNr, u"1001"_s);
        QCOMPARE(t.v.WebBieten(1).felder().MaxGebot, Betrag::lesen(u"12.50"_s));
        QCOMPARE(t.v.platzAnzahl(), 2);
    }

    // What the site answered goes to the event log as what it is: a bid placed and outbid is no failure.
    void ergebnisImProtokoll_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("überboten nach der Bestätigung")
            << u"You have been outbid by another bidder.\nPlace Bid\nYour maximum bid:"_s << 16
            << u"Gebot auf Auktion 1001 gesetzt und überboten"_s;
        QTest::newRow("zu niedrig")
            << u"The following must be corrected before continuing:\nYour maximum bid must be at least EUR 31.00"_s
            << 16 << u"Gebot auf Auktion 1001 zu niedrig"_s;
        QTest::newRow("Höchstbietender") << u"Bid Confirmation\nYou are the current high bidder"_s << 8
                                         << u"Gebot auf Auktion 1001 gesetzt: Höchstbietender"_s;
    }
    void ergebnisImProtokoll()
    {
        QFETCH(QString, seite);
        QFETCH(int, code);
        QFETCH(QString, zeile);
        Verteilung t;
        const QDateTime bietzeit = t.bietzeit();
        t.anfrage(u"1001"_s, 1);
        // The control walks through the site's pages and reports the answer to the confirmation itself.
        t.seite(1, u"Place Bid\nYour maximum bid: (Enter EUR 12.50 or more)"_s);
        t.seite(1, u"Review and Confirm Bid\nYour maximum bid: EUR 12.50"_s);
        t.uhr.stellen(bietzeit);
        t.v.WebBieten(1).bietzeitErreicht();
        QCOMPARE(t.tabelle.zeile(1).Status, u"Bieten"_s);
        t.seite(1, seite);
        QVERIFY(t.statuszeile.contains(code == 8 ? u"Auktion gewonnen"_s : u"Sie wurden überboten, neues Gebot."_s));
        t.melden(1, u"Auktion Beendet"_s, 21, 1);
        QVERIFY(t.log.text().contains(zeile));
        QVERIFY(!t.log.text().contains(u"nicht gesetzt"_s));
        QCOMPARE(t.tabelle.zeile(1).Status, code == 8 ? u"H. B."_s : u"Ü. B."_s);
    }

    // "Zeit" changed from 4 to 6 s while the bid waits on its review page: the monitor's next order
    // carries the bid time 2 s earlier, the dispatch hands it on, and the bid is confirmed then,
    // without loading its pages again.
    void neueBietzeit_erreichtDasWartendeGebot()
    {
        Verteilung t;
        const QDateTime alt = t.bietzeit();
        t.anfrage(u"1001"_s, 1);
        t.seite(1, u"Place Bid\nYour maximum bid: (Enter EUR 12.50 or more)"_s);
        t.seite(1, u"Review and Confirm Bid\nYour maximum bid: EUR 12.50"_s);
        const int geladen = t.ladevorgänge();
        const QDateTime neu = alt.addSecs(-2);
        t.v.GebotSet({u"1001"_s, Betrag::lesen(u"12,50"_s), neu, false}, 1);
        QCOMPARE(t.v.WebBieten(1).felder().Gebottime, neu);
        QCOMPARE(t.ladevorgänge(), geladen);
        t.uhr.stellen(neu);
        t.v.WebBieten(1).bietzeitErreicht();
        QCOMPARE(t.tabelle.zeile(1).Status, u"Bieten"_s);
        QVERIFY(t.log.text().contains(u"Bietzeit verlegt auf "_s));
    }

    // A reload starts the rows from their stored status; a failed bid keeps showing its failure
    // until the user gives a new amount.
    // The dispatch asks right before each confirmation; a bid held back never sends it, its row
    // and the event log say why, and the monitor's repeated request does not start it again.
    void freigabe_haeltBestaetigungZurueck_data()
    {
        QTest::addColumn<QString>("grund"); // what the check answers; "" lets it go
        QTest::newRow("allowed") << QString();
        QTest::newRow("group filled") << u"Gruppe erfüllt"_s;
        QTest::newRow("outcome open") << u"Gruppe: Ausgang von 1001 offen"_s;
    }

    void freigabe_haeltBestaetigungZurueck()
    {
        QFETCH(QString, grund);
        struct Prüfung : Bestätigungsfreigabe
        {
            QString antwort;
            QStringList gefragt;
            std::optional<QString> zurückhalten(const QString &nummer) override
            {
                gefragt << nummer;
                return antwort.isEmpty() ? std::nullopt : std::optional(antwort);
            }
        } prüfung;
        prüfung.antwort = grund;
        Verteilung t;
        t.v.setFreigabe(&prüfung);
        const QDateTime bietzeit = t.bietzeit();
        t.anfrage(u"1002"_s, 2);
        t.seite(1, u"Place Bid\nYour maximum bid: (Enter EUR 12.50 or more)"_s);
        t.seite(1, u"Review and Confirm Bid\nYour maximum bid: EUR 12.50"_s);
        QVERIFY(prüfung.gefragt.isEmpty());
        t.uhr.stellen(bietzeit);
        t.v.WebBieten(1).bietzeitErreicht();
        QCOMPARE(prüfung.gefragt, QStringList{u"1002"_s});
        const bool hinaus = grund.isEmpty();
        QCOMPARE(t.motoren.at(0)->aufrufe.count(u"absenden PlaceBid"_s), hinaus ? 2 : 1);
        const auto statuszelle = [&t] { return t.tabelle.data(t.tabelle.index(1, AuktionsTabelle::Status)).toString(); };
        QCOMPARE(statuszelle(), hinaus ? u"Bieten"_s : grund);
        QCOMPARE(t.log.text().contains(u"Gebot auf Auktion 1002 nicht bestätigt: "_s + grund), !hinaus);
        if (hinaus)
            return;
        QCOMPARE(t.tabelle.zeile(2).zustand, Zustand::Auto);
        const int geladen = t.ladevorgänge();
        for (int i = 0; i < 3; ++i)
            t.anfrage(u"1002"_s, 2);
        QCOMPARE(t.ladevorgänge(), geladen);
        // The item page read after it does not take the reason away.
        Seitenstand stand = Seitenstand::von(t.tabelle.zeile(2));
        stand.Status = u"Auto"_s;
        t.tabelle.seiteGelesen(u"1002"_s, stand);
        QCOMPARE(statuszelle(), grund);
        // A new amount from the user is a new bid, asked again at its confirmation.
        t.anfrage(u"1002"_s, 2, u"20,00"_s);
        QCOMPARE(t.ladevorgänge(), geladen + 1);
        t.tabelle.gebotGeändert(u"1002"_s, Betrag::lesen(u"20,00"_s), true);
        QCOMPARE(statuszelle(), u"Auto"_s);
    }

    void fehlschlagBleibtNachNeuladen_data()
    {
        QTest::addColumn<QString>("betragDanach");
        QTest::addColumn<QString>("spalte");
        QTest::newRow("gleicher Betrag") << u"12,50"_s << u"Fehler"_s;
        QTest::newRow("neuer Betrag") << u"20,00"_s << u"Auto"_s;
    }
    void fehlschlagBleibtNachNeuladen()
    {
        QFETCH(QString, betragDanach);
        QFETCH(QString, spalte);
        Verteilung t;
        t.anfrage(u"1001"_s, 1);
        t.melden(1, u"Gebot wird bestätigt"_s, 7, 1);
        t.melden(1, u"Auktion Beendet"_s, 21, 1);
        QCOMPARE(t.tabelle.zeile(1).Status, u"Fehler"_s);
        AuctionEntry neu = zeile(u"1001"_s);
        neu.MeinGebot = Betrag::lesen(betragDanach);
        t.tabelle.setzen({neu, zeile(u"1002"_s)});
        t.v.GebotRE();
        QCOMPARE(t.tabelle.zeile(1).Status, spalte);
        QCOMPARE(t.tabelle.zeile(1).zustand, spalte == u"Fehler"_s ? Zustand::Fehler : Zustand::Auto);
        QCOMPARE(t.tabelle.zeile(2).Status, u"Auto"_s);
    }

    // The list changes under a running bid: statuses reach the row of the bid's own auction or none.
    void listeAendertSich_data()
    {
        QTest::addColumn<QStringList>("neueListe");
        QTest::addColumn<int>("zeileVon1001");
        QTest::newRow("umsortiert") << QStringList{u"1003"_s, u"1002"_s, u"1001"_s} << 3;
        QTest::newRow("gelöscht") << QStringList{u"1002"_s, u"1003"_s} << 0;
        QTest::newRow("unverändert") << QStringList{u"1001"_s, u"1002"_s, u"1003"_s} << 1;
    }
    void listeAendertSich()
    {
        QFETCH(QStringList, neueListe);
        QFETCH(int, zeileVon1001);
        Verteilung t;
        t.anfrage(u"1001"_s, 1);
        QList<AuctionEntry> zeilen;
        for (const QString &n : neueListe)
            zeilen.append(zeile(n));
        t.tabelle.setzen(zeilen);
        // The control still names the row it was given before the change.
        t.melden(1, u"Auktion gewonnen"_s, 8, 1);
        for (int r = 1; r <= t.tabelle.anzahl(); ++r) {
            const bool eigene = r == zeileVon1001;
            QCOMPARE(t.tabelle.zeile(r).Status, eigene ? u"H. B."_s : u"Auto"_s);
            QCOMPARE(t.tabelle.zeile(r).zustand, eigene ? Zustand::Höchstbieter : Zustand::Auto);
        }
        QCOMPARE(t.log.text().contains(u"Auktion 1001 nicht mehr in der Liste"_s), zeileVon1001 == 0);
        // The amount and the number of the running bid stay the requested ones.
        QCOMPARE(t.v.WebBieten(1).felder().AuktionsNr, u"1001"_s);
        QCOMPARE(t.v.WebBieten(1).felder().MaxGebot, Betrag::lesen(u"12.50"_s));
    }

    // After a reload the controls re-raise their last status only for their own auction's row;
    // the bid of an auction the user deleted is stopped before it can go out.
    // The list is re-sorted while a bid runs; the monitor's next request names the new row.
    void umsortiertWaehrendDesGebots()
    {
        Verteilung t;
        t.anfrage(u"1001"_s, 1);
        t.anfrage(u"1003"_s, 3, u"30,00"_s);
        t.melden(1, u"Warten auf Bietzeitraum"_s, 6, 1);
        const int geladen = t.ladevorgänge();
        t.tabelle.setzen({zeile(u"1003"_s), zeile(u"1002"_s), zeile(u"1001"_s)});
        t.anfrage(u"1003"_s, 1, u"30,00"_s);
        t.anfrage(u"1001"_s, 3);
        // No bid restarted, none moved to the other auction.
        QCOMPARE(t.ladevorgänge(), geladen);
        QCOMPARE(t.v.platzAnzahl(), 2);
        QCOMPARE(t.v.WebBieten(1).felder().AuktionsNr, u"1001"_s);
        QCOMPARE(t.v.WebBieten(1).felder().MaxGebot, Betrag::lesen(u"12.50"_s));
        QCOMPARE(t.v.WebBieten(1).felder().ListIndex, 3);
        QCOMPARE(t.v.WebBieten(2).felder().AuktionsNr, u"1003"_s);
        QCOMPARE(t.v.WebBieten(2).felder().MaxGebot, Betrag::lesen(u"30.00"_s));
        QCOMPARE(t.v.WebBieten(2).felder().ListIndex, 1);
        t.melden(1, u"Gebot wird bestätigt"_s, 7, 3);
        QCOMPARE(t.tabelle.zeile(3).Status, u"Bieten"_s);
        QCOMPARE(t.tabelle.zeile(1).Status, u"Auto"_s);
    }

    // A bid whose bid time passed long ago without the site's answer failed, visibly and once.
    void ohneErgebnisNachDerBietzeit_data()
    {
        QTest::addColumn<int>("nachSekunden");
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("zustand"); // set on the row after the control's report; 2: left alone
        QTest::addColumn<bool>("fehler");
        QTest::addColumn<bool>("platzFrei");
        QTest::newRow("noch in der Frist") << 29 << 7 << 2 << false << false;
        QTest::newRow("Frist vorbei") << 31 << 7 << 2 << true << true;
        QTest::newRow("Frist vorbei, Seite nie geladen") << 31 << 0 << 2 << true << true;
        // The slot serves other auctions again; the answered bid does not start again.
        QTest::newRow("Ergebnis da") << 31 << 8 << 2 << false << true;
        QTest::newRow("manuelle Zeile") << 31 << 7 << 1 << true << true;
        // No answer to the confirmation, but the item page shows the outcome meanwhile.
        QTest::newRow("Artikelseite: Höchstbietender") << 31 << 7 << 9 << false << true;
        QTest::newRow("Artikelseite: überboten") << 31 << 7 << 8 << false << true;
    }
    void ohneErgebnisNachDerBietzeit()
    {
        QFETCH(int, nachSekunden);
        QFETCH(int, vorher);
        QFETCH(int, zustand);
        QFETCH(bool, fehler);
        QFETCH(bool, platzFrei);
        Verteilung t;
        const QDateTime bietzeit = t.bietzeit();
        t.anfrage(u"1001"_s, 1);
        if (vorher != 0)
            t.melden(1, u"vorher"_s, vorher, 1);
        ZeileUmschreiben(t.tabelle, 1, [zustand](AuctionEntry &e) {
            if (zustand != 2) {
                e.zustand = static_cast<Zustand>(zustand);
                e.Status = zustand < 2 ? u"Manuell"_s : ZustandText(e.zustand);
            }
        });
        const QString spalteVorher = t.tabelle.zeile(1).Status;
        QSignalSpy ausgang(&t.v, &Gebotsverteilung::ausgang);
        t.uhr.stellen(bietzeit.addSecs(nachSekunden));
        t.v.fristenPrüfen();
        t.v.fristenPrüfen();
        // The row's outcome, failed or as the item page shows it, is reported once.
        const bool gemeldet = (fehler && zustand >= 2) || zustand >= 8;
        QCOMPARE(ausgang.size(), gemeldet ? 1 : 0);
        if (gemeldet)
            QCOMPARE(ausgang.at(0).at(2).value<Zustand>(), fehler ? Zustand::Fehler : static_cast<Zustand>(zustand));
        QCOMPARE(t.log.text().count(u"Gebot auf Auktion 1001 nicht gesetzt: kein Ergebnis"_s), fehler ? 1 : 0);
        QCOMPARE(t.v.PlatzAuktionsNr(1).isEmpty(), platzFrei);
        if (zustand >= 8)
            QVERIFY(t.log.text().contains(u"Gebot auf Auktion 1001: Ergebnis laut Artikelseite "_s
                                          + ZustandText(static_cast<Zustand>(zustand))));
        QCOMPARE(t.tabelle.zeile(1).Status, fehler && zustand >= 2 ? u"Fehler"_s : spalteVorher);
        QCOMPARE(t.tabelle.zeile(2).Status, u"Auto"_s);
        // The monitor goes on asking until shortly after the end; the failed bid does not start again.
        const int geladen = t.ladevorgänge();
        t.v.GebotSet({u"1001"_s, Betrag::lesen(u"12,50"_s), bietzeit, false}, 1);
        QCOMPARE(t.ladevorgänge(), geladen);
    }

    void neuVeroeffentlichen_data()
    {
        QTest::addColumn<QStringList>("neueListe");
        QTest::addColumn<int>("wiederholt");
        QTest::addColumn<bool>("läuftWeiter");
        QTest::newRow("gleiche Zeile") << QStringList{u"1001"_s, u"1002"_s} << 1 << true;
        QTest::newRow("andere Auktion in der Zeile") << QStringList{u"1002"_s, u"1001"_s} << 0 << true;
        QTest::newRow("gelöscht") << QStringList{u"1002"_s, u"1003"_s} << 0 << false;
        QTest::newRow("leere Liste") << QStringList{} << 0 << false;
    }
    void neuVeroeffentlichen()
    {
        QFETCH(QStringList, neueListe);
        QFETCH(int, wiederholt);
        QFETCH(bool, läuftWeiter);
        Verteilung t;
        t.anfrage(u"1001"_s, 1);
        QList<AuctionEntry> zeilen;
        for (const QString &n : neueListe)
            zeilen.append(zeile(n));
        t.tabelle.setzen(zeilen);
        QSignalSpy spion(&t.v.WebBieten(1), &IE_Kv::StatusGeb);
        t.v.GebotRE();
        int stopps = 0;
        for (const QList<QVariant> &m : std::as_const(spion))
            stopps += m.at(1).toInt() == 20 && m.at(0).toString() == u"Gebot gestoppt"_s;
        QCOMPARE(int(spion.size()) - stopps, wiederholt);
        QCOMPARE(stopps, läuftWeiter ? 0 : 1);
        QCOMPARE(t.v.PlatzAuktionsNr(1), läuftWeiter ? u"1001"_s : QString());
        QCOMPARE(t.v.WebBieten(1).felder().MaxGebot, läuftWeiter ? Betrag::lesen(u"12.50"_s) : std::nullopt);
        QCOMPARE(t.v.WebBieten(1).felder().AuktionsNr, läuftWeiter ? u"1001"_s : u"0"_s);
        QCOMPARE(t.log.text().contains(u"Gebot auf Auktion 1001 gestoppt: nicht mehr in der Liste"_s), !läuftWeiter);
    }
};

QTEST_GUILESS_MAIN(TstGebotsverteilung)
#include "tst_gebotsverteilung.moc"
