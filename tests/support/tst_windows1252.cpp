/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions, along with the
 * flag that reports whether anything was lost.
 */
#include "windows1252.h"

#include <QTest>

using namespace Qt::StringLiterals;

class Windows1252Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyByte_roundTrips();
    void characters_data();
    void characters();
    void missingCharacters_becomeQuestionMarks();
};

// The code page leaves a few bytes such as 0x81 undefined; these must survive the round trip too.
void Windows1252Test::everyByte_roundTrips()
{
    QByteArray alle;
    // An int is needed, as a char could not count to 256.
    for (int b = 0; b < 256; ++b)
        alle.append(static_cast<char>(b));
    const QString text = ausWindows1252(alle);
    QCOMPARE(text.size(), 256);
    bool verlustfrei = false;
    QCOMPARE(zuWindows1252(text, &verlustfrei), alle);
    QVERIFY(verlustfrei);
}

void Windows1252Test::characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("euro") << u"€"_s << QByteArray("\x80");
    QTest::newRow("umlauts") << u"ÄÖÜäöüß"_s << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF");
    QTest::newRow("quotes and dashes") << u"„x“ – …"_s << QByteArray("\x84x\x93 \x96 \x85");
    QTest::newRow("top of the 0x80 block") << u"Ÿ"_s << QByteArray("\x9F");
    QTest::newRow("latin-1 part") << u"é°±"_s << QByteArray("\xE9\xB0\xB1");
    QTest::newRow("ascii with line end") << u"<SPR>\r\n"_s << QByteArray("<SPR>\r\n");
    QTest::newRow("zero byte") << QString(QChar(0)) << QByteArray(1, '\0');
}

void Windows1252Test::characters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    // Preset to false, so the conversion has to set it.
    bool verlustfrei = false;
    QCOMPARE(zuWindows1252(text, &verlustfrei), bytes);
    QVERIFY(verlustfrei);
    QCOMPARE(ausWindows1252(bytes), text);
}

void Windows1252Test::missingCharacters_becomeQuestionMarks()
{
    bool verlustfrei = true;
    // The literal is split because \xF3 would otherwise take the following d as a hex digit.
    QCOMPARE(zuWindows1252(u"Łódź ✓"_s, &verlustfrei), QByteArray("?\xF3" "d? ?"));
    QVERIFY(!verlustfrei);
    // The emoji takes two UTF-16 units and becomes two question marks.
    QCOMPARE(zuWindows1252(u"a😀b"_s), QByteArray("a??b"));
}

QTEST_GUILESS_MAIN(Windows1252Test)
#include "tst_windows1252.moc"
