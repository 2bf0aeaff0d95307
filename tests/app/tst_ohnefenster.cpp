#include "einstellungen.h"
#include "fensterlos.h"
#include "palvarofixture.h"

#include <QApplication>
#include <QBuffer>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// A run without windows: what they would show reaches the event log and standard error, nothing
// is shown, and the first run says what is missing instead of opening its windows.
class TstOhneFenster : public QObject
{
    Q_OBJECT

    QBuffer m_fehler;

    QStringList zeilen() const { return QString::fromUtf8(m_fehler.data()).split(u'\n', Qt::SkipEmptyParts); }

    static QStringList sichtbareFenster()
    {
        QStringList namen;
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                namen.append(QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle());
        return namen;
    }

private Q_SLOTS:
    void init()
    {
        m_fehler.setData({});
        m_fehler.open(QIODevice::WriteOnly);
    }

    void cleanup() { m_fehler.close(); }

    // Each kind of output is one line on standard error and the same line in the event log.
    void ausgabe_eineZeileAufStderrUndImProtokoll_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("status") << u"status"_s << u"Status: Auktion 1 gewonnen"_s;
        QTest::newRow("hinweis") << u"hinweis"_s << u"Meldung „Palvaro Info“: Auktion 1 gewonnen"_s;
        QTest::newRow("mitteilung") << u"mitteilung"_s
                                    << u"Benachrichtigung: Palvaro Info – Auktion 1 gewonnen"_s;
        QTest::newRow("fehlt") << u"fehlt"_s << u"Ohne Fenster: Auktion 1 gewonnen"_s;
        // A text from a page or a file stays one line, whatever breaks it holds.
        QTest::newRow("mehrzeilig") << u"status-mehrzeilig"_s << u"Status: Auktion  1 gewonnen"_s;
    }
    void ausgabe_eineZeileAufStderrUndImProtokoll()
    {
        QFETCH(QString, art);
        QFETCH(QString, zeile);
        PalvaroFixture f;
        Fensterlos ausgabe(m_fehler);
        ausgabe.protokollSetzen(&f.palvaro->log());
        const QString text = u"Auktion 1 gewonnen"_s;
        if (art == u"status"_s)
            ausgabe.status(text);
        else if (art == u"status-mehrzeilig"_s)
            ausgabe.status(u"Auktion\r\n1 gewonnen"_s);
        else if (art == u"hinweis"_s)
            ausgabe.hinweis(nullptr, Meldungen::Symbol::Information, u"Palvaro Info"_s, text);
        else if (art == u"mitteilung"_s)
            ausgabe.mitteilung(u"Palvaro Info"_s, text);
        else
            ausgabe.fehlt(text);
        QCOMPARE(zeilen(), QStringList{zeile});
        if (art != u"status-mehrzeilig"_s)
            QVERIFY2(f.palvaro->log().text().contains(zeile), qPrintable(f.palvaro->log().text()));
    }

    // Nobody answers: a question takes the answer its box offers first, and says so.
    void frage_nimmtDieVorgabe_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void frage_nimmtDieVorgabe()
    {
        QFETCH(bool, ja);
        Fensterlos ausgabe(m_fehler);
        QCOMPARE(ausgabe.frage(nullptr, u"Frage"_s, u"Auktion(en) wirklich Löschen ?"_s,
                               ja ? Meldungen::Antwort::Ja : Meldungen::Antwort::Nein),
                 ja);
        QCOMPARE(zeilen(), QStringList{u"Frage „Frage“: Auktion(en) wirklich Löschen ? – ohne Fenster gilt die "
                                       "Vorgabe: "_s
                                       + (ja ? u"Ja"_s : u"Nein"_s)});
    }

    // The status line is set again and again with what it shows already; the journal gets each
    // change once.
    void status_gleicherTextNurEinmal()
    {
        Fensterlos ausgabe(m_fehler);
        for (const QString &text : {u"Anmeldung bei eBay"_s, u"Anmeldung bei eBay"_s, u"Ausloggen bei Ebay"_s,
                                    u"Anmeldung bei eBay"_s})
            ausgabe.status(text);
        QCOMPARE(zeilen(), (QStringList{u"Status: Anmeldung bei eBay"_s, u"Status: Ausloggen bei Ebay"_s,
                                        u"Status: Anmeldung bei eBay"_s}));
    }

    // A first run without windows: no connection kind, no account. Nothing is shown; the lines say
    // what is missing; the status line reaches standard error.
    void ersterStart_zeigtNichtsUndSagtWasFehlt()
    {
        PalvaroFixture f;
        Fensterlos ausgabe(m_fehler);
        f.palvaro->ohneFensterStarten(ausgabe);
        QCoreApplication::processEvents();
        QCOMPARE(sichtbareFenster(), QStringList());
        const QString text = zeilen().join(u'\n');
        QVERIFY2(text.contains(u"Ohne Fenster: keine Verbindungsart gewählt"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Ohne Fenster: keine Kontodaten"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Status: Bitte Account anlegen."_s), qPrintable(text));
        QVERIFY(f.palvaro->log().text().contains(u"Palvaro läuft ohne Fenster"_s));
        // A later start of the program brings no window forward either.
        f.palvaro->nachVorneHolen();
        QCOMPARE(sichtbareFenster(), QStringList());
    }

    // The store's status line (a damaged record) and a desktop notification reach standard error.
    void statuszeileUndBenachrichtigung_gehenAufStderr()
    {
        PalvaroFixture f;
        Einstellungen().schreiben(Einstellung::VerbindugsModus, 3);
        Einstellungen().schreiben(Einstellung::Benachrichtigungen, true);
        f.auktionsdatei({u"1<S>Eins<S>20.12.26 10:00:00<S>zwölf<S>Auto"_s});
        Fensterlos ausgabe(m_fehler);
        f.palvaro->ohneFensterStarten(ausgabe);
        f.palvaro->benachrichtigung().gebotsausgang(u"110012345601"_s, u"Röhrenradio"_s, Zustand::Höchstbieter);
        QCoreApplication::processEvents();
        QCOMPARE(sichtbareFenster(), QStringList());
        const QString text = zeilen().join(u'\n');
        QVERIFY2(text.contains(u"Status: DataBas.dat beschädigt"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Benachrichtigung: Höchstbietender: Röhrenradio – "_s), qPrintable(text));
        QVERIFY2(!text.contains(u"keine Verbindungsart"_s), qPrintable(text));
    }
};

QTEST_MAIN(TstOhneFenster)
#include "tst_ohnefenster.moc"
