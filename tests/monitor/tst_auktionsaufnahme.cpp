/*
 * Sends auction numbers to the intake and compares the result signals, the auction file on disk
 * and the status message with what is expected. A case puts auctions on the simulated site, sends
 * the numbers, waits for the fetches and then ticks TimerDateiTakt twice: the results are in by
 * the first tick, the completion of the round comes with the second. AuktionenLaden reads the file
 * back, so the list shows what was really stored. The bid box is a plain struct, which lets a case
 * set the user's input and count how often it is discarded.
 */
#include "aufnahmewarten.h"
#include "auktionsaufnahme.h"
#include "rotationsumgebung.h"
#include "windows1252.h"
#include "zeilenwerte.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The umlauts make the title differ between UTF-8 and Windows-1252, so a wrong conversion on the
// way to the file shows up.
const QString Titel = u"Lötkolben mit Ständer"_s;

// The bid box as the user left it.
struct Eingabe : Gebotseingabe
{
    bool autoAn = false;
    QString text;
    int verworfen = 0;

    bool autoBieten() const override { return autoAn; }
    QString gebot() const override { return text; }
    void gebotVerwerfen() override { ++verworfen; }
};

// The base provides the site, store, deleter and rotation, which are complete before the intake is
// constructed from them.
struct Aufbau : RotationsUmgebung
{
    // Declared before the intake, which is given its address: members are destroyed in reverse
    // order, so the box outlives its user.
    Eingabe eingabe;
    Auktionsaufnahme aufnahme{uhr, log, speicher, löscher, abruf, ordner.temp()};

    Aufbau()
    {
        // Loads a list that consists of its header line only, so a case starts without auctions.
        laden("<SPR>\r\n");
        aufnahme.eingabeSetzen(&eingabe);
    }

    void aufSeite(const QString &nummer, const QString &titel = Titel)
    {
        AuktionsDaten d;
        d.nummer = nummer;
        d.titel = titel;
        d.ende = uhr.jetzt().addSecs(7200);
        sandbox.marktplatz().anlegen(d);
    }

    // The answers come over a real socket, so this has to succeed before the ticks that take the
    // pages in.
    bool abrufeAbwarten() { return AufnahmeAbwarten(uhr, aufnahme); }

    QByteArray datei() const
    {
        // A file that cannot be opened reads as empty, so a case that expects no record passes
        // without a file too.
        QFile d(ordner.datei(u"DataBas.dat"_s));
        return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
    }

    // Removes the header and the line breaks, which leaves the bare record if there is one and an
    // empty string if there is none.
    QString satz() const { return ausWindows1252(datei()).remove(u"<SPR>\r\n"_s).remove(u"\r\n"_s); }
};
}

// Taking an auction in without a window: fetch, the page head, the store; one result each.
class TstAuktionsaufnahme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void auktionSenden_endsWithItsResult_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("aufSeite"); // the number the site knows; "" none
        QTest::addColumn<bool>("geschlossen");
        QTest::addColumn<bool>("eigene");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<Aufnahmeergebnis::Art>("art");
        // Written as number|bid|state; the case splits it and adds title and end itself.
        QTest::addColumn<QString>("satz"); // the record as the store's writer makes it; "" none
        QTest::addColumn<QString>("meldung"); // what the status line says at the completion; "" none
        using Art = Aufnahmeergebnis::Art;
        // The blanks around the number must be trimmed before the fetch and in the result.
        QTest::newRow("stored with the user's bid") << u" 3001 "_s << u"3001"_s << false << true << u"15,5"_s
                                                    << Art::Gespeichert << u"3001|15,5|Auto"_s
                                                    << u"Auktion wurde gespeichert"_s;
        // The bid box holds an amount here too, but a watched-only auction must not take it: the
        // bid stays empty and the state is Manuell.
        QTest::newRow("stored watched only") << u"3001"_s << u"3001"_s << false << false << u"15,5"_s
                                             << Art::Gespeichert << u"3001||Manuell"_s
                                             << u"Auktion 3001 wurde gespeichert"_s;
        QTest::newRow("not found on the site") << u"3001"_s << u""_s << false << true << u"15"_s
                                               << Art::NichtGefunden << u""_s
                                               << u"Die Auktion 3001 wurde bei eBay nicht gefunden."_s;
        QTest::newRow("not found, watched only") << u"3001"_s << u""_s << false << false << u""_s
                                                 << Art::NichtGefunden << u""_s
                                                 << u"Die Auktion 3001 wurde bei eBay nicht gefunden."_s;
        // Text that is no amount costs the bid, not the auction: the record is written with an
        // empty bid, and the result carries a reason although something was stored.
        QTest::newRow("no amount: stored without the bid")
            << u"3001"_s << u"3001"_s << false << true << u"zehn Euro"_s << Art::KeinBetrag << u"3001||Auto"_s
            << u"Auktion 3001 wurde ohne Gebot gespeichert: das Gebot ist kein Betrag"_s;
        QTest::newRow("fetch failed")
            << u"3001"_s << u"3001"_s << true << true << u"15"_s << Art::AbrufFehlgeschlagen << u""_s
            << u"Fehler beim Auktionspeichern: Die Seite der Auktion 3001 konnte nicht abgerufen werden."_s;
        // A number is digits: anything else is refused before a fetch.
        QTest::newRow("<S> in the number") << u"3001<S>7"_s << u"3001<S>7"_s << false << false << u""_s
                                           << Art::KeineNummer << u""_s << u""_s;
        QTest::newRow("blank inside the number")
            << u"3001 7"_s << u""_s << false << true << u"15"_s << Art::KeineNummer << u""_s << u""_s;
    }

    void auktionSenden_endsWithItsResult()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, aufSeite);
        QFETCH(bool, geschlossen);
        QFETCH(bool, eigene);
        QFETCH(QString, gebot);
        QFETCH(Aufnahmeergebnis::Art, art);
        QFETCH(QString, satz);
        QFETCH(QString, meldung);
        Aufbau u;
        if (!aufSeite.isEmpty())
            u.aufSeite(aufSeite);
        u.sandbox.verweigern(geschlossen);
        // Switched on in every data row, so only the flag given to AuktionSenden decides whether
        // the box counts.
        u.eingabe.autoAn = true;
        u.eingabe.text = gebot;
        // The page gives the end in its title, up to the time zone.
        const QString endeText = u.uhr.jetzt().addSecs(7200).toString(u"dd.MM.yy HH:mm:ss"_s);
        QSignalSpy ergebnisse(&u.aufnahme, &Auktionsaufnahme::aufgenommen);
        QSignalSpy fertig(&u.aufnahme, &Auktionsaufnahme::fertig);
        QSignalSpy weitergabe(&u.aufnahme, &Auktionsaufnahme::Statusweitergabe);

        u.aufnahme.AuktionSenden(nummer, eigene);
        QVERIFY(u.abrufeAbwarten());
        // Two ticks, as the round is completed one tick after the pages were taken in.
        u.aufnahme.TimerDateiTakt();
        u.aufnahme.TimerDateiTakt();

        QCOMPARE(ergebnisse.size(), 1);
        const auto ergebnis = ergebnisse.at(0).at(0).value<Aufnahmeergebnis>();
        QCOMPARE(ergebnis.art, art);
        QCOMPARE(ergebnis.AuktionsNr, nummer.trimmed());
        // Only a full success has no reason; storing without the bid counts as something to
        // explain.
        QCOMPARE(ergebnis.grund.isEmpty(), art == Aufnahmeergebnis::Art::Gespeichert);
        // Why is what the event log says.
        QVERIFY(u.log.text().contains(ergebnis.grund));
        if (satz.isEmpty()) {
            QCOMPARE(u.satz(), QString());
        } else {
            const QStringList teile = satz.split(u'|');
            // The expected line comes from the store's own writer, so this checks the values and
            // not the file format.
            QCOMPARE(u.satz(), AuktionsSpeicher::Satzzeile(teile.at(0), Titel, endeText, teile.at(1), teile.at(2)));
            // Loading the file again proves that the record can also be read back.
            u.speicher.AuktionenLaden();
            QCOMPARE(u.tabelle.anzahl(), 1);
            QCOMPARE(u.tabelle.zeile(1).AuktionsNr, teile.at(0));
            QCOMPARE(u.tabelle.zeile(1).Titel, Titel);
        }
        const bool abgerufen = art != Aufnahmeergebnis::Art::KeineNummer;
        // Watched-only pages that are stored let go of the bid box; one that is not leaves it.
        QCOMPARE(u.eingabe.verworfen, !eigene && ergebnis.gespeichert() ? 1 : 0);
        if (!abgerufen) {
            // One entry is there from the start. A refused number must not add a fetcher, and as
            // no round begins, there is no completion or message either.
            QCOMPARE(u.aufnahme.WinComM.size(), std::size_t(1));
            QCOMPARE(weitergabe.size() + fertig.size(), 0);
        } else {
            // Failure or not, the round ends and says what happened.
            QCOMPARE(fertig.size(), 1);
            // The completion passes on whether it was the user's own auction.
            QCOMPARE(fertig.at(0).at(0).toBool(), eigene);
            QCOMPARE(weitergabe.size(), 1);
            QCOMPARE(weitergabe.at(0).at(0).toString(), meldung);
        }
    }

    // German pages write their titles in Windows-1252: the euro sign, dashes, quotes and the
    // ellipsis (0x80 to 0x9F) reach the list and the auction file as they came.
    void titleInWindows1252_keptByteForByte()
    {
        // A hex escape in C++ reads on as long as hex digits follow, so here each one is followed
        // by a blank or the letter N.
        QByteArray bytes = "Preis \x80 5 \x96 \x84Neu\x93 \x85 "; // Preis € 5 – „Neu“ …
        // Adds all 32 bytes of the range, including the few to which Windows-1252 assigns no
        // character; these must survive decoding and encoding as well.
        for (int b = 0x80; b < 0xA0; ++b)
            bytes += char(b);
        const QString titel = ausWindows1252(bytes);
        Aufbau u;
        u.aufSeite(u"3001"_s, titel);
        u.aufnahme.AuktionSenden(u"3001"_s, false);
        QVERIFY(u.abrufeAbwarten());
        u.aufnahme.TimerDateiTakt();
        u.aufnahme.TimerDateiTakt();

        // Compares raw bytes, since decoding both sides first could hide a byte that was changed
        // on the way.
        QVERIFY(u.datei().startsWith(QByteArray("<SPR>\r\n3001<S>" + bytes + "<S>")));
        u.speicher.AuktionenLaden();
        QCOMPARE(u.tabelle.anzahl(), 1);
        QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Titel), titel);
    }

    // Several auctions at once, from the capture or the import: one completion after the last
    // page, which counts what was stored and names what was not.
    void severalAuctions_oneCompletion_data()
    {
        QTest::addColumn<QStringList>("aufSeite");
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("all stored") << QStringList{u"3001"_s, u"3002"_s} << 2 << u"Auktionen wurden gespeichert"_s;
        QTest::newRow("one not on the site")
            << QStringList{u"3001"_s} << 1 << u"1 von 2 Auktionen wurden gespeichert; nicht gespeichert: 3002"_s;
        QTest::newRow("none on the site")
            << QStringList{} << 0 << u"0 von 2 Auktionen wurden gespeichert; nicht gespeichert: 3001, 3002"_s;
    }

    void severalAuctions_oneCompletion()
    {
        QFETCH(QStringList, aufSeite);
        QFETCH(int, zeilen);
        QFETCH(QString, meldung);
        Aufbau u;
        for (const QString &nummer : aufSeite)
            u.aufSeite(nummer);
        QSignalSpy ergebnisse(&u.aufnahme, &Auktionsaufnahme::aufgenommen);
        QSignalSpy fertig(&u.aufnahme, &Auktionsaufnahme::fertig);
        QSignalSpy weitergabe(&u.aufnahme, &Auktionsaufnahme::Statusweitergabe);
        u.aufnahme.AuktionSenden(u"3001"_s, false);
        u.aufnahme.AuktionSenden(u"3002"_s, false);
        // The entry that is there from the start plus one fetcher for each auction, so both
        // fetches run side by side.
        QCOMPARE(u.aufnahme.WinComM.size(), std::size_t(3));
        QVERIFY(u.abrufeAbwarten());
        u.aufnahme.TimerDateiTakt();
        QCOMPARE(ergebnisse.size(), 2);
        // Both results are out, but the round stays open until the next tick, so that a single
        // message can cover all of them.
        QCOMPARE(fertig.size(), 0);
        u.aufnahme.TimerDateiTakt();
        QCOMPARE(fertig.size(), 1);
        QCOMPARE(weitergabe.size(), 1);
        QCOMPARE(weitergabe.at(0).at(0).toString(), meldung);
        u.speicher.AuktionenLaden();
        QCOMPARE(u.tabelle.anzahl(), zeilen);
    }

    // An auction put back with the bid it had: stored with that bid, or watched only, whatever the
    // user has typed into the add dialog meanwhile; the user's own auction keeps his input.
    void givenBid_storedWithIt_inputUntouched_data()
    {
        QTest::addColumn<qint64>("cent"); // -1: none
        QTest::addColumn<bool>("eigeneDaneben");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<Zustand>("zustand");
        // Amounts are given in cents and shown in euros: 1250 becomes 12,50, and 103000 becomes
        // 1030,00 without a thousands separator. A bid makes the row Auto, none makes it Manuell.
        QTest::newRow("with a bid") << qint64(1250) << false << u"12,50"_s << Zustand::Auto;
        QTest::newRow("without a bid") << qint64(-1) << false << u""_s << Zustand::Manuell;
        QTest::newRow("with a bid, beside the user's own") << qint64(103000) << true << u"1030,00"_s << Zustand::Auto;
        QTest::newRow("without a bid, beside the user's own") << qint64(-1) << true << u""_s << Zustand::Manuell;
    }

    void givenBid_storedWithIt_inputUntouched()
    {
        QFETCH(qint64, cent);
        QFETCH(bool, eigeneDaneben);
        QFETCH(QString, gebot);
        QFETCH(Zustand, zustand);
        Aufbau u;
        u.aufSeite(u"3001"_s);
        u.aufSeite(u"3002"_s);
        // A bid that differs from the given ones, so it would be noticed if it reached auction
        // 3001.
        u.eingabe.autoAn = true;
        u.eingabe.text = u"99"_s;
        QSignalSpy ergebnisse(&u.aufnahme, &Auktionsaufnahme::aufgenommen);
        // Sent first and within the same round, so the box's input and the given bid are in use
        // side by side.
        if (eigeneDaneben)
            u.aufnahme.AuktionSenden(u"3002"_s, true);
        u.aufnahme.AuktionMitGebotSenden(u"3001"_s, cent < 0 ? std::nullopt : std::optional(Betrag(cent)));
        QVERIFY(u.abrufeAbwarten());
        u.aufnahme.TimerDateiTakt();
        u.aufnahme.TimerDateiTakt();

        QCOMPARE(ergebnisse.size(), eigeneDaneben ? 2 : 1);
        // Unlike a watched-only AuktionSenden, putting an auction back without a bid must not
        // discard the input either.
        QCOMPARE(u.eingabe.verworfen, 0);
        QCOMPARE(u.eingabe.text, u"99"_s);
        u.speicher.AuktionenLaden();
        // Looked up by number, because with two auctions the order of the rows is not what is
        // tested. Rows count from 1.
        const int zeile = u.tabelle.zeileVon(u"3001"_s);
        QVERIFY(zeile > 0);
        QCOMPARE(Betrag::anzeige(u.tabelle.zeile(zeile).MeinGebot), gebot);
        QCOMPARE(u.tabelle.zeile(zeile).zustand, zustand);
        if (eigeneDaneben) {
            const int eigene = u.tabelle.zeileVon(u"3002"_s);
            QVERIFY(eigene > 0);
            // The user's own auction takes the 99 from the box, shown with its cents as 99,00.
            QCOMPARE(Betrag::anzeige(u.tabelle.zeile(eigene).MeinGebot), u"99,00"_s);
            QCOMPARE(u.tabelle.zeile(eigene).zustand, Zustand::Auto);
        }
    }

    // Closing drops the fetches under way: nothing is stored, nothing is reported.
    void closer_dropsWhatIsUnderWay()
    {
        Aufbau u;
        u.aufSeite(u"3001"_s);
        QSignalSpy ergebnisse(&u.aufnahme, &Auktionsaufnahme::aufgenommen);
        u.aufnahme.AuktionSenden(u"3001"_s, false);
        // Called before the answer has been waited for, so the fetch is still under way.
        u.aufnahme.Closer();
        QVERIFY(u.abrufeAbwarten());
        // Pages left over from before Closer() would be taken in by these ticks and show up as a
        // result or a record.
        u.aufnahme.TimerDateiTakt();
        u.aufnahme.TimerDateiTakt();
        QCOMPARE(ergebnisse.size(), 0);
        QCOMPARE(u.satz(), QString());
    }
};

QTEST_GUILESS_MAIN(TstAuktionsaufnahme)
#include "tst_auktionsaufnahme.moc"
