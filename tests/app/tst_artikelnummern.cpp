#include "abrufrotation.h"
#include "artikelnummern.h"
#include "auktionsfang.h"
#include "auktionsspeicher.h"
#include "einstellungen.h"
#include "frmadditem.h"
#include "palvarofixture.h"
#include "sandbox.h"
#include "wincoms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// An auction number is digits, whichever way it comes into the program: typed into the add
// dialog, handed to it by the capture or the import, read from the auction file. Anything else
// is refused before a request, and the simulated site never hears of it.
class TestArtikelnummern : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PalvaroFixture> f;
    std::unique_ptr<Sandbox> site;

    // The auction numbers the site was asked for, in order.
    QStringList abgerufen() const
    {
        QStringList nummern;
        for (const Anfrage &a : site->marktplatz().anfragen())
            if (a.ziel.contains(u"ViewItem"_s))
                nummern.append(a.ziel.section(u"item="_s, 1));
        return nummern;
    }

    QStringList erwartet(const QString &ziffern) const
    {
        return ziffern.isEmpty() ? QStringList() : QStringList{ziffern};
    }

    // Lets the dialog's fetchers work until they are idle, then reads their pages.
    void dialogAbwarten()
    {
        QVERIFY2(f->aufnahmeAbwarten(), "fetch did not end");
        f->palvaro->aufnahme().TimerDateiTakt();
        f->palvaro->aufnahme().TimerDateiTakt();
    }

    QByteArray datBytes() const { return f->dateiBytes(u"DataBas.dat"_s); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PalvaroFixture>();
        site = std::make_unique<Sandbox>(f->uhr);
        QVERIFY(site->starten());
        Einstellungen().schreiben(Einstellung::ArtikelHost, site->adresse());
        // The numbers the capture takes out of the titles below, and the digits of the table.
        for (const QString &nummer : {u"123"_s, u"12"_s, u"777"_s, u"1"_s}) {
            AuktionsDaten d;
            d.nummer = nummer;
            d.titel = u"Röhrenradio "_s + nummer;
            d.ende = f->uhr.jetzt().addSecs(7200);
            d.startpreis = 500;
            site->marktplatz().anlegen(d);
        }
        QVERIFY(f->palvaro->ordner().anlegen());
        f->auktionsdatei({});
        f->palvaro->speicher().AuktionenLaden();
    }

    void cleanup()
    {
        f.reset();
        site.reset();
    }

    // Typed: refused with the dialog's message for a missing number.
    void dialog_data() { ArtikelnummernTabelle(); }
    void dialog()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, ziffern);
        frmAddItem &dialog = f->palvaro->AddItem();
        dialog.AuktionNeu(f->palvaro->anzeige());
        dialog.txtItemID->setText(nummer);
        dialog.MaxGebot->setText(u"20"_s);
        dialog.AutoBieten->setChecked(true);
        dialog.cmdOK->click();
        dialogAbwarten();
        QCOMPARE(abgerufen(), erwartet(ziffern));
        if (ziffern.isEmpty()) {
            QCOMPARE(f->meldungen.boxen.size(), 1);
            QCOMPARE(f->meldungen.boxen.at(0).text, u"bitte geben Sie dei Auktionsnummerein"_s);
            QVERIFY(dialog.cmdOK->isEnabled());
            QCOMPARE(f->palvaro->tabelle().anzahl(), 0);
        } else {
            QVERIFY(f->meldungen.boxen.isEmpty());
            QCOMPARE(f->palvaro->tabelle().anzahl(), 1);
            QCOMPARE(f->palvaro->tabelle().zeile(1).AuktionsNr, ziffern);
        }
    }

    // Handed on by the capture or the import: refused with an event-log line.
    void uebergeben_data() { ArtikelnummernTabelle(); }
    void uebergeben()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, ziffern);
        f->palvaro->aufnahme().AuktionSenden(nummer, false);
        dialogAbwarten();
        QCOMPARE(abgerufen(), erwartet(ziffern));
        QCOMPARE(f->palvaro->log().text().contains(u"ist keine Zahl, nicht abgerufen"_s), ziffern.isEmpty());
        QCOMPARE(f->palvaro->tabelle().anzahl(), ziffern.isEmpty() ? 0 : 1);
    }

    // The capture takes the first run of digits, points and commas between "Artikel" and
    // "endet"; only digits make a number.
    void fang_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("ziffern");
        QTest::newRow("blank inside: the first digits") << u"777 888"_s << u"777"_s;
        QTest::newRow("letter: the digits before it") << u"12a"_s << u"12"_s;
        QTest::newRow("point") << u"1.234"_s << u""_s;
        QTest::newRow("comma") << u"12,5"_s << u""_s;
        QTest::newRow("a point before the digits") << u"Nr. 123"_s << u""_s;
        QTest::newRow("digits of another script") << u"\u0661\u0662\u0663"_s << u""_s;
        QTest::newRow("digits") << u"123"_s << u"123"_s;
    }
    void fang()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, ziffern);
        QStringList status;
        connect(&f->palvaro->fang(), &Auktionsfang::status, this, [&status](const QString &t) { status.append(t); });
        f->palvaro->fang().AuktionAusTitel(u"eBay: Röhrenradio (Artikel "_s + nummer + u" endet 15.12.26 14:00:00 MEZ)"_s);
        dialogAbwarten();
        QCOMPARE(abgerufen(), erwartet(ziffern));
        QCOMPARE(status.value(0), ziffern.isEmpty() ? u"Auktion nicht gefunden"_s : u"Auktion gefunden"_s);
    }

    // Read from the auction file: the record is not listed, so it is neither fetched nor bid on;
    // the file keeps it byte for byte and the user is told why.
    void datei_data() { ArtikelnummernTabelle(); }
    void datei()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, ziffern);
        f->auktionsdatei({nummer + u"<S>Röhrenradio<S>15.12.26 14:00:00<S>20,00<S>Auto"_s});
        const QByteArray vorher = datBytes();
        AuktionsSpeicher &speicher = f->palvaro->speicher();
        speicher.AuktionenLaden();
        Palvaro &p = *f->palvaro;
        p.verbindung().InternetDa = true;
        p.abruf().Lader(1);
        for (int runde = 0; runde < 300 && abgerufen().isEmpty(); ++runde) {
            QTest::qWait(2);
            f->uhr.stellen(f->uhr.jetzt().addMSecs(100));
            p.abruf().TimerInternetTakt();
            p.abruf().abrufer(1).Takt();
            if (runde > 30 && ziffern.isEmpty())
                break;
        }
        p.abruf().Closer();
        const QStringList nummern = abgerufen();
        QCOMPARE(QSet<QString>(nummern.cbegin(), nummern.cend()),
                 ziffern.isEmpty() ? QSet<QString>() : QSet<QString>{ziffern});
        QCOMPARE(p.tabelle().anzahl(), ziffern.isEmpty() ? 0 : 1);
        QCOMPARE(datBytes(), vorher);
        if (ziffern.isEmpty()) {
            QVERIFY2(p.log().text().contains(u"DataBas.dat beschädigt, Zeile"_s), qPrintable(p.log().text()));
            QCOMPARE(f->meldungen.boxen.size(), 1);
            QVERIFY(f->meldungen.boxen.at(0).text.contains(u"Diese Auktion"_s));
        } else {
            QVERIFY(f->meldungen.boxen.isEmpty());
            // The row holds the digits alone: a bid goes out for them, not for the blanks.
            QCOMPARE(p.tabelle().zeile(1).AuktionsNr, ziffern);
        }
    }

    // The item page address of a listed auction: none for a number that is not digits, so the
    // fetcher ends the request without sending anything.
    void adresse_data() { ArtikelnummernTabelle(); }
    void adresse()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, ziffern);
        const QString adresse = f->palvaro->abruf().Artikeladresse(nummer);
        QCOMPARE(adresse.isEmpty(), ziffern.isEmpty());
        if (!ziffern.isEmpty())
            QCOMPARE(adresse, u"http://"_s + site->adresse() + u"/aw-cgi/eBayISAPI.dll?ViewItem&item="_s + ziffern);
    }
};

QTEST_MAIN(TestArtikelnummern)
#include "tst_artikelnummern.moc"
