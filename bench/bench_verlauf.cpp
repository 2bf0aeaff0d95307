// What writing the history costs the monitor: the list of 1,000 rows is passed every 140 ms as
// the timer would, the history already holds 100,000 rows, and between passes one row is
// written, as a page after an end or a bid's outcome does. Prints the median and the worst of
// 1,000 writes of a new row, of 1,000 rewrites of a row through the history's writer (the page
// after the end with a new price), and of the pass itself; and the new rows once more with the
// database flushed on every commit (synchronous=FULL) for comparison with the NORMAL the
// program uses; and the checkpoint that the program runs outside the bid phases, not in a write.
// Not a test: run it by hand.
#include "datenbank.h"
#include "monitoraufbau.h"
#include "verlaufsdatenbank.h"
#include "verlaufsschreiber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {
constexpr int Zeilen = 100000;
constexpr int Schreibvorgänge = 1000;
constexpr qint64 Takt = 140;

Verlaufseintrag eintrag(qint64 nummer)
{
    Verlaufseintrag e;
    e.nummer = QString::number(nummer);
    e.titel = u"Gebrauchte Digitalkamera mit Zubehör, Nr. "_s + e.nummer;
    e.ende = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(nummer * 97);
    e.meinGebot = Betrag(1000 + nummer % 50000);
    e.endpreis = Betrag(900 + nummer % 60000);
    e.gebote = nummer % 40;
    e.hoechstbieter = u"k***r"_s;
    e.ausgang = nummer % 3 ? Ausgang::Überboten : Ausgang::Gewonnen;
    return e;
}

void vorfüllen(Datenbank &datenbank)
{
    datenbank.schreiben(u"Vorfüllen"_s, [](QSqlQuery &q) {
        q.prepare(u"INSERT INTO verlauf (nummer, titel, ende, mein_gebot_cent, endpreis_cent, gebote, ausgang, "
                  "geschrieben) VALUES (?, ?, ?, ?, ?, ?, ?, '2026-12-15T11:00:00.000Z')"_s);
        for (int i = 0; i < Zeilen; ++i) {
            const Verlaufseintrag e = eintrag(i);
            q.addBindValue(e.nummer);
            q.addBindValue(e.titel);
            q.addBindValue(e.ende.toString(Qt::ISODateWithMs));
            q.addBindValue(e.meinGebot->cent());
            q.addBindValue(e.endpreis->cent());
            q.addBindValue(e.gebote);
            q.addBindValue(AusgangWort(e.ausgang));
            if (!q.exec())
                return false;
        }
        return true;
    });
}

struct Messung
{
    std::vector<double> wand;
    std::vector<double> cpu;
};

void ausgeben(const char *was, const Messung &m)
{
    std::printf("%-52s wall median %.3f ms, worst %.3f ms; CPU median %.3f ms, worst %.3f ms\n", was, median(m.wand),
                *std::max_element(m.wand.begin(), m.wand.end()), median(m.cpu),
                *std::max_element(m.cpu.begin(), m.cpu.end()));
}

// Passes the list and, after each pass, does one write; times both apart. Every 100 writes the
// journal is moved into the file, as the program does outside the bid phases: timed apart too.
void messen(Monitoraufbau &aufbau, Datenbank &datenbank, const std::function<void(int)> &schreiben,
            Messung &schreibzeit, Messung *durchlauf, Messung &aufräumen)
{
    for (int i = 0; i < Schreibvorgänge; ++i) {
        if (i % 100 == 99) {
            QElapsedTimer t;
            const double cpu = cpuMs();
            t.start();
            datenbank.aufräumen();
            aufräumen.wand.push_back(t.nsecsElapsed() / 1e6);
            aufräumen.cpu.push_back(cpuMs() - cpu);
        }
        aufbau.uhr.m_jetzt = aufbau.uhr.m_jetzt.addMSecs(Takt);
        QElapsedTimer t;
        double cpu = cpuMs();
        t.start();
        aufbau.lauf.Durchlauf();
        if (durchlauf) {
            durchlauf->wand.push_back(t.nsecsElapsed() / 1e6);
            durchlauf->cpu.push_back(cpuMs() - cpu);
        }
        cpu = cpuMs();
        t.restart();
        schreiben(i);
        schreibzeit.wand.push_back(t.nsecsElapsed() / 1e6);
        schreibzeit.cpu.push_back(cpuMs() - cpu);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Monitoraufbau aufbau(1000);
    aufbau.lauf.Durchlauf();
    Datenbank datenbank(aufbau.ordner.datei(Datenbank::dateiName()), aufbau.uhr, &aufbau.log);
    if (!datenbank.öffnen())
        return 1;
    vorfüllen(datenbank);
    datenbank.aufräumen();
    Verlaufsdatenbank verlauf(datenbank, aufbau.uhr);
    Verlaufsschreiber schreiber(aufbau.tabelle, verlauf, aufbau.uhr, aufbau.seitenzeit);

    Messung neu;
    Messung pass;
    Messung aufräumen;
    messen(aufbau, datenbank, [&](int i) { verlauf.schreiben(eintrag(Zeilen + i)); }, neu, &pass, aufräumen);

    // The first row has ended: each page after its end brings a new price.
    const QString nummer = aufbau.tabelle.zeile(1).AuktionsNr;
    Messung umschreiben;
    messen(
        aufbau, datenbank,
        [&](int i) {
            Seitenstand stand = Seitenstand::von(aufbau.tabelle.zeile(1));
            stand.Preis = Betrag(100000 + i);
            aufbau.tabelle.seiteGelesen(nummer, stand);
            schreiber.seiteNachEnde(nummer, u"k***r"_s);
        },
        umschreiben, nullptr, aufräumen);

    QSqlQuery(datenbank.verbindung()).exec(u"PRAGMA synchronous=FULL"_s);
    Messung voll;
    Messung aufräumenVoll;
    messen(aufbau, datenbank, [&](int i) { verlauf.schreiben(eintrag(Zeilen + Schreibvorgänge + i)); }, voll,
           nullptr, aufräumenVoll);

    std::printf("History of %d rows, list of %d rows, one write after each pass:\n", Zeilen, aufbau.tabelle.anzahl());
    ausgeben("new row (synchronous=NORMAL)", neu);
    ausgeben("rewrite through the history's writer (NORMAL)", umschreiben);
    ausgeben("new row (synchronous=FULL, for comparison)", voll);
    ausgeben("the monitor pass itself", pass);
    ausgeben("moving the journal into the file, every 100 writes", aufräumen);
    return 0;
}
