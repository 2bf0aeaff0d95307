#pragma once

#include <QString>
#include <QTest>

using namespace Qt::StringLiterals;

// Auction numbers as they may come in (typed, in a file, on a page), each with the digits that
// may go out in a request for it: "" when none may. Blanks around the digits are dropped, as the
// add dialog has always trimmed what was typed.
inline void ArtikelnummernTabelle()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("ziffern");
    QTest::newRow("blank inside") << u"777 888"_s << u""_s;
    QTest::newRow("request line inside") << u"777 888 HTTP/1.0\r\nX-Inj: 1"_s << u""_s;
    QTest::newRow("letter") << u"12a"_s << u""_s;
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("blanks only") << u"   "_s << u""_s;
    QTest::newRow("line break") << u"1\r\nX: 1"_s << u""_s;
    QTest::newRow("point") << u"1.234"_s << u""_s;
    QTest::newRow("digits of another script") << u"\u0661\u0662\u0663"_s << u""_s;
    QTest::newRow("blanks around") << u" 123 "_s << u"123"_s;
    QTest::newRow("digits") << u"123"_s << u"123"_s;
}
