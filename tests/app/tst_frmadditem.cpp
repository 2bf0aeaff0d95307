/*
 * Drives the dialog for adding and changing an auction from its widgets down to the stored file. A
 * test fills in the fields, clicks OK and then compares the table, the bytes of DataBas.dat, the
 * status texts and the recorded message boxes. Before each test init() builds a new fixture with
 * an empty list and a simulated site that offers two auctions, both on the fixture's clock. A new
 * auction is stored only after its page was fetched and read, so seitenLesen() has to follow
 * hinzufügen(), while a change is checked right after the click. The later tests also follow an
 * auction through countdown, price update and handover to a bid control.
 */
#include "abrufrotation.h"
#include "auktionsspeicher.h"
#include "auktionswerte.h"
#include "datenbank.h"
#include "deutschezeit.h"
#include "einstellungen.h"
#include "energiesparmodusfrm.h"
#include "frmadditem.h"
#include "frmanzeige.h"
#include "gruppen.h"
#include "login.h"
#include "monitorlauf.h"
#include "palvarofixture.h"
#include "sandbox.h"
#include "seiten.h"
#include "sitzung.h"
#include "wincoms.h"
#include "zeilenwerte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// These are the two auctions init() puts on the site. Expected messages and log texts spell out
// 3001 and 3002, so a new value here needs those literals changed too.
const QString Bekannt = u"3001"_s;
const QString Zweite = u"3002"_s;
}

// The add and change dialog against the simulated site: what it stores, and what it refuses.
class TestFrmAddItem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PalvaroFixture> f;
    std::unique_ptr<Sandbox> site;
    // Not owned: it points to the dialog that f->palvaro hands out by reference, so it is valid
    // only as long as f is, and cleanup() clears it before f goes.
    frmAddItem *dialog = nullptr;
    // Empty except in tests that call seiteAusliefern(). It must stay alive until the fetch has
    // ended, so it is released only in cleanup().
    std::unique_ptr<QTcpServer> fremd;

    // Puts an auction on the simulated site, not into the program's list. The end is counted from
    // the fixture's clock, so 7200 means two hours after the test's own now, whatever the real
    // time is.
    void auktionAnlegen(const QString &nummer, const QString &titel, int sekunden)
    {
        AuktionsDaten d;
        d.nummer = nummer;
        d.titel = titel;
        d.ende = f->uhr.jetzt().addSecs(sekunden);
        d.startpreis = 500;
        site->marktplatz().anlegen(d);
    }

    // QVERIFY2 returns only from the function it stands in. When the fetch does not end, the test
    // is marked as failed but the caller goes on with its next statement.
    void abrufeAbwarten()
    {
        QVERIFY2(f->aufnahmeAbwarten(), "fetch did not end");
    }

    // The page is read on one tick and the completion follows on the next.
    void seitenLesen()
    {
        // Exactly two ticks follow, with no retry, so the fetch has to be over before the first of
        // them.
        abrufeAbwarten();
        f->palvaro->aufnahme().TimerDateiTakt();
        f->palvaro->aufnahme().TimerDateiTakt();
    }

    // Latin-1 turns each byte into one character, so an umlaut in the file compares equal to the
    // one in a literal such as "Lötkolben", and counts and positions in the text match those in
    // the file.
    QString datBytes() const { return QString::fromLatin1(f->dateiBytes(u"DataBas.dat"_s)); }

    // Rows of the table count from 1, so 0 can stand for "not listed"; a caller that may meet it
    // checks for a value above 0 first. Model indexes count from 0, which is why a caller that
    // builds one subtracts 1.
    int zeileVon(const QString &nummer) const
    {
        const AuktionsTabelle &t = f->palvaro->tabelle();
        for (int r = 1; r <= t.anzahl(); ++r)
            if (t.zeile(r).AuktionsNr == nummer)
                return r;
        return 0;
    }

    // Renders the page as the site would show it at the clock's present time. The result of the
    // lookup is dereferenced unchecked, so the number must have been created with auktionAnlegen()
    // before.
    QString artikelseite(const QString &nummer) const
    {
        return Seiten::artikel(*site->marktplatz().auktion(nummer), f->uhr.jetzt(), u"http://127.0.0.1"_s);
    }

    // Points the item host at a server of the test that answers every request with this page.
    bool seiteAusliefern(const QString &text)
    {
        // Converted once, up front: the Content-Length below is the size of these bytes, and the
        // handler keeps its own copy, which outlives this call.
        const QByteArray seite = text.toLatin1();
        fremd = std::make_unique<QTcpServer>();
        // No port is given, so the system picks a free one. The address can therefore be written
        // to the settings only after listening has begun.
        if (!fremd->listen(QHostAddress::LocalHost))
            return false;
        QTcpServer *server = fremd.get();
        connect(server, &QTcpServer::newConnection, server, [server, seite] {
            QTcpSocket *s = server->nextPendingConnection();
            // A request can arrive in several pieces. Each connection collects its own in this
            // buffer, which the handler keeps alive through the shared pointer.
            auto anfrage = std::make_shared<QByteArray>();
            connect(s, &QTcpSocket::readyRead, s, [s, seite, anfrage] {
                *anfrage += s->readAll();
                // The blank line ends the request's headers; answering earlier could send the page
                // before the request was complete. The path is not looked at, so a request for
                // 3001 also gets the page of 3002.
                if (anfrage->endsWith("\r\n\r\n"))
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(seite.size()) + "\r\n\r\n" + seite);
            });
        });
        // This replaces the address of the simulated site that init() stored, so the call has to
        // come before hinzufügen() starts the fetch.
        Einstellungen().schreiben(Einstellung::ArtikelHost, QString(u"127.0.0.1:"_s + QString::number(server->serverPort())));
        return true;
    }

    // Opens the dialog for a new auction, fills in three fields and clicks OK. AuktionNeu() comes
    // first so that the values typed are the ones OK sees. Lead, group and count are not touched
    // here: tests set them before this call and rely on AuktionNeu() leaving them as they are.
    void hinzufügen(const QString &nummer, const QString &gebot, bool autoBieten)
    {
        dialog->AuktionNeu(f->palvaro->anzeige());
        dialog->txtItemID->setText(nummer);
        dialog->MaxGebot->setText(gebot);
        dialog->AutoBieten->setChecked(autoBieten);
        dialog->cmdOK->click();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and, for tests with data, before each row, so no
    // row sees what another one stored.
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        // The site gets the fixture's clock, so moving that clock in a test moves the site's
        // auctions along with the program.
        site = std::make_unique<Sandbox>(f->uhr);
        QVERIFY(site->starten());
        // The address is known only once the site has started, hence the order.
        Einstellungen().schreiben(Einstellung::ArtikelHost, site->adresse());
        auktionAnlegen(Bekannt, u"Lötkolben mit Ständer"_s, 7200);
        auktionAnlegen(Zweite, u"Zange"_s, 9000);
        QVERIFY(f->palvaro->ordner().anlegen());
        // An empty list is written and loaded before the dialog is fetched, so a test that needs
        // records writes its own file and loads again.
        f->auktionsdatei({});
        f->palvaro->speicher().AuktionenLaden();
        dialog = &f->palvaro->AddItem();
    }

    // Also called by hand in the icon test. A second run at the end of that test is harmless,
    // because resetting an empty unique_ptr does nothing.
    void cleanup()
    {
        fremd.reset();
        dialog = nullptr;
        f.reset();
        site.reset();
    }

    // The columns "status" and "meinGebot" are what the row must show afterwards: 15,5 is
    // normalised to 15,50 for an automatic bid, while a manual auction drops even a valid amount.
    void add_storesTheAuctionFromItsPage_data()
    {
        QTest::addColumn<bool>("autoBieten");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("meinGebot");
        QTest::newRow("auto") << true << u"15,5"_s << u"Auto"_s << u"15,50"_s;
        QTest::newRow("manual keeps no bid") << false << u"15,5"_s << u"Manuell"_s << u""_s;
        QTest::newRow("manual without bid") << false << u""_s << u"Manuell"_s << u""_s;
    }

    void add_storesTheAuctionFromItsPage()
    {
        QFETCH(bool, autoBieten);
        QFETCH(QString, gebot);
        QFETCH(QString, status);
        QFETCH(QString, meinGebot);
        hinzufügen(Bekannt, gebot, autoBieten);
        // Both buttons are locked while the page is being fetched, so the input can be neither
        // sent twice nor cancelled half way. They must be free again once the result is in.
        QVERIFY(!dialog->cmdOK->isEnabled());
        QVERIFY(!dialog->cmdCancel->isEnabled());
        seitenLesen();

        const int zeile = zeileVon(Bekannt);
        QVERIFY(zeile > 0);
        // A reference into the table: it is read before anything reloads or changes the list.
        const AuctionEntry &e = f->palvaro->tabelle().zeile(zeile);
        QCOMPARE(e.Titel, u"Lötkolben mit Ständer"_s);
        QCOMPARE(e.Status, status);
        QCOMPARE(Betrag::anzeige(e.MeinGebot), meinGebot);
        QCOMPARE(e.zustand, autoBieten ? Zustand::Auto : Zustand::Manuell);
        // The stored end has whole seconds, so the milliseconds of the clock are taken off. With a
        // clock at 12:00:00.250, adding 7200 s gives 14:00:00.250, and subtracting 250 ms gives
        // the expected 14:00:00.000.
        QCOMPARE(e.EndzeitDatum, f->uhr.jetzt().addSecs(7200).addMSecs(-f->uhr.jetzt().time().msec()));
        QVERIFY(datBytes().contains(u"<S>"_s + status));
        QCOMPARE(f->palvaro->anzeige()->Status()->text(), u"Auktion wurde gespeichert"_s);
        QCOMPARE(f->palvaro->login()->lblStatus->text(), u"Auktion wurde gespeichert"_s);
        // After success the fields are emptied and the dialog stays open, ready for the next
        // number.
        QVERIFY(dialog->txtItemID->text().isEmpty());
        QVERIFY(dialog->MaxGebot->text().isEmpty());
        QVERIFY(dialog->cmdOK->isEnabled());
        QVERIFY(dialog->cmdCancel->isEnabled());
        QVERIFY(dialog->isVisible());
    }

    // A new auction joins the group typed; the dialog warns when another member ends so close
    // that its outcome is not known at this one's bid.
    void add_joinsItsGroup_warnsOfCloseEnds_data()
    {
        // The rows sit on both sides of the limit: a distance of 10 s still warns, 11 s no longer
        // does.
        QTest::addColumn<int>("abstand"); // seconds between the two members' ends
        QTest::addColumn<bool>("warnung");
        QTest::newRow("same second") << 0 << true;
        QTest::newRow("ten seconds") << 10 << true;
        QTest::newRow("eleven seconds") << 11 << false;
        QTest::newRow("a minute") << 60 << false;
    }

    void add_joinsItsGroup_warnsOfCloseEnds()
    {
        QFETCH(int, abstand);
        QFETCH(bool, warnung);
        // Bekannt ends 7200 s from now, so a distance of 10 puts this one at 7210 s.
        auktionAnlegen(u"3003"_s, u"Kamera B"_s, 7200 + abstand);
        // Opened once here so that group and count can be chosen; the second AuktionNeu() inside
        // hinzufügen() must not reset them.
        dialog->AuktionNeu(f->palvaro->anzeige());
        dialog->cboGruppe->setCurrentText(u"Kameras"_s);
        dialog->spnAnzahl->setValue(2);
        hinzufügen(Bekannt, u"20"_s, true);
        seitenLesen();
        // The first member has no other one to be close to, so there is no hint whatever the
        // distance.
        QVERIFY(dialog->lblGruppenhinweis->text().isEmpty());
        // The group stays chosen for the next auction.
        QCOMPARE(dialog->cboGruppe->currentText(), u"Kameras"_s);
        hinzufügen(u"3003"_s, u"20"_s, true);
        seitenLesen();
        const QList<Gruppe> gruppen = f->palvaro->gruppen().bildung().gruppen();
        // Compares the whole list: one group, its wanted count of 2, and its members in the order
        // they were added.
        QCOMPARE(gruppen, (QList<Gruppe>{{u"Kameras"_s, 2, {Bekannt, u"3003"_s}}}));
        // The hint names the other member, so the test looks for the number of the auction stored
        // first.
        QCOMPARE(dialog->lblGruppenhinweis->text().contains(Bekannt), warnung);
        const AuktionsTabelle &t = f->palvaro->tabelle();
        // The status cell shows state and group together; the index counts from 0, zeileVon() from
        // 1.
        QCOMPARE(t.data(t.index(zeileVon(Bekannt) - 1, AuktionsTabelle::Status)).toString(), u"Auto · Kameras"_s);
        QVERIFY(f->palvaro->login()->lblStatus->text().startsWith(u"Gruppe „Kameras“ (2 gewünscht)"_s));
    }

    // The change dialog shows the auction's group and count, and moves it out of it or into another.
    void change_showsAndChangesTheGroup()
    {
        // The ends lie 4 s apart, inside the distance that triggers the hint. The groups are
        // formed only after loading, because both auctions have to be in the list.
        f->auktionsdatei({Bekannt + u"<S>Lötkolben<S>15.12.26 14:00:00<S>12,00<S>Auto"_s,
                          Zweite + u"<S>Zange<S>15.12.26 14:00:04<S><S>Auto"_s});
        f->palvaro->speicher().AuktionenLaden();
        Gruppenbildung &bildung = f->palvaro->gruppen().bildung();
        QVERIFY(bildung.bilden(u"Werkzeug"_s, 1, {Zweite}).ok());
        QVERIFY(bildung.bilden(u"Löten"_s, 3, {Bekannt}).ok());
        // Ändern() takes the row counted from 1, here that of Bekannt.
        dialog->Ändern(1, f->palvaro->anzeige());
        QCOMPARE(dialog->cboGruppe->currentText(), u"Löten"_s);
        QCOMPARE(dialog->spnAnzahl->value(), 3);
        QCOMPARE(dialog->cboGruppe->count(), 3);
        QVERIFY(dialog->lblGruppenhinweis->text().isEmpty());
        // Choosing the other group takes its count and warns before OK: its member ends 4 s later.
        dialog->cboGruppe->textActivated(u"Werkzeug"_s);
        // Emitting the signal tells the dialog that the user picked an entry but does not move the
        // box itself, so the text is set as well; OK then finds the new group in it.
        dialog->cboGruppe->setCurrentText(u"Werkzeug"_s);
        QCOMPARE(dialog->spnAnzahl->value(), 1);
        QVERIFY(dialog->lblGruppenhinweis->text().contains(Zweite));
        dialog->cmdOK->click();
        // "Löten" lost its only member and is gone from the list. In "Werkzeug" Bekannt stands
        // before Zweite although it joined later.
        QCOMPARE(bildung.gruppen(), (QList<Gruppe>{{u"Werkzeug"_s, 1, {Bekannt, Zweite}}}));
        dialog->Ändern(1, f->palvaro->anzeige());
        // An empty group text takes the auction out of its group. "Werkzeug" stays, because Zweite
        // is still in it.
        dialog->cboGruppe->setCurrentText(QString());
        dialog->cmdOK->click();
        QCOMPARE(bildung.gruppen(), (QList<Gruppe>{{u"Werkzeug"_s, 1, {Zweite}}}));
    }

    // Adding a number that is already listed replaces its record: title and status come from the
    // new page and input, and the number still begins one record only.
    void add_numberAlreadyListed_keepsOneRecord()
    {
        f->auktionsdatei({Bekannt + u"<S>Alter Titel<S>15.12.26 13:00:00<S><S>Manuell"_s});
        f->palvaro->speicher().AuktionenLaden();
        hinzufügen(Bekannt, u"20"_s, true);
        seitenLesen();
        QCOMPARE(f->palvaro->tabelle().anzahl(), 1);
        QCOMPARE(f->palvaro->tabelle().zeile(1).Titel, u"Lötkolben mit Ständer"_s);
        QCOMPARE(datBytes().count(Bekannt + u"<S>"_s), 1);
    }

    // A page that claims another auction number: the auction stored is the one typed.
    void add_pageClaimsAnotherNumber_storesTheTypedNumber()
    {
        // The page handed out belongs to 3002, while the number typed is 3001.
        QVERIFY(seiteAusliefern(artikelseite(Zweite)));
        // The blanks around the number must be trimmed; otherwise the checks below on the plain
        // number would fail.
        hinzufügen(u" "_s + Bekannt + u" "_s, u"12"_s, true);
        seitenLesen();

        QCOMPARE(f->palvaro->tabelle().anzahl(), 1);
        QCOMPARE(f->palvaro->tabelle().zeile(1).AuktionsNr, Bekannt);
        QCOMPARE(f->palvaro->tabelle().zeile(1).Titel, u"Zange"_s);
        // The record follows the <SPR> line directly and starts with the typed number, but its
        // title comes from the page.
        QVERIFY2(datBytes().startsWith(u"<SPR>\r\n"_s + Bekannt + u"<S>Zange<S>"_s), qPrintable(datBytes()));
        QVERIFY(!datBytes().contains(Zweite));
        QVERIFY(f->palvaro->log().text().contains(u"Seite nennt Auktion 3002, gespeichert als 3001"_s));
    }

    // The end text of a page is stored only when it reads as a date, as the file reader reads it:
    // anything else would leave a record the list cannot show.
    void add_storesTheEndOnlyWhenItIsADate_data()
    {
        // The second column says whether the auction may be stored at all. A date without a time
        // still counts as a date.
        QTest::addColumn<QString>("ende");
        QTest::addColumn<bool>("gespeichert");
        QTest::newRow("markup") << u"<b>fett</b>"_s << false;
        QTest::newRow("markup with an image") << u"<b>fett</b><img src=http://127.0.0.1:1/x.png>"_s << false;
        QTest::newRow("words") << u"in Kürze"_s << false;
        QTest::newRow("date without the time") << u"15.12.26"_s << true;
        QTest::newRow("date") << u"15.12.26 14:00:00"_s << true;
    }

    void add_storesTheEndOnlyWhenItIsADate()
    {
        QFETCH(QString, ende);
        QFETCH(bool, gespeichert);
        QString seite = artikelseite(Bekannt);
        // "endet " has six characters, so this is the position of the first character of the end
        // text. The replacement runs up to " ME": in "endet X ME" only X is exchanged. Both
        // markers have to be on the page, or the positions are meaningless.
        const qsizetype von = seite.indexOf(u"endet "_s) + 6;
        seite.replace(von, seite.indexOf(u" ME"_s, von) - von, ende);
        QVERIFY(seiteAusliefern(seite));
        hinzufügen(Bekannt, u"12"_s, true);
        seitenLesen();
        QCOMPARE(f->palvaro->tabelle().anzahl(), gespeichert ? 1 : 0);
        QCOMPARE(datBytes().contains(Bekannt), gespeichert);
        // The text is stored as the page gave it, so "15.12.26" stands between two separators
        // without an added time.
        QCOMPARE(datBytes().contains(u"<S>"_s + ende + u"<S>"_s), gespeichert);
        QCOMPARE(f->palvaro->log().text().contains(u"ist kein Datum, nicht gespeichert"_s), !gespeichert);
        // A refusal produces one box and a log entry, a stored auction no box.
        QCOMPARE(f->meldungen.boxen.size(), gespeichert ? 0 : 1);
    }

    // What the user reads is what happened; an auction not stored keeps the input for a retry,
    // in a message that waits for nobody.
    void add_saysWhatHappened_data()
    {
        // "meldung" is expected word for word in the main window, in the login window and, on
        // failure, in the box. A number that is not found and a site that cannot be reached have
        // to give different texts.
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<bool>("geschlossen"); // the site refuses connections
        QTest::addColumn<bool>("gespeichert");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("stored") << Bekannt << false << true << u"Auktion wurde gespeichert"_s;
        QTest::newRow("a number the site does not know")
            << u"999999"_s << false << false << u"Die Auktion 999999 wurde bei eBay nicht gefunden."_s;
        QTest::newRow("site unreachable")
            << Bekannt << true << false
            << u"Fehler beim Auktionspeichern: Die Seite der Auktion 3001 konnte nicht abgerufen werden."_s;
    }

    void add_saysWhatHappened()
    {
        QFETCH(QString, nummer);
        QFETCH(bool, geschlossen);
        QFETCH(bool, gespeichert);
        QFETCH(QString, meldung);
        // Set before OK is clicked, so the fetch itself meets the refusal. The first two rows pass
        // false and leave the site reachable.
        site->verweigern(geschlossen);
        hinzufügen(nummer, u"20"_s, true);
        // Needed for the failures too: a fetch that goes wrong also has to end and be processed
        // before its message appears.
        seitenLesen();

        QCOMPARE(f->palvaro->tabelle().anzahl(), gespeichert ? 1 : 0);
        QCOMPARE(datBytes().contains(nummer), gespeichert);
        QCOMPARE(f->palvaro->anzeige()->Status()->text(), meldung);
        QCOMPARE(f->palvaro->login()->lblStatus->text(), meldung);
        QVERIFY(dialog->cmdOK->isEnabled());
        QVERIFY(dialog->cmdCancel->isEnabled());
        // Only success empties the fields; after a failure the user can press OK again without
        // retyping number or bid.
        QCOMPARE(dialog->txtItemID->text(), gespeichert ? QString() : nummer);
        QCOMPARE(dialog->MaxGebot->text(), gespeichert ? QString() : u"20"_s);
        if (gespeichert) {
            QVERIFY(f->meldungen.boxen.isEmpty());
        } else {
            QCOMPARE(f->meldungen.boxen.size(), 1);
            QCOMPARE(f->meldungen.boxen.at(0).titel, u"Palvaro: Fehler"_s);
            QCOMPARE(f->meldungen.boxen.at(0).text, meldung);
        }
    }

    // Each row breaks one rule that is checked before a fetch starts. An empty bid is refused only
    // together with automatic bidding, but text that is not an amount is refused for a manual
    // auction too.
    void ok_refusesWhatCannotBeStored_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<bool>("autoBieten");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("vorlauf");
        QTest::newRow("no number") << u""_s << u"10"_s << true << u"bitte geben Sie dei Auktionsnummerein"_s << u""_s;
        QTest::newRow("blanks as number") << u"   "_s << u""_s << false << u"bitte geben Sie dei Auktionsnummerein"_s
                                          << u""_s;
        QTest::newRow("auto without bid") << Bekannt << u""_s << true << u"bitte geben Sie ein Gebot ein."_s << u""_s;
        QTest::newRow("bid not an amount") << Bekannt << u"zehn Euro"_s << true
                                           << u"bitte geben Sie ein gültiges Gebot ein."_s << u""_s;
        QTest::newRow("bid not an amount, manual") << Bekannt << u"10 EUR"_s << false
                                                   << u"bitte geben Sie ein gültiges Gebot ein."_s << u""_s;
        // A number of euros too large for cents would be a record the store cannot read back.
        QTest::newRow("bid too large for an amount") << Bekannt << u"100000000000000000000"_s << true
                                                     << u"bitte geben Sie ein gültiges Gebot ein."_s << u""_s;
        // The three lead rows share this text. 0 and 171 lie just outside the range of 1 to 170,
        // and 4,5 lies inside it but is not a whole number.
        const QString vorlaufFalsch = u"„Bieten … s vor Ende“ muss eine ganze Zahl von 1 bis 170 Sekunden sein. "
                                      "Bleibt das Feld leer, gilt die Zeit aus „Mein Account“."_s;
        QTest::newRow("lead of 0 s") << Bekannt << u"10"_s << true << vorlaufFalsch << u"0"_s;
        QTest::newRow("lead above 170 s") << Bekannt << u"10"_s << true << vorlaufFalsch << u"171"_s;
        QTest::newRow("lead not whole seconds") << Bekannt << u"10"_s << true << vorlaufFalsch << u"4,5"_s;
    }

    void ok_refusesWhatCannotBeStored()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, gebot);
        QFETCH(bool, autoBieten);
        QFETCH(QString, meldung);
        QFETCH(QString, vorlauf);
        // Typed before hinzufügen(), which leaves the lead alone. In the rows with an empty lead
        // only the number or the bid can be the cause of the message.
        dialog->Vorlauf->setText(vorlauf);
        hinzufügen(nummer, gebot, autoBieten);
        QCOMPARE(f->meldungen.boxen.size(), 1);
        QCOMPARE(f->meldungen.boxen.at(0).text, meldung);
        QCOMPARE(f->meldungen.boxen.at(0).symbol, Meldungen::Symbol::Keins);
        // One entry is the resting size of this list: the capture test below sees 3 after sending
        // two auctions. A size of 1 therefore means that no fetch was started.
        QCOMPARE(f->palvaro->aufnahme().WinComM.size(), std::size_t(1));
        QVERIFY(dialog->cmdOK->isEnabled());
        // Checked from the site's side as well: the refusal happened before any request went out.
        QVERIFY(site->marktplatz().anfragen().empty());
    }

    // The dialog is left with a bid of 30 and automatic bidding ticked, to show that auctions sent
    // in by capture take over neither of them.
    void capture_storesManualAndEmptiesTheBidBox()
    {
        dialog->AuktionNeu(f->palvaro->anzeige());
        dialog->MaxGebot->setText(u"30"_s);
        dialog->AutoBieten->setChecked(true);
        f->palvaro->login()->Statusweitergabe(u"Mein eBay Daten Verarbeiten"_s);
        f->palvaro->aufnahme().AuktionSenden(Bekannt, false);
        f->palvaro->aufnahme().AuktionSenden(Zweite, false);
        // One entry at rest plus one for each of the two auctions sent.
        QCOMPARE(f->palvaro->aufnahme().WinComM.size(), std::size_t(3));
        seitenLesen();
        QCOMPARE(f->palvaro->tabelle().anzahl(), 2);
        for (int r = 1; r <= 2; ++r) {
            QCOMPARE(f->palvaro->tabelle().zeile(r).Status, u"Manuell"_s);
            // Trimmed because a cell without a bid may hold a blank instead of nothing.
            QCOMPARE(Spaltentext(f->palvaro->tabelle(), r, AuktionsTabelle::MeinGebot).trimmed(), QString());
        }
        QVERIFY(dialog->MaxGebot->text().isEmpty());
        // Several auctions give the plural text; a single one reads "Auktion wurde gespeichert".
        QCOMPARE(f->palvaro->anzeige()->Status()->text(), u"Auktionen wurden gespeichert"_s);
        QCOMPARE(f->palvaro->login()->lblStatus->text(), u"Auktionen wurden gespeichert"_s);
    }

    // Loaded on first use, the dialog takes the power settings window's icon as it stands then.
    void dialog_takesThePowerWindowsIconWhenLoaded()
    {
        // init() has already loaded the dialog, and with it the icon. A new fixture is needed so
        // that the power settings window can get its icon before the dialog is first asked for.
        // The site is not rebuilt, as nothing is fetched here.
        cleanup();
        f = std::make_unique<PalvaroFixture>();
        QPixmap bild(16, 16);
        bild.fill(Qt::darkYellow);
        const QIcon symbol(bild);
        f->palvaro->energiesparmodusFRM()->setWindowIcon(symbol);
        // Copies of an icon share their cache key. The main window must have a different one, or
        // the comparison below could not tell which window the icon came from.
        QVERIFY(f->palvaro->anzeige()->windowIcon().cacheKey() != symbol.cacheKey());
        dialog = &f->palvaro->AddItem();
        QCOMPARE(dialog->windowIcon().cacheKey(), symbol.cacheKey());
    }

    void change_putsABidStateBack_data()
    {
        // "zustand" holds the number of the enum value, which the test casts back. Both " " and an
        // empty text stand for no bid, since the test trims the expected value.
        QTest::addColumn<int>("zustand");
        QTest::addColumn<bool>("autoBieten");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("meinGebot");
        QTest::newRow("placing, to auto") << 3 << true << u"Auto"_s << u"25,00"_s;
        QTest::newRow("outbid, to auto") << 8 << true << u"Auto"_s << u"25,00"_s;
        QTest::newRow("high bidder, to manual") << 9 << false << u"Manuell"_s << u" "_s;
    }

    void change_putsABidStateBack()
    {
        QFETCH(int, zustand);
        QFETCH(bool, autoBieten);
        QFETCH(QString, status);
        QFETCH(QString, meinGebot);
        f->auktionsdatei({Bekannt + u"<S>Lötkolben<S>15.12.26 14:00:00<S>12,00<S>Auto"_s,
                          Zweite + u"<S>Zange<S>15.12.26 16:00:00<S><S>Manuell"_s});
        f->palvaro->speicher().AuktionenLaden();
        // Only the row in memory gets the bid state; the file still says Auto. The status text is
        // set along with the state so that the two agree, as they would in a running program.
        ZeileUmschreiben(f->palvaro->tabelle(), 1, [&](AuctionEntry &e) {
            e.zustand = static_cast<Zustand>(zustand);
            e.Status = ZustandText(e.zustand);
        });
        // Created after the load above, so it counts only reloads caused by the change.
        QSignalSpy geladen(&f->palvaro->speicher(), &AuktionsSpeicher::geladen);

        dialog->Ändern(1, f->palvaro->anzeige());
        QCOMPARE(dialog->windowTitle(), u"Auktion ändern"_s);
        QVERIFY(dialog->txtItemID->isReadOnly());
        QCOMPARE(dialog->txtItemID->text(), Bekannt);
        QCOMPARE(dialog->MaxGebot->text(), u"12,00"_s);
        // The box is ticked for each of the three bid states, although the status text is no
        // longer "Auto".
        QVERIFY(dialog->AutoBieten->isChecked());

        dialog->MaxGebot->setText(u"25"_s);
        dialog->AutoBieten->setChecked(autoBieten);
        dialog->cmdOK->click();

        const AuctionEntry &e = f->palvaro->tabelle().zeile(1);
        // Whatever bid state the row had, OK sets it to plain Auto or Manuell, as the box says.
        QCOMPARE(e.zustand, autoBieten ? Zustand::Auto : Zustand::Manuell);
        QCOMPARE(e.Status, status);
        QCOMPARE(Betrag::anzeige(e.MeinGebot), meinGebot.trimmed()); // " ": no bid
        // The record kept its place: the row shows the change without a reload.
        QCOMPARE(geladen.size(), 0);
        QVERIFY(!dialog->isVisible());
        // The end was loaded with the year 26 and is written with 2026. For the manual row the bid
        // is empty, so two separators follow each other: 14:00:00<S><S>Manuell.
        const QString erwartet = Bekannt + u"<S>Lötkolben<S>15.12.2026 14:00:00<S>"_s + meinGebot.trimmed()
            + u"<S>"_s + status;
        QVERIFY2(datBytes().contains(erwartet), qPrintable(datBytes()));
    }

    // OK without an edit writes the end with a four-digit year at the clock time it was stored
    // with, also one the clock skips in spring; the list goes on showing it as stored.
    void change_withoutEdit_writesTheStoredEndWithAFourDigitYear_data()
    {
        // "gespeichert" is what the file holds and the list shows, "geschrieben" what the file
        // holds after OK. The last row is a clock time that does not exist in Germany on that day,
        // since clocks go from 02:00 straight to 03:00; it must not come out as 03:30 or 01:30.
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("geschrieben");
        QTest::newRow("two-digit year") << u"05.01.27 10:00:00"_s << u"05.01.2027 10:00:00"_s;
        QTest::newRow("four-digit year") << u"05.01.2027 10:00:00"_s << u"05.01.2027 10:00:00"_s;
        QTest::newRow("in the spring-forward gap") << u"28.03.27 02:30:00"_s << u"28.03.2027 02:30:00"_s;
    }

    void change_withoutEdit_writesTheStoredEndWithAFourDigitYear()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, geschrieben);
        // Not read anywhere below: it works only through its lifetime, so it has to stay a named
        // variable that lasts to the end of the test.
        const DeutscheZeit zeit;
        // With the countdown on, this column shows the time left; off, it shows the stored end,
        // which is what gets compared here.
        f->palvaro->schalter().CountdownAn = false;
        f->auktionsdatei({Bekannt + u"<S>Lötkolben<S>"_s + gespeichert + u"<S>12,00<S>Auto"_s});
        f->palvaro->speicher().AuktionenLaden();
        QCOMPARE(Spaltentext(f->palvaro->tabelle(), 1, AuktionsTabelle::Endzeit), gespeichert);

        dialog->Ändern(1, f->palvaro->anzeige());
        dialog->cmdOK->click();
        QVERIFY2(datBytes().contains(Bekannt + u"<S>Lötkolben<S>"_s + geschrieben + u"<S>12,00<S>Auto"_s),
                 qPrintable(datBytes()));
        // The row keeps the text it was loaded with, even where the file now has the longer year.
        QCOMPARE(Spaltentext(f->palvaro->tabelle(), 1, AuktionsTabelle::Endzeit), gespeichert);
    }

    // The number of a change is held to the same rule as a new one: digits only, so no
    // separator can reach the record.
    // A change says whether it was stored; one the store refuses leaves the row as the file
    // keeps it and the dialog open with what the user typed.
    void change_saysWhatHappened_data()
    {
        // Both messages name the auction; the refusal also points to the event log for the reason.
        QTest::addColumn<bool>("verweigert");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("stored") << false << u"Auktion 3001 wurde gespeichert"_s;
        QTest::newRow("the store refuses")
            << true
            << u"Fehler beim Auktionspeichern: Die Änderung der Auktion 3001 wurde nicht gespeichert; das "
               "Ereignisprotokoll nennt den Grund."_s;
    }

    void change_saysWhatHappened()
    {
        QFETCH(bool, verweigert);
        QFETCH(QString, meldung);
        f->auktionsdatei({Bekannt + u"<S>Lötkolben<S>15.12.26 14:00:00<S>12,00<S>Auto"_s});
        // A cookie file that cannot be read keeps the store from rewriting the pair.
        if (verweigert) {
            // The file is removed first because mkpath cannot create a directory where a file of
            // that name stands. A directory cannot be opened as a file, so reading it fails
            // whatever rights the test runs with.
            QFile::remove(f->palvaro->ordner().datei(u"DataBas.txc"_s));
            QVERIFY(QDir().mkpath(f->palvaro->ordner().datei(u"DataBas.txc"_s)));
        }
        f->palvaro->speicher().AuktionenLaden();
        // Drops anything reported while loading, so that the count below covers only the change.
        f->meldungen.boxen.clear();
        dialog->Ändern(1, f->palvaro->anzeige());
        dialog->MaxGebot->setText(u"25"_s);
        dialog->cmdOK->click();

        QCOMPARE(f->palvaro->login()->lblStatus->text(), meldung);
        // After a refusal the row must go back to 12,00: the list may not show a bid that the file
        // does not have.
        QCOMPARE(Betrag::anzeige(f->palvaro->tabelle().zeile(1).MeinGebot), verweigert ? u"12,00"_s : u"25,00"_s);
        QCOMPARE(datBytes().contains(u"<S>25,00<S>"_s), !verweigert);
        QCOMPARE(dialog->isVisible(), verweigert);
        QCOMPARE(dialog->MaxGebot->text(), verweigert ? u"25"_s : dialog->MaxGebot->text());
        QCOMPARE(f->meldungen.boxen.size(), verweigert ? 1 : 0);
        if (verweigert)
            QCOMPARE(f->meldungen.boxen.at(0).text, meldung);
    }

    // The auction's own lead: shown when the change opens, kept in the database, handed to the
    // row; a lead out of range is refused and nothing changes.
    void change_keepsTheAuctionsOwnLead_data()
    {
        // "abgelehnt" covers both ways to fail, a lead out of range and a database that cannot be
        // written. In either case "nachher" equals "vorher".
        QTest::addColumn<QString>("vorher"); // the lead the auction has, "" none
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("nachher");
        QTest::addColumn<bool>("abgelehnt");
        QTest::addColumn<bool>("datenbank"); // false: the database takes no writes (read-only)
        QTest::newRow("set") << u""_s << u"30"_s << u"30"_s << false << true;
        QTest::newRow("blanks around") << u""_s << u" 8 "_s << u"8"_s << false << true;
        QTest::newRow("changed") << u"12"_s << u"20"_s << u"20"_s << false << true;
        QTest::newRow("cleared: the account's") << u"12"_s << u""_s << u""_s << false << true;
        QTest::newRow("out of range") << u"12"_s << u"200"_s << u"12"_s << true << true;
        QTest::newRow("not kept in a read-only database") << u""_s << u"30"_s << u""_s << true << false;
    }

    void change_keepsTheAuctionsOwnLead()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, eingabe);
        QFETCH(QString, nachher);
        QFETCH(bool, abgelehnt);
        QFETCH(bool, datenbank);
        // The database is opened before anything else, because the lead of the auction is written
        // to it before the list is loaded.
        QVERIFY(f->palvaro->datenbank().öffnen(datenbank ? Datenbank::Zugriff::Schreiben : Datenbank::Zugriff::Lesen));
        f->auktionsdatei({Bekannt + u"<S>Lötkolben<S>15.12.26 14:00:00<S>12,00<S>Auto"_s});
        // Set before loading, so that the row already carries the lead when the dialog opens and
        // shows it.
        if (!vorher.isEmpty())
            QVERIFY(f->palvaro->auktionswerte().vorlaufSetzen(Bekannt, vorher.toInt()));
        f->palvaro->speicher().AuktionenLaden();
        f->meldungen.boxen.clear();

        dialog->Ändern(1, f->palvaro->anzeige());
        QCOMPARE(dialog->Vorlauf->text(), vorher);
        // The bid is changed along with the lead to show that a refusal stops the whole change:
        // with a lead of 200 the bid stays at 12,00 too.
        dialog->MaxGebot->setText(u"25"_s);
        dialog->Vorlauf->setText(eingabe);
        dialog->cmdOK->click();

        QCOMPARE(f->meldungen.boxen.size(), abgelehnt ? 1 : 0);
        if (!datenbank)
            QCOMPARE(f->meldungen.boxen.at(0).text,
                     u"Fehler beim Auktionspeichern: „Bieten … s vor Ende“ der Auktion 3001 wurde nicht gespeichert; "
                     "das Ereignisprotokoll nennt den Grund."_s);
        QCOMPARE(dialog->isVisible(), abgelehnt);
        // An auction without its own lead gives an empty text here, which is how the cleared row
        // is told apart from a number.
        QCOMPARE(Vorlaufeingabe::text(f->palvaro->tabelle().zeile(1).Vorlauf), nachher);
        QCOMPARE(Betrag::anzeige(f->palvaro->tabelle().zeile(1).MeinGebot), abgelehnt ? u"12,00"_s : u"25,00"_s);
        if (!datenbank)
            return;
        // A new start reads it back.
        Auktionswerte gelesen(f->palvaro->datenbank(), f->palvaro->tabelle(), f->palvaro->log());
        // A second object on the same database is loaded and asked, so the answer comes from what
        // was written and not from the values the running program holds.
        gelesen.laden();
        QCOMPARE(Vorlaufeingabe::text(gelesen.vorlauf(Bekannt)), nachher);
    }

    // A new auction takes the lead typed with it once it is stored.
    void add_keepsTheLeadTypedWithIt()
    {
        // Opened with the default access, which has to allow writing, since the lead is stored
        // with the auction.
        QVERIFY(f->palvaro->datenbank().öffnen());
        dialog->Vorlauf->setText(u"25"_s);
        hinzufügen(Bekannt, u"15,5"_s, true);
        seitenLesen();
        const int zeile = zeileVon(Bekannt);
        QVERIFY(zeile > 0);
        // Checked in two places: the row, which the list works with, and the values kept for the
        // auction, from which a reload fills the row again.
        QCOMPARE(f->palvaro->tabelle().zeile(zeile).Vorlauf, std::optional<qint64>(25));
        QCOMPARE(f->palvaro->auktionswerte().vorlauf(Bekannt), std::optional<qint64>(25));
        QVERIFY(dialog->Vorlauf->text().isEmpty());
        // The list read anew keeps it; removed from the list, the auction takes it along.
        f->palvaro->speicher().AuktionenLaden();
        QCOMPARE(f->palvaro->tabelle().zeile(zeileVon(Bekannt)).Vorlauf, std::optional<qint64>(25));
        // The argument is a number closed by its separator, not the bare number.
        f->palvaro->speicher().AuktionenEntfernen(Bekannt + u"<S>"_s);
        QCOMPARE(f->palvaro->auktionswerte().vorlauf(Bekannt), std::nullopt);
    }

    // Each value starts with the valid number 3001, so a check of the beginning alone would let it
    // pass.
    void change_numberNotDigits_isRefusedAndTheRecordStays_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::newRow("separator in the number") << Bekannt + u"<S>x<S>y"_s;
        QTest::newRow("separator at its end") << Bekannt + u"<S>"_s;
        QTest::newRow("letters") << Bekannt + u"a"_s;
    }

    void change_numberNotDigits_isRefusedAndTheRecordStays()
    {
        QFETCH(QString, nummer);
        const QString satz = Bekannt + u"<S>Lötkolben<S>15.12.26 14:00:00<S>12,00<S>Auto"_s;
        f->auktionsdatei({satz});
        f->palvaro->speicher().AuktionenLaden();
        // The whole file is kept for comparison; the refusal may not change a single byte, not
        // even the year of the end.
        const QString vorher = datBytes();
        dialog->Ändern(1, f->palvaro->anzeige());
        // The field is read-only in a change, but that holds back only typing. Setting the text
        // from code still works and brings the bad number as far as OK.
        dialog->txtItemID->setText(nummer);
        dialog->MaxGebot->setText(u"25"_s);
        dialog->cmdOK->click();
        QCOMPARE(f->meldungen.boxen.size(), 1);
        QCOMPARE(f->meldungen.boxen.at(0).text, u"bitte geben Sie dei Auktionsnummerein"_s);
        QCOMPARE(datBytes(), vorher);
        QCOMPARE(f->palvaro->tabelle().zeile(1).AuktionsNr, Bekannt);
    }

    // The road of one auction: added through the dialog, counted down, outbid on the site,
    // handed over inside its bid window, ended.
    void addedAuction_countsDownAndIsHandedOver()
    {
        Palvaro &p = *f->palvaro;
        // Kept as a fixed point: the later jumps of the clock are measured from this end, one hour
        // after the start.
        const QDateTime ende = f->uhr.jetzt().addSecs(3600);
        AuktionsDaten d;
        d.nummer = Bekannt;
        d.titel = u"Lötkolben"_s;
        d.ende = ende;
        d.startpreis = 500;
        // The rivals bid up to 20,00 and 30,00, given in cents, 300 and 400 s from now. Both go
        // above the 15 entered below.
        d.rivalen = {Rivale{u"rivale_a"_s, 2000, f->uhr.jetzt().addSecs(300)},
                     Rivale{u"rivale_b"_s, 3000, f->uhr.jetzt().addSecs(400)}};
        site->marktplatz().anlegen(d);

        hinzufügen(Bekannt, u"15"_s, true);
        seitenLesen();
        QCOMPARE(p.tabelle().anzahl(), 1);
        p.lauf().Durchlauf();
        // The clock has not been moved since the end was computed, so exactly one hour is left.
        QCOMPARE(Spaltentext(p.tabelle(), 1, AuktionsTabelle::Endzeit), u"01:00:00"_s);
        QCOMPARE(p.tabelle().zeile(1).Farbe, Zeilenfarbe::Orange);

        // The rivals bid; the rotation brings the new price into the row.
        f->uhr.stellen(f->uhr.jetzt().addSecs(600));
        // The jump of 600 s lies past both rivals' bids at 300 and 400 s. The connection has to
        // count as up before the rotation is started.
        p.verbindung().InternetDa = true;
        p.abruf().Lader(1);
        const auto gebote = [&p] { return Spaltentext(p.tabelle(), 1, AuktionsTabelle::Gebote); };
        // The short wait lets the event loop deliver network data, and each round moves the clock
        // by 100 ms. Even 600 rounds add only 60 s, so at least 2940 s of the hour remain and the
        // bid window is still far off. The loop ends as soon as the cell shows a bid count.
        for (int runde = 0; runde < 600 && !gebote().contains(u"G."_s); ++runde) {
            QTest::qWait(2);
            f->uhr.stellen(f->uhr.jetzt().addMSecs(100));
            p.abruf().TimerInternetTakt();
            p.abruf().abrufer(1).Takt();
            p.abruf().TimerDateiTakt();
        }
        // The rotation is stopped before the checks, so no later fetch changes the row during the
        // rest of the test.
        p.abruf().Closer();
        // The price is the lower rival's 20,00 plus a step of 0,50; the higher rival's 30,00 stays
        // hidden.
        QVERIFY2(gebote().startsWith(u"20,50"_s), qPrintable(gebote()));
        p.lauf().Durchlauf();
        // The own bid of 15 is below 20,50, so the next pass marks the row as outbid.
        QCOMPARE(p.tabelle().zeile(1).Status, u"Ü. B."_s);
        QCOMPARE(p.tabelle().zeile(1).zustand, Zustand::Überboten);
        // Signed in, so that only the bid window keeps the dispatch idle.
        p.sitzung()->EingeLogt = true;
        // Must be 0 here, or the count of 1 below would not prove that entering the bid window
        // caused the handover.
        QCOMPARE(p.gebote().platzAnzahl(), 0);

        // Inside the bid window the armed row goes to a bid control with its amount and bid time.
        f->uhr.stellen(ende.addSecs(-184));
        // 184 s before the end is 180 s before the bid time, which lies 4 s before the end.
        p.lauf().Durchlauf();
        QCOMPARE(p.tabelle().zeile(1).Farbe, Zeilenfarbe::Rot);
        QCOMPARE(p.gebote().platzAnzahl(), 1);
        const IE_Kv::Felder &bieter = p.gebote().WebBieten(1).felder();
        QCOMPARE(bieter.AuktionsNr, Bekannt);
        // Handed over with the amount typed in the dialog, although the price has already passed
        // it; being outbid does not disarm the row.
        QCOMPARE(bieter.MaxGebot, Betrag::lesen(u"15.00"_s));
        // The bid time is derived from the auction's end, not from the moment of the handover.
        QCOMPARE(bieter.Gebottime, ende.addSecs(-4));
        // The bid control keeps the row it belongs to, counted from 1.
        QCOMPARE(bieter.ListIndex, 1);

        f->uhr.stellen(ende.addSecs(1));
        p.lauf().Durchlauf();
        QCOMPARE(Spaltentext(p.tabelle(), 1, AuktionsTabelle::Endzeit), u"Auktion beendet"_s);
        QCOMPARE(p.tabelle().zeile(1).Farbe, Zeilenfarbe::Grau);
    }

    // A reload while the dialog is open moves the auction to another row; the change must
    // still go to that auction, with its own title and end.
    void change_afterTheListMoved_staysWithItsAuction()
    {
        f->auktionsdatei({Bekannt + u"<S>Lötkolben<S>15.12.26 14:00:00<S>12,00<S>Auto"_s,
                          Zweite + u"<S>Zange<S>15.12.26 16:00:00<S><S>Manuell"_s});
        f->palvaro->speicher().AuktionenLaden();
        dialog->Ändern(1, f->palvaro->anzeige());
        // The new record has both the lowest number and the earliest end. After the reload it
        // takes row 1, the row the dialog was opened for, and Bekannt moves down.
        f->palvaro->speicher().AuktionSpeichern(u"3000<S>Schraubstock<S>15.12.26 13:00:00<S><S>Manuell"_s);
        f->palvaro->speicher().AuktionenLaden();
        QCOMPARE(f->palvaro->tabelle().zeile(1).AuktionsNr, u"3000"_s);
        dialog->MaxGebot->setText(u"30"_s);
        dialog->cmdOK->click();
        // Looked up again by number, because the row used to open the dialog now belongs to 3000.
        const int zeile = zeileVon(Bekannt);
        QCOMPARE(f->palvaro->tabelle().zeile(zeile).Titel, u"Lötkolben"_s);
        QCOMPARE(Spaltentext(f->palvaro->tabelle(), zeile, AuktionsTabelle::MeinGebot), u"30,00"_s);
        QCOMPARE(f->palvaro->tabelle().zeile(zeileVon(u"3000"_s)).Titel, u"Schraubstock"_s);
        QVERIFY(datBytes().contains(Bekannt + u"<S>Lötkolben<S>15.12.2026 14:00:00<S>30,00<S>Auto"_s));
        // Three records with four separators each make 12. A lost, doubled or broken record would
        // change the count.
        QCOMPARE(datBytes().count(u"<S>"_s), 12);
    }

    void mainWindow_opensTheDialog()
    {
        frmAnzeige *fenster = f->palvaro->anzeige();
        f->auktionsdatei({Bekannt + u"<S>Lötkolben<S>15.12.26 14:00:00<S>12,00<S>Auto"_s});
        f->palvaro->speicher().AuktionenLaden();
        // 0 means that no row is chosen; the change button then has nothing to open and the dialog
        // stays hidden.
        fenster->ListKlickSetzen(0);
        fenster->Gebotaendern()->click();
        QVERIFY(!dialog->isVisible());
        fenster->NeueAuktion()->click();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), u"Neue  Auktion"_s);
        // The number can be typed for a new auction, unlike in a change, where the field is
        // locked.
        QVERIFY(!dialog->txtItemID->isReadOnly());
        dialog->cmdCancel->click();
        QVERIFY(!dialog->isVisible());
        fenster->ListKlickSetzen(1);
        fenster->NeueAuktion_TM()->trigger();
        // Opening the dialog for a new auction from the menu also clears the chosen row.
        QCOMPARE(fenster->ListKlick(), 0);
        dialog->cmdCancel->click();
        fenster->ListKlickSetzen(1);
        // Emitting the signal delivers no real mouse click, so the row is chosen by hand first.
        // Model row 0 is row 1 of the list.
        Q_EMIT fenster->AuktionAN()->doubleClicked(f->palvaro->tabelle().index(0, 0));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), u"Auktion ändern"_s);
        QCOMPARE(dialog->txtItemID->text(), Bekannt);
    }
};

// Supplies main() with the application object that the widgets need and runs the private slots as
// tests. The .moc include after it is required because the Q_OBJECT class is defined in a source
// file rather than a header.
QTEST_MAIN(TestFrmAddItem)
#include "tst_frmadditem.moc"
