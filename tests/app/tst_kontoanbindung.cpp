/*
 * Follows the account data through the running program, from storage into the account window, the
 * session, the fetchers and the links. starten prepares connection kind, account and one auction
 * before it launches the program; neuStarten swaps the program alone and keeps clock, folder and
 * settings, as a restart would. The browser is a scripted one that records its calls, so the tests
 * compare addresses and visibility without loading a page. Messages are recorded in the same way,
 * and their number matters as much as their text.
 */
#include "abrufrotation.h"
#include "debugform.h"
#include "einstellungen.h"
#include "frmanzeige.h"
#include "login.h"
#include "palvarofixture.h"
#include "sitzung.h"
#include "testdateien.h"
#include "vaufbau.h"
#include "vaufbaufenster.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Compared exactly as the program shows it, spelling included.
const QString KontoBitte = u"Bitte Geben Sie Ihre Acound - Daten ein."_s;
const QString NichtEingeloggt = u"Nicht bei eBay eingeloggt."_s;
}

// The account window inside the program: start-up, menus, buttons, connection window and event log.
class TestKontoanbindung : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PalvaroFixture> f;

    // Goes through f on every call, so it also finds the new program after neuStarten. A reference
    // kept from before the restart would dangle.
    Palvaro &p() { return *f->palvaro; }

    // A program with a kind of connection chosen (0: none) and, if asked, stored account data.
    void starten(int verbindungsArt, bool mitKonto)
    {
        // Connection kind and account must be stored before the start, because the start decides
        // from them which window opens and how many fetchers there are.
        f = std::make_unique<PalvaroFixture>();
        Einstellungen().schreiben(Einstellung::VerbindugsModus, verbindungsArt);
        // Of the four values the third turns up as Zeit ("6") and the fourth as the number of
        // fetchers (14). Without an account the program falls back to "4" and 8.
        if (mitKonto)
            p().kontodaten().speichern({u"kv_bieter"_s, u"Ge#heim-7q"_s, u"6"_s, u"14"_s});
        // One auction is enough: its number 100 shows up again in the search link.
        f->auktionsdatei({u"100<S>Eins<S>20.12.26 10:00:00<S>1<S>Auto"_s});
        p().starten(false);
    }
    // The same data folder and settings, a new run of the program.
    void neuStarten()
    {
        // The old program has to be gone before the new one is built. Assigning the new one
        // straight away would construct it while the old one still worked on the same folder and
        // settings.
        f->palvaro.reset();
        // Leaves just the messages of the new run to be checked.
        f->meldungen.boxen.clear();
        f->palvaro = std::make_unique<Palvaro>(f->uhr, f->meldungen, f->ordner.filePath(u"daten"_s));
        // Set before starten, so that the new run finds a tray area.
        p().tray().infobereichDa = true;
        p().starten(false);
    }
    // The texts in the order shown, from every kind of box, so comparing the whole list also
    // proves that no other message appeared.
    QStringList texte() const
    {
        QStringList t;
        for (const TestMeldungen::Box &b : f->meldungen.boxen)
            t.append(b.text);
        return t;
    }

private Q_SLOTS:
    // There is no init, because each test picks its own connection kind and account.
    void cleanup() { f.reset(); }

    void start_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("mitKonto");
        QTest::addColumn<bool>("kontofenster");
        QTest::addColumn<int>("abrufer");
        QTest::addColumn<QString>("zeit");
        // The account window opens by itself in one case: a connection kind is chosen but no
        // account stored. With neither, the connection window comes first and the request for the
        // account waits until that is closed.
        QTest::newRow("LAN mit Konto") << 3 << true << false << 14 << u"6"_s;
        QTest::newRow("LAN ohne Konto") << 3 << false << true << 8 << u"4"_s;
        QTest::newRow("ohne Verbindungsart, mit Konto") << 0 << true << false << 14 << u"6"_s;
        QTest::newRow("ohne Verbindungsart, ohne Konto") << 0 << false << false << 8 << u"4"_s;
    }
    void start()
    {
        QFETCH(int, art);
        QFETCH(bool, mitKonto);
        QFETCH(bool, kontofenster);
        QFETCH(int, abrufer);
        QFETCH(QString, zeit);
        starten(art, mitKonto);
        QCOMPARE(p().login()->isVisible(), kontofenster);
        // The request and the window belong together: one must not appear without the other.
        QCOMPARE(texte().contains(KontoBitte), kontofenster);
        if (kontofenster)
            QCOMPARE(p().login()->parentWidget(), p().anzeige());
        // Without an account the field has to be empty, not filled with some default.
        QCOMPARE(p().login()->Text1->text(), mitKonto ? u"kv_bieter"_s : QString());
        QCOMPARE(p().abruf().anzahlAbrufer(), abrufer);
        QCOMPARE(p().kontowerte().Zeit, zeit);
        QVERIFY(p().sitzung()->timer1().isActive());

        // Once the connection is seen, the keeper opens the session: sign-out first, if there is an account.
        p().verbindung().InternetDa = true;
        // Runs the session's tick by hand instead of waiting for its timer. The connection flag is
        // set first because the tick acts on it.
        p().sitzung()->Timer1Tick();
        // value(0) gives an empty string for an empty list, so the rows without an account expect
        // that no page was opened.
        QCOMPARE(f->browser.navigiert().value(0), mitKonto ? u"http://127.0.0.1:9/ws2/eBayISAPI.dll?SignIn"_s : QString());
        QCOMPARE(p().login()->lblStatus->text(), mitKonto ? u"Ausloggen bei Ebay"_s : u"Bitte Account anlegen."_s);
        QCOMPARE(p().anzeige()->Status()->text(), p().login()->lblStatus->text());
    }

    void menue_meinAccount_zeigtDieGespeichertenDaten()
    {
        starten(3, true);
        // Typed but not saved: opening the window from the menu must replace it with the stored
        // name.
        p().login()->Text1->setText(u"getippt"_s);
        p().anzeige()->MeinAcound_TM()->trigger();
        QVERIFY(p().login()->isVisible());
        QCOMPARE(p().login()->Text1->text(), u"kv_bieter"_s);
        QCOMPARE(p().login()->windowTitle(), u" Mein eBay Account"_s);
        QVERIFY(f->meldungen.boxen.isEmpty());
    }

    void links_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<bool>("eingeloggt");
        QTest::addColumn<QString>("adresse");
        // The first column holds object names, not captions, and an empty address stands for a
        // link that must not open.
        QTest::newRow("eBay") << u"Ebay_MM"_s << true << u"https://127.0.0.1:9"_s;
        QTest::newRow("Mein eBay") << u"MeinEbay_MM"_s << true << u"https://127.0.0.1:9/ws/eBayISAPI.dll?MyeBay"_s;
        QTest::newRow("Bewertung") << u"Bewertung_MM"_s << true
                                   << u"https://127.0.0.1:9/aw-cgi/eBayISAPI.dll?MyEbayItemsBiddingOn&first=N"
                                      "&sellersort=3&biddersort=3&watchsort=3&dayssince=2&p1=0&p2=0&p3=0&p4=0&p5=0&update=0&nitem=0"
                                      "&rows=25&pagebid=1&pagewon=1&pagelost=1&SaveSetting=off&ssPageName=MerchMax"
                                      "&pass=Ombrix.Palvaro.22.Kv01&userid=kv_bieter"_s;
        // The number at the end comes from the clicked row, here row 1 with auction 100.
        QTest::newRow("Zur Auktion") << u"ZurAuktion"_s << true
                                     << u"https://127.0.0.1:9/search/search.dll?from=R40&satitle=100"_s;
        QTest::newRow("eBay, nicht eingeloggt") << u"Ebay_MM"_s << false << QString();
        QTest::newRow("Zur Auktion, nicht eingeloggt") << u"ZurAuktion"_s << false << QString();
    }
    void links()
    {
        QFETCH(QString, eintrag);
        QFETCH(bool, eingeloggt);
        QFETCH(QString, adresse);
        starten(3, true);
        // Set directly, which spares the test a scripted sign-in.
        p().sitzung()->EingeLogt = eingeloggt;
        frmAnzeige &a = *p().anzeige();
        a.ListKlickSetzen(1);
        // This one is a button; the others are menu actions and are found by object name.
        if (eintrag == u"ZurAuktion"_s)
            a.ZurAuktion()->click();
        else
            a.findChild<QAction *>(eintrag)->trigger();
        QCOMPARE(f->meldungen.boxen.size(), eingeloggt ? 0 : 1);
        // Without a session a single warning appears and no browser may even be created.
        if (!eingeloggt) {
            QCOMPARE(f->meldungen.boxen.at(0).symbol, Meldungen::Symbol::Warnung);
            QCOMPARE(f->meldungen.boxen.at(0).titel, u"Palvaro: Fehler"_s);
            QCOMPARE(f->meldungen.boxen.at(0).text, NichtEingeloggt);
            QVERIFY(f->browser.motoren.isEmpty());
            return;
        }
        QCOMPARE(f->browser.motoren.size(), 1);
        // The record starts with the navigation and its address; making the window visible is a
        // call of its own.
        QCOMPARE(f->browser.motoren.at(0)->aufrufe.value(0), u"navigieren "_s + adresse);
        QVERIFY(f->browser.motoren.at(0)->aufrufe.contains(u"sichtbar 1"_s));
    }

    void zurAuktion_ohneZeile_tutNichts()
    {
        starten(3, true);
        p().sitzung()->EingeLogt = true;
        // Row 0 means that no auction is clicked. The session is open here, so the missing row
        // alone must stop the link, and it does so without a message.
        p().anzeige()->ListKlickSetzen(0);
        p().anzeige()->ZurAuktion()->click();
        QVERIFY(f->browser.motoren.isEmpty());
        QVERIFY(f->meldungen.boxen.isEmpty());
    }

    void meinEbay_fordertDenImportAn()
    {
        starten(3, true);
        // The button's job ends with this signal; the import itself is started by whoever is
        // connected to it.
        QSignalSpy angefordert(p().anzeige(), &frmAnzeige::meinEbayAngefordert);
        QCOMPARE(p().anzeige()->MeinEbay()->text(), u"&Mein eBay"_s);
        QCOMPARE(p().anzeige()->ZurAuktion()->text(), u"&Zur Auktion"_s);
        p().anzeige()->MeinEbay()->click();
        QCOMPARE(angefordert.size(), 1);
    }

    // The import signs in with the stored account, whatever stands unsaved in the account window.
    void meinEbay_meldetSichMitDemGespeichertenKontoAn()
    {
        starten(3, true);
        // Both fields get values that differ from the stored ones, so a mix-up would show in the
        // fields and in the address below.
        p().login()->Text1->setText(u"getippt"_s);
        p().login()->Text2->setText(u"ungespeichert"_s);
        p().sitzung()->EingeLogt = true;
        p().MeinEbaySenden();
        const IE_Kv::Felder &felder = p().meinEbay().IeMeinEbay().felder();
        QCOMPARE(felder.Name, u"kv_bieter"_s);
        QCOMPARE(felder.Pass, u"Ge#heim-7q"_s);
        // last() needs a list that is not empty, hence this check before it.
        QVERIFY(!f->browser.navigiert().isEmpty());
        const QString letzte = f->browser.navigiert().last();
        QVERIFY2(letzte.contains(u"?MyeBay&LogUID=kv_bieter&"_s), qPrintable(letzte));
    }

    void verbindungsart_setztDenSockel_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("sockel");
        // Each kind of connection has its own number of fetchers.
        QTest::newRow("analog") << 1 << 6;
        QTest::newRow("DSL") << 2 << 14;
        QTest::newRow("LAN") << 3 << 20;
    }
    void verbindungsart_setztDenSockel()
    {
        QFETCH(int, art);
        QFETCH(int, sockel);
        starten(3, true);
        // The account was stored with 14, so the DSL row proves that the value is kept, while the
        // rows for 6 and 20 prove that it changes. The new number must arrive in the window, in
        // the stored account and in the running fetchers.
        p().vaufbau().ArtGewählt(art);
        QCOMPARE(p().login()->SockelKv->text(), QString::number(sockel));
        QCOMPARE(p().kontodaten().laden().sockel, QString::number(sockel));
        // Storing the number writes the account again, and the password must come through that
        // unharmed.
        QCOMPARE(p().kontodaten().laden().pass, u"Ge#heim-7q"_s);
        QCOMPARE(p().abruf().anzahlAbrufer(), sockel);
    }

    // The account's key out of reach (the key file gone, no Secret Service): the stored values stay,
    // no key is made, one note says so instead of the request to fill in the account, and a choice of
    // connection leaves them alone. With the key back the account opens as stored.
    void kontoOhneSchluessel_bleibtErhalten()
    {
        starten(3, true);
        const QString schlüsseldatei = f->datei(Kontoschutz::schlüsseldateiName());
        // Kept so that the very same key can be put back later; a different one could not open the
        // stored values.
        const QByteArray schlüssel = dateiBytes(schlüsseldatei);
        QCOMPARE(schlüssel.size(), 32);
        QVERIFY(QFile::remove(schlüsseldatei));
        // The sealed values exactly as stored, read without opening them, so they can be compared
        // while the key is missing.
        const QStringList gespeichert = Kontospeicher::versiegelt(Einstellungen());

        neuStarten();
        // The full list is compared: one note and nothing else, which also rules out the request
        // to fill in the account.
        QCOMPARE(texte(), QStringList{Kontospeicher::unlesbarHinweis()});
        QCOMPARE(f->meldungen.boxen.at(0).art, TestMeldungen::Box::Hinweis);
        QVERIFY(!p().login()->isVisible());
        QVERIFY2(p().log().text().contains(u"kein neuer Schlüssel"_s), qPrintable(p().log().text()));
        p().vaufbau().ArtGewählt(2);
        // The choice still takes effect in the running program, with 14 fetchers for DSL, although
        // it must not be written to the account.
        QCOMPARE(p().abruf().anzahlAbrufer(), 14);
        QCOMPARE(Kontospeicher::versiegelt(Einstellungen()), gespeichert);
        QVERIFY(!QFile::exists(schlüsseldatei));

        QVERIFY(dateiSchreiben(schlüsseldatei, schlüssel));
        neuStarten();
        QVERIFY(f->meldungen.boxen.isEmpty());
        QCOMPARE(p().login()->Text1->text(), u"kv_bieter"_s);
        QCOMPARE(p().kontodaten().laden().pass, u"Ge#heim-7q"_s);
    }

    void verbindung_meldetAufDerStatuszeile()
    {
        starten(3, true);
        // The signal is sent by hand, as the connection check would do it. Both status lines have
        // to show the text.
        Q_EMIT p().vaufbau().Statusweitergabe(u"Keine Internetverbindung"_s);
        QCOMPARE(p().login()->lblStatus->text(), u"Keine Internetverbindung"_s);
        QCOMPARE(p().anzeige()->Status()->text(), u"Keine Internetverbindung"_s);
    }

    void verbindungsfensterSchliessen_fragtNachDemKonto_data()
    {
        QTest::addColumn<bool>("mitKonto");
        QTest::newRow("ohne Konto") << false;
        QTest::newRow("mit Konto") << true;
    }
    void verbindungsfensterSchliessen_fragtNachDemKonto()
    {
        QFETCH(bool, mitKonto);
        // Kind 0 makes the connection window open at the start.
        starten(0, mitKonto);
        QVERIFY(p().vaufbauFenster()->isVisible());
        p().vaufbau().ArtGewählt(3);
        // Drops whatever was shown before, so that the list below holds just what closing the
        // window brings.
        f->meldungen.boxen.clear();
        p().vaufbauFenster()->Command1->click();
        QVERIFY(!p().vaufbauFenster()->isVisible());
        QCOMPARE(p().login()->isVisible(), !mitKonto);
        QCOMPARE(texte(), mitKonto ? QStringList{} : QStringList{KontoBitte});
    }

    void ieAnzeigen_zeigtDieSitzungsbrowser()
    {
        starten(3, true);
        p().verbindung().InternetDa = true;
        p().sitzung()->Timer1Tick();
        // One tick with a connection and an account creates two browsers, and both have to be
        // shown by the button.
        QCOMPARE(f->browser.motoren.size(), 2);
        p().debugForm().IEanzeigen->click();
        // The last recorded call counts, because the browsers have already been given others
        // before it.
        for (const SkriptMotor *m : std::as_const(f->browser.motoren))
            QCOMPARE(m->aufrufe.last(), u"sichtbar 1"_s);
        QCOMPARE(p().debugForm().IEanzeigen->text(), u"IE anzeigen"_s);
    }

    void bebugLabel_oeffnetDenZugangDesEreignisfensters()
    {
        starten(3, true);
        p().anzeige()->MeinAcound_TM()->trigger();
        // The window must really be on screen before a mouse click is sent to a widget in it.
        QVERIFY(QTest::qWaitForWindowExposed(p().login()));
        QTest::mouseClick(p().login()->BebugLabel, Qt::LeftButton);
        QVERIFY(p().debugForm().isVisible());
        // The event window opens with the entry field visible and the browser button still hidden.
        QVERIFY(p().debugForm().TextCKv->isVisible());
        QVERIFY(!p().debugForm().IEanzeigen->isVisible());
    }
};

QTEST_MAIN(TestKontoanbindung)
#include "tst_kontoanbindung.moc"
