/*
 * Checks the text of the history's CSV export at two levels. The line tests turn one entry into a
 * line without its line break, and the file tests write a header and entries into a buffer in
 * memory and compare the bytes. Entries start from a small helper that sets number and title, and
 * each case adds the fields it is about.
 */
#include "deutschezeit.h"
#include "verlaufcsv.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;

// The history's CSV: the header, one line per auction in German forms, local time, fields that
// would break the line quoted.
class VerlaufCsvTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void line_data();
    void line();
    void file_headerLinesAndUtf8();
    void file_fullDeviceFails();
};

namespace {
// Fields left alone give empty columns, except the outcome, which then reads "nicht geboten".
Verlaufseintrag eintrag(const QString &nummer, const QString &titel)
{
    Verlaufseintrag e;
    e.nummer = nummer;
    e.titel = titel;
    return e;
}
} // namespace

void VerlaufCsvTest::line_data()
{
    QTest::addColumn<Verlaufseintrag>("eintrag");
    QTest::addColumn<QString>("zeile");

    Verlaufseintrag gewonnen = eintrag(u"110012345678"_s, u"Röhrenradio"_s);
    // Winter time is one hour ahead of UTC, so 22:59:58 becomes 23:59:58, still on the same day.
    gewonnen.ende = QDateTime(QDate(2026, 12, 31), QTime(22, 59, 58, 400), Qt::UTC);
    gewonnen.meinGebot = Betrag(103000);
    gewonnen.endpreis = Betrag(98750);
    gewonnen.ausgang = Ausgang::Gewonnen;
    gewonnen.vorEndeMs = 3998;
    QTest::newRow("won, winter time")
        << gewonnen << u"110012345678;Röhrenradio;31.12.2026 23:59:58;1.030,00;987,50;gewonnen;3,998"_s;

    Verlaufseintrag sommer = eintrag(u"2"_s, u"Uhr"_s);
    // Summer time is two hours ahead: 10:00 UTC becomes 12:00.
    sommer.ende = QDateTime(QDate(2026, 7, 1), QTime(10, 0, 0), Qt::UTC);
    sommer.ausgang = Ausgang::NichtGeboten;
    QTest::newRow("watched only, summer time") << sommer << u"2;Uhr;01.07.2026 12:00:00;;;nicht geboten;"_s;

    Verlaufseintrag spät = eintrag(u"3"_s, u"Buch"_s);
    spät.ausgang = Ausgang::Fehler;
    spät.meinGebot = Betrag(5);
    spät.vorEndeMs = -120;
    QTest::newRow("failed, sent after the end, end unknown") << spät << u"3;Buch;;0,05;;Fehler;-0,120"_s;

    Verlaufseintrag knapp = eintrag(u"4"_s, u"Kamera"_s);
    knapp.ausgang = Ausgang::Überboten;
    knapp.vorEndeMs = 7;
    QTest::newRow("outbid, sent 7 ms before") << knapp << u"4;Kamera;;;;überboten;0,007"_s;

    // A quote inside a quoted field is doubled, so "Teile" with its quotes ends in three: two for
    // the quote itself and one closing the field.
    QTest::newRow("title with separator and quotes")
        << eintrag(u"5"_s, u"Set; 3 \"Teile\""_s) << u"5;\"Set; 3 \"\"Teile\"\"\";;;;nicht geboten;"_s;
    QTest::newRow("title with a line break") << eintrag(u"6"_s, u"a\nb"_s) << u"6;\"a\nb\";;;;nicht geboten;"_s;
}

void VerlaufCsvTest::line()
{
    QFETCH(Verlaufseintrag, eintrag);
    const DeutscheZeit zeit;
    QTEST(VerlaufCsv::zeile(eintrag), "zeile");
}

void VerlaufCsvTest::file_headerLinesAndUtf8()
{
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    Verlaufseintrag gelöscht = eintrag(u"7"_s, u"Gerät"_s);
    gelöscht.ausgang = Ausgang::Gelöscht;
    // The lines keep the order of the list, 8 before 7, and are not sorted.
    QVERIFY(VerlaufCsv::schreiben({eintrag(u"8"_s, u"x"_s), gelöscht}, puffer));
    QCOMPARE(puffer.data(), "Auktions Nr.;Titel;Ende;Mein Gebot;Endpreis;Ausgang;Best\xC3\xA4tigt vor Ende\r\n"
                            "8;x;;;;nicht geboten;\r\n"
                            "7;Ger\xC3\xA4t;;;;gel\xC3\xB6scht;\r\n");
}

void VerlaufCsvTest::file_fullDeviceFails()
{
    QBuffer puffer;
    puffer.open(QIODevice::ReadOnly);
    // Has to be announced before the write. The list is empty, so it is the header that the
    // read-only buffer refuses.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QVERIFY(!VerlaufCsv::schreiben({}, puffer));
}

QTEST_GUILESS_MAIN(VerlaufCsvTest)
#include "tst_verlaufcsv.moc"
