/*
 * Takes one auction out of the stored list by way of the main window's question and checks the
 * boxes shown and both data files. One fixture goes through three calls in turn: nothing chosen,
 * refused, agreed. The boxes pile up in one list, so each step looks at the next index, and an
 * answer has to be queued before the call that asks for it.
 */
#include "auktionsspeicher.h"
#include "beispielauktionen.h"
#include "palvarofixture.h"
#include "testdateien.h"

#include <QTest>

using namespace Beispielauktionen;
using namespace Qt::StringLiterals;

// The main window's question before one auction is removed from the list.
class TestAuktionEntfernen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removeQuestion_asksAndRemoves()
    {
        PalvaroFixture f;
        QVERIFY(dateiSchreiben(f.datei(u"DataBas.dat"_s), alsDatei(Datei)));
        QVERIFY(dateiSchreiben(f.datei(u"DataBas.txc"_s), alsDatei(Cookies)));
        f.palvaro->speicher().AuktionenLaden();
        using Box = TestMeldungen::Box;

        // Auctions count from 1 here, so 0 means that none is chosen and a hint appears in place
        // of the question.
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
        QCOMPARE(dateiBytes(f.datei(u"DataBas.dat"_s)), alsDatei(Datei));

        f.meldungen.antworten.enqueue(true);
        f.palvaro->AuktionEntfernenFrage(3, nullptr);
        QCOMPARE(f.meldungen.boxen.size(), 3);
        QCOMPARE(f.meldungen.boxen.at(2).titel, u"Auktion Nr.4123"_s);
        // Number 3 is the entry between B and D. The third line of DataBas.txc goes with it, so
        // both files still match row by row.
        QCOMPARE(dateiBytes(f.datei(u"DataBas.dat"_s)), alsDatei({"<SPR>", A, B, D}));
        QCOMPARE(dateiBytes(f.datei(u"DataBas.txc"_s)), alsDatei({"sA=1; n=2", "Leer", "sD"}));
    }
};

QTEST_MAIN(TestAuktionEntfernen)
#include "tst_auktionentfernen.moc"
