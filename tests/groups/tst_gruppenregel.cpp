/*
 * Plays sequences of due confirmations and outcomes into the rule and compares its answers.
 * zurückhalten is more than a question: when it returns nothing, the confirmation goes and the
 * member counts as open until ausgang reports won or lost. A confirmation goes while won plus open
 * is below K; otherwise the returned text says why it is held back.
 */
#include "gruppenregel.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// "Name:K:nr,nr,…" for each group.
QList<Gruppe> GruppenAus(const QStringList &texte)
{
    QList<Gruppe> gruppen;
    for (const QString &t : texte) {
        // Each text needs its three parts, since at() does not check for missing ones: "K:2:1,2,3"
        // becomes name K, 2 wanted, members 1, 2 and 3.
        const QStringList teile = t.split(u':');
        gruppen << Gruppe{teile.at(0), teile.at(1).toInt(), teile.at(2).split(u',')};
    }
    return gruppen;
}
}

// Never more than K of a group: each confirmation is decided at its bid time on what is won and
// what is still open.
class TstGruppenregel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entscheidung_data()
    {
        QTest::addColumn<QStringList>("gruppen");
        // "?nr": the confirmation of nr is due; "+nr": nr is won; "-nr": nr is lost.
        QTest::addColumn<QStringList>("schritte");
        // The answer to each "?": "" lets it go, else why it is held back.
        QTest::addColumn<QStringList>("antworten");
        // The answers are compared word for word, so these texts must match the rule's own
        // wording.
        const QString offen1 = u"Gruppe: Ausgang von 1 offen"_s;
        const QString erfüllt = u"Gruppe erfüllt"_s;
        QTest::newRow("one of two: the first won, the second stopped")
            << QStringList{u"K:1:1,2"_s} << QStringList{u"?1"_s, u"+1"_s, u"?2"_s} << QStringList{u""_s, erfüllt};
        QTest::newRow("one of two: the first lost, the second bid")
            << QStringList{u"K:1:1,2"_s} << QStringList{u"?1"_s, u"-1"_s, u"?2"_s} << QStringList{u""_s, u""_s};
        QTest::newRow("one of two: the first still open, the second skipped")
            << QStringList{u"K:1:1,2"_s} << QStringList{u"?1"_s, u"?2"_s} << QStringList{u""_s, offen1};
        QTest::newRow("one of three: open, then lost: the third gets its chance")
            << QStringList{u"K:1:1,2,3"_s} << QStringList{u"?1"_s, u"?2"_s, u"-1"_s, u"?3"_s}
            << QStringList{u""_s, offen1, u""_s};
        // With K = 2 the first two see 0 and 1 open and go. The third sees 2 open, which already
        // fills the group, and its reason names both.
        QTest::newRow("two of three in the same second: two go, the third waits on both")
            << QStringList{u"K:2:1,2,3"_s} << QStringList{u"?1"_s, u"?2"_s, u"?3"_s}
            << QStringList{u""_s, u""_s, u"Gruppe: Ausgang von 1, 2 offen"_s};
        QTest::newRow("two of three: one won, one lost, the third bid")
            << QStringList{u"K:2:1,2,3"_s} << QStringList{u"?1"_s, u"?2"_s, u"+1"_s, u"-2"_s, u"?3"_s}
            << QStringList{u""_s, u""_s, u""_s};
        // One won and one open make 2 of 2. Only the open one is named, because the won one can no
        // longer free a place.
        QTest::newRow("two of three: one won, one open: the third skipped")
            << QStringList{u"K:2:1,2,3"_s} << QStringList{u"?1"_s, u"?2"_s, u"+1"_s, u"?3"_s}
            << QStringList{u""_s, u""_s, u"Gruppe: Ausgang von 2 offen"_s};
        QTest::newRow("two of three: two won, the third stopped")
            << QStringList{u"K:2:1,2,3"_s} << QStringList{u"?1"_s, u"+1"_s, u"?2"_s, u"+2"_s, u"?3"_s}
            << QStringList{u""_s, u""_s, erfüllt};
        // No "?1" comes before "+1": an outcome counts even for a member whose confirmation the
        // rule never let go.
        QTest::newRow("won by a bid from elsewhere counts")
            << QStringList{u"K:1:1,2"_s} << QStringList{u"+1"_s, u"?2"_s} << QStringList{erfüllt};
        // The later "-1" replaces the win, so the count falls from 1 back to 0 and member 2 may
        // go.
        QTest::newRow("the page turns a win round: the next member is bid")
            << QStringList{u"K:1:1,2"_s} << QStringList{u"?1"_s, u"+1"_s, u"-1"_s, u"?2"_s} << QStringList{u""_s, u""_s};
        // Member 2 was held back and so never became open. Its loss frees nothing, and member 3
        // still waits on member 1.
        QTest::newRow("a skipped member's loss opens nothing")
            << QStringList{u"K:1:1,2,3"_s} << QStringList{u"?1"_s, u"?2"_s, u"-2"_s, u"?3"_s}
            << QStringList{u""_s, offen1, offen1};
        // Auction 9 belongs to no group and goes. The win of 1 fills group A alone, so 4 waits on
        // 3, not on 1.
        QTest::newRow("groups apart, and an auction outside any")
            << QStringList{u"A:1:1,2"_s, u"B:1:3,4"_s} << QStringList{u"?1"_s, u"?3"_s, u"?9"_s, u"+1"_s, u"?2"_s, u"?4"_s}
            << QStringList{u""_s, u""_s, u""_s, erfüllt, u"Gruppe: Ausgang von 3 offen"_s};
    }

    void entscheidung()
    {
        QFETCH(QStringList, gruppen);
        QFETCH(QStringList, schritte);
        QFETCH(QStringList, antworten);
        Gruppenregel regel;
        regel.setGruppen(GruppenAus(gruppen));
        QStringList gegeben;
        for (const QString &s : std::as_const(schritte)) {
            const QString nr = s.mid(1);
            // The first character is the step, the rest the number. An empty string stands for
            // "let go", and "+" and "-" steps add no answer.
            if (s.startsWith(u'?'))
                gegeben << regel.zurückhalten(nr).value_or(QString());
            else
                regel.ausgang(nr, s.startsWith(u'+'));
        }
        QCOMPARE(gegeben, antworten);
    }

    // What each member's history row says of the decision, and which are open.
    void gruende_undOffene()
    {
        Gruppenregel regel;
        regel.setGruppen(GruppenAus({u"Kamera:1:1,2,3"_s}));
        QVERIFY(!regel.zurückhalten(u"1"_s));
        QVERIFY(regel.zurückhalten(u"2"_s));
        QCOMPARE(regel.offen(), QStringList{u"1"_s});
        regel.ausgang(u"1"_s, true);
        QVERIFY(regel.zurückhalten(u"3"_s));
        QCOMPARE(regel.offen(), QStringList());
        QCOMPARE(regel.gruppeVon(u"2"_s), u"Kamera"_s);
        QCOMPARE(regel.gruppeVon(u"9"_s), QString());
        // The reason keeps the counts from the moment of the decision: member 1 has won since, yet
        // its text still says 0 won.
        QCOMPARE(regel.grund(u"1"_s), u"geboten: 0 gewonnen, 0 offen, 1 gewünscht"_s);
        QCOMPARE(regel.grund(u"2"_s), u"Gruppe: Ausgang von 1 offen"_s);
        // The stored reason is longer than the answer zurückhalten gives in the table above, which
        // ends after "erfüllt".
        QCOMPARE(regel.grund(u"3"_s), u"Gruppe erfüllt: 1 von 1 gewonnen"_s);
        QCOMPARE(regel.stand(u"1"_s), Gruppenregel::Stand::Gewonnen);
        // A changed grouping keeps what is known: the member won stays won.
        regel.setGruppen(GruppenAus({u"Kamera:2:1,2,3"_s}));
        // With K raised to 2, the one win leaves one place. Member 2 takes it and is open, so
        // member 3 finds 1 + 1 = 2 and is held back.
        QVERIFY(!regel.zurückhalten(u"2"_s));
        QVERIFY(regel.zurückhalten(u"3"_s));
    }
};

QTEST_GUILESS_MAIN(TstGruppenregel)
#include "tst_gruppenregel.moc"
