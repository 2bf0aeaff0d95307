#include "auktionsspeicher.h"
#include "palvarofixture.h"
#include "testdateien.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QByteArray A = "100<S>Kamera<S>24.12.24 10:00:00<S>12,5<S>Auto\r\n";
const QByteArray B = "200<S>Ger\xE4t \x80<S>24.12.24 12:00:00<S><S>Manuell\r\n";
const QByteArray C = "4123<S>Uhr<S>24.12.2024 12:00:00<S>7.5<S>Auto\r\n";
const QByteArray D = "300<S>Buch<S>25.12.24 09:00:00<S>1<S>Manuell\r\n";
const QByteArray Datei = "<SPR>\r\n" + A + B + C + D;
const QByteArray Cookies = "sA=1; n=2\r\nLeer\r\nsC\r\nsD\r\n";
}

// The main window's question before one auction is removed from the list.
class TestAuktionEntfernen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removeQuestion_asksAndRemoves()
    {
        PalvaroFixture f;
        QVERIFY(dateiSchreiben(f.datei(u"DataBas.dat"_s), Datei));
        QVERIFY(dateiSchreiben(f.datei(u"DataBas.txc"_s), Cookies));
        f.palvaro->speicher().AuktionenLaden();
        using Box = TestMeldungen::Box;

        f.palvaro->AuktionEntfernenFrage(0, nullptr);
        QCOMPARE(f.meldungen.boxen.size(), 1);
        QCOMPARE(f.meldungen.boxen.at(0).art, Box::Hinweis);
        QCOMPARE(f.meldungen.boxen.at(0).text, u"Bitte erst eine Auktion auswählen."_s);
        QCOMPARE(f.meldungen.boxen.at(0).titel, u"Ombrix Palvaro 2.2"_s);

        f.meldungen.antworten.enqueue(false);
        f.palvaro->AuktionEntfernenFrage(3, nullptr);
        QCOMPARE(f.meldungen.boxen.size(), 2);
        QCOMPARE(f.meldungen.boxen.at(1).art, Box::Frage);
        QCOMPARE(f.meldungen.boxen.at(1).titel, u"Auktion Nr.4123"_s);
        QCOMPARE(f.meldungen.boxen.at(1).text, u"Auktion wirklich Löschen ?"_s);
        QCOMPARE(f.meldungen.boxen.at(1).vorgabe, Meldungen::Antwort::Nein);
        QCOMPARE(dateiBytes(f.datei(u"DataBas.dat"_s)), Datei);

        f.meldungen.antworten.enqueue(true);
        f.palvaro->AuktionEntfernenFrage(3, nullptr);
        QCOMPARE(f.meldungen.boxen.size(), 3);
        QCOMPARE(f.meldungen.boxen.at(2).titel, u"Auktion Nr.4123"_s);
        QCOMPARE(dateiBytes(f.datei(u"DataBas.dat"_s)), "<SPR>\r\n" + A + B + D);
        QCOMPARE(dateiBytes(f.datei(u"DataBas.txc"_s)), QByteArray("sA=1; n=2\r\nLeer\r\nsD\r\n"));
    }
};

QTEST_MAIN(TestAuktionEntfernen)
#include "tst_auktionentfernen.moc"
