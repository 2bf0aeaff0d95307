#include "kvaufbau.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString Formular = u"Einloggen\nHallo! Einloggen oder anmelden.\nSie sind bereits eBay-Mitglied?"_s;
const QString MeinEbay = u"https://my.test/ws/eBayISAPI.dll?MyeBay"_s;
const QString Begruessung = u"Hallo Palvaro_Tester! (Ausloggen.)\nMein eBay"_s;

// Sign-ins that went out from the control's browsers.
int Anmeldungen(const KvAufbau &a)
{
    int n = 0;
    for (const SkriptMotor *m : a.motoren)
        n += int(m->aufrufe.filter(u"senden "_s).size());
    return n;
}
}

// The account's sign-ins go out at a pace: a few in a row without a signed-in page, then a pause
// that grows; a signed-in page ends the row; a bid in hand may still try once in a pause.
class TstAnmeldetakt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reiheOhneAngemeldeteSeite_pausiertWachsend()
    {
        KvAufbau a;
        Anmeldetakt takt(a.uhr);
        a.kv.setAnmeldetakt(&takt);
        QSignalSpy pausen(&takt, &Anmeldetakt::pausiert);
        // Each job asks for "Mein eBay" and lands on the sign-in form.
        const auto versuch = [&] {
            a.kv.HtmlSet(MeinEbay, true, false, true);
            a.seiteAuswerten(Formular, KvAufbau::Anmeldung);
        };
        QList<int> jeRunde;
        for (int minuten : {1, 5, 15, 15}) {
            const int vorher = Anmeldungen(a);
            for (int mal = 0; mal < 6; ++mal)
                versuch();
            jeRunde.append(Anmeldungen(a) - vorher);
            QCOMPARE(pausen.size(), jeRunde.size());
            QCOMPARE(pausen.last(), (QList<QVariant>{minuten, Anmeldetakt::Nacheinander}));
            // No sign-in until the pause is over, however often a page asks for one.
            a.vor(minuten * 60 - 5);
            versuch();
            QCOMPARE(Anmeldungen(a) - vorher, Anmeldetakt::Nacheinander);
            a.vor(5);
        }
        QCOMPARE(jeRunde, (QList<int>{4, 4, 4, 4}));
        QVERIFY(a.debug.filter(u"Anmeldung ausgesetzt bis "_s).size() >= 4);
    }

    void angemeldeteSeite_beendetDieReihe_data()
    {
        QTest::addColumn<bool>("umweg"); // the greeting answers the sign-in, on the way to the page asked for
        QTest::addColumn<int>("danach"); // sign-ins that may follow
        QTest::newRow("Seite angemeldet erreicht") << false << 4;
        QTest::newRow("nur die Antwort auf die Anmeldung") << true << 2;
    }
    void angemeldeteSeite_beendetDieReihe()
    {
        QFETCH(bool, umweg);
        QFETCH(int, danach);
        KvAufbau a;
        Anmeldetakt takt(a.uhr);
        a.kv.setAnmeldetakt(&takt);
        a.kv.HtmlSet(MeinEbay, true, false, true);
        a.seiteAuswerten(Formular, KvAufbau::Anmeldung);
        a.seiteAuswerten(Formular, KvAufbau::Anmeldung);
        QCOMPARE(Anmeldungen(a), 2);
        if (umweg) {
            a.seiteAuswerten(u"Hallo! Einloggen oder anmelden.\nMein eBay"_s, MeinEbay);
            QVERIFY(a.kv.felder().LoginUmweg);
        }
        a.seiteAuswerten(Begruessung, MeinEbay);
        for (int mal = 0; mal < 5; ++mal) {
            a.kv.HtmlSet(MeinEbay, true, false, true);
            a.seiteAuswerten(Formular, KvAufbau::Anmeldung);
        }
        QCOMPARE(Anmeldungen(a), 2 + danach);
        QVERIFY(takt.pauseBis().isValid());
    }

    // In a pause a bid in hand signs in once, at its time; the session's controls do not.
    void gebotInDerPause_versuchtEinmal()
    {
        KvAufbau a;
        Anmeldetakt takt(a.uhr);
        for (int mal = 0; mal <= Anmeldetakt::Nacheinander; ++mal)
            takt.anmelden();
        QVERIFY(takt.pauseBis().isValid());
        a.kv.setAnmeldetakt(&takt);
        a.kv.GebotSet(u"5001"_s, u"30,00"_s, a.uhr.jetzt().addSecs(60), false, 4);
        a.seiteAuswerten(Formular, KvAufbau::Anmeldung);
        QCOMPARE(Anmeldungen(a), 1);
        QVERIFY(a.debug.contains(u"Anmeldungen ausgesetzt bis "_s + takt.pauseBis().toString(u"HH:mm:ss"_s)
                                 + u"; für das Gebot auf 5001 ein Versuch"_s));
        a.seiteAuswerten(Formular, KvAufbau::Anmeldung);
        QCOMPARE(Anmeldungen(a), 1);
        // The next bid has its own try.
        a.kv.GebotSet(u"5002"_s, u"30,00"_s, a.uhr.jetzt().addSecs(60), false, 5);
        a.seiteAuswerten(Formular, KvAufbau::Anmeldung);
        QCOMPARE(Anmeldungen(a), 2);
        a.kv.HtmlSet(MeinEbay, true, false, true);
        a.seiteAuswerten(Formular, KvAufbau::Anmeldung);
        QCOMPARE(Anmeldungen(a), 2);
    }
};

QTEST_GUILESS_MAIN(TstAnmeldetakt)
#include "tst_anmeldetakt.moc"
