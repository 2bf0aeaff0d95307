/*
 * Puts auctions into the sandbox's marketplace, fetches their pages as raw HTTP and compares what
 * a marker-based reader finds in them with expected values. initTestCase fixes the time zone and
 * starts the server, which has to happen before a test connects to it. A typical test sets or
 * reads m_uhr, calls anlegen() and sends a Get() through RohAbrufen(); the body, taken as Latin-1,
 * goes to Lesen() or is searched for phrases. Clock and marketplace are shared, and nothing here
 * resets them between tests.
 */
#include "sandbox.h"
#include "testhilfe.h"
#include "texthelfer.h"

#include <QTcpSocket>
#include <QUrl>
#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {
// What the program's page parser takes out of an item page, read with its markers in its order.
struct Gelesen
{
    // ende stays empty when no date is recognised, and gebote when none of the bid markers is on
    // the page.
    QString ende, titel, nummer, preis, gebote, hoechstbieter;
    // Positions count from 1, so that 0 can mean "not on the page".
    qsizetype posSofort = 0, posListe = 0, posBeschreibung = 0;
};

Gelesen Lesen(QString seite)
{
    Gelesen g;
    // The same start variable goes through all the searches on seite, so their order here is part
    // of what is tested.
    int start = 1;
    const QString endtext = TextZwischen(seite, u"endet"_s, u"ME"_s, start);
    // The first dot and the last colon frame the date: in "13.12.06 19:45:30" they are at p = 2
    // and q = 14, and the cut takes 14 - 2 + 5 = 17 characters from position 0, the whole text.
    const qsizetype p = endtext.indexOf(u'.');
    const qsizetype q = endtext.lastIndexOf(u':');
    // Without two characters before the dot, or without a colon after it, no end time is set;
    // unknownItem_hasNoEndTime() relies on that.
    if (p >= 2 && q > p)
        g.ende = endtext.mid(p - 2, q - p + 5);
    g.titel = TextZwischen(seite, u"<td width=\"100%\" class=\"titlepadding\"><h1 class=\"itemtitle\">"_s, u"</h1>"_s, start);
    g.nummer = ZahlFiltern(TextZwischen(seite, u"<td align=\"right\" nowrap>"_s, u"</td>"_s, start).trimmed());
    g.posSofort = seite.indexOf(u"Sofort-Kauf"_s) + 1;
    g.posListe = seite.indexOf(u"Liste der Höchstbietenden"_s) + 1;
    g.posBeschreibung = seite.indexOf(u"Beschreibung"_s) + 1;
    g.preis = TextZwischen(seite, u"<b>EUR"_s, u"</b>"_s, start).trimmed();
    for (const QString &marke : {u"Gebot (e)</a>"_s, u"Gebot(e)</a>"_s, u"Gebote</a>"_s, u"Gebot</a>"_s}) {
        // The spellings are tried in turn and a later match overwrites an earlier one.
        if (seite.contains(marke))
            g.gebote = TextVor(seite, marke, u">"_s).trimmed();
    }
    // Only the part up to the seller heading is searched for the high bidder, so a "userid="
    // further down cannot be taken for one. If the heading is missing, k is 0 and the searched
    // part is empty.
    const qsizetype k = seite.indexOf(u"Angaben zum Verkäufer"_s) + 1;
    QString kopf = seite.left(k);
    int s2 = 1;
    g.hoechstbieter = TextZwischen(kopf, u"userid="_s, u"&"_s, s2);
    return g;
}
}

// Item pages as a plain TCP client gets them: markers, phrases, encoding, length and cookies.
class TstArtikelseite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // End times are written in German local time, MEZ or MESZ.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take over the zone just set. The MEZ/MESZ check asks
        // isDaylightTime(), which depends on the local zone.
        tzset();
        QVERIFY(m_sandbox.starten());
    }

    void itemPage_carriesTheMarkersInReadingOrder_data()
    {
        QTest::addColumn<QDateTime>("ende");
        QTest::addColumn<QString>("sofortKauf");
        QTest::addColumn<bool>("liste");
        QTest::addColumn<QString>("rivalen"); // "name:maximum ..."
        QTest::addColumn<QString>("beschreibung");
        QTest::addColumn<QString>("endeText");
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("gebote");
        QTest::addColumn<QString>("hoechstbieter");
        QTest::addColumn<bool>("sofortVorBeschreibung");
        QTest::addColumn<bool>("listeVorBeschreibung");

        const QDateTime winter(QDate(2006, 12, 13), QTime(19, 45, 30));
        // a_1 leads with a maximum of 20, yet the price is 12,50: it lies 0,50 above the lower
        // maximum of 12, not at the leader's own.
        QTest::newRow("bids") << winter << "" << false << "a_1:20 b_2:12" << "" << "13.12.06 19:45:30"
                              << "12,50" << "2" << "a_1" << false << false;
        // A single bidder leaves the price at 1,00, however high the maximum.
        QTest::newRow("one bid") << winter << "" << false << "a_1:20" << "" << "13.12.06 19:45:30" << "1,00"
                                 << "1" << "a_1" << false << false;
        QTest::newRow("no bids") << winter << "" << false << "" << "" << "13.12.06 19:45:30" << "1,00" << ""
                                 << "" << false << false;
        QTest::newRow("buy-it-now") << winter << "99" << false << "" << "" << "13.12.06 19:45:30" << "1,00"
                                    << "" << "" << true << false;
        // Same buy-it-now price as the row before, but one bid is enough for the phrase to be gone
        // from above the description.
        QTest::newRow("buy-it-now gone after a bid") << winter << "99" << false << "a_1:5" << ""
                                                     << "13.12.06 19:45:30" << "1,00" << "1" << "a_1" << false << false;
        QTest::newRow("list of high bidders") << winter << "" << true << "" << "" << "13.12.06 19:45:30" << "1,00"
                                              << "" << "" << false << true;
        // The phrases occur only in the seller's text. Their first position is then behind the
        // "Beschreibung" heading, so both order flags are false and no high bidder is read.
        QTest::newRow("misleading description")
            << winter << "" << false << ""
            << "Kein Sofort-Kauf! Siehe Liste der Höchstbietenden, userid=falsch&"
            << "13.12.06 19:45:30" << "1,00" << "" << "" << false << false;
        QTest::newRow("summer time") << QDateTime(QDate(2007, 7, 1), QTime(8, 0, 5)) << "" << false << "" << ""
                                     << "01.07.07 08:00:05" << "1,00" << "" << "" << false << false;
    }

    void itemPage_carriesTheMarkersInReadingOrder()
    {
        QFETCH(QDateTime, ende);
        QFETCH(QString, sofortKauf);
        QFETCH(bool, liste);
        QFETCH(QString, rivalen);
        QFETCH(QString, beschreibung);
        QFETCH(QString, endeText);
        QFETCH(QString, preis);
        QFETCH(QString, gebote);
        QFETCH(QString, hoechstbieter);
        QFETCH(bool, sofortVorBeschreibung);
        QFETCH(bool, listeVorBeschreibung);

        // Five minutes before the end, so the auction is still running: for 19:45:30 the clock
        // shows 19:40:30.
        m_uhr.zeit = ende.addSecs(-300);
        AuktionsDaten d;
        d.nummer = u"110012345678"_s;
        d.titel = u"Röhrenradio Grundig"_s;
        d.ende = ende;
        // The table holds whole euros and the auction takes cents: "99" becomes 9900, and an empty
        // cell becomes 0, meaning no buy-it-now.
        d.sofortKaufPreis = sofortKauf.isEmpty() ? 0 : sofortKauf.toLongLong() * 100;
        d.liste = liste;
        d.beschreibung = beschreibung;
        // "a_1:20 b_2:12" gives two bidders with maximums of 2000 and 1200 cents, both dated to
        // the current clock time.
        for (const QString &r : rivalen.split(u' ', Qt::SkipEmptyParts))
            d.rivalen.append({r.section(u':', 0, 0), r.section(u':', 1).toLongLong() * 100, m_uhr.zeit});
        // Every row uses the same item number, so the checks count on the new auction taking the
        // place of the previous row's.
        m_sandbox.marktplatz().anlegen(d);

        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(),
                                        Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=110012345678", m_sandbox.httpPort()));
        QCOMPARE(a.status(), 200);
        QCOMPARE(a.wert("Content-Type"), QByteArray("text/html; charset=ISO-8859-1"));
        // koerper holds raw bytes, so this compares the header with bytes and not with decoded
        // characters.
        QCOMPARE(a.wert("Content-Length").toLongLong(), a.koerper.size());
        // \xe4 is the one Latin-1 byte for "ä"; a page sent as UTF-8 would have two bytes there
        // and fail.
        QVERIFY(a.koerper.contains("Angaben zum Verk\xe4ufer"));

        const Gelesen g = Lesen(a.text());
        QCOMPARE(g.ende, endeText);
        QVERIFY(a.text().contains(endeText + (ende.isDaylightTime() ? u" MESZ)"_s : u" MEZ)"_s)));
        QCOMPARE(g.titel, u"Röhrenradio Grundig"_s);
        QCOMPARE(g.nummer, u"110012345678"_s);
        QCOMPARE(g.preis, preis);
        QCOMPARE(g.gebote, gebote);
        QCOMPARE(g.hoechstbieter, hoechstbieter);
        // A missing phrase has position 0, which is also less than posBeschreibung, so the order
        // alone would count it as present; hence the lower bound.
        QCOMPARE(g.posSofort > 1 && g.posSofort < g.posBeschreibung, sofortVorBeschreibung);
        QCOMPARE(g.posListe > 0 && g.posListe < g.posBeschreibung, listeVorBeschreibung);
    }

    // "Zur Auktion" searches the titles for the item number: the page links the auction found.
    void searchPage_linksTheAuctionsFound_data()
    {
        QTest::addColumn<QByteArray>("begriff");
        QTest::addColumn<QStringList>("treffer");
        // The titles made below end in "Nr. 0" and "Nr. 1" and don't contain this number, so the
        // hit has to come from the item number itself.
        QTest::newRow("item number") << QByteArray("110012345700") << QStringList{u"110012345700"_s};
        // %C3%BC is "ü" in percent-encoded UTF-8, and the odd capitals have to match "Küchenradio"
        // all the same.
        QTest::newRow("word of a title, any case") << QByteArray("k%C3%BCchenRADIO")
                                                   << QStringList{u"110012345700"_s, u"110012345701"_s};
        QTest::newRow("nothing found") << QByteArray("110099999999") << QStringList{};
        QTest::newRow("empty") << QByteArray("") << QStringList{};
    }

    void searchPage_linksTheAuctionsFound()
    {
        QFETCH(QByteArray, begriff);
        QFETCH(QStringList, treffer);
        for (const QString &nummer : {u"110012345700"_s, u"110012345701"_s}) {
            AuktionsDaten d;
            d.nummer = nummer;
            d.titel = u"Küchenradio Nr. "_s + nummer.right(1);
            // Relative to the clock, because an earlier test may have moved it.
            d.ende = m_uhr.zeit.addSecs(3600);
            m_sandbox.marktplatz().anlegen(d);
        }
        const RohAntwort a = RohAbrufen(
            m_sandbox.httpPort(), Get("/search/search.dll?from=R40&satitle=" + begriff, m_sandbox.httpPort()));
        QCOMPARE(a.status(), 200);
        const QString seite = a.text();
        // The page repeats the search term decoded, not in the form it had in the address.
        QVERIFY(seite.contains(u"<title>eBay Suche: "_s + QUrl::fromPercentEncoding(begriff) + u"</title>"_s));
        QVERIFY(seite.contains(u"%1 Ergebnisse f\u00fcr"_s.arg(treffer.size())));
        for (const QString &nummer : {u"110012345700"_s, u"110012345701"_s}) {
            // Works both ways: a hit must be linked and the other auction must not. The closing
            // quote keeps a longer number from matching.
            QCOMPARE(seite.contains(u"ViewItem&amp;item="_s + nummer + u'"'), treffer.contains(nummer));
        }
        QCOMPARE(seite.contains(u"Es wurden keine Artikel gefunden."_s), treffer.isEmpty());
    }

    void unknownItem_hasNoEndTime()
    {
        const RohAntwort a = RohAbrufen(m_sandbox.httpPort(),
                                        Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=999", m_sandbox.httpPort()));
        // An unknown number is no HTTP error; the client can only tell by the text and by the end
        // time that is missing.
        QCOMPARE(a.status(), 200);
        QVERIFY(a.text().contains(u"Ungültige Artikelnummer"_s));
        QVERIFY(Lesen(a.text()).ende.isEmpty());
    }

    void keptConnection_answersAgainWithANewCookie()
    {
        // Sets the clock explicitly, since the rows above leave it at other dates; the auction
        // then ends at 19:10.
        m_uhr.zeit = QDateTime(QDate(2006, 12, 13), QTime(19, 0));
        AuktionsDaten d;
        d.nummer = u"42"_s;
        d.ende = m_uhr.zeit.addSecs(600);
        m_sandbox.marktplatz().anlegen(d);

        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_s, m_sandbox.httpPort());
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        const QByteArray anfrage = Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=42", m_sandbox.httpPort(), "x=1");
        // Both requests go over the one socket, so the second answer also shows that the server
        // kept the connection open after the first.
        const RohAntwort erste = RohAbrufen(socket, anfrage);
        const RohAntwort zweite = RohAbrufen(socket, anfrage);
        QCOMPARE(zweite.status(), 200);
        QVERIFY(!zweite.geschlossen);
        QVERIFY(GesetztesCookie(erste).startsWith("ebay="));
        QVERIFY(GesetztesCookie(erste) != GesetztesCookie(zweite));
        // The fetcher keeps a cookie piece only when it is longer than six characters with its ";".
        QVERIFY(GesetztesCookie(erste).size() + 1 > 6);
        // The last recorded request is the second one, and it must carry the cookie exactly as
        // sent.
        QCOMPARE(m_sandbox.marktplatz().anfragen().back().cookie, u"x=1"_s);
    }

private:
    // Has to stay above m_sandbox: members are built in declaration order, and the sandbox's
    // constructor is given this clock.
    StellUhr m_uhr;
    Sandbox m_sandbox{m_uhr};
};

QTEST_GUILESS_MAIN(TstArtikelseite)
#include "tst_artikelseite.moc"
