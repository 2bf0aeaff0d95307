// The rules of the connection window for each kind of connection, with a stand-in dial-up
// service and echo.

#include "debuglog.h"
#include "echoattrappe.h"
#include "einstellungen.h"
#include "einwahlattrappe.h"
#include "testhilfen.h"
#include "vaufbau.h"
#include "vaufbaufenster.h"
#include "verbindungszustand.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Each test gets a fresh set of objects from init() and fills it with laden(). The slots behind
// the timers, Timer1Takt(), Ping_TimerTakt() and PrüftimerTakt(), are mostly called by hand, and
// the clock moves only through uhr.vor(), so a test decides what happens in which step. The result
// of an echo check still arrives through the event loop, which is why those checks use
// QTRY_VERIFY.
class VAufbauTest : public QObject
{
    Q_OBJECT

    TestEinstellungsOrdner m_einstellungsOrdner;
    QTemporaryDir m_daten;

    // The order of the members is part of the setup: C++ builds them as declared and destroys them
    // in reverse. log needs uhr, v holds on to everything above it, and fenster needs v, so the
    // window goes first when the set is torn down.
    struct Aufbau
    {
        explicit Aufbau(const QString &logDatei)
            : log(uhr, logDatei)
            , v(zustand, netz, echo, einstellungen, meldungen, uhr, log)
            , fenster(v)
        {
        }
        TestUhr uhr;
        MeldungenProtokoll meldungen;
        Einstellungen einstellungen;
        DebugLog log;
        Verbindungszustand zustand;
        EinwahlAttrappe netz;
        EchoAttrappe echo;
        VAufbau v;
        VAufbauFenster fenster;
    };
    // Exists from init() to cleanup(). A test that needs a special starting state changes it
    // through m_a before it calls laden().
    std::unique_ptr<Aufbau> m_a;

    // Loads the window in the given kind of connection, with the reference host on loopback.
    Aufbau &laden(int art, const QStringList &einträge = {})
    {
        // The window and its logic are already built at this point, so settings and dial-up
        // entries have to be in place before Einladen() takes them over. The one PrüftimerTakt()
        // afterwards stands for the first tick of that timer.
        m_a->einstellungen.schreiben(Einstellung::VerbindugsModus, art);
        m_a->einstellungen.schreiben(Einstellung::ReferenzHost, u"127.0.0.1"_s);
        m_a->netz.Einträge = einträge;
        m_a->v.Einladen();
        m_a->v.PrüftimerTakt();
        return *m_a;
    }

    // Reports one open connection with the handle "aktiv/1", named after the first entry. value(0)
    // yields an empty name if there are no entries, where at(0) would assert. The logic notices
    // the change only at the next Timer1Takt().
    static void verbinden(Aufbau &a)
    {
        a.netz.Offen = {{u"aktiv/1"_s, a.netz.Einträge.value(0)}};
    }

private Q_SLOTS:
    void init()
    {
        // Has to come before the new Aufbau, so that its Einstellungen member starts without the
        // values the previous test stored.
        TestEinstellungsOrdner::leeren();
        m_a = std::make_unique<Aufbau>(m_daten.filePath(u"fehlerM.txt"_s));
    }
    void cleanup() { m_a.reset(); }

    void lan_knoepfeAusUndErsterPingNach100ms();
    void pingErfolg_abstandJeArt_data();
    void pingErfolg_abstandJeArt();
    void pingFehler_data();
    void pingFehler();
    void pingErgebnis_nachVerbindungsende_verworfen();
    void analogVonHand_sperrtAuflegenDesMonitors_data();
    void analogVonHand_sperrtAuflegenDesMonitors();
    void automatischeWahl_nachZweiSekunden_data();
    void automatischeWahl_nachZweiSekunden();
    void unbekannterEintrag_wirdNichtGewaehlt();
    void artWahl_data();
    void artWahl();
    void listenPosition_data();
    void listenPosition();
    void schliessen_ohneArt_bleibtOffenUndZeigtHinweis();
    void ohneArt_imNetz_lanVorgewaehltErstBeimSchliessenGespeichert_data();
    void ohneArt_imNetz_lanVorgewaehltErstBeimSchliessenGespeichert();
    void ohneFenster_vorschlagGenommen_data();
    void ohneFenster_vorschlagGenommen();
};

// LAN counts as connected without any dial-up connection: verbinden() is not called here, yet the
// first Timer1Takt() starts the ping timer.
void VAufbauTest::lan_knoepfeAusUndErsterPingNach100ms()
{
    Aufbau &a = laden(Verbindungszustand::Lan, {u"T-DSL"_s});
    QVERIFY(a.v.Timer1.isActive());
    QCOMPARE(a.v.Timer1.interval(), 300);
    QCOMPARE(a.v.Prüftimer.interval(), 300);
    QVERIFY(!a.v.Ping_Timer.isActive());

    a.v.Timer1Takt();
    QVERIFY(!a.fenster.Verbinden->isEnabled());
    QVERIFY(!a.fenster.Auflegen->isEnabled());
    QVERIFY(!a.fenster.VerbindungenCom->isEnabled());
    QVERIFY(a.fenster.LAN_OP->isChecked());
    QVERIFY(a.v.Ping_Timer.isActive());
    QCOMPARE(a.v.Ping_Timer.interval(), 100);

    a.v.Ping_TimerTakt();
    // The timer rests while a check runs. Its next interval is set only when the result is in, so
    // two checks cannot overlap.
    QVERIFY(!a.v.Ping_Timer.isActive());
    QTRY_VERIFY(a.zustand.InternetDa);
    QCOMPARE(a.fenster.onoff->text(), u"Verbunden"_s);
    QCOMPARE(a.echo.ziele, (QList<QHostAddress>{QHostAddress(u"127.0.0.1"_s), QHostAddress(u"127.0.0.1"_s)}));
    QCOMPARE(a.echo.gesendeteDaten, QByteArray("Test Text"));
    QCOMPARE(a.echo.zeitLimit, 3000);
    QCOMPARE(a.v.Ping_Timer.interval(), 64000);

    // The watch leaves a running check alone.
    a.v.Timer1Takt();
    QCOMPARE(a.v.Ping_Timer.interval(), 64000);
    // The entry "T-DSL" exists, but LAN mode must not dial it.
    QVERIFY(a.netz.gewählt.isEmpty());
}

// The number of the kind picks the pause before the next check, in milliseconds: 1 gives 35000, 2
// gives 50000, 3 gives 64000. For kind 0 the expected 0 means that the timer stays off.
void VAufbauTest::pingErfolg_abstandJeArt_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("abstand");
    QTest::newRow("keine Art: bleibt aus") << 0 << 0;
    QTest::newRow("analog") << 1 << 35000;
    QTest::newRow("DSL") << 2 << 50000;
    QTest::newRow("LAN") << 3 << 64000;
}

void VAufbauTest::pingErfolg_abstandJeArt()
{
    QFETCH(int, art);
    QFETCH(int, abstand);
    Aufbau &a = laden(art, {u"T-DSL"_s});
    verbinden(a);
    a.v.Timer1Takt();
    a.v.Ping_TimerTakt();
    QTRY_VERIFY(a.zustand.InternetDa);
    QCOMPARE(a.v.Ping_Timer.isActive(), abstand > 0);
    // A stopped QTimer still returns the interval it was last given, so the value is compared only
    // where the timer should be running.
    if (abstand > 0)
        QCOMPARE(a.v.Ping_Timer.interval(), abstand);
}

// Two rules are crossed here. A failed check hangs up only if the program was online before and
// the kind is not analog, and only LAN reports a status text. An empty status stands for no signal
// at all.
void VAufbauTest::pingFehler_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("vorherDa");
    QTest::addColumn<bool>("auflegen");
    QTest::addColumn<QString>("status");
    QTest::newRow("LAN, war online") << 3 << true << true << u"Keine Internetverbindung"_s;
    QTest::newRow("LAN, war offline") << 3 << false << false << u"Keine Internetverbindung"_s;
    QTest::newRow("DSL, war online") << 2 << true << true << QString();
    QTest::newRow("DSL, war offline") << 2 << false << false << QString();
    QTest::newRow("analog, war online") << 1 << true << false << QString();
}

void VAufbauTest::pingFehler()
{
    QFETCH(int, art);
    QFETCH(bool, vorherDa);
    QFETCH(bool, auflegen);
    QFETCH(QString, status);
    Aufbau &a = laden(art, {u"T-DSL"_s});
    verbinden(a);
    a.echo.antwort = Echo::ZeitÜberschritten;
    // Set up before the first tick, so a status sent by Timer1Takt() itself would be counted too
    // and make the row fail.
    QSignalSpy statusSpy(&a.v, &VAufbau::Statusweitergabe);
    a.v.Timer1Takt();
    // Written after the tick and right before the check, so that the failure meets exactly the
    // earlier state the row names and the tick cannot change it.
    a.zustand.InternetDa = vorherDa;

    a.v.Ping_TimerTakt();
    // Waits for the end of the ping and not for the flag, because in the offline rows InternetDa
    // is false from the start and would end the wait too early.
    QTRY_VERIFY(!a.v.ping.läuft());
    QVERIFY(!a.zustand.InternetDa);
    // After a failure the next check follows in 4 seconds, for each kind alike, instead of the 35
    // to 64 seconds after a success.
    QCOMPARE(a.v.Ping_Timer.interval(), 4000);
    QVERIFY(a.v.Ping_Timer.isActive());
    // The request names the handle that verbinden() gave the open connection, not the entry
    // "T-DSL".
    QCOMPARE(a.netz.auflegenAngefragt, auflegen ? QStringList{u"aktiv/1"_s} : QStringList());
    QCOMPARE(statusSpy.size(), status.isEmpty() ? 0 : 1);
    if (!status.isEmpty())
        QCOMPARE(statusSpy.at(0).at(0).toString(), status);
}

void VAufbauTest::pingErgebnis_nachVerbindungsende_verworfen()
{
    Aufbau &a = laden(Verbindungszustand::Dsl, {u"T-DSL"_s});
    verbinden(a);
    a.v.Timer1Takt();
    a.v.Ping_TimerTakt();
    // The connection goes while the check runs.
    a.netz.Offen.clear();
    a.v.Timer1Takt();
    QTRY_VERIFY(!a.v.ping.läuft());
    QVERIFY(!a.zustand.InternetDa);
    QVERIFY(!a.v.Ping_Timer.isActive());
}

void VAufbauTest::analogVonHand_sperrtAuflegenDesMonitors_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("sperren");
    QTest::newRow("analog von Hand") << 1 << 1;
    QTest::newRow("DSL von Hand") << 2 << 0;
}

// The block signal belongs to the connection, not to the click: none is sent after dialling, one
// as soon as the analog connection stands, and no second one while it lasts. For DSL the count
// stays 0 throughout.
void VAufbauTest::analogVonHand_sperrtAuflegenDesMonitors()
{
    QFETCH(int, art);
    QFETCH(int, sperren);
    Aufbau &a = laden(art, {u"Modem"_s});
    QSignalSpy sperre(&a.v, &VAufbau::Trennen_block);
    a.v.Timer1Takt();
    QVERIFY(a.fenster.Verbinden->isEnabled());

    a.fenster.Verbinden->click();
    a.v.Timer1Takt();
    QCOMPARE(a.netz.gewählt, QStringList{u"Modem"_s});
    QCOMPARE(sperre.size(), 0);

    verbinden(a);
    a.v.Timer1Takt();
    QCOMPARE(sperre.size(), sperren);
    // The mark of a manual dial is used up by the connection it led to, so the further tick below
    // finds nothing left to announce.
    QVERIFY(!a.v.ManuellGewählt);
    QVERIFY(a.zustand.RasVerbunden);
    a.v.Timer1Takt();
    QCOMPARE(sperre.size(), sperren);

    // The connection drops: the monitor sees RasVerbunden clear and lifts its block.
    a.netz.Offen.clear();
    a.v.Timer1Takt();
    QVERIFY(!a.zustand.RasVerbunden);
    QCOMPARE(a.fenster.onoff->text(), u"Getrennt"_s);
}

// The second column is the number of seconds from the dial to AuflegeFrist: 30 if the dial
// started, 10 if it could not be started.
void VAufbauTest::automatischeWahl_nachZweiSekunden_data()
{
    QTest::addColumn<bool>("startet");
    QTest::addColumn<double>("auflegeFrist");
    QTest::newRow("Wahl gestartet") << true << 30.0;
    QTest::newRow("Wahl nicht gestartet") << false << 10.0;
}

void VAufbauTest::automatischeWahl_nachZweiSekunden()
{
    QFETCH(bool, startet);
    QFETCH(double, auflegeFrist);
    Aufbau &a = laden(Verbindungszustand::Dsl, {u"Kabel"_s, u"T-DSL"_s});
    // QComboBox emits activated() only for a choice by the user, so the test emits it itself.
    // Position 1 is stored, which makes "T-DSL" and not "Kabel" the entry dialled below.
    a.fenster.VerbindungenCom->activated(1);
    QCOMPARE(a.einstellungen.lesen(Einstellung::Verbindung), 1);
    a.netz.wahlStartet = startet;

    a.v.VerbindungWahl(true);
    a.v.Timer1Takt();
    // The steps enclose the waiting time: at 1.9 seconds nothing is dialled, and 0.2 later, at 2.1
    // seconds, the dial has gone out.
    a.uhr.vor(1.9);
    a.v.Timer1Takt();
    QVERIFY(a.netz.gewählt.isEmpty());
    a.uhr.vor(0.2);
    a.v.Timer1Takt();
    QCOMPARE(a.netz.gewählt, QStringList{u"T-DSL"_s});
    // The clock has not moved since the tick that dialled, so the deadline can be compared without
    // a tolerance.
    QCOMPARE(a.v.conect.AuflegeFrist, a.uhr.sekundenSeitMitternacht() + auflegeFrist);

    // A dial that did not connect is not repeated until it is wished again.
    a.uhr.vor(auflegeFrist + 1);
    a.v.Timer1Takt();
    a.uhr.vor(3);
    a.v.Timer1Takt();
    QCOMPARE(a.netz.gewählt.size(), 1);
    a.v.VerbindungWahl(true);
    a.v.Timer1Takt();
    a.uhr.vor(2.1);
    a.v.Timer1Takt();
    QCOMPARE(a.netz.gewählt.size(), 2);
}

// Names are matched without regard to case, and the text is passed on as the caller wrote it:
// "t-dsl" finds "T-DSL" and is dialled as "t-dsl". An unknown or empty name leaves the count at 1.
void VAufbauTest::unbekannterEintrag_wirdNichtGewaehlt()
{
    Aufbau &a = laden(Verbindungszustand::Dsl, {u"T-DSL"_s});
    a.v.VerbindungStartenA(u"t-dsl"_s);
    QCOMPARE(a.netz.gewählt, QStringList{u"t-dsl"_s});
    a.v.VerbindungStartenA(u"Anderer"_s);
    a.v.VerbindungStartenA(QString());
    QCOMPARE(a.netz.gewählt.size(), 1);
}

// Each row's tag is also the expected label of the button, ampersand included. Renaming a row
// therefore breaks the test.
void VAufbauTest::artWahl_data()
{
    QTest::addColumn<int>("knopf");
    QTest::addColumn<QString>("sockel");
    QTest::newRow("ANALOG / &ISDN") << 1 << u"6"_s;
    QTest::newRow("&DSL (DFÜ Konto)") << 2 << u"14"_s;
    QTest::newRow("&Lan (Manuell)") << 3 << u"20"_s;
}

void VAufbauTest::artWahl()
{
    QFETCH(int, knopf);
    QFETCH(QString, sockel);
    Aufbau &a = laden(0);
    QSignalSpy sockelSpy(&a.v, &VAufbau::SockelSp);
    // The order follows the numbers of the kinds, which start at 1, hence knopf - 1 as the index.
    QRadioButton *knöpfe[] = {a.fenster.AnalogISDN_OP, a.fenster.DSL_OP, a.fenster.LAN_OP};
    QCOMPARE(knöpfe[knopf - 1]->text(), QString::fromUtf8(QTest::currentDataTag()));
    knöpfe[knopf - 1]->click();
    QCOMPARE(a.zustand.VerbindungsArt, knopf);
    QCOMPARE(sockelSpy.size(), 1);
    QCOMPARE(sockelSpy.at(0).at(0).toString(), sockel);
    QCOMPARE(a.einstellungen.lesen(Einstellung::VerbindugsModus), knopf);
}

// Three entries have the positions 0 to 2. A stored 2 is kept, while 3 equals the count, is one
// too far and falls back to 0 with a log line of its own.
void VAufbauTest::listenPosition_data()
{
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<int>("gewaehlt");
    QTest::addColumn<QString>("logZeile");
    QTest::newRow("gültige Position") << 2 << 2 << u"Verbindung  1 2"_s;
    QTest::newRow("Position = Anzahl") << 3 << 0 << u"Vaufbau Verbindung  2 3"_s;
}

void VAufbauTest::listenPosition()
{
    QFETCH(int, gespeichert);
    QFETCH(int, gewaehlt);
    QFETCH(QString, logZeile);
    // Goes in through m_a because the position must be stored before laden() fills the list.
    m_a->einstellungen.schreiben(Einstellung::Verbindung, gespeichert);
    Aufbau &a = laden(Verbindungszustand::Dsl, {u"A"_s, u"B"_s, u"C"_s});
    QCOMPARE(a.fenster.VerbindungenCom->count(), 3);
    QCOMPARE(a.fenster.VerbindungenCom->currentIndex(), gewaehlt);
    // The log holds the stored position in both rows, so for 3 it shows the 3 and not the 0 that
    // ends up selected.
    QVERIFY(a.log.text().contains(u"Vaufbau  Verbindung  "_s + QString::number(gespeichert)));
    QVERIFY(a.log.text().contains(logZeile));
}

void VAufbauTest::schliessen_ohneArt_bleibtOffenUndZeigtHinweis()
{
    Aufbau &a = laden(0);
    a.fenster.show();
    a.fenster.Command1->click();
    QVERIFY(a.fenster.isVisible());
    QCOMPARE(a.zustand.VerbindungHinweis, 1);

    // The refused close only sets VerbindungHinweis; the message itself comes with a tick. The
    // second tick checks that it is shown once and not again each time.
    a.v.PrüftimerTakt();
    a.v.PrüftimerTakt();
    QCOMPARE(a.meldungen.gezeigt.size(), 1);
    QCOMPARE(a.meldungen.gezeigt.at(0).titel, u"Palvaro Info"_s);
    QCOMPARE(a.meldungen.gezeigt.at(0).text, u"Bitte Verbindung festlegen."_s);
    QCOMPARE(a.meldungen.gezeigt.at(0).symbol, Meldungen::Symbol::Information);

    a.fenster.DSL_OP->click();
    a.fenster.close();
    QVERIFY(!a.fenster.isVisible());
}

void VAufbauTest::ohneArt_imNetz_lanVorgewaehltErstBeimSchliessenGespeichert_data()
{
    QTest::addColumn<bool>("imNetz");
    QTest::addColumn<QString>("klick"); // the option the user clicks before closing, if any
    QTest::addColumn<int>("gespeichert");
    QTest::newRow("on a network, closed as proposed") << true << QString() << 3;
    QTest::newRow("on a network, DSL chosen instead") << true << u"DSL_OP"_s << 2;
    // LAN is already checked as the proposal here, so the click does not change the button's
    // state. It must still end with 3 stored.
    QTest::newRow("on a network, LAN clicked") << true << u"LAN_OP"_s << 3;
    QTest::newRow("no network") << false << QString() << 0;
}

void VAufbauTest::ohneArt_imNetz_lanVorgewaehltErstBeimSchliessenGespeichert()
{
    QFETCH(bool, imNetz);
    QFETCH(QString, klick);
    QFETCH(int, gespeichert);
    // Must be set before laden(), because the proposal is expected to be visible right after the
    // window is shown.
    m_a->netz.imNetz = imNetz;
    Aufbau &a = laden(0);
    QSignalSpy sockel(&a.v, &VAufbau::SockelSp);
    a.fenster.show();
    // Proposed and shown, not chosen: nothing stored, the pool not resized.
    QCOMPARE(a.fenster.LAN_OP->isChecked(), imNetz);
    QVERIFY(!a.fenster.DSL_OP->isChecked() && !a.fenster.AnalogISDN_OP->isChecked());
    QCOMPARE(a.zustand.VerbindungsArt, 0);
    QCOMPARE(a.einstellungen.lesen(Einstellung::VerbindugsModus), 0);
    QCOMPARE(sockel.size(), 0);
    if (!klick.isEmpty())
        a.fenster.findChild<QRadioButton *>(klick)->click();
    a.fenster.Command1->click();
    QCOMPARE(a.fenster.isVisible(), gespeichert == 0);
    QCOMPARE(a.zustand.VerbindungsArt, gespeichert);
    QCOMPARE(a.einstellungen.lesen(Einstellung::VerbindugsModus), gespeichert);
    if (!gespeichert)
        return;
    // Only the last signal counts, since the rows differ in whether a click came before the close.
    QCOMPARE(sockel.last().at(0).toString(), gespeichert == 3 ? u"20"_s : u"14"_s);
    // Once chosen, the network no longer decides what is shown.
    a.netz.imNetz = false;
    a.v.PrüftimerTakt();
    QCOMPARE(a.fenster.LAN_OP->isChecked(), gespeichert == 3);
}

// Without a window nobody closes it: the start takes the proposal as closing the window would.
void VAufbauTest::ohneFenster_vorschlagGenommen_data()
{
    QTest::addColumn<bool>("imNetz");
    QTest::addColumn<int>("gespeichert");
    QTest::newRow("on a network") << true << 3;
    QTest::newRow("no network") << false << 0;
}

// VorschlagPrüfen() comes first so that there is a proposal to take. The result of
// VorschlagNehmen() tells whether a kind was set: true with 3 stored, false with 0.
void VAufbauTest::ohneFenster_vorschlagGenommen()
{
    QFETCH(bool, imNetz);
    QFETCH(int, gespeichert);
    m_a->netz.imNetz = imNetz;
    Aufbau &a = laden(0);
    a.v.VorschlagPrüfen();
    QCOMPARE(a.v.VorschlagNehmen(), gespeichert != 0);
    QCOMPARE(a.zustand.VerbindungsArt, gespeichert);
    QCOMPARE(a.einstellungen.lesen(Einstellung::VerbindugsModus), gespeichert);
    QVERIFY(!a.fenster.isVisible());
}

// The tests create widgets and so need the QApplication that QTEST_MAIN provides here; the guiless
// variant would not do.
QTEST_MAIN(VAufbauTest)
#include "tst_vaufbau.moc"
