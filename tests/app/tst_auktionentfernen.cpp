#include "auktionsspeicher.h"
#include "beispielauktionen.h"
#include "palvarofixture.h"
#include "testdateien.h"

#include <QLabel>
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

    // Every way out of the list leads into the history (newest end first): an ended auction with
    // its outcome, an unended one as deleted; the status line says how many went there.
    void removed_goIntoTheHistory_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QStringList>("nummern");
        QTest::addColumn<QStringList>("ausgänge");
        QTest::addColumn<QString>("status");
        QTest::newRow("Beendete löschen") << u"beendete"_s << QStringList{u"100"_s} << QStringList{u"Fehler"_s}
                                          << u"1 Auktion in den Verlauf übernommen"_s;
        QTest::newRow("Markierte löschen") << u"markierte"_s << QStringList{u"200"_s, u"100"_s}
                                           << QStringList{u"gelöscht"_s, u"Fehler"_s}
                                           << u"2 Auktionen in den Verlauf übernommen"_s;
        QTest::newRow("Lösche Auktion") << u"einzeln"_s << QStringList{u"300"_s} << QStringList{u"gelöscht"_s}
                                        << u"1 Auktion in den Verlauf übernommen"_s;
    }

    void removed_goIntoTheHistory()
    {
        QFETCH(QString, weg);
        QFETCH(QStringList, nummern);
        QFETCH(QStringList, ausgänge);
        QFETCH(QString, status);
        PalvaroFixture f;
        // Between the end of the first auction and the others'.
        f.uhr.stellen(QDateTime(QDate(2024, 12, 24), QTime(11, 0)));
        QVERIFY(dateiSchreiben(f.datei(u"DataBas.dat"_s), alsDatei(Datei)));
        QVERIFY(dateiSchreiben(f.datei(u"DataBas.txc"_s), alsDatei(Cookies)));
        f.palvaro->speicher().AuktionenLaden();
        f.meldungen.antworten.enqueue(true);
        if (weg == u"beendete"_s)
            f.palvaro->beendeteLöschen();
        else if (weg == u"markierte"_s)
            f.palvaro->markierteLöschen(1, {1, 2}, nullptr);
        else
            f.palvaro->auktionLöschen(4, nullptr);

        QStringList ist;
        QStringList istAusgänge;
        for (const Verlaufseintrag &e : f.palvaro->verlauf().alle()) {
            ist << e.nummer;
            istAusgänge << AusgangWort(e.ausgang);
        }
        QCOMPARE(ist, nummern);
        QCOMPARE(istAusgänge, ausgänge);
        QCOMPARE(f.palvaro->anzeige()->Status()->text(), status);
        QCOMPARE(f.palvaro->tabelle().anzahl(), 4 - nummern.size());
    }
};

QTEST_MAIN(TestAuktionEntfernen)
#include "tst_auktionentfernen.moc"
