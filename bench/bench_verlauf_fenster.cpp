// The window "Verlauf" over 100,000 history rows in the program's database: opened (the rows
// read from the database into its model and the list drawn), sorted by three columns, a filter typed letter by letter, an outcome chosen, the
// chart drawn and the rows shown exported. Prints each step's wall time in milliseconds.
// Not a test: run it by hand (QT_QPA_PLATFORM=offscreen works).
#include "datenbank.h"
#include "rotationsumgebung.h"
#include "verlaufcsv.h"
#include "verlaufsdatenbank.h"
#include "verlaufsdiagramm.h"
#include "verlaufsfenster.h"
#include "wiederaufnahme.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Serves both as the row count and as the modulus that keeps the sample's auction numbers
// distinct.
constexpr int Zeilen = 100000;

// Builds the same pattern on each run, newest row first: the fields cycle through i with different
// periods, and the ends run backwards from 60 s before jetzt.
QList<Verlaufseintrag> verlauf(const QDateTime &jetzt)
{
    const QStringList dinge{u"Digitalkamera"_s, u"Objektiv"_s, u"Lötstation"_s, u"Stativ"_s, u"Kameratasche"_s};
    const Ausgang ausgänge[] = {Ausgang::Gewonnen, Ausgang::Überboten, Ausgang::Überboten, Ausgang::NichtGeboten,
                                Ausgang::Fehler, Ausgang::Gelöscht};
    QList<Verlaufseintrag> liste;
    liste.reserve(Zeilen);
    for (int i = 0; i < Zeilen; ++i) {
        Verlaufseintrag e;
        // 7919 shares no factor with 100,000, so the remainders hit each value once: numbers stay
        // unique but unsorted, e.g. i = 1 gives 3000007919 and i = 13 gives 3000002947.
        e.nummer = QString::number(3000000000LL + i * 7919LL % Zeilen);
        e.titel = dinge.at(i % dinge.size()) + u" mit Zubehör, Nr. "_s + QString::number(i);
        // Five years of history, one row every 26 minutes or so.
        e.ende = jetzt.addSecs(-static_cast<qint64>(i) * 1577 - 60).toUTC();
        // Überboten stands twice in the array, so a third of the rows get it and about a sixth
        // each other outcome.
        e.ausgang = ausgänge[i % 6];
        e.meinGebot = Betrag((i % 500) * 100 + 99);
        // Steps of 37 modulo 600 scatter the prices, so sorting by them has work to do: i = 1
        // gives 3750, i = 17 gives 2950.
        e.endpreis = Betrag((i * 37 % 600) * 100 + 50);
        e.gebote = i % 40;
        e.hoechstbieter = u"b***r"_s;
        // Only rows with these two outcomes, half of the sample, get a lead time, from 3900 to
        // 4099 ms; the rest keep the field's default.
        if (e.ausgang == Ausgang::Gewonnen || e.ausgang == Ausgang::Überboten)
            e.vorEndeMs = 3900 + i % 200;
        liste.append(e);
    }
    return liste;
}

// Returns milliseconds for the step plus one round of the pending events; whatever a timer
// triggers later is not included.
double zeit(const std::function<void()> &schritt)
{
    QElapsedTimer t;
    t.start();
    schritt();
    // What the step leaves to the event loop (layout, painting) belongs to it.
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RotationsUmgebung u;
    // Just the header line, so the auction list itself stays empty and the history is the only
    // load.
    u.laden("<SPR>\r\n");
    Auktionsaufnahme aufnahme{u.uhr, u.log, u.speicher, u.löscher, u.abruf, u.ordner.temp()};
    Wiederaufnahme wiederaufnahme{u.uhr, u.log, u.tabelle, aufnahme, [](const QString &) {}};
    Datenbank datenbank{u.ordner.datei(Datenbank::dateiName()), u.uhr, &u.log};
    if (!datenbank.öffnen()) {
        std::fprintf(stderr, "Die Datenbank ließ sich nicht öffnen.\n");
        return 1;
    }
    Verlaufsdatenbank datenbankVerlauf{datenbank, u.uhr};
    QElapsedTimer schreiben;
    // Started before the sample is built, so the printed seconds cover building the rows as well
    // as writing them.
    schreiben.start();
    const QList<Verlaufseintrag> beispiele = verlauf(u.uhr.jetzt());
    for (const Verlaufseintrag &e : beispiele)
        datenbankVerlauf.schreiben(e);
    std::printf("Verlauf mit %d Zeilen in die Datenbank geschrieben, einzeln: %.1f s\n", Zeilen,
                schreiben.elapsed() / 1000.0);
    qsizetype exportiert = 0;
    // Both callbacks capture locals by reference, so exportiert and datenbankVerlauf have to be
    // declared before the window and thus outlive it.
    VerlaufsFenster fenster{{u.uhr, wiederaufnahme, [&datenbankVerlauf] { return datenbankVerlauf.alle(); },
                             [&exportiert](const QString &pfad, const QList<Verlaufseintrag> &gezeigt) {
                                 exportiert = gezeigt.size();
                                 return VerlaufCsv::dateiSchreiben(gezeigt, pfad);
                             }}};

    std::printf("Verlauf mit %d Zeilen (ms)\n", Zeilen);
    const double öffnen = zeit([&] { fenster.show(); });
    std::printf("  geöffnet (aus der Datenbank gelesen, Liste gezeichnet): %8.1f, %d Zeilen\n", öffnen,
                fenster.liste()->model()->rowCount());
    // Ende comes last, so the steps below run with the view sorted ascending by end time.
    for (const auto &[spalte, name] : {std::pair{int(Verlaufsmodell::Titel), "Titel"},
                                       std::pair{int(Verlaufsmodell::Endpreis), "Endpreis"},
                                       std::pair{int(Verlaufsmodell::Ende), "Ende"}}) {
        std::printf("  sortiert nach %-8s:                     %8.1f\n", name,
                    zeit([&] { fenster.liste()->sortByColumn(spalte, Qt::AscendingOrder); }));
    }
    const QString getippt = u"Nr. 123"_s;
    double tippen = 0;
    double langster = 0;
    // Sets the prefixes "N", "Nr", up to "Nr. 123" in turn. The first four occur in all sample
    // titles, the full text in 111 of them (123, 1230 to 1239, 12300 to 12399).
    for (qsizetype n = 1; n <= getippt.size(); ++n) {
        const double ms = zeit([&] { fenster.suche()->setText(getippt.left(n)); });
        tippen += ms;
        langster = std::max(langster, ms);
    }
    std::printf("  Filter \"%s\" getippt, %lld Tasten:       %8.1f (längste %.1f), %d Zeilen\n",
                qPrintable(getippt), static_cast<long long>(getippt.size()), tippen, langster,
                fenster.liste()->model()->rowCount());
    std::printf("  Filter geleert:                             %8.1f\n", zeit([&] { fenster.suche()->clear(); }));
    std::printf("  Ausgang \"gewonnen\" gewählt:                 %8.1f\n", zeit([&] {
                    // The entry is looked up by its visible text; if the wording differed,
                    // findText would return -1 and the box would end up with no selection.
                    fenster.ausgangWahl()->setCurrentIndex(fenster.ausgangWahl()->findText(u"gewonnen"_s));
                }));
    // Put back outside zeit(), so that the chart is not drawn with "gewonnen" still chosen.
    fenster.ausgangWahl()->setCurrentIndex(0);
    std::printf("  Diagramm gezeichnet:                        %8.1f\n",
                zeit([&] { fenster.seiten()->setCurrentWidget(fenster.diagramm()); }));
    // Auctions ending while the window is open: each row is written and shown as the program does.
    QObject::connect(&datenbankVerlauf, &Verlaufsdatenbank::geaendert, &fenster, [&](const QString &nummer) {
        // The signal carries only the number, so the row is read back from the database before the
        // window shows it.
        fenster.zeileGeändert(nummer, datenbankVerlauf.eintrag(nummer));
    });
    fenster.seiten()->setCurrentIndex(0);
    std::vector<double> neue;
    for (int i = 0; i < 100; ++i) {
        Verlaufseintrag e = beispiele.first();
        neue.push_back(zeit([&] {
            // Numbers from 4000000000 lie above the sample's highest, 3000099999, so these are new
            // rows and not rewrites.
            e.nummer = QString::number(4000000000LL + i);
            e.ende = u.uhr.jetzt().addSecs(i).toUTC();
            datenbankVerlauf.schreiben(e);
        }));
    }
    std::sort(neue.begin(), neue.end());
    // Index 50 of the 100 sorted times, the upper of the two middle values; back() is the slowest.
    std::printf("  eine Zeile geschrieben und gezeigt:          %8.1f Median, %.1f schlechteste von 100\n",
                neue.at(neue.size() / 2), neue.back());
    fenster.seiten()->setCurrentWidget(fenster.diagramm());
    // Calls the update directly instead of waiting for the pause; painting still pending from the
    // page switch is counted here too.
    std::printf("  Diagramm nach einer Pause nachgezogen:      %8.1f\n", zeit([&] { fenster.diagrammTakt(); }));
    // Run before the printf, since the order in which arguments are evaluated is unspecified and
    // both exportiert and the file size are valid only after the export.
    const double export_ms = zeit([&] { fenster.exportieren(u.dir.filePath(u"verlauf.csv"_s)); });
    std::printf("  exportiert:                                 %8.1f, %lld Zeilen, %lld Bytes\n", export_ms,
                static_cast<long long>(exportiert),
                static_cast<long long>(QFileInfo(u.dir.filePath(u"verlauf.csv"_s)).size()));
    return 0;
}
