/*
 * Checks the helpers that cut fields out of pages and records, read amounts and dates, and prepare
 * text for display, mostly as tables of input and expected result. Qt Test calls a function ending
 * in _data first, then runs the slot of the same name once per row, where QFETCH picks the columns
 * by name. Two tables are shared: the German amounts feed three tests and the German dates two, so
 * a changed row or column there reaches all of them. Tests that switch the default locale restore
 * it through a scope guard, because all slots run in one process.
 */
#include "artikelnummern.h"
#include "betrag.h"
#include "deutschezeit.h"
#include "texthelfer.h"

#include <QLocale>
#include <QTest>

#include <clocale>

using namespace Qt::StringLiterals;

// A test is found by being a private slot, and its table by having the same name plus _data. A
// rename must change both, or the slot runs without rows and QFETCH finds no data.
class TextHelferTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void betragMitTausenderpunkten_data();
    void betragMitTausenderpunkten();

    void feldNehmen_walksFields_data();
    void feldNehmen_walksFields();

    void findenOhneFall_findsLikeTheGeneralSearch_data();
    void findenOhneFall_findsLikeTheGeneralSearch();

    void textZwischen_cutsAtEndMarker_data();
    void textZwischen_cutsAtEndMarker();
    void textZwischen_readsPageFrontToBack();

    void textVor_findsTextBeforeMarker_data();
    void textVor_findsTextBeforeMarker();

    void zahlFiltern_takesFirstNumberRun_data();
    void zahlFiltern_takesFirstNumberRun();
    void artikelnummer_isDigitsOnly_data();
    void artikelnummer_isDigitsOnly();
    void markupSchutz_writesTheThreeAsEntities_data();
    void markupSchutz_writesTheThreeAsEntities();

    void betragFormat_germanAmounts_data();
    void betragFormat_germanAmounts();
    void betragFormat_sameUnderEnglishLocale_data();
    void betragFormat_sameUnderEnglishLocale();
    void betragWert_readsTheAmount_data();
    void betragWert_readsTheAmount();
    void betragCent_isTheAmountTheListShows_data();
    void betragCent_isTheAmountTheListShows();
    void betragCent_tooLargeIsNoAmount();
    void betrag_formularHatDenDezimalpunkt_data();
    void betrag_formularHatDenDezimalpunkt();
    void betragFormat_writesTwoDecimalsWithoutGroups();

    void nullenEntfernen_dropsZerosAndTrims_data();
    void nullenEntfernen_dropsZerosAndTrims();

    void datumLesen_germanDates_data();
    void datumLesen_germanDates();
    void datumLesen_sameUnderEnglishLocale();
    void datumLesen_localTimeAroundTheSummerTimeChange_data();
    void datumLesen_localTimeAroundTheSummerTimeChange();
    void datumZahl_ordersLikeTheDates_data();
    void datumZahl_ordersLikeTheDates();
};

void TextHelferTest::feldNehmen_walksFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("felder");

    // A separator at the end is followed by one more, empty field: the calls give "a", then "b"
    // with nothing left, then an empty string.
    QTest::newRow("trailing separator") << u"a<S>b<S>"_s << QStringList{u"a"_s, u"b"_s, QString()};
    QTest::newRow("no separator") << u"abc"_s << QStringList{u"abc"_s};
    // Markup inside a field is kept as it is; <b> and </b> do not split, <S> does.
    QTest::newRow("record line")
        << u"123<S>Uhr <b>alt</b><S>24.12.24 18:30:00<S>12,50<S>Auto"_s
        << QStringList{u"123"_s, u"Uhr <b>alt</b>"_s, u"24.12.24 18:30:00"_s, u"12,50"_s, u"Auto"_s};
    QTest::newRow("empty fields") << u"<S><S>x"_s << QStringList{QString(), QString(), u"x"_s};
    // All three characters are needed to split: "<Sb" belongs to the field, and the cut comes at
    // the whole "<S>" behind it.
    QTest::newRow("half separator stays in field") << u"a<Sb<S>"_s << QStringList{u"a<Sb"_s, QString()};
}

void TextHelferTest::feldNehmen_walksFields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, felder);

    // FeldNehmen takes the field and its separator off the front of text, so each round reads from
    // what the one before left over and the expected fields must stand in reading order.
    for (const QString &erwartet : felder)
        QCOMPARE(FeldNehmen(text), erwartet);
    QVERIFY(text.isEmpty());
    // Once empty, the text keeps giving empty fields.
    QCOMPARE(FeldNehmen(text), QString());
    QVERIFY(text.isEmpty());
}

// The expected places are indices from 0 in UTF-16 units, and -1 means not found. The rows cover
// what a hand-written search can get wrong: folding, the edges of the text and restarting after a
// partial match.
void TextHelferTest::findenOhneFall_findsLikeTheGeneralSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("was");
    QTest::addColumn<int>("ab");
    QTest::addColumn<int>("erwartet");

    QTest::newRow("other case") << u"HTTP/1.1 200 OK\r\ncontent-LENGTH: 5"_s << u"Content-Length:"_s << 0 << 17;
    QTest::newRow("first of two") << u"<B>a</b><b>"_s << u"<b>"_s << 0 << 0;
    // The <B> at 0 lies before the start index 1, so the next match is at 8, behind "<B>a</b>".
    QTest::newRow("from behind the first") << u"<B>a</b><b>"_s << u"<b>"_s << 1 << 8;
    // "<bod" fits four characters and then meets "<" where "y" is wanted. The search must go on
    // from there and find the whole word at 4.
    QTest::newRow("partial match, then a whole one") << u"<bod<BODY>"_s << u"<body"_s << 1 << 4;
    QTest::newRow("absent") << u"<html></html>"_s << u"<body"_s << 0 << -1;
    QTest::newRow("at the very end") << u"abc</HTML>"_s << u"</html>"_s << 0 << 3;
    // The last ">" is missing, so the search must stop at the end of the text and not read beyond
    // it.
    QTest::newRow("one past the end") << u"abc</HTML"_s << u"</html>"_s << 0 << -1;
    QTest::newRow("umlauts") << u"ANGABEN ZUM VERKÄUFER"_s << u"Verkäufer"_s << 0 << 12;
    QTest::newRow("micro sign and mu fold alike") << u"5 \u00B5m"_s << u"\u03BCm"_s << 0 << 2;
    // Folding works character by character: "ß" does not become "ss", so STRASSE is passed over
    // and the match is at 8.
    QTest::newRow("sharp s only matches itself") << u"STRASSE Straße"_s << u"straße"_s << 0 << 8;
    QTest::newRow("kelvin sign folds to k") << u"1 \u212Ag"_s << u"Kg"_s << 0 << 2;
    // The first letter lies outside the 16-bit range and takes two units, so "<" is at 3 and not
    // at 2.
    QTest::newRow("supplementary letters in the text") << u"\U00010400x<Body>"_s << u"<body>"_s << 0 << 3;
    QTest::newRow("supplementary letters in the search") << u"a\U00010428b"_s << u"\U00010400B"_s << 0 << 1;
    // An empty search text matches at the start index itself as long as that lies within the text;
    // index 4 in a text of three characters gives -1.
    QTest::newRow("empty search") << u"abc"_s << QString() << 2 << 2;
    QTest::newRow("empty search past the end") << u"abc"_s << QString() << 4 << -1;
    QTest::newRow("start past the end") << u"abc"_s << u"c"_s << 9 << -1;
    // -2 in a text of four characters means index 2, so the "A" at 1 is skipped and the "a" at 3
    // found.
    QTest::newRow("start counted from the end") << u"xAxa"_s << u"a"_s << -2 << 3;
    QTest::newRow("one character") << u"xyZ"_s << u"z"_s << 0 << 2;
    QTest::newRow("first character repeats") << u"<<<b<B>"_s << u"<b>"_s << 0 << 4;
    QTest::newRow("same case further on") << u"Gebot</A> Gebot</a>"_s << u"Gebot</a>"_s << 0 << 0;
}

void TextHelferTest::findenOhneFall_findsLikeTheGeneralSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, was);
    QFETCH(int, ab);
    QFETCH(int, erwartet);

    QCOMPARE(FindenOhneFall(text, was, ab), erwartet);
    // Qt's own search has to give the same index, which also proves that the number in the row is
    // right.
    QCOMPARE(text.indexOf(was, ab, Qt::CaseInsensitive), erwartet);
    // Where the case already agrees, the search that counts it finds the same place.
    const qsizetype gleich = text.indexOf(was, ab);
    // Finden is compared with Qt's case-sensitive search and not with the erwartet column: the
    // last row gives 10 here but 0 above.
    QCOMPARE(Finden(text, was, ab), gleich);
}

// Text and position go in and come out changed; the two columns ending in Danach hold them after
// the call. Positions count from 1. On success the text is cut so that it begins with the end
// marker; if a marker is missing, the result is empty and the text stays whole.
void TextHelferTest::textZwischen_cutsAtEndMarker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("ende");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("positionDanach");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<QString>("textDanach");

    QTest::newRow("found") << u"xx<b>EUR 12,50</b> rest"_s << u"<b>EUR"_s << u"</b>"_s << 1 << 1
                           << u" 12,50"_s << u"</b> rest"_s;
    // A position below 1 is raised to 1 and handed back that way, also when nothing is found, as
    // the row with the missing end marker shows.
    QTest::newRow("start 0 counts as 1") << u"xx<b>EUR 12,50</b> rest"_s << u"<b>EUR"_s << u"</b>"_s << 0 << 1
                                         << u" 12,50"_s << u"</b> rest"_s;
    QTest::newRow("negative start counts as 1") << u"[a]"_s << u"["_s << u"]"_s << -4 << 1 << u"a"_s << u"]"_s;
    QTest::newRow("markers in other letter case")
        << u"Auktion ENDET 24.12.24 18:30:00 MEZ"_s << u"endet"_s << u"me"_s << 1 << 1
        << u" 24.12.24 18:30:00 "_s << u"MEZ"_s;
    QTest::newRow("umlaut marker in other case") << u"xÄNDERUNG:ja;"_s << u"änderung:"_s << u";"_s << 1 << 1
                                                  << u"ja"_s << u";"_s;
    // Position 2 starts behind the first character, so the <i> at the very front no longer counts
    // and the second pair is taken. The position stays 2 although the text has been cut.
    QTest::newRow("start position skips an earlier marker")
        << u"<i>eins</i><i>zwei</i>"_s << u"<i>"_s << u"</i>"_s << 2 << 2 << u"zwei"_s << u"</i>"_s;
    QTest::newRow("start position on the marker finds it") << u"<i>eins</i>"_s << u"<i>"_s << u"</i>"_s << 1 << 1
                                                           << u"eins"_s << u"</i>"_s;
    // The </b> at the front is ignored, since the end marker is looked for after the start marker.
    QTest::newRow("end marker searched behind the start marker")
        << u"</b>x<b>y</b>"_s << u"<b>"_s << u"</b>"_s << 1 << 1 << u"y"_s << u"</b>"_s;
    // The result is empty here too, but the text was cut to "b". An empty result alone therefore
    // does not tell that a marker was missing; the remaining text does.
    QTest::newRow("end marker may follow at once") << u"ab"_s << u"a"_s << u"b"_s << 1 << 1 << QString() << u"b"_s;
    QTest::newRow("start marker missing") << u"nichts hier</b>"_s << u"<b>"_s << u"</b>"_s << 1 << 1 << QString()
                                          << u"nichts hier</b>"_s;
    QTest::newRow("end marker missing") << u"<b>offen"_s << u"<b>"_s << u"</b>"_s << 0 << 1 << QString()
                                        << u"<b>offen"_s;
    QTest::newRow("start position past the marker") << u"<b>x</b>"_s << u"<b>"_s << u"</b>"_s << 2 << 2 << QString()
                                                    << u"<b>x</b>"_s;
    QTest::newRow("start position past the text") << u"<b>x</b>"_s << u"<b>"_s << u"</b>"_s << 50 << 50 << QString()
                                                  << u"<b>x</b>"_s;
}

void TextHelferTest::textZwischen_cutsAtEndMarker()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, ende);
    QFETCH(int, position);
    QFETCH(int, positionDanach);
    QFETCH(QString, ergebnis);
    QFETCH(QString, textDanach);

    // This call must come before the two comparisons below, which look at what it did to text and
    // position.
    QCOMPARE(TextZwischen(text, start, ende, position), ergebnis);
    QCOMPARE(text, textDanach);
    QCOMPARE(position, positionDanach);
}

// Every read throws away what lies before its end marker, so values have to be taken in the order
// they have on the page. Reading the price first would lose the item number for good.
void TextHelferTest::textZwischen_readsPageFrontToBack()
{
    QString seite = u"<title>Kamera endet 24.12.24 18:30:00 MEZ</title>"
                    u"<td width=\"100%\" class=\"titlepadding\"><h1 class=\"itemtitle\">Kamera</h1>"
                    u"<td align=\"right\" nowrap>Artikelnummer: 4123</td><b>EUR 12,50</b>"_s;
    int start = 0;
    // The "me" in "Kamera" would match "ME" as well, since case does not count, but it stands
    // before "endet". The end marker found is the start of "MEZ".
    QCOMPARE(TextZwischen(seite, u"endet"_s, u"ME"_s, start), u" 24.12.24 18:30:00 "_s);
    QCOMPARE(TextZwischen(seite, u"<td width=\"100%\" class=\"titlepadding\"><h1 class=\"itemtitle\">"_s,
                          u"</h1>"_s, start),
             u"Kamera"_s);
    QCOMPARE(ZahlFiltern(TextZwischen(seite, u"<td align=\"right\" nowrap>"_s, u"</td>"_s, start)), u"4123"_s);
    QCOMPARE(TextZwischen(seite, u"<b>EUR"_s, u"</b>"_s, start), u" 12,50"_s);
    // The last end marker is all that is left, and start, raised from 0 to 1 by the first read,
    // has stayed there.
    QCOMPARE(seite, u"</b>"_s);
    QCOMPARE(start, 1);
}

// The result is what stands between the first marker and the last search text that ends before it.
// If either is missing, it is empty.
void TextHelferTest::textVor_findsTextBeforeMarker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marke");
    QTest::addColumn<QString>("such");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("last occurrence before marker") << u">a>b>12 Gebote"_s << u" Gebote"_s << u">"_s << u"12"_s;
    QTest::newRow("marker in other letter case") << u"<td>7 GEBOTE</td>"_s << u" gebote"_s << u"<td>"_s << u"7"_s;
    QTest::newRow("occurrences after the marker do not count")
        << u">x Gebote >y"_s << u" Gebote"_s << u">"_s << u"x"_s;
    QTest::newRow("search text right before marker") << u">Gebote"_s << u"Gebote"_s << u">"_s << QString();
    // The marker has a blank at its end and the text stops right after "gebote", so it is not
    // found.
    QTest::newRow("marker missing") << u">12 Angebote"_s << u"Gebote "_s << u">"_s << QString();
    QTest::newRow("search text missing") << u"12 Gebote"_s << u"Gebote"_s << u">"_s << QString();
    QTest::newRow("marker at the start") << u"Gebote>1"_s << u"Gebote"_s << u">"_s << QString();
    // The marker BC is at 5. The AB at 4 overlaps it and does not count, so the AB at 0 is used
    // and "..A" remains, from 2 up to 5.
    QTest::newRow("search text must end before the marker")
        << u"AB..ABC"_s << u"BC"_s << u"AB"_s << u"..A"_s;
    QTest::newRow("first marker counts") << u">1 Gebote >2 Gebote"_s << u"Gebote"_s << u">"_s << u"1 "_s;
}

void TextHelferTest::textVor_findsTextBeforeMarker()
{
    QFETCH(QString, text);
    QFETCH(QString, marke);
    QFETCH(QString, such);
    QFETCH(QString, ergebnis);

    // TextVor must leave its text alone, unlike TextZwischen, so a copy is kept to compare with.
    const QString vorher = text;
    QCOMPARE(TextVor(text, marke, such), ergebnis);
    QCOMPARE(text, vorher);
}

void TextHelferTest::zahlFiltern_takesFirstNumberRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("zahl");

    QTest::newRow("item number") << u"Artikelnummer: 4123567890"_s << u"4123567890"_s;
    QTest::newRow("amount") << u" EUR 1.234,56 inkl."_s << u"1.234,56"_s;
    QTest::newRow("first run only") << u"a12b34"_s << u"12"_s;
    // Points and commas belong to a run even without a digit, so a result that is not empty need
    // not be a number: ",." is returned and the 9 behind it never reached.
    QTest::newRow("separators alone form a run") << u"x,.y9"_s << u",."_s;
    QTest::newRow("none") << u"keine Zahl"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    // The digits 0 to 9 count, digits of other scripts do not; the first two characters here are
    // Arabic-Indic digits.
    QTest::newRow("other digits do not count") << u"\u0663\u0664 5"_s << u"5"_s;
}

void TextHelferTest::zahlFiltern_takesFirstNumberRun()
{
    QFETCH(QString, text);
    QFETCH(QString, zahl);
    QCOMPARE(ZahlFiltern(text), zahl);
}

void TextHelferTest::artikelnummer_isDigitsOnly_data()
{
    // This has to come first: it brings the columns nummer and ziffern that the test fetches, and
    // rows cannot be added without columns. The rows below join the same table.
    ArtikelnummernTabelle();
    QTest::newRow("tab and line end around") << u"\t4123\r\n"_s << u"4123"_s;
    QTest::newRow("sign") << u"-5"_s << u""_s;
    QTest::newRow("comma") << u"12,5"_s << u""_s;
}

void TextHelferTest::artikelnummer_isDigitsOnly()
{
    QFETCH(QString, nummer);
    QFETCH(QString, ziffern);
    const std::optional<QString> gelesen = Artikelnummer(nummer);
    // An empty ziffern column means that the text must be refused, so a row cannot expect a number
    // that is present but empty.
    QCOMPARE(gelesen.has_value(), !ziffern.isEmpty());
    QCOMPARE(gelesen.value_or(QString()), ziffern);
}

void TextHelferTest::markupSchutz_writesTheThreeAsEntities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("geschützt");
    QTest::newRow("tags") << u"<b>fett</b><img src=x>"_s << u"&lt;b&gt;fett&lt;/b&gt;&lt;img src=x&gt;"_s;
    QTest::newRow("bare & and <") << u"A & B < C"_s << u"A &amp; B &lt; C"_s;
    // An ampersand is replaced wherever it stands, also at the start of an entity. Running text
    // through MarkupSchutz twice therefore escapes it twice.
    QTest::newRow("an entity stays readable as written") << u"&amp;"_s << u"&amp;amp;"_s;
    QTest::newRow("quotes and the rest unchanged") << u"\"Röhre\"  'x'"_s << u"\"Röhre\"  'x'"_s;
}

void TextHelferTest::markupSchutz_writesTheThreeAsEntities()
{
    QFETCH(QString, text);
    QFETCH(QString, geschützt);
    QCOMPARE(MarkupSchutz(text), geschützt);
}

void TextHelferTest::betragFormat_germanAmounts_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("text");
    // True for the empty row as well, although an empty text gives no amount. The tests using this
    // table therefore ask for istBetrag and a wert that is not empty.
    QTest::addColumn<bool>("istBetrag");

    QTest::newRow("comma") << u"12,5"_s << u"12,50"_s << true;
    QTest::newRow("point") << u"12.5"_s << u"12,50"_s << true;
    QTest::newRow("whole") << u"7"_s << u"7,00"_s << true;
    // Half a cent is rounded up to a whole one.
    QTest::newRow("rounded") << u"0,005"_s << u"0,01"_s << true;
    QTest::newRow("thousands without group separator") << u"1234,5"_s << u"1234,50"_s << true;
    // Without a comma, a single point is the decimal point, so this is one euro and not a
    // thousand.
    QTest::newRow("first point only becomes comma") << u"1.000"_s << u"1,00"_s << true;
    QTest::newRow("empty") << QString() << QString() << true;
    QTest::newRow("word") << u"abc"_s << QString() << false;
    QTest::newRow("two commas") << u"1,2,3"_s << QString() << false;
    // Number parsers commonly accept "nan" and "inf" as floating-point values; neither can be an
    // amount.
    QTest::newRow("not a number") << u"nan"_s << QString() << false;
    QTest::newRow("infinite") << u"inf"_s << QString() << false;
}

void TextHelferTest::betragFormat_germanAmounts()
{
    QFETCH(QString, wert);
    QFETCH(QString, text);
    QFETCH(bool, istBetrag);

    // An empty value is no amount and shows as "", as a bid that is none.
    const std::optional<Betrag> betrag = Betrag::lesen(wert);
    QCOMPARE(Betrag::anzeige(betrag), text);
    QCOMPARE(betrag.has_value(), istBetrag && !wert.isEmpty());
}

void TextHelferTest::betragFormat_sameUnderEnglishLocale_data()
{
    betragFormat_germanAmounts_data();
}

void TextHelferTest::betragFormat_sameUnderEnglishLocale()
{
    const QLocale vorher;
    std::setlocale(LC_ALL, "en_US.UTF-8");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A failed QCOMPARE leaves the function at once. The guard runs on that way out too, so the
    // English locale cannot leak into the tests that follow.
    const auto zurück = qScopeGuard([&] {
        QLocale::setDefault(vorher);
        std::setlocale(LC_ALL, "C.UTF-8");
    });
    // Proves that the switch took effect; otherwise the checks below would pass without testing
    // anything.
    QCOMPARE(QLocale().decimalPoint(), u"."_s);

    // QFETCH reads the row that is running now, whichever function asks, so the other test's body
    // can be called directly with this test's table.
    betragFormat_germanAmounts();
    QCOMPARE(Betrag(123450).anzeige(), u"1234,50"_s);
}

void TextHelferTest::betragMitTausenderpunkten_data()
{
    QTest::addColumn<qint64>("cent");
    QTest::addColumn<QString>("text");
    QTest::newRow("below a thousand") << qint64(99999) << u"999,99"_s;
    QTest::newRow("a thousand") << qint64(103000) << u"1.030,00"_s;
    // More cents than 32 bits hold, so the column and the amount need 64.
    QTest::newRow("millions") << qint64(12345678901) << u"123.456.789,01"_s;
    QTest::newRow("negative") << qint64(-103000) << u"-1.030,00"_s;
    // The sign must not count as a digit when the groups are formed, or a point would land between
    // it and the 100.
    QTest::newRow("negative, below a thousand") << qint64(-10000) << u"-100,00"_s;
    QTest::newRow("zero") << qint64(0) << u"0,00"_s;
}

void TextHelferTest::betragMitTausenderpunkten()
{
    QFETCH(qint64, cent);
    QTEST(Betrag(cent).mitTausenderpunkten(), "text");
}

void TextHelferTest::betragWert_readsTheAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert"); // -1: no amount
    QTest::newRow("comma") << u"12,5"_s << 12.5;
    QTest::newRow("point") << u"12.5"_s << 12.5;
    QTest::newRow("blanks") << u" 3,25 "_s << 3.25;
    // When there is a comma, points are thousands separators and are dropped. They must then stand
    // in front of groups of three, which is why "12.34.56,00" is refused further down.
    QTest::newRow("thousands") << u"1.234,56"_s << 1234.56;
    QTest::newRow("bid written the German way") << u"1.600,00"_s << 1600.0;
    QTest::newRow("millions") << u"1.234.567,00"_s << 1234567.0;
    QTest::newRow("a point alone stays the decimal point") << u"1.600"_s << 1.6;
    QTest::newRow("wrong grouping") << u"12.34.56,00"_s << -1.0;
    QTest::newRow("two commas") << u"1,234,56"_s << -1.0;
    QTest::newRow("word") << u"zwölf"_s << -1.0;
    QTest::newRow("empty") << QString() << -1.0;
}

void TextHelferTest::betragWert_readsTheAmount()
{
    QFETCH(QString, text);
    QFETCH(double, wert);
    const std::optional<Betrag> gelesen = Betrag::lesen(text);
    QCOMPARE(gelesen.has_value(), wert >= 0);
    // The product is rounded because a double may hold a value such as 1234.56 only nearly, and
    // times 100 it can fall just beside 123456.
    if (gelesen)
        QCOMPARE(gelesen->cent(), qRound64(wert * 100));
}

void TextHelferTest::betragCent_isTheAmountTheListShows_data()
{
    // Takes over the rows of the display test and adds a negative amount and one with a thousands
    // point, which is read but not written back.
    betragFormat_germanAmounts_data();
    QTest::newRow("negative") << u"-0,5"_s << u"-0,50"_s << true;
    QTest::newRow("German thousands") << u"1.234,56"_s << u"1234,56"_s << true;
}

// Cents are the amount the pattern "0.00" shows, rounded the same way; Betrag writes them back.
void TextHelferTest::betragCent_isTheAmountTheListShows()
{
    QFETCH(QString, wert);
    QFETCH(QString, text);
    QFETCH(bool, istBetrag);
    const std::optional<Betrag> betrag = Betrag::lesen(wert);
    QCOMPARE(betrag.has_value(), istBetrag && !wert.isEmpty());
    if (betrag)
        QCOMPARE(betrag->anzeige(), text);
}

void TextHelferTest::betragCent_tooLargeIsNoAmount()
{
    // The fallback of -1 cent turns a refused text into a clear mismatch. A million million euros
    // are 10^14 cents and still fit.
    QCOMPARE(Betrag::lesen(u"1000000000000"_s).value_or(Betrag(-1)).cent(), qint64(100000000000000));
    // 10^20 euros would be 10^22 cents, beyond the roughly 9.2 * 10^18 of a qint64, so the text
    // must give no amount and not an overflowed one.
    QVERIFY(!Betrag::lesen(u"100000000000000000000"_s));
    // The whole euros are 0 here and carry no sign, so the minus has to come from the cents.
    QCOMPARE(Betrag(-5).anzeige(), u"-0,05"_s);
    QCOMPARE(Betrag(0).anzeige(), u"0,00"_s);
}

void TextHelferTest::betrag_formularHatDenDezimalpunkt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anzeige");
    QTest::addColumn<QString>("formular");
    QTest::newRow("comma") << u"12,5"_s << u"12,50"_s << u"12.50"_s;
    QTest::newRow("whole euros") << u"30"_s << u"30,00"_s << u"30.00"_s;
    QTest::newRow("plain") << u"30.05"_s << u"30,05"_s << u"30.05"_s;
    QTest::newRow("German thousands") << u"1.234,56"_s << u"1234,56"_s << u"1234.56"_s;
    QTest::newRow("negative") << u"-0,5"_s << u"-0,50"_s << u"-0.50"_s;
    QTest::newRow("third decimal rounds") << u"2,345"_s << u"2,35"_s << u"2.35"_s;
}

// The form gets the amount read, never the spelling it came in.
void TextHelferTest::betrag_formularHatDenDezimalpunkt()
{
    QFETCH(QString, text);
    QFETCH(QString, anzeige);
    QFETCH(QString, formular);
    const std::optional<Betrag> betrag = Betrag::lesen(text);
    QVERIFY(betrag);
    QCOMPARE(betrag->anzeige(), anzeige);
    QCOMPARE(betrag->formular(), formular);
    // What the form gets can be read again without loss: "1234.56" has no comma, so its point is
    // the decimal point and the cents are the same.
    QCOMPARE(Betrag::lesen(betrag->formular()), betrag);
}

void TextHelferTest::betragFormat_writesTwoDecimalsWithoutGroups()
{
    QCOMPARE(Betrag(1250).anzeige(), u"12,50"_s);
    QCOMPARE(Betrag(-50).anzeige(), u"-0,50"_s);
    // The constructor takes cents, while lesen takes euros and rounds: 1234567,891 becomes
    // 123456789 cents.
    QCOMPARE(Betrag::anzeige(Betrag::lesen(u"1234567,891"_s)), u"1234567,89"_s);
    QCOMPARE(Betrag::anzeige(Betrag::lesen(u"1.600,00"_s)), u"1600,00"_s);
}

void TextHelferTest::nullenEntfernen_dropsZerosAndTrims_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ergebnis");

    // The literal knows its length, so the zeros inside it reach the string and do not end it.
    QTest::newRow("zero at the end") << QString(u" ab\0cd\0"_s) << u"abcd"_s;
    // The zeros must go before the blanks are trimmed. The other way round, the blanks behind the
    // first zero and before the last two would remain.
    QTest::newRow("zeros and blanks around") << QString(u"\0  x y  \0\0"_s) << u"x y"_s;
    QTest::newRow("only zeros") << QString(u"\0\0"_s) << QString();
    QTest::newRow("tabs are no blanks") << QString(u"\tab\0 "_s) << u"\tab"_s;
    QTest::newRow("nothing to do") << u"abc"_s << u"abc"_s;
}

void TextHelferTest::nullenEntfernen_dropsZerosAndTrims()
{
    QFETCH(QString, text);
    QFETCH(QString, ergebnis);

    QCOMPARE(NullenEntfernen(text), ergebnis);
    // The helper also empties the string passed to it, so a caller cannot use the text again
    // afterwards.
    QVERIFY(text.isEmpty());
}

void TextHelferTest::datumLesen_germanDates_data()
{
    QTest::addColumn<QString>("text");
    // An invalid QDateTime means that the text must be refused; both tests on this table rely on
    // that.
    QTest::addColumn<QDateTime>("datum");

    QTest::newRow("two-digit year is 20yy")
        << u"24.12.05 18:30:00"_s << QDateTime(QDate(2005, 12, 24), QTime(18, 30, 0));
    QTest::newRow("four-digit year") << u"01.02.2031 07:05:09"_s << QDateTime(QDate(2031, 2, 1), QTime(7, 5, 9));
    QTest::newRow("one-digit day and month") << u"1.2.24 7:05:09"_s << QDateTime(QDate(2024, 2, 1), QTime(7, 5, 9));
    QTest::newRow("without seconds") << u"24.12.24 18:30"_s << QDateTime(QDate(2024, 12, 24), QTime(18, 30, 0));
    QTest::newRow("date only") << u"24.12.24"_s << QDateTime(QDate(2024, 12, 24), QTime(0, 0));
    QTest::newRow("blanks around") << u"  24.12.24 18:30:00 "_s << QDateTime(QDate(2024, 12, 24), QTime(18, 30));
    QTest::newRow("leap day") << u"29.02.24 12:00:00"_s << QDateTime(QDate(2024, 2, 29), QTime(12, 0));
    QTest::newRow("no leap day") << u"29.02.23 12:00:00"_s << QDateTime();
    QTest::newRow("day 31 of a 30-day month") << u"31.04.24 12:00:00"_s << QDateTime();
    QTest::newRow("month 13") << u"01.13.24 12:00:00"_s << QDateTime();
    QTest::newRow("hour 24") << u"01.01.24 24:00:00"_s << QDateTime();
    QTest::newRow("minute 60") << u"01.01.24 12:60:00"_s << QDateTime();
    QTest::newRow("American order") << u"12/24/2024 18:30:00"_s << QDateTime();
    QTest::newRow("ISO") << u"2024-12-24 18:30:00"_s << QDateTime();
    QTest::newRow("three-digit year") << u"24.12.124 18:30:00"_s << QDateTime();
    QTest::newRow("word") << u"morgen"_s << QDateTime();
    QTest::newRow("empty") << QString() << QDateTime();
    // Nothing may follow the time. A time zone name has to be cut off first, as the page test
    // above does with its end marker "ME".
    QTest::newRow("trailing text") << u"24.12.24 18:30:00 MEZ"_s << QDateTime();
}

void TextHelferTest::datumLesen_germanDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, datum);

    const std::optional<QDateTime> gelesen = DatumLesen(text);
    // Refused texts end here, before the optional is dereferenced. The message shows which date
    // was wrongly read.
    if (!datum.isValid()) {
        QVERIFY2(!gelesen, qPrintable(gelesen ? gelesen->toString(Qt::ISODate) : QString()));
        return;
    }
    QVERIFY(gelesen);
    QCOMPARE(*gelesen, datum);
    // Two QDateTime values are equal when they name the same instant, even with different time
    // specs, so the spec needs its own check.
    QCOMPARE(gelesen->timeSpec(), Qt::LocalTime);
}

void TextHelferTest::datumLesen_sameUnderEnglishLocale()
{
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto zurück = qScopeGuard([&] { QLocale::setDefault(vorher); });

    // Day and month are both possible as a month here, so an English reading would give 4 March
    // and not 3 April.
    QCOMPARE(DatumLesen(u"03.04.24 05:06:07"_s), std::optional(QDateTime(QDate(2024, 4, 3), QTime(5, 6, 7))));
    QCOMPARE(DatumLesen(u"04/03/24 05:06:07"_s), std::nullopt);
}

void TextHelferTest::datumLesen_localTimeAroundTheSummerTimeChange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("utc"); // on 28.03.2027, when Germany puts the clock from 02:00 to 03:00
    QTest::newRow("last second of winter time") << u"28.03.27 01:59:59"_s << QTime(0, 59, 59);
    QTest::newRow("start of the gap") << u"28.03.27 02:00:00"_s << QTime(1, 0);
    // Winter time is one hour ahead of UTC, so 02:30 read by it is 01:30 UTC, which the clocks
    // then show as 03:30.
    QTest::newRow("inside the gap") << u"28.03.27 02:30:00"_s << QTime(1, 30);
    QTest::newRow("end of the gap") << u"28.03.27 02:59:59"_s << QTime(1, 59, 59);
    // Summer time is two hours ahead, so this is the same instant as 02:00 above. Different texts
    // around the change can mean the same time.
    QTest::newRow("first hour of summer time") << u"28.03.27 03:00:00"_s << QTime(1, 0);
}

// A time the clock skips is read on the clock as it ran before the change: one hour on at most.
void TextHelferTest::datumLesen_localTimeAroundTheSummerTimeChange()
{
    QFETCH(QString, text);
    QFETCH(QTime, utc);
    // The UTC column holds for German local time, yet no zone is passed to DatumLesen below. Keep
    // this object first and alive to the end of the function.
    const DeutscheZeit zeit;
    const QDateTime erwartet(QDate(2027, 3, 28), utc, QTimeZone::utc());
    const std::optional<QDateTime> gelesen = DatumLesen(text);
    QVERIFY(gelesen && gelesen->isValid());
    QCOMPARE(gelesen->toUTC(), erwartet);
    QDate datum;
    QTime uhrzeit;
    // The second way to a time: split the text into date and time as written, then place them in a
    // zone. It must treat the gap exactly as DatumLesen does.
    QVERIFY(DatumZerlegen(text, datum, uhrzeit));
    const QDateTime inZone = Ortszeit(datum, uhrzeit, QTimeZone::systemTimeZone());
    QVERIFY(inZone.isValid());
    QCOMPARE(inZone.toUTC(), erwartet);
}

void TextHelferTest::datumZahl_ordersLikeTheDates_data()
{
    datumLesen_germanDates_data();
}

void TextHelferTest::datumZahl_ordersLikeTheDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, datum);

    const std::optional<qint64> zahl = DatumZahl(text);
    // The number must exist for exactly those texts that DatumLesen accepts, since both tests use
    // one table.
    QCOMPARE(zahl.has_value(), datum.isValid());
    if (!zahl)
        return;
    // The overload for a QDateTime must give the same number as the one for text, or values from
    // the two could not be compared.
    QCOMPARE(*zahl, DatumZahl(datum));
    // One second later is 1000 more, across a day and a year boundary as well.
    QCOMPARE(DatumZahl(datum.addSecs(1)) - *zahl, 1000);
    // These texts are fixed, so the year boundary is crossed whichever valid row is running.
    QCOMPARE(DatumZahl(u"01.01.25 00:00:00"_s).value() - DatumZahl(u"31.12.24 23:59:59"_s).value(), 1000);
}

// Starts a QCoreApplication, so no display is needed. The moc include after it is required because
// the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TextHelferTest)
#include "tst_texthelfer.moc"
