/*
 * Checks a store that loads auction records from DataBas.dat and cookie lines from DataBas.txc
 * into a table and writes both files back. A typical test puts byte fixtures into the folder of a
 * fresh SpeicherUmgebung, calls AuktionenLaden, changes something through AuktionSpeichern,
 * AuktionenEntfernen or setCookie with CookiesSpeichern, and then compares the files byte for
 * byte. Cookie lines carry no auction number: a cookie belongs to a record by its position among
 * the records, so an insert, move or removal in one file has to be matched in the other. Saves
 * leave the table as it was, which is why tests reload before they look at rows again.
 */
#include "bietplan.h"
#include "deutschezeit.h"
#include "speicherumgebung.h"
#include "windows1252.h"
#include "zeilenwerte.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
using namespace Beispielauktionen;

// Fixtures are bytes because the files are compared as bytes, while the store's interface takes
// QString. This turns a Windows-1252 fixture into the argument or the expected value; it does not
// fit fixtures spelled in UTF-8.
QString text(const QByteArray &bytes)
{
    return ausWindows1252(bytes);
}
}

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs first and fills
// the table from which its partner fetches, so the two names must change together, and the column
// names must match the QFETCH variables. The class has no fields; tests build their own
// environment and cannot pass store state on to one another.
class AuktionsSpeicherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingFile_emptyList_firstSaveCreatesBothFiles();
    void load_fillsRowsAndCookies();
    void load_statusGivesZustand_data();
    void load_statusGivesZustand();
    void load_skipsBlankAndHeaderLines();
    void load_bareLineFeedsAndNoLastLineEnd();
    void load_hidesAuctionEndingExactlyNow();
    void table_showsColumns();
    void groups_shownInTheStatusCell_keptAcrossReloads();
    void table_changesReachTheRowOfTheirNumber();
    void load_endTimesAreLocalTimeInAnyZone();

    void save_keepsOrderAndCookies_data();
    void save_keepsOrderAndCookies();
    void save_twiceWithoutReload_cookiesStayWithTheirRecords();
    void save_emptyNumberSavesNothing();
    void save_whileBelegtSavesNothing();
    void rewrites_waitForTheBidMomentAndLoseNothing_data();
    void rewrites_waitForTheBidMomentAndLoseNothing();
    void rewriteWaiting_isWrittenWhenTheStoreEnds();
    void reload_whileLadenAktivDoesNothing();
    void endetSpaeter_data();
    void endetSpaeter();

    void remove_exactNumbersOnly_data();
    void remove_exactNumbersOnly();

    void cookies_savedFromMemory();

    void damagedRecord_costsOnlyItself_data();
    void damagedRecord_costsOnlyItself();
    void badFiles_loseNothing_data();
    void badFiles_loseNothing();
    void utf8File_showsItsText();
    void unreadableFile_isReportedAndNotOverwritten_data();
    void unreadableFile_isReportedAndNotOverwritten();
    void fieldsCannotBreakTheFormat_data();
    void fieldsCannotBreakTheFormat();
    void rewriteKeepsModeAndLinks_data();
    void rewriteKeepsModeAndLinks();
    void newCookieFile_onlyForItsOwner();
    void hugeField_listShowsItsStart();
    void foreignBytes_surviveSaveAndRemove();
    void hundredThousandRecords_load();

    void load_endTimeIsShownAsStored_data();
    void load_endTimeIsShownAsStored();
    void roundTrip_rowsWriteTheFileBack_data();
    void roundTrip_rowsWriteTheFileBack();
};

void AuktionsSpeicherTest::missingFile_emptyList_firstSaveCreatesBothFiles()
{
    // Starts with an empty folder. Loading then has to succeed with no rows, and still announce
    // itself through geladen and ListeNeu.
    SpeicherUmgebung u;
    QSignalSpy geladen(&u.speicher, &AuktionsSpeicher::geladen);
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 0);
    QCOMPARE(geladen.count(), 1);
    QVERIFY(u.speicher.ListeNeu);
    QVERIFY(!u.speicher.belegt());
    QVERIFY(!u.speicher.ladenAktiv());
    // Loading alone must not create the auction file; the first save does that.
    QVERIFY(!QFile::exists(u.dat()));

    // The result has three values: nullopt means nothing was saved, true means the record replaced
    // one and kept its place, false means it went to another or a new place. A first record is
    // therefore false.
    QCOMPARE(u.speicher.AuktionSpeichern(text(A)), std::optional(false));
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", A}));
    QCOMPARE(u.txcBytes(), alsDatei({"Leer"}));
    QVERIFY(!u.speicher.belegt());
    // DataBas.da2 must not be left behind once a save has finished.
    QVERIFY(!QFile::exists(u.ordner.datei(u"DataBas.da2"_s)));

    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 1);
    QCOMPARE(u.tabelle.zeile(1).AuktionsNr, u"100"_s);
    // "Leer" is the file's mark for a record without a cookie. In memory that is an empty string,
    // so callers do not get to see the word.
    QCOMPARE(u.speicher.cookie(1), QString());
}

void AuktionsSpeicherTest::load_fillsRowsAndCookies()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei({"sA=1; n=2", "Leer"}))); // shorter than the records
    u.speicher.AuktionenLaden();

    QCOMPARE(u.tabelle.anzahl(), 4);
    // Table rows count from 1 here, whereas model indexes count from 0: zeile(1) and index(0, ...)
    // are the same auction.
    const AuctionEntry &a = u.tabelle.zeile(1);
    QCOMPARE(a.AuktionsNr, u"100"_s);
    QCOMPARE(a.Titel, u"Kamera"_s);
    QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Endzeit), u"24.12.24 10:00:00"_s);
    // The record has five fields: number, title, end, own bid and status. None of them feeds the
    // Gebote column, so it is blank until a page has been read.
    QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Gebote), QString());
    // An absent bid becomes -1 cent, so a missing value fails the comparison instead of reading an
    // empty optional. The amount 12,50 is held as 1250 cents.
    QCOMPARE(a.MeinGebot.value_or(Betrag(-1)).cent(), qint64(1250));
    QCOMPARE(a.Status, u"Auto"_s);
    QCOMPARE(a.zustand, Zustand::Auto);
    QCOMPARE(a.EndzeitDatum, QDateTime(QDate(2024, 12, 24), QTime(10, 0)));

    const AuctionEntry &b = u.tabelle.zeile(2);
    QCOMPARE(b.Titel, u"Gerät €"_s);
    // An empty bid field means no bid at all, which is kept apart from a bid of zero and is no
    // damage to the record.
    QVERIFY(!b.MeinGebot);
    QCOMPARE(b.zustand, Zustand::Manuell);
    QCOMPARE(Spaltentext(u.tabelle, 3, AuktionsTabelle::MeinGebot), u"7,50"_s);
    QCOMPARE(u.tabelle.zeile(3).EndzeitDatum, QDateTime(QDate(2024, 12, 24), QTime(12, 0)));

    QCOMPARE(u.speicher.cookie(1), u"sA=1; n=2"_s);
    for (int zeile = 2; zeile <= 4; ++zeile)
        QCOMPARE(u.speicher.cookie(zeile), QString()); // "Leer" and missing lines alike
}

void AuktionsSpeicherTest::load_statusGivesZustand_data()
{
    // The state comes from how the status text begins, with case respected: "Automatisch" counts
    // as Auto and "Manuel" as Manuell, but "auto" matches nothing and gives Keiner.
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<Zustand>("zustand");

    QTest::newRow("Manuell") << QByteArray("Manuell") << Zustand::Manuell;
    QTest::newRow("Auto") << QByteArray("Auto") << Zustand::Auto;
    QTest::newRow("begins with Manuel") << QByteArray("Manuel") << Zustand::Manuell;
    QTest::newRow("begins with Auto") << QByteArray("Automatisch") << Zustand::Auto;
    QTest::newRow("lower case") << QByteArray("auto") << Zustand::Keiner;
    QTest::newRow("other") << QByteArray("H. B.") << Zustand::Keiner;
    QTest::newRow("empty") << QByteArray() << Zustand::Keiner;
}

void AuktionsSpeicherTest::load_statusGivesZustand()
{
    QFETCH(QByteArray, status);
    QFETCH(Zustand, zustand);

    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei({"<SPR>", "1<S>T<S>24.12.24 10:00:00<S>1<S>" + status})));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 1);
    QCOMPARE(u.tabelle.zeile(1).zustand, zustand);
    // The status text is kept as it stands even when it gives no state, so a word such as "H. B."
    // is not lost by loading.
    QCOMPARE(u.tabelle.zeile(1).Status, text(status));
    // The free function must agree with the loader, since both decide the same question.
    QCOMPARE(ZustandAusStatus(text(status)), zustand);
}

void AuktionsSpeicherTest::load_skipsBlankAndHeaderLines()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei({"<SPR>", "", A, "   ", "<SPR>", B, "<SPR>rest", C, D, ""})));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 4);
    QCOMPARE(u.tabelle.zeile(2).AuktionsNr, u"200"_s);
    QCOMPARE(u.tabelle.zeile(3).AuktionsNr, u"4123"_s);
    QCOMPARE(u.speicher.cookie(3), u"sC"_s);
    QCOMPARE(u.speicher.cookie(4), u"sD"_s);
}

void AuktionsSpeicherTest::load_bareLineFeedsAndNoLastLineEnd()
{
    SpeicherUmgebung u;
    // The three records end in LF, in CR LF and in nothing. A CR left on a line would show up at
    // the end of the status, the last field, and a loader that waits for a line end would lose C.
    QVERIFY(dateiSchreiben(u.dat(), "<SPR>\n" + A + "\n" + B + "\r\n" + C));
    QVERIFY(dateiSchreiben(u.txc(), "sA\nsB\r\nsC"));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 3);
    QCOMPARE(u.tabelle.zeile(1).Status, u"Auto"_s);
    QCOMPARE(u.tabelle.zeile(3).Status, u"Auto"_s);
    QCOMPARE(u.speicher.cookie(1), u"sA"_s);
    QCOMPARE(u.speicher.cookie(3), u"sC"_s);

    // The next rewrite writes CR LF throughout.
    u.speicher.AuktionenEntfernen(u"200<S>"_s);
    // The removal takes B and the second cookie line out together, and C gets the line end it did
    // not have.
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", A, C}));
    QCOMPARE(u.txcBytes(), alsDatei({"sA", "sC"}));
}

void AuktionsSpeicherTest::load_hidesAuctionEndingExactlyNow()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    // The clock is set to the very second at which B and C end, to pin down the boundary: an
    // auction whose end equals the present time counts as ended.
    u.uhr.stellen(QDateTime(QDate(2024, 12, 24), QTime(12, 0, 0)));

    u.speicher.AuktionenLaden();
    // With BeendeteAusblenden still off, the clock has no influence on what is listed.
    QCOMPARE(u.tabelle.anzahl(), 4);

    u.speicher.BeendeteAusblenden = true;
    u.speicher.AuktionenLaden();
    // A (10:00) has ended, B and C end exactly now: only D is left.
    QCOMPARE(u.tabelle.anzahl(), 1);
    QCOMPARE(u.tabelle.zeile(1).AuktionsNr, u"300"_s);
    // The cookie stays with its auction while the others are left out.
    QCOMPARE(u.speicher.cookie(1), u"sD"_s);
    u.speicher.setCookie(1, u"sD=neu"_s);
    u.speicher.CookiesSpeichern();
    QCOMPARE(u.txcBytes(), alsDatei({"sA=1; n=2", "Leer", "sC", "sD=neu"}));

    // One second earlier B and C are still running and come back, while A, which ended at 10:00,
    // stays hidden.
    u.uhr.stellen(QDateTime(QDate(2024, 12, 24), QTime(11, 59, 59)));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 3);
    QCOMPARE(u.tabelle.zeile(1).AuktionsNr, u"200"_s);
}

void AuktionsSpeicherTest::load_endTimesAreLocalTimeInAnyZone()
{
    // TZ belongs to the whole process, so the old value is kept for the tests that follow. An
    // unset and an empty variable look alike in this check, and both end up unset.
    const QByteArray vorher = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library takes over a changed TZ when tzset is called; setting the variable is not
    // enough for code that relies on its zone data.
    tzset();
    // A failing QCOMPARE returns from the function at once, so the restore has to sit in a scope
    // guard rather than at the end. The guard is declared before u and therefore runs after u is
    // gone.
    const auto zurück = qScopeGuard([&] {
        if (vorher.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", vorher);
        tzset();
    });

    SpeicherUmgebung u;
    // One end lies in winter and one in summer, so that a fixed offset cannot pass both: 18:30 in
    // December is 17:30 UTC, and 12:00 in July is 10:00 UTC.
    QVERIFY(dateiSchreiben(u.dat(), alsDatei({"<SPR>", "1<S>Winter<S>24.12.24 18:30:00<S><S>Auto",
                                              "2<S>Sommer<S>01.07.25 12:00:00<S><S>Auto"})));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 2);
    const QDateTime winter = u.tabelle.zeile(1).EndzeitDatum;
    const QDateTime sommer = u.tabelle.zeile(2).EndzeitDatum;
    QCOMPARE(winter.toMSecsSinceEpoch(), QDateTime(QDate(2024, 12, 24), QTime(17, 30), Qt::UTC).toMSecsSinceEpoch());
    QCOMPARE(sommer.toMSecsSinceEpoch(), QDateTime(QDate(2025, 7, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch());
    QCOMPARE(winter, QDateTime(QDate(2024, 12, 24), QTime(18, 30)));
    QCOMPARE(sommer.toLocalTime().date(), QDate(2025, 7, 1));
    QCOMPARE(sommer.toLocalTime().time(), QTime(12, 0));
    // A local time built without a zone must be comparable with a loaded end: from 11:00 to 12:00
    // on the same day is 3600 seconds.
    QCOMPARE(QDateTime(QDate(2025, 7, 1), QTime(11, 0)).secsTo(sommer), 3600);
}

void AuktionsSpeicherTest::groups_shownInTheStatusCell_keptAcrossReloads()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    u.speicher.AuktionenLaden();
    AuktionsTabelle &t = u.tabelle;
    // The spy counts repaint requests. Naming a group for one auction must cause exactly one.
    QSignalSpy geändert(&t, &QAbstractItemModel::dataChanged);
    t.gruppenSetzen({{u"100"_s, u"Kameras"_s}});
    QCOMPARE(geändert.size(), 1);
    QCOMPARE(t.data(t.index(0, AuktionsTabelle::Status)).toString(), u"Auto · Kameras"_s);
    QCOMPARE(t.data(t.index(0, AuktionsTabelle::Titel)).toString(), u"Kamera"_s);
    // An auction without a group shows its bare status, with no separator behind it.
    QCOMPARE(t.data(t.index(1, AuktionsTabelle::Status)).toString(), t.zeile(2).Status);
    // Setting the same groups again changes nothing and must stay silent; the count remains 1.
    t.gruppenSetzen({{u"100"_s, u"Kameras"_s}});
    QCOMPARE(geändert.size(), 1);
    // Groups are held by auction number, not in the rows, so they outlast a reload that replaces
    // the rows.
    u.speicher.AuktionenLaden();
    QCOMPARE(t.data(t.index(0, AuktionsTabelle::Status)).toString(), u"Auto · Kameras"_s);
    t.gruppenSetzen({});
    QCOMPARE(t.data(t.index(0, AuktionsTabelle::Status)).toString(), u"Auto"_s);
}

void AuktionsSpeicherTest::table_showsColumns()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    u.speicher.AuktionenLaden();
    const AuktionsTabelle &t = u.tabelle;
    QCOMPARE(t.rowCount(), 4);
    QCOMPARE(t.columnCount(), 6);
    const QStringList köpfe = {u"Auktions Nr."_s, u"Titel"_s, u"Endzeit"_s, u"Gebote"_s, u"Mein Gebot"_s, u"Status"_s};
    for (int spalte = 0; spalte < 6; ++spalte)
        QCOMPARE(t.headerData(spalte, Qt::Horizontal).toString(), köpfe.at(spalte));
    const QStringList ersteZeile = {u"100"_s, u"Kamera"_s, u"24.12.24 10:00:00"_s, QString(), u"12,50"_s, u"Auto"_s};
    for (int spalte = 0; spalte < 6; ++spalte)
        QCOMPARE(t.data(t.index(0, spalte)).toString(), ersteZeile.at(spalte));
    // The table is flat: a cell has no children, so rowCount for a valid parent must be 0, as Qt's
    // model rules ask.
    QCOMPARE(t.rowCount(t.index(0, 0)), 0);
    // Index row 4 would be a fifth row. Asking for it has to give an invalid value and not read
    // past the four rows.
    QVERIFY(!t.data(t.index(4, 0)).isValid());

    QSignalSpy geändert(&u.tabelle, &AuktionsTabelle::dataChanged);
    // The page state is taken from row 2 with just the price changed, so Gebote is the one column
    // with a new value to show. Betrag counts cents: 300 appears as 3,00.
    Seitenstand stand = Seitenstand::von(u.tabelle.zeile(2));
    stand.Preis = Betrag(300);
    u.tabelle.seiteGelesen(u.tabelle.zeile(2).AuktionsNr, stand);
    QCOMPARE(t.data(t.index(1, AuktionsTabelle::Gebote)).toString(), u"3,00"_s);
    QCOMPARE(geändert.count(), 1);
    // The signal must name the changed row, counted from 0, because views redraw only what it
    // names.
    QCOMPARE(geändert.at(0).at(0).toModelIndex().row(), 1);
}

// A change names its auction; after a reload that moved the rows it reaches the auction's new
// row, and a number no longer listed changes nothing.
void AuktionsSpeicherTest::table_changesReachTheRowOfTheirNumber()
{
    // Uses a bare table without a store or files, since the question is only how a change finds
    // its row.
    AuktionsTabelle t;
    const auto eintrag = [](const QString &nr) {
        AuctionEntry e;
        e.AuktionsNr = nr;
        return e;
    };
    t.setzen({eintrag(u"100"_s), eintrag(u"200"_s), eintrag(u"300"_s)});
    // All three rows get a colour first, so that leftovers would be visible after the rows have
    // been replaced.
    for (const QString &nr : {u"100"_s, u"200"_s, u"300"_s})
        t.durchlaufGesehen(nr, Zeilenfarbe::Orange, 60, false);
    // Created after the colouring, so the count below covers the later changes only.
    QSignalSpy geändert(&t, &AuktionsTabelle::dataChanged);
    // Auction 100 moves from row 1 to row 2 and is now written with blanks around its number; 200
    // disappears and 400 is new. Numbers are matched without the surrounding blanks.
    t.setzen({eintrag(u"300"_s), eintrag(u" 100 "_s), eintrag(u"400"_s)});
    t.gebotGescheitert(u"100"_s);
    t.gebotGescheitert(u"200"_s);
    t.durchlaufGesehen(u"400"_s, Zeilenfarbe::Rot, 5, true);
    // Three calls give two signals: 100 and 400 are listed, 200 is not, and its call must pass
    // without effect.
    QCOMPARE(geändert.count(), 2);
    QCOMPARE(geändert.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(t.zeile(2).zustand, Zustand::Fehler);
    QCOMPARE(t.zeile(3).Farbe, Zeilenfarbe::Rot);
    QCOMPARE(t.zeile(3).Restzeit, std::optional<qint64>(5));
    QCOMPARE(t.zeile(3).Status, u"Ü. B."_s);
    // Auction 300 was orange before. setzen takes the new entries as they are and does not carry
    // the old colour over.
    QCOMPARE(t.zeile(1).Farbe, Zeilenfarbe::Schwarz);
    // Rows count from 1, so 0 is free to mean "not listed".
    QCOMPARE(t.zeileVon(u"200"_s), 0);

    // A number listed twice names its first row.
    t.setzen({eintrag(u"500"_s), eintrag(u"500"_s)});
    t.gebotsstand(u"500"_s, Zustand::Warten, u"Warten"_s);
    QCOMPARE(t.zeile(1).zustand, Zustand::Warten);
    QCOMPARE(t.zeile(2).zustand, Zustand::Keiner);
}

void AuktionsSpeicherTest::save_keepsOrderAndCookies_data()
{
    // Each row gives both files before, the record to save, both files after, and whether the
    // record keeps its place, which is also the expected return value. A new record goes before
    // the first one that ends later, and a saved record's own cookie line becomes "Leer".
    QTest::addColumn<QByteArrayList>("datei");
    QTest::addColumn<QByteArrayList>("cookies");
    QTest::addColumn<QByteArray>("neu");
    QTest::addColumn<QByteArrayList>("dateiDanach");
    QTest::addColumn<QByteArrayList>("cookiesDanach");
    QTest::addColumn<bool>("behieltPlatz");

    // 11:00 lies between A at 10:00 and B at 12:00. B's own cookie line is "Leer" already, so the
    // inserted line shows as a second one, and sC and sD move down with their records.
    const QByteArray n11 = "500<S>Neu<S>24.12.24 11:00:00<S>3<S>Auto";
    QTest::newRow("new between") << Datei << Cookies << n11 << QByteArrayList{"<SPR>", A, n11, B, C, D}
                                 << QByteArrayList{"sA=1; n=2", "Leer", "Leer", "sC", "sD"} << false;
    // B and C end at 12:00 as well. The new record goes behind both, because only a strictly later
    // end, here D's on the next day, stops the search.
    const QByteArray n12 = "500<S>Neu<S>24.12.24 12:00:00<S>3<S>Auto";
    QTest::newRow("equal end time goes after existing ones")
        << Datei << Cookies << n12 << QByteArrayList{"<SPR>", A, B, C, n12, D}
        << QByteArrayList{"sA=1; n=2", "Leer", "sC", "Leer", "sD"} << false;
    // The year has four digits here and two in most other records. The order follows the date,
    // while the text goes into the file as it was passed in.
    const QByteArray n9 = "500<S>Neu<S>24.12.2024 09:00:00<S><S>Manuell";
    QTest::newRow("earliest becomes first") << Datei << Cookies << n9 << QByteArrayList{"<SPR>", n9, A, B, C, D}
                                            << QByteArrayList{"Leer", "sA=1; n=2", "Leer", "sC", "sD"} << false;
    const QByteArray nSpät = "500<S>Neu<S>01.01.25 00:00:00<S><S>Manuell";
    QTest::newRow("latest goes last") << Datei << Cookies << nSpät << QByteArrayList{"<SPR>", A, B, C, D, nSpät}
                                      << QByteArrayList{"sA=1; n=2", "Leer", "sC", "sD", "Leer"} << false;

    // The end is still 12:00, so C keeps third place and the result is true, but its cookie sC is
    // replaced by "Leer".
    const QByteArray c2 = "4123<S>Uhr<S>24.12.24 12:00:00<S>8<S>Manuell";
    QTest::newRow("replacing keeps its place") << Datei << Cookies << c2 << QByteArrayList{"<SPR>", A, B, c2, D}
                                               << QByteArrayList{"sA=1; n=2", "Leer", "Leer", "sD"} << true;
    // A moves from 10:00 to 13:00 and so passes B and C. Its old cookie line goes away at position
    // 1 and a "Leer" appears at position 3; the result is false although the number existed
    // before.
    const QByteArray a2 = "100<S>Kamera<S>24.12.24 13:00:00<S>12,5<S>Auto";
    QTest::newRow("replacing moves later") << Datei << Cookies << a2 << QByteArrayList{"<SPR>", B, C, a2, D}
                                           << QByteArrayList{"Leer", "sC", "Leer", "sD"} << false;
    const QByteArray d2 = "300<S>Buch<S>24.12.24 08:00:00<S>1<S>Manuell";
    QTest::newRow("replacing moves earlier") << Datei << Cookies << d2 << QByteArrayList{"<SPR>", d2, A, B, C}
                                             << QByteArrayList{"Leer", "sA=1; n=2", "Leer", "sC"} << false;
    // The end changes from 25 to 30 December, yet D was last and stays last. The result reports
    // the position, not whether the time is the same.
    const QByteArray d3 = "300<S>Buch neu<S>30.12.24 09:00:00<S>2<S>Auto";
    QTest::newRow("replacing the last stays last") << Datei << Cookies << d3 << QByteArrayList{"<SPR>", A, B, C, d3}
                                                   << QByteArrayList{"sA=1; n=2", "Leer", "sC", "Leer"} << true;
    const QByteArray a3 = "100<S>Kamera<S>24.12.24 10:00:00<S>15<S>Auto";
    QTest::newRow("replacing the first stays first") << Datei << Cookies << a3
                                                     << QByteArrayList{"<SPR>", a3, B, C, D}
                                                     << QByteArrayList{"Leer", "Leer", "sC", "sD"} << true;
    // Numbers must be compared whole: 123 is contained in 4123, and a text search would overwrite
    // the watch.
    const QByteArray n123 = "123<S>Andere<S>24.12.24 12:30:00<S><S>Manuell";
    QTest::newRow("123 does not replace 4123") << Datei << Cookies << n123 << QByteArrayList{"<SPR>", A, B, C, n123, D}
                                               << QByteArrayList{"sA=1; n=2", "Leer", "sC", "Leer", "sD"} << false;
    // The stored number has blanks around it, the saved one has none. They count as the same
    // auction, so the old line is replaced, not joined by a second one.
    const QByteArray n123Leer = " 123 <S>Andere<S>24.12.24 12:30:00<S><S>Manuell";
    QTest::newRow("blanks around a number in the file: the same number")
        << QByteArrayList{"<SPR>", A, n123Leer, D} << QByteArrayList{"sA", "s123", "sD"} << n123
        << QByteArrayList{"<SPR>", A, n123, D} << QByteArrayList{"sA", "Leer", "sD"} << true;
    QTest::newRow("blank and extra header lines are dropped, other text kept")
        << QByteArrayList{"<SPR>", A, "", "   ", "<SPR>", B, "<SPR>rest", C, D, ""} << Cookies << nSpät
        << QByteArrayList{"<SPR>", A, B, "<SPR>rest", C, D, nSpät} << QByteArrayList{"sA=1; n=2", "Leer", "sC", "sD", "Leer"}
        << false;
    QTest::newRow("file without header line") << QByteArrayList{A, B} << QByteArrayList{"sA", "sB"} << n11
                                              << QByteArrayList{"<SPR>", A, n11, B}
                                              << QByteArrayList{"sA", "Leer", "sB"} << false;
    // The cookie file has two lines for four records, the second one blank. A save fills the gaps:
    // the blank line and the missing ones become "Leer", so that five records have five lines.
    QTest::newRow("cookie file shorter than records")
        << Datei << QByteArrayList{"sA", ""} << nSpät << QByteArrayList{"<SPR>", A, B, C, D, nSpät}
        << QByteArrayList{"sA", "Leer", "Leer", "Leer", "Leer"} << false;
    // An empty list means that the test writes no cookie file at all, which is not the same as an
    // empty file.
    QTest::newRow("no cookie file") << Datei << QByteArrayList() << n11 << QByteArrayList{"<SPR>", A, n11, B, C, D}
                                    << QByteArrayList{"Leer", "Leer", "Leer", "Leer", "Leer"} << false;
}

void AuktionsSpeicherTest::save_keepsOrderAndCookies()
{
    QFETCH(QByteArrayList, datei);
    QFETCH(QByteArrayList, cookies);
    QFETCH(QByteArray, neu);
    QFETCH(QByteArrayList, dateiDanach);
    QFETCH(QByteArrayList, cookiesDanach);
    QFETCH(bool, behieltPlatz);

    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(datei)));
    if (!cookies.isEmpty())
        QVERIFY(dateiSchreiben(u.txc(), alsDatei(cookies)));
    u.speicher.AuktionenLaden();
    const int vorher = u.tabelle.anzahl();
    // Attached after the first load, so it would show a reload started by the save itself.
    QSignalSpy geladen(&u.speicher, &AuktionsSpeicher::geladen);

    QCOMPARE(u.speicher.AuktionSpeichern(text(neu)), std::optional(behieltPlatz));
    QCOMPARE(u.datBytes(), alsDatei(dateiDanach));
    QCOMPARE(u.txcBytes(), alsDatei(cookiesDanach));
    QVERIFY(!u.speicher.belegt());
    QVERIFY(!QFile::exists(u.ordner.datei(u"DataBas.da2"_s)));

    // The list is not touched until the caller reloads it.
    QCOMPARE(u.tabelle.anzahl(), vorher);
    QCOMPARE(geladen.count(), 0);
    u.speicher.AuktionenLaden();
    // Text such as "<SPR>rest" has neither a table row nor a cookie line, so the number of cookie
    // lines equals the number of rows.
    QCOMPARE(u.tabelle.anzahl(), static_cast<int>(cookiesDanach.size()));
    for (int zeile = 1; zeile <= u.tabelle.anzahl(); ++zeile) {
        const QByteArray erwartet = cookiesDanach.at(zeile - 1);
        QCOMPARE(u.speicher.cookie(zeile), erwartet == "Leer" ? QString() : text(erwartet));
    }
}

void AuktionsSpeicherTest::save_twiceWithoutReload_cookiesStayWithTheirRecords()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    u.speicher.AuktionenLaden();

    // One record sorts before all others and one behind them. The first shifts all the old
    // positions, which is the case where cookies in memory could drift from their records.
    const QByteArray früh = "500<S>Neu<S>24.12.24 08:00:00<S>3<S>Auto";
    const QByteArray spät = "600<S>Neu<S>26.12.24 08:00:00<S>3<S>Auto";
    QCOMPARE(u.speicher.AuktionSpeichern(text(früh)), std::optional(false));
    // The cookies written at shutdown before any reload still match the records.
    u.speicher.CookiesSpeichern();
    QCOMPARE(u.txcBytes(), alsDatei({"Leer", "sA=1; n=2", "Leer", "sC", "sD"}));

    QCOMPARE(u.speicher.AuktionSpeichern(text(spät)), std::optional(false));
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", früh, A, B, C, D, spät}));
    QCOMPARE(u.txcBytes(), alsDatei({"Leer", "sA=1; n=2", "Leer", "sC", "sD", "Leer"}));

    // Two removals in a row without a reload: the second must work with the positions the first
    // one left. Gone are sA at position 2 and then sC, which by then is at position 3.
    u.speicher.AuktionenEntfernen(u"100<S>"_s);
    u.speicher.AuktionenEntfernen(u"4123<S>"_s);
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", früh, B, D, spät}));
    QCOMPARE(u.txcBytes(), alsDatei({"Leer", "Leer", "sD", "Leer"}));
}

void AuktionsSpeicherTest::rewrites_waitForTheBidMomentAndLoseNothing_data()
{
    // The distance from now to the bid moment decides. A rewrite waits from SchreibDauerMs +
    // RuheMs before the moment up to the moment itself, both ends included; one millisecond more,
    // or one past the moment, and it is written at once.
    QTest::addColumn<qint64>("bisMomentMs");
    QTest::addColumn<bool>("wartet");

    // A rewrite may hold the thread for SchreibDauerMs; the quiet time is the RuheMs before the moment.
    const qint64 grenze = AuktionsSpeicher::SchreibDauerMs + Bietplan::RuheMs;
    QTest::newRow("done before the quiet time") << grenze + 1 << false;
    QTest::newRow("would reach the quiet time") << grenze << true;
    QTest::newRow("inside the quiet time") << Bietplan::RuheMs / 2 << true;
    QTest::newRow("at the moment") << qint64(0) << true;
    QTest::newRow("just after the moment") << qint64(-1) << false;
}

void AuktionsSpeicherTest::rewrites_waitForTheBidMomentAndLoseNothing()
{
    QFETCH(qint64, bisMomentMs);
    QFETCH(bool, wartet);
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    u.speicher.AuktionenLaden();
    Bietplan plan;
    // The moment is worked out from the environment's clock, not the system clock, so the distance
    // stays exact however long the test takes.
    const qint64 moment = u.uhr.jetzt().toMSecsSinceEpoch() + bisMomentMs;
    plan.eintragen(&plan, moment);
    u.speicher.setBietplan(&plan);

    const QByteArray früh = "500<S>Neu<S>24.12.24 08:00:00<S>3<S>Auto";
    const QByteArray spät = "600<S>Neu<S>26.12.24 08:00:00<S>3<S>Auto";
    // Two saves, two kinds of cookie change and a removal are queued one after another. Traced
    // through: A's cookie becomes sA=neu, früh goes in front with "Leer", spät goes to the end,
    // and C leaves with sC. That gives the five lines of txc below.
    u.speicher.setCookie(1, u"sA=neu"_s);
    // The answer is the same whether or not the file may be written now, so callers need not know
    // about the delay.
    QCOMPARE(u.speicher.AuktionSpeichern(text(früh)), std::optional(false));
    u.speicher.CookiesSpeichern();
    QCOMPARE(u.speicher.AuktionSpeichern(text(spät)), std::optional(false));
    u.speicher.AuktionenEntfernen(u"4123<S>"_s);
    const QByteArray dat = alsDatei({"<SPR>", früh, A, B, D, spät});
    const QByteArray txc = alsDatei({"Leer", "sA=neu", "Leer", "sD", "Leer"});
    // While waiting, both files must still hold their old bytes, not some of the changes.
    QCOMPARE(u.datBytes(), wartet ? alsDatei(Datei) : dat);
    QCOMPARE(u.txcBytes(), wartet ? alsDatei(Cookies) : txc);
    QCOMPARE(u.speicher.aufschubTimer().isActive(), wartet);

    // Meanwhile the store reads what it will write: the list and every change build on it.
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 5);
    QCOMPARE(u.tabelle.zeile(5).AuktionsNr, u"600"_s);
    QCOMPARE(u.speicher.cookie(2), u"sA=neu"_s);
    // The remaining steps concern the wake-up, which applies only to the rows where something is
    // waiting.
    if (!wartet)
        return;
    // The timer aims at the first millisecond after the moment, because at the moment itself
    // writing is still held back. For the row "at the moment" that is 1 ms.
    QCOMPARE(u.speicher.aufschubTimer().interval(), int(bisMomentMs + 1));

    // Woken early, the rewrite waits on.
    u.uhr.stellen(QDateTime::fromMSecsSinceEpoch(moment - 1));
    // Called directly with a moved clock, so the test does not depend on a real timer. One
    // millisecond before the moment nothing is written, and the timer is set to 1 + 1 = 2 ms.
    u.speicher.aufgeschobenSchreiben();
    QCOMPARE(u.datBytes(), alsDatei(Datei));
    QCOMPARE(u.speicher.aufschubTimer().interval(), 2);

    u.uhr.stellen(QDateTime::fromMSecsSinceEpoch(moment + 1));
    u.speicher.aufgeschobenSchreiben();
    // The single delayed write must give the same bytes as the immediate writes in the rows that
    // do not wait.
    QCOMPARE(u.datBytes(), dat);
    QCOMPARE(u.txcBytes(), txc);
    QVERIFY(!u.speicher.aufschubTimer().isActive());
    // The log names the operation that asked for the write last, here the removal.
    QVERIFY2(u.log.text().contains(u"AuktionenEntfernen: nach der Bietzeit geschrieben"_s), qPrintable(u.log.text()));
}

void AuktionsSpeicherTest::rewriteWaiting_isWrittenWhenTheStoreEnds()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    Bietplan plan;
    // The moment is 50 ms ahead, so the removal below is held back. The plan is declared outside
    // the inner block because the store keeps using it until its destructor has run.
    plan.eintragen(&plan, u.uhr.jetzt().toMSecsSinceEpoch() + 50);
    {
        // A second store on the same table, folder and clock. Its own block makes its destructor
        // run before the last two comparisons, and that is where the waiting rewrite must reach
        // the files.
        AuktionsSpeicher speicher{u.tabelle, u.ordner, u.uhr, u.log, u.meldungen};
        speicher.setBietplan(&plan);
        speicher.AuktionenLaden();
        speicher.AuktionenEntfernen(u"100<S>"_s);
        // Shows that the removal really was pending; without this line an immediate write would
        // pass the test as well.
        QCOMPARE(u.datBytes(), alsDatei(Datei));
    }
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", B, C, D}));
    QCOMPARE(u.txcBytes(), alsDatei({"Leer", "sC", "sD"}));
}

void AuktionsSpeicherTest::save_emptyNumberSavesNothing()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    u.speicher.AuktionenLaden();
    // A number made of blanks counts as empty. Such a record could not be found or removed again,
    // so the save refuses it and leaves the file alone.
    QCOMPARE(u.speicher.AuktionSpeichern(u"  <S>Titel<S>24.12.24 10:00:00<S>1<S>Auto"_s), std::nullopt);
    QCOMPARE(u.speicher.AuktionSpeichern(QString()), std::nullopt);
    QCOMPARE(u.datBytes(), alsDatei(Datei));
    QVERIFY(!u.speicher.belegt());

    // The same refusal in an empty folder: not even a file with just a header line may appear.
    SpeicherUmgebung leer;
    QCOMPARE(leer.speicher.AuktionSpeichern(u"<S>x"_s), std::nullopt);
    QVERIFY(!QFile::exists(leer.dat()));
}

void AuktionsSpeicherTest::save_whileBelegtSavesNothing()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    u.speicher.AuktionenLaden();
    // The lock holds as long as the object lives. Wrapping it in an optional lets the test release
    // it halfway through with reset.
    std::optional<AuktionsSpeicher::Sperre> sperre(std::in_place, u.speicher);
    // A save during another pass neither waits nor is queued: it gives nullopt, and the caller has
    // to try again.
    QCOMPARE(u.speicher.AuktionSpeichern(u"500<S>Neu<S>24.12.24 11:00:00<S>3<S>Auto"_s), std::nullopt);
    QCOMPARE(u.datBytes(), alsDatei(Datei));
    QCOMPARE(u.txcBytes(), alsDatei(Cookies));
    QVERIFY(u.speicher.belegt()); // the pass that holds it still does

    sperre.reset();
    // The identical call succeeds once the lock is gone, so the lock was the only reason for the
    // refusal.
    QCOMPARE(u.speicher.AuktionSpeichern(u"500<S>Neu<S>24.12.24 11:00:00<S>3<S>Auto"_s), std::optional(false));
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", A, "500<S>Neu<S>24.12.24 11:00:00<S>3<S>Auto", B, C, D}));
}

void AuktionsSpeicherTest::reload_whileLadenAktivDoesNothing()
{
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QSignalSpy geladen(&u.speicher, &AuktionsSpeicher::geladen);
    // A reload started from inside a running one.
    bool innen = false;
    // The model sends modelAboutToBeReset while the store is filling the table, which gives the
    // test a point inside a running load from which to start another.
    const QMetaObject::Connection verbindung =
        connect(&u.tabelle, &QAbstractItemModel::modelAboutToBeReset, this, [&] {
            // Guards the test itself: should the inner load reset the model after all, the handler
            // would otherwise call itself without end.
            if (std::exchange(innen, true))
                return;
            // A failing check in here leaves only the lambda, not the test, but Qt Test still
            // records the failure.
            QVERIFY(u.speicher.ladenAktiv());
            u.speicher.AuktionenLaden();
            QCOMPARE(u.tabelle.anzahl(), 0);
            QCOMPARE(geladen.count(), 0);
            // ListeNeu may turn true only when the outer load is done; until then a reader would
            // take a half-finished list for a new one.
            QVERIFY(!u.speicher.ListeNeu);
        });
    u.speicher.AuktionenLaden();
    // The lambda refers to local variables, some of which are destroyed before u. It must be gone
    // before the table can reset again.
    disconnect(verbindung);
    // Without this check the test would pass even if the handler had not run.
    QVERIFY(innen);
    QCOMPARE(u.tabelle.anzahl(), 4);
    // Two calls, one completed load, hence one signal.
    QCOMPARE(geladen.count(), 1);
}

void AuktionsSpeicherTest::endetSpaeter_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("später");

    // The two ends differ by one second, the smallest step the format can express.
    const QString früh = u"1<S>t<S>24.12.24 10:00:00<S><S>Auto"_s;
    const QString spät = u"2<S>t<S>24.12.24 10:00:01<S><S>Auto"_s;
    QTest::newRow("later") << spät << früh << true;
    QTest::newRow("earlier") << früh << spät << false;
    // Equal ends are not later. This is what sends a new record behind those with the same end.
    QTest::newRow("equal") << früh << früh << false;
    QTest::newRow("equal in two year forms") << u"1<S>t<S>24.12.2024 10:00:00"_s << früh << false;
    // As text, "01.01.25" sorts before "31.12.24"; as a date it is later. The comparison has to
    // parse.
    QTest::newRow("dates, not texts") << u"1<S>t<S>01.01.25 00:00:00"_s << u"2<S>t<S>31.12.24 23:59:59"_s << true;
    // If either side has no readable date the answer is false, whichever way round they are given.
    // A record without a date therefore never counts as ending later.
    QTest::newRow("a empty") << QString() << früh << false;
    QTest::newRow("b empty") << spät << QString() << false;
    QTest::newRow("a no date") << u"1<S>t<S>bald"_s << früh << false;
}

void AuktionsSpeicherTest::endetSpaeter()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, später);
    QCOMPARE(AuktionsSpeicher::EndetSpäter(a, b), später);
}

void AuktionsSpeicherTest::remove_exactNumbersOnly_data()
{
    QTest::addColumn<QByteArrayList>("datei");
    QTest::addColumn<QString>("nummern");
    QTest::addColumn<QByteArrayList>("dateiDanach");
    QTest::addColumn<QByteArrayList>("cookiesDanach");

    const QByteArray n123 = "123<S>Andere<S>24.12.24 12:30:00<S><S>Manuell";
    // Here 123 takes D's place as fourth record, so in these rows the cookie sD belongs to 123.
    const QByteArrayList mit123 = {"<SPR>", A, B, C, n123};
    // The numbers to remove arrive as one string with "<S>" behind each of them.
    QTest::newRow("123 is not 4123") << mit123 << u"123<S>"_s << QByteArrayList{"<SPR>", A, B, C}
                                     << QByteArrayList{"sA=1; n=2", "Leer", "sC"};
    QTest::newRow("4123 is not 123") << mit123 << u"4123<S>"_s << QByteArrayList{"<SPR>", A, B, n123}
                                     << QByteArrayList{"sA=1; n=2", "Leer", "sD"};
    QTest::newRow("blanks around a number in the file")
        << QByteArrayList{"<SPR>", A, " 123 <S>Andere<S>24.12.24 12:30:00<S><S>Manuell"} << u"123<S>"_s
        << QByteArrayList{"<SPR>", A} << QByteArrayList{"sA=1; n=2", "sC", "sD"};
    QTest::newRow("several") << Datei << u"100<S>300<S>"_s << QByteArrayList{"<SPR>", B, C}
                             << QByteArrayList{"Leer", "sC"};
    // A number that is not in the file leaves the bytes of both files as they were.
    QTest::newRow("unknown number") << Datei << u"999<S>"_s << Datei << Cookies;
    // Both 12 and 41 occur inside 4123. Neither may remove it.
    QTest::newRow("part of a number") << Datei << u"12<S>41<S>"_s << Datei << Cookies;
    // A removal differs from a save here: it drops blank lines too, but leaves the repeated header
    // line where it is.
    QTest::newRow("blank lines dropped, header lines kept")
        << QByteArrayList{"<SPR>", A, "", "<SPR>", B, "  ", C, D} << u"200<S>"_s
        << QByteArrayList{"<SPR>", A, "<SPR>", C, D} << QByteArrayList{"sA=1; n=2", "sC", "sD"};
}

void AuktionsSpeicherTest::remove_exactNumbersOnly()
{
    QFETCH(QByteArrayList, datei);
    QFETCH(QString, nummern);
    QFETCH(QByteArrayList, dateiDanach);
    QFETCH(QByteArrayList, cookiesDanach);

    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    u.speicher.AuktionenLaden();
    u.speicher.AuktionenEntfernen(nummern);
    QCOMPARE(u.datBytes(), alsDatei(dateiDanach));
    QCOMPARE(u.txcBytes(), alsDatei(cookiesDanach));
    QVERIFY(!u.speicher.belegt());
}

void AuktionsSpeicherTest::cookies_savedFromMemory()
{
    SpeicherUmgebung u;
    // Nothing loaded: nothing to write.
    u.speicher.CookiesSpeichern();
    // Without loaded records, writing the cookies must not create an empty cookie file.
    QVERIFY(!QFile::exists(u.txc()));

    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    // One cookie line for four records: the other three start out empty, and the write must bring
    // the file up to four lines.
    QVERIFY(dateiSchreiben(u.txc(), alsDatei({"sA=1; n=2"})));
    u.speicher.AuktionenLaden();
    u.speicher.setCookie(2, u"nonsession=ÄÖ€"_s);
    // Clearing a cookie writes "Leer" and not an empty line, so the line count still matches the
    // records.
    u.speicher.setCookie(1, QString());
    QCOMPARE(u.speicher.cookie(2), u"nonsession=ÄÖ€"_s);
    u.speicher.CookiesSpeichern();
    // In Windows-1252, Ä is C4, Ö is D6 and € is 80, one byte each.
    QCOMPARE(u.txcBytes(), alsDatei({"Leer", "nonsession=\xC4\xD6\x80", "Leer", "Leer"}));
}

void AuktionsSpeicherTest::damagedRecord_costsOnlyItself_data()
{
    QTest::addColumn<QByteArray>("kaputt");
    QTest::addColumn<QString>("grund");

    // 31 February has the shape of a date but does not exist, and must be refused rather than
    // rolled over into March.
    QTest::newRow("end time no date") << QByteArray("777<S>Kaputt<S>31.02.24 12:00:00<S>5<S>Auto") << u"Endzeit"_s;
    QTest::newRow("end time a word") << QByteArray("777<S>Kaputt<S>bald<S>5<S>Auto") << u"Endzeit"_s;
    QTest::newRow("bid no amount") << QByteArray("777<S>Kaputt<S>24.12.24 11:00:00<S>zw\xF6lf<S>Auto") << u"Gebot"_s;
    // A line with nothing but a number has no end field, so the message names the end and not the
    // bid.
    QTest::newRow("one field only") << QByteArray("777") << u"Endzeit"_s;
}

void AuktionsSpeicherTest::damagedRecord_costsOnlyItself()
{
    QFETCH(QByteArray, kaputt);
    QFETCH(QString, grund);

    SpeicherUmgebung u;
    const QByteArrayList datei = {"<SPR>", A, "", kaputt, B, C, D};
    const QByteArrayList cookies = {"sA", "sK", "sB", "sC", "sD"};
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(cookies)));
    QSignalSpy status(&u.speicher, &AuktionsSpeicher::status);
    // While the box waits for the user, the list is loaded and free for the monitor and saves.
    bool freiBeimZeigen = false;
    // Called at the moment the message box would be open. The checks run there because a real box
    // can stay open for a long time, and the store must not be locked meanwhile.
    u.meldungen.beimZeigen = [&] {
        freiBeimZeigen = !u.speicher.belegt() && !u.speicher.ladenAktiv() && u.tabelle.anzahl() == 4;
    };

    u.speicher.AuktionenLaden();
    QVERIFY(freiBeimZeigen);
    // Every other auction is in the list, each with its own cookie.
    QCOMPARE(u.tabelle.anzahl(), 4);
    const QStringList nummern{u"100"_s, u"200"_s, u"4123"_s, u"300"_s};
    const QStringList eigene{u"sA"_s, u"sB"_s, u"sC"_s, u"sD"_s};
    for (int zeile = 1; zeile <= 4; ++zeile) {
        QCOMPARE(u.tabelle.zeile(zeile).AuktionsNr, nummern.at(zeile - 1));
        QCOMPARE(u.speicher.cookie(zeile), eigene.at(zeile - 1));
    }
    QVERIFY(!u.speicher.belegt());
    QVERIFY(!u.speicher.ladenAktiv());
    QVERIFY(u.speicher.ListeNeu);
    // The user is told once, in a message box, which line (the fourth of the file) is damaged
    // and that its auction is not watched; the status label and the log say it too.
    QCOMPARE(u.meldungen.boxen.size(), 1);
    const TestMeldungen::Box box = u.meldungen.boxen.at(0);
    QCOMPARE(box.titel, u"Palvaro: Fehler"_s);
    QVERIFY2(box.text.contains(u"Zeile 4"_s) && box.text.contains(grund) && box.text.contains(u"nicht überwacht"_s),
             qPrintable(box.text));
    QCOMPARE(status.count(), 1);
    QVERIFY(status.at(0).at(0).toString().contains(u"Zeile 4"_s));
    QVERIFY2(u.log.text().contains(u"Zeile 4"_s), qPrintable(u.log.text()));

    // A save keeps the damaged line byte for byte, and every cookie with its record.
    const QByteArray neu = "500<S>Neu<S>24.12.24 12:30:00<S>3<S>Auto";
    // The new record ends at 12:30 and goes between C and D. The damaged one has no place in time;
    // it stays behind A, and the search for the right place passes over it.
    QCOMPARE(u.speicher.AuktionSpeichern(text(neu)), std::optional(false));
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", A, kaputt, B, C, neu, D}));
    QCOMPARE(u.txcBytes(), alsDatei({"sA", "sK", "sB", "sC", "Leer", "sD"}));

    // So does a removal, after the reload the caller makes; the reload tells nobody again.
    u.speicher.AuktionenLaden();
    QCOMPARE(u.meldungen.boxen.size(), 1);
    u.speicher.AuktionenEntfernen(u"500<S>"_s);
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", A, kaputt, B, C, D}));
    QCOMPARE(u.txcBytes(), alsDatei({"sA", "sK", "sB", "sC", "sD"}));

    // And the cookies written at shutdown.
    u.speicher.AuktionenLaden();
    u.speicher.setCookie(4, u"sD=neu"_s);
    u.speicher.CookiesSpeichern();
    QCOMPARE(u.txcBytes(), alsDatei({"sA", "sK", "sB", "sC", "sD=neu"}));

    // Removing the damaged record itself works.
    u.speicher.AuktionenEntfernen(u"777<S>"_s);
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 4);
    QCOMPARE(u.speicher.cookie(4), u"sD=neu"_s);
    QCOMPARE(u.txcBytes(), alsDatei({"sA", "sB", "sC", "sD=neu"}));
}

void AuktionsSpeicherTest::badFiles_loseNothing_data()
{
    QTest::addColumn<QByteArray>("dat");
    QTest::addColumn<QByteArray>("txc");
    QTest::addColumn<QStringList>("meldung"); // parts of the one message box; none when empty
    QTest::addColumn<QStringList>("nummern");  // the rows shown
    QTest::addColumn<QByteArray>("datDanach"); // after a save of N and a removal of A
    QTest::addColumn<QByteArray>("txcDanach");

    // Ends at 12:30 on the 24th, so in the sorted files it follows B and C and precedes D.
    // Removing A afterwards shifts the remaining cookies up by one.
    const QByteArray N = "500<S>Neu<S>24.12.24 12:30:00<S>3<S>Auto";
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray U = "210<S>Ger\xC3\xA4t<S>24.12.24 12:00:00<S><S>Manuell";
    const QByteArray kaputt = "777<S>Kaputt<S>bald<S>5<S>Auto";
    const QStringList keine;

    // Lines that end in CR alone must be split too; otherwise the whole file would be one line.
    QTest::newRow("CR line ends") << "<SPR>\r" + A + "\r" + B + "\r" << QByteArray("sA\rsB\r") << keine
                                  << QStringList{u"100"_s, u"200"_s} << alsDatei({"<SPR>", B, N})
                                  << alsDatei({"sB", "Leer"});
    // After C the LF ends the record and the CR behind it ends an empty line, which is skipped.
    // The cookie file mixes its line ends in another order, so the two files cannot be split by
    // one shared guess.
    QTest::newRow("mixed line ends") << "<SPR>\n" + A + "\r\n" + B + "\r" + C + "\n\r" + D
                                     << QByteArray("sA\r\nsB\nsC\rsD") << keine
                                     << QStringList{u"100"_s, u"200"_s, u"4123"_s, u"300"_s}
                                     << alsDatei({"<SPR>", B, C, N, D}) << alsDatei({"sB", "sC", "Leer", "sD"});
    // A mark at the start makes the file UTF-8, and a rewrite keeps both the mark and the
    // encoding. In the table U must appear as its own row with its cookie sU.
    QTest::newRow("UTF-8 byte-order mark") << bom + alsDatei({"<SPR>", A, U}) << alsDatei({"sA", "sU"}) << keine
                                           << QStringList{u"100"_s, u"210"_s} << bom + alsDatei({"<SPR>", U, N})
                                           << alsDatei({"sU", "Leer"});
    // A file of three mark bytes has no lines. The first save adds the header behind the mark, not
    // in front of it.
    QTest::newRow("byte-order mark only") << bom << QByteArray() << keine << QStringList()
                                          << bom + alsDatei({"<SPR>", N}) << alsDatei({"Leer"});
    // Elsewhere these bytes are a line of the file.
    QTest::newRow("byte-order mark bytes in a line") << alsDatei({"<SPR>", A, bom + "<SPR>", bom}) << QByteArray()
                                                     << QStringList{u"Zeile 4"_s} << QStringList{u"100"_s}
                                                     << alsDatei({"<SPR>", bom + "<SPR>", bom, N})
                                                     << alsDatei({"Leer", "Leer", "Leer"});
    // In the cookie file the mark is no part of the first cookie, and the rewrite leaves it out,
    // unlike in the auction file.
    QTest::newRow("byte-order mark in the cookie file")
        << alsDatei({"<SPR>", A, B}) << bom + alsDatei({"sA", "sB"}) << keine << QStringList{u"100"_s, u"200"_s}
        << alsDatei({"<SPR>", B, N}) << alsDatei({"sB", "Leer"});
    QTest::newRow("byte-order mark bytes start a kept cookie line")
        << alsDatei({"<SPR>", A, B, C}) << alsDatei({"sA", bom, "sC", "alt"}) << keine
        << QStringList{u"100"_s, u"200"_s, u"4123"_s} << alsDatei({"<SPR>", B, C, N}) << alsDatei({bom, "sC", "Leer", "alt"});
    QTest::newRow("empty file") << QByteArray() << QByteArray() << keine << QStringList() << alsDatei({"<SPR>", N})
                                << alsDatei({"Leer"});
    QTest::newRow("no header line") << alsDatei({A, B}) << alsDatei({"sA", "sB"}) << keine
                                    << QStringList{u"100"_s, u"200"_s} << alsDatei({"<SPR>", B, N})
                                    << alsDatei({"sB", "Leer"});
    QTest::newRow("damaged record") << alsDatei({"<SPR>", A, kaputt, B}) << alsDatei({"sA", "sK", "sB"})
                                    << QStringList{u"Zeile 3"_s, u"bald"_s, u"nicht überwacht"_s}
                                    << QStringList{u"100"_s, u"200"_s} << alsDatei({"<SPR>", kaputt, B, N})
                                    << alsDatei({"sK", "sB", "Leer"});
    QTest::newRow("two damaged records, one box")
        << alsDatei({"<SPR>", kaputt, A, "888<S>x<S>24.12.24 11:00:00<S>viel<S>Auto", B}) << QByteArray()
        << QStringList{u"Zeile 2"_s, u"Zeile 4"_s, u"viel"_s} << QStringList{u"100"_s, u"200"_s}
        << alsDatei({"<SPR>", kaputt, "888<S>x<S>24.12.24 11:00:00<S>viel<S>Auto", B, N})
        << alsDatei({"Leer", "Leer", "Leer", "Leer"});
    // The line begins like a header but carries more text, so it is kept. It is no record, though:
    // sB belongs to B, not to this line.
    QTest::newRow("text behind a header line") << alsDatei({"<SPR>", A, "<SPR>x<S>y", B}) << alsDatei({"sA", "sB"})
                                               << keine << QStringList{u"100"_s, u"200"_s}
                                               << alsDatei({"<SPR>", "<SPR>x<S>y", B, N}) << alsDatei({"sB", "Leer"});
    QTest::newRow("blank and tab lines") << alsDatei({"<SPR>", "\t", A, " \t ", B}) << alsDatei({"sA", "sB"}) << keine
                                         << QStringList{u"100"_s, u"200"_s} << alsDatei({"<SPR>", B, N})
                                         << alsDatei({"sB", "Leer"});
    // Cookie lines beyond the records are carried along untouched, the blank one included. The new
    // record's "Leer" goes in before them, at the position of the record.
    QTest::newRow("cookie file longer than the records")
        << alsDatei({"<SPR>", A, B}) << alsDatei({"sA", "sB", "alt1", "", "alt2"}) << keine
        << QStringList{u"100"_s, u"200"_s} << alsDatei({"<SPR>", B, N}) << alsDatei({"sB", "Leer", "alt1", "", "alt2"});
    QTest::newRow("cookie file only") << QByteArray() << alsDatei({"alt1", "alt2"}) << keine << QStringList()
                                      << alsDatei({"<SPR>", N}) << alsDatei({"Leer", "alt1", "alt2"});
    // The length is given because the literal contains a zero byte, at which a QByteArray built
    // from the bare literal would stop. The 41 bytes are the number, title, end, empty bid and
    // status with their separators.
    const QByteArray steuer("150<S>a\0b\x01\x7F<S>24.12.24 11:00:00<S><S>Auto", 41);
    QTest::newRow("zero and control bytes") << alsDatei({"<SPR>", A, steuer}) << alsDatei({"sA", QByteArray("s\0t", 3)})
                                            << keine << QStringList{u"100"_s, u"150"_s} << alsDatei({"<SPR>", steuer, N})
                                            << alsDatei({QByteArray("s\0t", 3), "Leer"});
}

void AuktionsSpeicherTest::badFiles_loseNothing()
{
    QFETCH(QByteArray, dat);
    QFETCH(QByteArray, txc);
    QFETCH(QStringList, meldung);
    QFETCH(QStringList, nummern);
    QFETCH(QByteArray, datDanach);
    QFETCH(QByteArray, txcDanach);

    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), dat));
    // An empty value stands for "no cookie file", so an empty one is not created in these rows.
    if (!txc.isEmpty())
        QVERIFY(dateiSchreiben(u.txc(), txc));
    u.speicher.AuktionenLaden();

    QCOMPARE(u.meldungen.boxen.size(), meldung.isEmpty() ? 0 : 1);
    for (const QString &teil : meldung)
        QVERIFY2(u.meldungen.boxen.at(0).text.contains(teil), qPrintable(u.meldungen.boxen.at(0).text));
    QStringList gezeigt;
    for (int zeile = 1; zeile <= u.tabelle.anzahl(); ++zeile)
        gezeigt << u.tabelle.zeile(zeile).AuktionsNr;
    // Compares the numbers in order, so a row too many, one missing or one out of place all fail
    // here.
    QCOMPARE(gezeigt, nummern);

    QVERIFY(u.speicher.AuktionSpeichern(u"500<S>Neu<S>24.12.24 12:30:00<S>3<S>Auto"_s).has_value());
    // Reloading between the save and the removal makes the store read its own output once, so a
    // file it writes but cannot read would fail here.
    u.speicher.AuktionenLaden();
    u.speicher.AuktionenEntfernen(u"100<S>"_s);
    QCOMPARE(u.datBytes(), datDanach);
    QCOMPARE(u.txcBytes(), txcDanach);
    u.speicher.AuktionenLaden();
    QCOMPARE(u.meldungen.boxen.size(), meldung.isEmpty() ? 0 : 1);
}

void AuktionsSpeicherTest::utf8File_showsItsText()
{
    SpeicherUmgebung u;
    // The same title as B's, this time in UTF-8: ä takes two bytes and € three. Read as
    // Windows-1252 it would show two and three wrong characters instead.
    QVERIFY(dateiSchreiben(u.dat(), "\xEF\xBB\xBF<SPR>\r\n210<S>Ger\xC3\xA4t \xE2\x82\xAC<S>24.12.24 12:00:00<S><S>Manuell\r\n"));
    QVERIFY(dateiSchreiben(u.txc(), "s=1\r\n"));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 1);
    QCOMPARE(u.tabelle.zeile(1).Titel, u"Gerät €"_s);
    QCOMPARE(u.speicher.cookie(1), u"s=1"_s);
    // A new record is written in the file's own encoding.
    u.speicher.setCookie(1, u"s=ö"_s);
    // The ending at 13:00 puts the new record behind the existing one. Its Ö must be written as C3
    // 96 and not as the single byte D6.
    QVERIFY(u.speicher.AuktionSpeichern(u"5<S>Öl<S>24.12.24 13:00:00<S><S>Auto"_s).has_value());
    QCOMPARE(u.datBytes(), "\xEF\xBB\xBF" + alsDatei({"<SPR>", "210<S>Ger\xC3\xA4t \xE2\x82\xAC<S>24.12.24 12:00:00<S><S>Manuell",
                                                     "5<S>\xC3\x96l<S>24.12.24 13:00:00<S><S>Auto"}));
    // The cookie file stays Windows-1252.
    QCOMPARE(u.txcBytes(), alsDatei({"s=\xF6", "Leer"}));
}

void AuktionsSpeicherTest::unreadableFile_isReportedAndNotOverwritten_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<int>("zeilen"); // rows shown
    // The two files weigh differently: without the auction file there is nothing to list, but
    // without the cookie file the four auctions are still shown.
    QTest::newRow("auction file") << u"DataBas.dat"_s << 0;
    QTest::newRow("cookie file") << u"DataBas.txc"_s << 4;
}

void AuktionsSpeicherTest::unreadableFile_isReportedAndNotOverwritten()
{
    QFETCH(QString, datei);
    QFETCH(int, zeilen);

    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    // A folder in place of the file cannot be read, also not by root.
    const QString pfad = u.ordner.datei(datei);
    QVERIFY(QFile::remove(pfad));
    QVERIFY(QDir().mkpath(pfad));
    // The file inside keeps the folder from being empty, so it cannot simply be removed or
    // replaced, and its content shows later whether anything touched it.
    QVERIFY(dateiSchreiben(pfad + u"/drin"_s, "x"));
    const QByteArray datVorher = u.datBytes();
    const QByteArray txcVorher = u.txcBytes();
    QSignalSpy status(&u.speicher, &AuktionsSpeicher::status);

    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), zeilen);
    QCOMPARE(status.count(), 1);
    QVERIFY2(status.at(0).at(0).toString().contains(datei + u" nicht lesbar"_s), qPrintable(status.at(0).at(0).toString()));
    QVERIFY(!u.speicher.belegt());

    // No rewrite replaces it: not a save, not a removal, not the cookies at shutdown.
    if (zeilen > 0)
        u.speicher.setCookie(1, u"neu"_s);
    // Applies to both rows: even if just the cookie file is unreadable, the auction file must not
    // be changed, or the positions in the two would no longer match.
    QCOMPARE(u.speicher.AuktionSpeichern(u"500<S>Neu<S>24.12.24 12:30:00<S>3<S>Auto"_s), std::nullopt);
    u.speicher.AuktionenEntfernen(u"100<S>"_s);
    u.speicher.CookiesSpeichern();
    QVERIFY(QFileInfo(pfad).isDir());
    QCOMPARE(dateiBytes(pfad + u"/drin"_s), QByteArray("x"));
    QCOMPARE(u.datBytes(), datVorher);
    QCOMPARE(u.txcBytes(), txcVorher);
    // The load reported once, and the refused changes must report as well, so that lost work does
    // not go unnoticed.
    QVERIFY(status.count() >= 3);
    QVERIFY(status.last().at(0).toString().contains(u"nicht"_s));
    QVERIFY(!u.speicher.belegt());

    // Once it can be read again, saving works and keeps it.
    QVERIFY(QDir(pfad).removeRecursively());
    QVERIFY(dateiSchreiben(pfad, datei.endsWith(u"txc"_s) ? alsDatei(Cookies) : alsDatei(Datei)));
    QCOMPARE(u.speicher.AuktionSpeichern(u"500<S>Neu<S>24.12.24 12:30:00<S>3<S>Auto"_s), std::optional(false));
    QCOMPARE(u.txcBytes(), alsDatei({"sA=1; n=2", "Leer", "sC", "Leer", "sD"}));
}

void AuktionsSpeicherTest::fieldsCannotBreakTheFormat_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QByteArray>("gespeichert");
    QTest::addColumn<int>("zeilen"); // rows after the reload: a bid that is no amount is a damaged record

    // CR and LF each become one blank, so CR LF leaves two. Left in, they would split the record
    // into several lines.
    QTest::newRow("line break in the title") << u"5<S>Zwei\r\nZeilen\rund\nmehr<S>24.12.24 13:00:00<S>1<S>Auto"_s
                                             << QByteArray("5<S>Zwei  Zeilen und mehr<S>24.12.24 13:00:00<S>1<S>Auto") << 5;
    // Seven parts arrive where five belong. The last three are taken as end, bid and status, and
    // what lies between them and the number is the title, its separators turned into blanks.
    QTest::newRow("separator in the title") << u"5<S>A<S>B<S>C<S>24.12.24 13:00:00<S>1<S>Auto"_s
                                            << QByteArray("5<S>A B C<S>24.12.24 13:00:00<S>1<S>Auto") << 5;
    // The cleaned bid "1 2" is no amount. The record is stored but damaged, so the list shows the
    // four old rows and not five.
    QTest::newRow("line break in the bid") << u"5<S>T<S>24.12.24 13:00:00<S>1\n2<S>Auto"_s
                                           << QByteArray("5<S>T<S>24.12.24 13:00:00<S>1 2<S>Auto") << 4;
    // Satzzeile cleans its fields one by one before joining them, so a separator in the title or
    // the bid cannot shift the fields behind it.
    QTest::newRow("fields built one by one")
        << AuktionsSpeicher::Satzzeile(u"5"_s, u"a<S>b\r\nc"_s, u"24.12.24 13:00:00"_s, u"1<S>5"_s, u"Auto\n"_s)
        << QByteArray("5<S>a b  c<S>24.12.24 13:00:00<S>1 5<S>Auto ") << 4;
}

void AuktionsSpeicherTest::fieldsCannotBreakTheFormat()
{
    QFETCH(QString, zeile);
    QFETCH(QByteArray, gespeichert);
    QFETCH(int, zeilen);

    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), alsDatei(Datei)));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei(Cookies)));
    u.speicher.AuktionenLaden();
    // A cookie with line breaks stays one line of the cookie file.
    u.speicher.setCookie(1, u"a=1\r\nb=2\nc=3\r"_s);
    QCOMPARE(u.speicher.AuktionSpeichern(zeile), std::optional(false));
    // With an end at 13:00 on the 24th the record belongs between C and D in all rows, whatever
    // its title or bid looks like.
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", A, B, C, gespeichert, D}));
    QCOMPARE(u.txcBytes(), alsDatei({"a=1  b=2 c=3 ", "Leer", "sC", "Leer", "sD"}));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), zeilen);
    QCOMPARE(u.tabelle.zeile(zeilen).AuktionsNr, u"300"_s);
    QCOMPARE(u.speicher.cookie(zeilen), u"sD"_s);
    QCOMPARE(u.speicher.cookie(1), u"a=1  b=2 c=3 "_s);
}

void AuktionsSpeicherTest::rewriteKeepsModeAndLinks_data()
{
    QTest::addColumn<bool>("verknüpft");
    QTest::addColumn<int>("modusDat");
    QTest::addColumn<int>("modusTxc");
    // The two modes differ in every row, so a rewrite that gave both files the same mode would be
    // noticed.
    QTest::newRow("plain files 0600 and 0640") << false << 0600 << 0640;
    QTest::newRow("plain files 0644 and 0600") << false << 0644 << 0600;
    QTest::newRow("links to files elsewhere") << true << 0640 << 0600;
}

void AuktionsSpeicherTest::rewriteKeepsModeAndLinks()
{
    QFETCH(bool, verknüpft);
    QFETCH(int, modusDat);
    QFETCH(int, modusTxc);

    SpeicherUmgebung u;
    QTemporaryDir anderswo;
    QVERIFY(anderswo.isValid());
    // For links the real files live in another folder and the store's folder has just the links.
    // The bytes are later compared at the real path, so a link replaced by a file would show as
    // old content there.
    const QString dat = verknüpft ? anderswo.filePath(u"auktionen.dat"_s) : u.dat();
    const QString txc = verknüpft ? anderswo.filePath(u"cookies.txc"_s) : u.txc();
    QVERIFY(dateiSchreiben(dat, alsDatei(Datei)));
    QVERIFY(dateiSchreiben(txc, alsDatei(Cookies)));
    if (verknüpft) {
        QVERIFY(QFile::link(dat, u.dat()));
        QVERIFY(QFile::link(txc, u.txc()));
    }
    // Set explicitly, since the mode of a newly written file depends on the umask of whoever runs
    // the tests.
    QVERIFY(::chmod(QFile::encodeName(dat).constData(), mode_t(modusDat)) == 0);
    QVERIFY(::chmod(QFile::encodeName(txc).constData(), mode_t(modusTxc)) == 0);

    // lstat does not follow links, so the mode belongs to the very entry named. The mask removes
    // the file type and keeps the permission bits; -1 on failure matches no expected mode.
    const auto modus = [](const QString &pfad) {
        struct stat info {};
        return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    u.speicher.AuktionenLaden();
    // Goes through the three ways of writing one after another: save, removal and cookies. Mode
    // and link must survive each of them, as the next starts from what the last one left.
    QCOMPARE(u.speicher.AuktionSpeichern(u"500<S>Neu<S>24.12.24 12:30:00<S>3<S>Auto"_s), std::optional(false));
    u.speicher.AuktionenLaden();
    u.speicher.AuktionenEntfernen(u"100<S>"_s);
    u.speicher.AuktionenLaden();
    u.speicher.setCookie(1, u"neu"_s);
    u.speicher.CookiesSpeichern();

    QCOMPARE(dateiBytes(dat), alsDatei({"<SPR>", B, C, "500<S>Neu<S>24.12.24 12:30:00<S>3<S>Auto", D}));
    // Once A is gone, row 1 is B, so "neu" replaces B's "Leer".
    QCOMPARE(dateiBytes(txc), alsDatei({"neu", "sC", "Leer", "sD"}));
    QCOMPARE(modus(dat), modusDat);
    QCOMPARE(modus(txc), modusTxc);
    QCOMPARE(QFileInfo(u.dat()).isSymLink(), verknüpft);
    QCOMPARE(QFileInfo(u.txc()).isSymLink(), verknüpft);
    // Any temporary or backup file named after DataBas would turn up in this list, and the folder
    // of the link targets is checked for leftovers too.
    const QStringList reste = QDir(u.dir.path()).entryList({u"DataBas.*"_s}, QDir::Files | QDir::System);
    QCOMPARE(reste, QStringList({u"DataBas.dat"_s, u"DataBas.txc"_s}));
    QCOMPARE(QDir(anderswo.path()).entryList(QDir::Files).size(), verknüpft ? 2 : 0);
}

void AuktionsSpeicherTest::newCookieFile_onlyForItsOwner()
{
    SpeicherUmgebung u;
    u.speicher.AuktionenLaden();
    QVERIFY(u.speicher.AuktionSpeichern(text(A)).has_value());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(u.txc()).constData(), &info), 0);
    // Cookies can carry a login, so the file must be created for its owner alone. There is no
    // earlier file here whose mode could be taken over.
    QCOMPARE(int(info.st_mode & 0777), 0600);
}

void AuktionsSpeicherTest::hugeField_listShowsItsStart()
{
    SpeicherUmgebung u;
    // Title and status are both longer than what the list may show, so that cutting just the title
    // would not be enough.
    const QByteArray titel(3'000'000, 'x');
    const QByteArray satz = "5<S>" + titel + "<S>24.12.24 13:00:00<S>1<S>" + QByteArray(5000, 'A');
    QVERIFY(dateiSchreiben(u.dat(), alsDatei({"<SPR>", A, satz})));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 2);
    QCOMPARE(u.tabelle.zeile(2).AuktionsNr, u"5"_s);
    // Applies to the text handed to views, which would have to lay out millions of characters
    // otherwise; the limit is 1000 characters in any column.
    for (int spalte = 0; spalte < AuktionsTabelle::SpaltenAnzahl; ++spalte) {
        const QString gezeigt = u.tabelle.data(u.tabelle.index(1, spalte)).toString();
        QVERIFY(gezeigt.size() <= 1000);
    }
    QCOMPARE(u.tabelle.data(u.tabelle.index(1, AuktionsTabelle::Titel)).toString(), QString(1000, u'x'));
    QCOMPARE(u.tabelle.data(u.tabelle.index(1, AuktionsTabelle::Status)).toString(), QString(1000, u'A'));
    // A short text must come through whole and without filling.
    QCOMPARE(u.tabelle.data(u.tabelle.index(0, AuktionsTabelle::Titel)).toString(), u"Kamera"_s);
    // The file keeps all of it.
    QVERIFY(u.speicher.AuktionSpeichern(u"7<S>T<S>24.12.24 14:00:00<S><S>Auto"_s).has_value());
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", A, satz, "7<S>T<S>24.12.24 14:00:00<S><S>Auto"}));
}

void AuktionsSpeicherTest::foreignBytes_surviveSaveAndRemove()
{
    SpeicherUmgebung u;
    // Bytes Windows-1252 leaves open, UTF-8 text, control characters.
    const QByteArray fremd = QByteArray("150<S>\x81\x8D\x8F\x90\x9D G\xC3\xA4rten \x01\x7F\xFF<S>24.12.24 11:00:00<S>2<S>Auto");
    const QByteArray fremdesCookie = QByteArray("s=\x81\xC3\xA4\xFE");
    QVERIFY(dateiSchreiben(u.dat(), alsDatei({"<SPR>", A, fremd, B})));
    QVERIFY(dateiSchreiben(u.txc(), alsDatei({"sA", fremdesCookie, "sB"})));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 3);

    // Ends last of all, so the foreign record is neither moved nor replaced, just copied.
    const QByteArray neu = "500<S>Neu<S>26.12.24 11:00:00<S>3<S>Auto";
    QCOMPARE(u.speicher.AuktionSpeichern(text(neu)), std::optional(false));
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", A, fremd, B, neu}));
    QCOMPARE(u.txcBytes(), alsDatei({"sA", fremdesCookie, "sB", "Leer"}));

    u.speicher.AuktionenLaden();
    u.speicher.AuktionenEntfernen(u"100<S>"_s);
    QCOMPARE(u.datBytes(), alsDatei({"<SPR>", fremd, B, neu}));
    QCOMPARE(u.txcBytes(), alsDatei({fremdesCookie, "sB", "Leer"}));

    // Checks the cookie write on its own: after loading, with no change in between, the odd bytes
    // must come out as they went in.
    u.speicher.AuktionenLaden();
    u.speicher.CookiesSpeichern();
    QCOMPARE(u.txcBytes(), alsDatei({fremdesCookie, "sB", "Leer"}));
}

void AuktionsSpeicherTest::hundredThousandRecords_load()
{
    SpeicherUmgebung u;
    QByteArray datei = "<SPR>\r\n";
    QByteArray cookies;
    // The records lie one minute apart and are already in order, so the expected position of the
    // record added later can be told exactly.
    const QDateTime anfang(QDate(2025, 1, 1), QTime(0, 0));
    for (int i = 0; i < 100000; ++i) {
        datei += QByteArray::number(1000000 + i) + "<S>Artikel " + QByteArray::number(i) + "<S>"
            + anfang.addSecs(i * 60).toString(u"dd.MM.yy HH:mm:ss"_s).toLatin1() + "<S>" + QByteArray::number(i % 50)
            + ",5<S>" + (i % 2 ? "Auto" : "Manuell") + "\r\n";
        cookies += "c" + QByteArray::number(i) + "\r\n";
    }
    QVERIFY(dateiSchreiben(u.dat(), datei));
    QVERIFY(dateiSchreiben(u.txc(), cookies));

    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 100000);
    // The last record has i = 99999: the number is 1000000 + 99999, the bid is 99999 % 50 = 49
    // with ",5" and so 4950 cents, and an odd i gives Auto.
    const AuctionEntry &letzte = u.tabelle.zeile(100000);
    QCOMPARE(letzte.AuktionsNr, u"1099999"_s);
    QCOMPARE(letzte.MeinGebot.value_or(Betrag(-1)).cent(), qint64(4950));
    QCOMPARE(letzte.zustand, Zustand::Auto);
    QCOMPARE(letzte.EndzeitDatum, anfang.addSecs(99999 * 60));
    QCOMPARE(u.speicher.cookie(100000), u"c99999"_s);

    // A save into it keeps every record.
    QCOMPARE(u.speicher.AuktionSpeichern(u"7<S>Neu<S>01.01.25 00:00:30<S><S>Manuell"_s), std::optional(false));
    const QByteArray danach = u.datBytes();
    // One header line, the 100000 old records and the new one make 100002 line ends.
    QCOMPARE(danach.count("\r\n"), 100002);
    QVERIFY(danach.startsWith("<SPR>\r\n1000000<S>Artikel 0<S>01.01.25 00:00:00<S>0,5<S>Manuell\r\n"
                              "7<S>Neu<S>01.01.25 00:00:30<S><S>Manuell\r\n1000001<S>"));
    // The first cookie line, "c0" with CR LF, is 4 bytes long. Skipping it leaves all the others,
    // which must follow the inserted "Leer" unchanged.
    QCOMPARE(u.txcBytes(), "c0\r\nLeer\r\n" + cookies.mid(4));
}

// Every row written back through the save path from its values gives the file it came from,
// byte for byte, in the spelling the program writes. Records in another spelling (a short
// amount, a four-digit year) read as the same values but are written in the program's
// spelling: the store keeps such a record's bytes until the record itself is saved.
void AuktionsSpeicherTest::load_endTimeIsShownAsStored_data()
{
    QTest::addColumn<QByteArray>("endzeit");
    QTest::addColumn<QDateTime>("utc");
    // Builds the expected instant in UTC, so the comparison does not rest on the same local-time
    // conversion that is being tested. The order is day, month, year, as in the file.
    const auto utc = [](int tag, int monat, int jahr, int stunde, int minute) {
        return QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute), QTimeZone::utc());
    };
    // In winter German time is one hour ahead of UTC: 10:00 becomes 9:00. The three spellings of
    // this end must give the same instant.
    QTest::newRow("two-digit year") << QByteArray("05.01.27 10:00:00") << utc(5, 1, 2027, 9, 0);
    QTest::newRow("four-digit year") << QByteArray("05.01.2027 10:00:00") << utc(5, 1, 2027, 9, 0);
    QTest::newRow("without seconds") << QByteArray("5.1.2027 10:00") << utc(5, 1, 2027, 9, 0);
    // In summer the difference is two hours: 12:00 becomes 10:00 UTC.
    QTest::newRow("summer time") << QByteArray("01.07.27 12:00:00") << utc(1, 7, 2027, 10, 0);
    // The clock skips from 02:00 to 03:00: the hour is read on the winter clock, and stays.
    QTest::newRow("in the spring-forward gap") << QByteArray("28.03.27 02:30:00") << utc(28, 3, 2027, 1, 30);
}

// With the countdown off the list shows the end as the file has it, and the row writes it back.
void AuktionsSpeicherTest::load_endTimeIsShownAsStored()
{
    QFETCH(QByteArray, endzeit);
    QFETCH(QDateTime, utc);
    // Not used again by name: it has to live for the whole test, as the expected instants hold
    // only under German time.
    const DeutscheZeit zeit;
    SpeicherUmgebung u;
    const QByteArray satz = "100<S>Kamera<S>" + endzeit + "<S>12,50<S>Auto";
    QVERIFY(dateiSchreiben(u.dat(), alsDatei({"<SPR>", satz})));
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), 1);
    // Compares the shown text with the stored bytes, so an end without seconds or with a
    // four-digit year must not be reformatted.
    QCOMPARE(Spaltentext(u.tabelle, 1, AuktionsTabelle::Endzeit), text(endzeit));
    QCOMPARE(u.tabelle.zeile(1).EndzeitDatum, utc);
    // Building the line from the row's values must also give the stored spelling, even for the
    // hour that the clock skips.
    QCOMPARE(AuktionsSpeicher::Satzzeile(u.tabelle.zeile(1)), text(satz));
}

void AuktionsSpeicherTest::roundTrip_rowsWriteTheFileBack_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QByteArray>("danach"); // after every row was written back

    const QByteArray bom = "\xEF\xBB\xBF";
    // Amounts are spelled with two decimals here, as the program writes them; otherwise even a
    // correct rewrite would differ from the original.
    const QByteArray a = "100<S>Kamera<S>24.12.24 10:00:00<S>12,50<S>Auto";
    const QByteArray c = "4123<S>Uhr<S>24.12.24 12:30:00<S>7,50<S>Auto";
    const QByteArray d = "300<S>Buch<S>25.12.24 09:00:00<S>1,00<S>Manuell";
    const QByteArray u = "210<S>Ger\xC3\xA4t \xE2\x82\xAC<S>24.12.24 12:00:00<S><S>Manuell";
    const QByteArray sommer = "400<S>Sommer<S>01.07.25 12:00:00<S>1234,56<S>H. B.";
    // On this night 02:30 occurs twice on the German clock. Whichever of the two is meant, the
    // text must come back as it was.
    const QByteArray zurück = "401<S>Doppelte Stunde<S>26.10.25 02:30:00<S>0,99<S>Auto";
    const QByteArray kaputt = "777<S>Kaputt<S>bald<S>5<S>Auto";
    // The explicit length is needed again because of the zero byte in the title.
    const QByteArray fremd("150<S>a\0b\x01\x7F<S>24.12.24 11:00:00<S><S>Auto", 41);
    const QByteArray windows = alsDatei({"<SPR>", a, B, c, d, sommer, zurück});
    QTest::newRow("Windows-1252") << windows << windows;
    const QByteArray utf8 = bom + alsDatei({"<SPR>", a, u, c, d, sommer, zurück});
    QTest::newRow("UTF-8") << utf8 << utf8;
    // A save puts a record before the first one that ends after it, behind any other lines.
    const QByteArray ungerade = alsDatei({"<SPR>", "<SPR>rest", kaputt, "\x81\x8D\x90", a, fremd, B, d});
    // Neither the header with text behind it, nor the damaged record, nor the line of bare high
    // bytes becomes a row, so none of them is saved. They must stay in front of the records
    // nonetheless.
    QTest::newRow("odd lines between the records") << ungerade << ungerade;
    // Has no rows and therefore no saves; it shows that loading does not alter the file.
    QTest::newRow("empty list") << alsDatei({"<SPR>"}) << alsDatei({"<SPR>"});

    // The end stays as it was written; amounts are written in the one form.
    const QByteArray c2 = "4123<S>Uhr<S>24.12.2024 12:00:00<S>7,50<S>Auto";
    // Amounts change to the two-decimal form, while the four-digit year in c2 stays, since the end
    // is written back as it was read.
    QTest::newRow("other spellings") << alsDatei({"<SPR>", A, C, D}) << alsDatei({"<SPR>", a, c2, d});
    // Every save writes CR LF and leaves out blank lines and repeated header lines.
    QTest::newRow("line feeds and blank lines") << "<SPR>\n" + a + "\n\n<SPR>\r" + d
                                                << alsDatei({"<SPR>", a, d});
}

void AuktionsSpeicherTest::roundTrip_rowsWriteTheFileBack()
{
    QFETCH(QByteArray, datei);
    QFETCH(QByteArray, danach);
    const DeutscheZeit zeit;
    SpeicherUmgebung u;
    QVERIFY(dateiSchreiben(u.dat(), datei));
    u.speicher.AuktionenLaden();

    // A copy of the rows is needed: the reload further down replaces the table's content, and the
    // old values are compared with the new ones after that.
    QList<AuctionEntry> zeilen;
    for (int zeile = 1; zeile <= u.tabelle.anzahl(); ++zeile)
        zeilen.append(u.tabelle.zeile(zeile));
    // Saves them one at a time without reloading. Each save must answer true, as a record written
    // back with its own end has no reason to move; as_const keeps the loop from detaching the
    // list.
    for (const AuctionEntry &e : std::as_const(zeilen))
        QCOMPARE(u.speicher.AuktionSpeichern(AuktionsSpeicher::Satzzeile(e)), std::optional<bool>(true));
    QCOMPARE(u.datBytes(), danach);

    // What was written reads back as the same values.
    u.speicher.AuktionenLaden();
    QCOMPARE(u.tabelle.anzahl(), zeilen.size());
    for (int zeile = 1; zeile <= u.tabelle.anzahl(); ++zeile) {
        const AuctionEntry &e = u.tabelle.zeile(zeile);
        // Compares through Satzzeile, which covers the written fields in one go: a value that
        // changed on the way through the file would give a different line.
        QCOMPARE(AuktionsSpeicher::Satzzeile(e), AuktionsSpeicher::Satzzeile(zeilen.at(zeile - 1)));
        QCOMPARE(e.satz, zeilen.at(zeile - 1).satz);
    }
}

// The tests need an event loop for timers and models but no windows, so they also run without a
// display.
QTEST_GUILESS_MAIN(AuktionsSpeicherTest)
#include "tst_auktionsspeicher.moc"
