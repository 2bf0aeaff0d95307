#include "auktionswerte.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The lead of one auction as the dialog's field gives it.
class TestAuktionswerte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vorlauf_lesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sekunden"); // 0: none, the account's "Zeit"
        QTest::addColumn<bool>("gültig");
        QTest::newRow("empty: the account's") << u""_s << 0 << true;
        QTest::newRow("blanks: the account's") << u"   "_s << 0 << true;
        QTest::newRow("lowest") << u"1"_s << 1 << true;
        QTest::newRow("blanks around") << u" 8 "_s << 8 << true;
        QTest::newRow("leading zero") << u"07"_s << 7 << true;
        QTest::newRow("highest") << u"170"_s << 170 << true;
        QTest::newRow("zero") << u"0"_s << 0 << false;
        QTest::newRow("above the highest") << u"171"_s << 0 << false;
        QTest::newRow("far above") << u"99999999999"_s << 0 << false;
        QTest::newRow("negative") << u"-5"_s << 0 << false;
        QTest::newRow("plus sign") << u"+5"_s << 0 << false;
        QTest::newRow("fraction") << u"4,5"_s << 0 << false;
        QTest::newRow("with unit") << u"5 s"_s << 0 << false;
        QTest::newRow("word") << u"fünf"_s << 0 << false;
    }

    void vorlauf_lesen()
    {
        QFETCH(QString, text);
        QFETCH(int, sekunden);
        QFETCH(bool, gültig);
        const Vorlaufeingabe eingabe = Vorlaufeingabe::lesen(text);
        QCOMPARE(eingabe.fehler.isEmpty(), gültig);
        QCOMPARE(eingabe.sekunden, sekunden > 0 ? std::optional<int>(sekunden) : std::nullopt);
        if (!gültig)
            QCOMPARE(eingabe.fehler, u"„Bieten … s vor Ende“ muss eine ganze Zahl von 1 bis 170 Sekunden sein. Bleibt "
                                     "das Feld leer, gilt die Zeit aus „Mein Account“."_s);
        else
            QCOMPARE(Vorlaufeingabe::text(eingabe.sekunden), sekunden > 0 ? QString::number(sekunden) : QString());
    }
};

QTEST_GUILESS_MAIN(TestAuktionswerte)
#include "tst_auktionswerte.moc"
