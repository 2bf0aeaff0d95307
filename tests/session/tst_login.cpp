#include "anwendungsname.h"
#include "kontodaten.h"
#include "kontoschutz.h"
#include "login.h"
#include "sitzung.h"
#include "sitzungsaufbau.h"
#include "testmeldungen.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Name = u"kv_bieter"_s;
// The # turns into %23 under percent-encoding, so the search of the settings file for the plain
// and the percent-encoded form looks for two different strings.
const QString Pass = u"Ge#heim-7q"_s;

// The account window over a real session on scripted browsers, with its own settings, key file
// and message boxes; every host on loopback.
struct Kontofenster : SitzungsAufbau, Sitzung::Lage
{
    std::unique_ptr<Kontoschutz> schutz = Kontoschutz::einrichten(ordner.path(), {}, [](const QString &) {}, false);
    Kontospeicher konto{einstellungen, schutz.get()};
    TestMeldungen meldungen;
    bool internet = true;
    QList<int> lader;
    QString hauptStatus;
    int zugangsprompt = 0;
    Sitzung sitzung{uhr,
                    fabrik(),
                    einstellungen,
                    konto,
                    log,
                    *this};
    Kontowerte werte;
    LogIN w{uhr,
            fabrik(),
            einstellungen,
            konto,
            meldungen,
            log,
            sitzung,
            werte};

    Kontofenster()
    {
        QObject::connect(&sitzung, &Sitzung::internetVergessen, [this] { internet = false; });
        QObject::connect(&sitzung, &Sitzung::statusweitergabe, &w, &LogIN::Statusweitergabe);
        QObject::connect(&sitzung, &Sitzung::zugangsdatenFalsch, &w, &LogIN::zugangsdatenFalsch);
        QObject::connect(&w, &LogIN::laderAnfordern, [this](int n) { lader.append(n); });
        QObject::connect(&w, &LogIN::hauptStatus, [this](const QString &t) { hauptStatus = t; });
        QObject::connect(&w, &LogIN::protokollzugangAnfordern, [this] { ++zugangsprompt; });
        SeitenhostsSetzen(einstellungen, u"127.0.0.1:9"_s);
        einstellungen.schreiben(Einstellung::AnmeldeHostDE, u"127.0.0.1:1"_s);
        einstellungen.schreiben(Einstellung::MeinEbayHostDE, u"127.0.0.1:3"_s);
    }

    bool internetDa() const override { return internet; }
    bool bietphaseAktiv() const override { return false; }
    bool wakeStopFrei() const override { return true; }

    // Filling in does not save, but it is not without effect: the window copies the text of
    // BieterZeitKv into werte.Zeit as soon as it changes.
    void ausfüllen(const QString &name, const QString &pass, const QString &zeit, const QString &sockel)
    {
        w.Text1->setText(name);
        w.Text2->setText(pass);
        w.BieterZeitKv->setText(zeit);
        w.SockelKv->setText(sockel);
    }
    QByteArray einstellungsdatei() const
    {
        QFile f(ordner.filePath(u"config/"_s + Anwendungsname::Hersteller + u'/' + Anwendungsname::Titel
                                + u".conf"_s));
        // A file that cannot be opened looks like an empty one, and an empty one contains no
        // password either. The saving test therefore looks for the key Pass= before it checks that
        // the password is absent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Emits the signal on control 0 as if that control had evaluated a page, so a status can be
    // tested without serving HTML.
    void melden(const QString &text, int code) { Q_EMIT sitzung.IE_Kv1(0).StatusGeb(text, qint16(code), 0); }
    // After saving: the sign-out reports 0, one second later the keeper signs in.
    void bisZurAnmeldung()
    {
        melden(u"Sie haben sich erfolgreich ausgeloggt."_s, 0);
        // 1100 ms is just past the one second the session waits after the sign-out. Moving the
        // clock starts nothing by itself, so the tick that notices the elapsed time is called by
        // hand.
        uhr.stellen(uhr.jetzt().addMSecs(1100));
        sitzung.Timer1Tick();
    }
};

} // namespace

// A slot with a partner ending in _data runs once for each row of it. The fixture is a local
// variable in the slots, so no row sees settings or boxes left by another.
class TstLogIN : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bidLead_reachesTheLogicAsTyped()
    {
        Kontofenster k;
        QCOMPARE(k.werte.Zeit, u"4"_s);
        // No save is needed for the lead time to count, and surrounding spaces are dropped: "12 "
        // arrives as "12". An emptied box gives an empty string and does not fall back to the 4 it
        // started with.
        k.w.BieterZeitKv->setText(u"12 "_s);
        QCOMPARE(k.werte.Zeit, u"12"_s);
        k.w.BieterZeitKv->clear();
        QCOMPARE(k.werte.Zeit, QString());
    }

    void fenster_zeigtSeineTexte()
    {
        Kontofenster k;
        QCOMPARE(k.w.windowTitle(), u" Mein eBay Account"_s);
        QCOMPARE(k.w.BieterZeitKv->text(), u"4"_s);
        QCOMPARE(k.w.SockelKv->text(), u"8"_s);
        QCOMPARE(k.w.Speichern->text(), u"&Speichern"_s);
        QCOMPARE(k.w.Abbrechen->text(), u"&Abbrechen"_s);
        QCOMPARE(k.w.Text2->echoMode(), QLineEdit::Password);
        QVERIFY(!(k.w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // findChild searches by objectName and not by the C++ member, so renaming an object fails
        // here even though the code still compiles. The message names the widget that was not
        // found.
        for (const QString &name : {u"Text1"_s, u"Text2"_s, u"BieterZeitKv"_s, u"SockelKv"_s, u"Speichern"_s,
                                    u"Abbrechen"_s, u"lblStatus"_s, u"BebugLabel"_s})
            QVERIFY2(k.w.findChild<QWidget *>(name), qPrintable(name));
        k.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k.w));
        // The size is fixed, and closing only hides.
        QCOMPARE(k.w.minimumSize(), k.w.maximumSize());
        k.w.close();
        QVERIFY(!k.w.isVisible());
    }

    // Each row spoils one field and leaves the other three valid, so the refusal can be put down
    // to that field. A name of three spaces counts as empty.
    void speichern_mitLeeremFeld_speichertNichts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("sockel");
        QTest::newRow("Name leer") << QString() << Pass << u"4"_s << u"8"_s;
        QTest::newRow("Name nur Leerzeichen") << u"   "_s << Pass << u"4"_s << u"8"_s;
        QTest::newRow("Passwort leer") << Name << QString() << u"4"_s << u"8"_s;
        QTest::newRow("Sekunden leer") << Name << Pass << QString() << u"8"_s;
        QTest::newRow("Sockel leer") << Name << Pass << u"4"_s << QString();
    }
    void speichern_mitLeeremFeld_speichertNichts()
    {
        QFETCH(QString, name);
        QFETCH(QString, pass);
        QFETCH(QString, zeit);
        QFETCH(QString, sockel);
        Kontofenster k;
        // Shown first, because a window that was never shown is not visible either and the check
        // that it stays open after the refusal would mean nothing.
        k.w.show();
        k.ausfüllen(name, pass, zeit, sockel);
        k.w.Speichern->click();
        QCOMPARE(k.meldungen.boxen.size(), 1);
        QCOMPARE(k.meldungen.boxen.at(0).text, u"Bitte geben Sie alle Daten  richtig ein."_s);
        QCOMPARE(k.meldungen.boxen.at(0).titel, Anwendungsname::Titel);
        QCOMPARE(k.meldungen.boxen.at(0).symbol, Meldungen::Symbol::Keins);
        // Reads the raw settings and not the text boxes, since the window shows 4 and 8 for the
        // last two even when nothing is stored.
        for (const auto *wert : {&Einstellung::Name, &Einstellung::Pass, &Einstellung::Zeit, &Einstellung::Sockel})
            QVERIFY(k.einstellungen.lesen(*wert).isEmpty());
        QVERIFY(k.lader.isEmpty());
        QVERIFY(k.navigiert().isEmpty());
        QVERIFY(k.w.isVisible());
        QVERIFY(!k.sitzung.GeradeGespeichert);
    }

    void speichern_alleFelder_speichertVerschluesseltUndMeldetAn()
    {
        Kontofenster k;
        k.w.show();
        k.ausfüllen(Name, Pass, u"6"_s, u"12"_s);
        k.w.Speichern->click();
        QVERIFY(k.meldungen.boxen.isEmpty());
        // Reading back through the same Kontospeicher proves that the encrypted values can be
        // opened again; the file checks below prove that they are not stored readably.
        const Kontodaten d = k.konto.laden();
        QCOMPARE(d.name, Name);
        QCOMPARE(d.pass, Pass);
        QCOMPARE(d.zeit, u"6"_s);
        QCOMPARE(d.sockel, u"12"_s);
        const QByteArray datei = k.einstellungsdatei();
        QVERIFY(datei.contains("Pass="));
        for (const QByteArray &form : {Pass.toUtf8(), Pass.toUtf8().toBase64(), Pass.toUtf8().toHex(),
                                       Pass.toUtf8().toPercentEncoding()})
            QVERIFY2(!datei.contains(form), form.constData());
        QVERIFY(!datei.contains(Name.toUtf8()));
        QCOMPARE(k.lader, QList<int>{12});
        QCOMPARE(k.werte.AuktionsUser, Name);
        QVERIFY(!k.w.isVisible());
        // The session begins with the sign-out on the German site.
        QVERIFY(k.sitzung.GeradeGespeichert);
        // value(0) yields an empty string when nothing was navigated, so the comparison fails with
        // a readable message where at(0) would stop the whole program.
        QCOMPARE(k.navigiert().value(0), u"http://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s);
        QCOMPARE(k.w.lblStatus->text(), u"Ausloggen bei Ebay"_s);
        QCOMPARE(k.hauptStatus, u"Ausloggen bei Ebay"_s);
    }

    // What the first sign-in result after saving shows, and what a later one shows.
    void ersteAnmeldungNachDemSpeichern_data()
    {
        // Whether the session counts as signed in follows from the code alone: 3 yes, 11 no. The
        // other two effects also need the save just before: 11 then raises the warning box, and 3
        // then turns the button into "Schließen". Without that save, both codes change just the
        // status texts.
        QTest::addColumn<bool>("geradeGespeichert");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("abbrechen");
        QTest::addColumn<bool>("eingeloggt");
        const QString falsch = u"Ihre Zugangsdaten. sind ungültig"_s;
        const QString gut = u"eBay Login war erfolgreich."_s;
        QTest::newRow("falsches Passwort gleich nach dem Speichern") << true << 11 << falsch << true
                                                                     << u"Abbrechen"_s << false;
        QTest::newRow("falsches Passwort später") << false << 11 << falsch << false << u"Abbrechen"_s << false;
        QTest::newRow("angemeldet nach dem Speichern") << true << 3 << gut << false << u"Schließen"_s << true;
        QTest::newRow("angemeldet später") << false << 3 << gut << false << u"Abbrechen"_s << true;
    }
    void ersteAnmeldungNachDemSpeichern()
    {
        QFETCH(bool, geradeGespeichert);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, box);
        QFETCH(QString, abbrechen);
        QFETCH(bool, eingeloggt);
        Kontofenster k;
        k.ausfüllen(Name, Pass, u"4"_s, u"8"_s);
        if (geradeGespeichert) {
            k.w.Speichern->click();
        } else {
            // The account is stored past the window and the session started directly, so it goes
            // through the same sign-out and sign-in as after a click, but without the mark that
            // the data was just saved.
            k.konto.speichern({Name, Pass, u"4"_s, u"8"_s});
            k.w.EinstellungeLaden();
            QVERIFY(k.sitzung.LogInGo());
        }
        k.bisZurAnmeldung();
        QCOMPARE(k.navigiert().last(), u"https://127.0.0.1:9/ws/eBayISAPI.dll?MyeBay"_s);
        k.melden(text, code);
        QCOMPARE(k.meldungen.boxen.size(), box ? 1 : 0);
        if (box) {
            QCOMPARE(k.meldungen.boxen.at(0).symbol, Meldungen::Symbol::Warnung);
            QCOMPARE(k.meldungen.boxen.at(0).titel, u"Palvaro: Fehler"_s);
            QCOMPARE(k.meldungen.boxen.at(0).text, u"Bitte Zugangsdaten Überprüfen!"_s);
        }
        // The button starts as "&Abbrechen", while EinstellungeLaden sets "Abbrechen" without the
        // mnemonic. Dropping the & lets one expected text serve both ways into this test.
        QCOMPARE(k.w.Abbrechen->text().remove(u'&'), abbrechen);
        QCOMPARE(k.sitzung.EingeLogt, eingeloggt);
        QCOMPARE(k.w.lblStatus->text(), text);
        QCOMPARE(k.hauptStatus, text);
        // The box comes once: a second refusal only shows in the status line.
        k.melden(text, code);
        QCOMPARE(k.meldungen.boxen.size(), box ? 1 : 0);
    }

    // What stands unsaved in the text boxes never reaches the site: the session, the bid controls
    // and the link opener sign in with the account as stored.
    void ungespeicherteEingaben_erreichenDieSeiteNicht()
    {
        Kontofenster k;
        k.konto.speichern({Name, Pass, u"4"_s, u"8"_s});
        k.w.EinstellungeLaden();
        // Name and password now differ from the stored ones, while lead time and count stay equal,
        // so a mix-up can show in the credentials alone.
        k.ausfüllen(u"getippt"_s, u"ungespeichert"_s, u"4"_s, u"8"_s);
        const auto gespeichert = [&](const IE_Kv &kv) {
            return kv.felder().Name == Name && kv.felder().Pass == Pass;
        };
        QVERIFY(k.sitzung.LogInGo());
        // Checked here and again after the sign-in step, because the session could fill its
        // controls from the wrong source at either point.
        QVERIFY(gespeichert(k.sitzung.IE_Kv1(0)));
        QVERIFY(gespeichert(k.sitzung.IE_Kv1(1)));
        k.bisZurAnmeldung();
        QCOMPARE(k.navigiert().last(), u"https://127.0.0.1:9/ws/eBayISAPI.dll?MyeBay"_s);
        QVERIFY(gespeichert(k.sitzung.IE_Kv1(0)));
        QVERIFY(gespeichert(k.sitzung.IE_Kv1(1)));
        const Gebotsverteilung::Zugang zugang = k.w.bietZugang();
        QCOMPARE(zugang.Name, Name);
        QCOMPARE(zugang.Pass, Pass);
        // Code 3 marks the session as signed in. Without it WebLInk would show a warning and
        // create no control to look at.
        k.melden(u"eBay Login war erfolgreich."_s, 3);
        k.w.WebLInk(u"Mein eBay"_s);
        QVERIFY(k.w.IE_Kv1_5());
        QVERIFY(gespeichert(*k.w.IE_Kv1_5()));
        // Nothing unsaved was stored on the way.
        QCOMPARE(k.konto.laden().name, Name);
        // The typed name is still in its box, so the stored credentials were not used merely
        // because something had reloaded the boxes.
        QCOMPARE(k.w.Text1->text(), u"getippt"_s);
    }

    void einstellungeLaden_data()
    {
        QTest::addColumn<QStringList>("gespeichert"); // name, pass, zeit, sockel; "?" cannot be decoded
        QTest::addColumn<QStringList>("angezeigt");
        QTest::newRow("alle") << QStringList{Name, Pass, u"7"_s, u"20"_s} << QStringList{Name, Pass, u"7"_s, u"20"_s};
        // Lead time and fetch count have defaults, 4 and 8; name and password have none and stay
        // empty.
        QTest::newRow("keine") << QStringList{u""_s, u""_s, u""_s, u""_s}
                               << QStringList{u""_s, u""_s, u"4"_s, u"8"_s};
        // An unreadable value is replaced on its own: the lead time falls back to 4, while the
        // stored count 6 beside it is kept.
        QTest::newRow("Zeit unlesbar") << QStringList{Name, Pass, u"?"_s, u"6"_s}
                                       << QStringList{Name, Pass, u"4"_s, u"6"_s};
    }
    void einstellungeLaden()
    {
        QFETCH(QStringList, gespeichert);
        QFETCH(QStringList, angezeigt);
        Kontofenster k;
        k.konto.speichern({gespeichert.at(0), gespeichert.at(1), gespeichert.at(2), gespeichert.at(3)});
        // speichern would encrypt the question mark like any other text. The raw setting is
        // therefore overwritten afterwards with a value that fails to decode.
        if (gespeichert.at(2) == u"?"_s)
            k.einstellungen.schreiben(Einstellung::Zeit, u"kv1:AAAAkaputt"_s);
        // Starts from the label of a completed sign-in, so the last check proves that loading
        // resets it.
        k.w.Abbrechen->setText(u"Schließen"_s);
        k.w.EinstellungeLaden();
        QCOMPARE(k.w.Text1->text(), angezeigt.at(0));
        QCOMPARE(k.w.Text2->text(), angezeigt.at(1));
        QCOMPARE(k.w.BieterZeitKv->text(), angezeigt.at(2));
        QCOMPARE(k.w.SockelKv->text(), angezeigt.at(3));
        QCOMPARE(k.w.Abbrechen->text(), u"Abbrechen"_s);
    }

    void logInDaten_data()
    {
        QTest::addColumn<QStringList>("gespeichert");
        QTest::addColumn<bool>("vollständig");
        QTest::newRow("alle vier") << QStringList{Name, Pass, u"4"_s, u"14"_s} << true;
        QTest::newRow("ohne Passwort") << QStringList{Name, u""_s, u"4"_s, u"14"_s} << false;
        // Loading puts the default 8 into the box for an empty count, yet the answer is still
        // false: completeness is judged by what is stored, not by what the window shows.
        QTest::newRow("ohne Sockel") << QStringList{Name, Pass, u"4"_s, u""_s} << false;
        QTest::newRow("nichts") << QStringList{u""_s, u""_s, u""_s, u""_s} << false;
    }
    void logInDaten()
    {
        QFETCH(QStringList, gespeichert);
        QFETCH(bool, vollständig);
        Kontofenster k;
        k.konto.speichern({gespeichert.at(0), gespeichert.at(1), gespeichert.at(2), gespeichert.at(3)});
        k.w.EinstellungeLaden();
        QCOMPARE(k.w.LogInDaten(), vollständig);
        // The member name is taken over even from an incomplete account, whereas the fetch count
        // is passed on only when all four values are there. Without a password the user is set,
        // the list stays empty and the status asks for an account.
        QCOMPARE(k.werte.AuktionsUser, gespeichert.at(0));
        QCOMPARE(k.lader, vollständig ? QList<int>{14} : QList<int>{});
        QCOMPARE(k.w.lblStatus->text(), vollständig ? QString() : u"Bitte Account anlegen."_s);
        QCOMPARE(k.hauptStatus, k.w.lblStatus->text());
    }

    void sockelSp_speichertUndSetztDenPool()
    {
        Kontofenster k;
        k.konto.speichern({Name, Pass, u"5"_s, u"8"_s});
        // One call has to update three places: the box, the pool through the callback, and the
        // store, where the other values must survive.
        k.w.SockelSp(u"20"_s);
        QCOMPARE(k.w.SockelKv->text(), u"20"_s);
        QCOMPARE(k.lader, QList<int>{20});
        const Kontodaten d = k.konto.laden();
        QCOMPARE(d.sockel, u"20"_s);
        QCOMPARE(d.name, Name);
        QCOMPARE(d.zeit, u"5"_s);
        QVERIFY(!k.einstellungsdatei().contains("Sockel=20"));
    }

    // A stored value that no key at hand opens survives a change of the fetch count and a save.
    void unlesbarerWertBleibt_data()
    {
        QTest::addColumn<bool>("speichernKlick");
        QTest::newRow("Verbindungsart gewählt") << false;
        QTest::newRow("Speichern") << true;
    }
    void unlesbarerWertBleibt()
    {
        QFETCH(bool, speichernKlick);
        Kontofenster k;
        QCOMPARE(k.konto.speichern({Name, Pass, u"5"_s, u"8"_s}), Speicherergebnis::Gespeichert);
        // Encrypted under a key of its own, so the value is well formed but the fixture's key
        // cannot open it. It is written after speichern, which would have used the fixture's key.
        const QString fremd = Kontoschutz({QByteArray(32, '\x5a')}).verschlüsseln(Pass);
        k.einstellungen.schreiben(Einstellung::Pass, fremd);
        // The raw stored text, not the decoded name: compared again at the end, it reveals a
        // rewrite that changed the stored form even if the name itself stayed the same.
        const QString name = k.einstellungen.lesen(Einstellung::Name);
        k.w.EinstellungeLaden();
        if (speichernKlick) {
            k.w.show();
            k.ausfüllen(Name, u"Neu#1"_s, u"5"_s, u"20"_s);
            k.w.Speichern->click();
            QCOMPARE(k.meldungen.boxen.size(), 1);
            QCOMPARE(k.meldungen.boxen.at(0).art, TestMeldungen::Box::Hinweis);
            QCOMPARE(k.meldungen.boxen.at(0).text, Kontospeicher::unlesbarHinweis());
            QCOMPARE(k.w.lblStatus->text(), u"Kontodaten konnten nicht gespeichert werden."_s);
            QVERIFY(k.w.isVisible());
            QVERIFY(k.navigiert().isEmpty());
            // The refused save is refused as a whole. The count typed was 20, but the stored one
            // is still 8, so no part of the new data was written.
            QCOMPARE(k.konto.laden().sockel, u"8"_s);
        } else {
            // Changing the count alone writes nothing but the count, so the unreadable password
            // does not stand in its way and no box appears.
            k.w.SockelSp(u"20"_s);
            QCOMPARE(k.lader, QList<int>{20});
            QCOMPARE(k.konto.laden().sockel, u"20"_s);
            QVERIFY(k.meldungen.boxen.isEmpty());
        }
        QCOMPARE(k.einstellungen.lesen(Einstellung::Pass), fremd);
        QCOMPARE(k.einstellungen.lesen(Einstellung::Name), name);
    }

    // The links open a visible browser that the control then lets go, only while signed in.
    void webLInk_data()
    {
        QTest::addColumn<QString>("schlüssel");
        QTest::addColumn<bool>("eingeloggt");
        QTest::addColumn<QString>("adresse");
        QTest::newRow("Zeit") << u"Zeit"_s << true << u"https://127.0.0.1:9/aw-cgi/eBayISAPI.dll?TimeShow"_s;
        QTest::newRow("eBay") << u"eBay"_s << true << u"https://127.0.0.1:9"_s;
        QTest::newRow("Mein eBay") << u"Mein eBay"_s << true << u"https://127.0.0.1:3/ws/eBayISAPI.dll?MyeBay"_s;
        // The & and = of the name arrive as %26 and %3D, so kv&bieter=1 stays the value of userid
        // and starts no parameter of its own.
        QTest::newRow("Bewertung")
            << u"Bewertung"_s << true
            << u"https://127.0.0.1:9/aw-cgi/eBayISAPI.dll?MyEbayItemsBiddingOn&first=N&sellersort=3&biddersort=3"
               "&watchsort=3&dayssince=2&p1=0&p2=0&p3=0&p4=0&p5=0&update=0&nitem=0&rows=25&pagebid=1&pagewon=1"
               "&pagelost=1&SaveSetting=off&ssPageName=MerchMax&pass=Ombrix.Palvaro.22.Kv01&userid=kv%26bieter%3D1"_s;
        // An unknown key still opens a browser. The empty address means that the row leaves the
        // navigation unchecked and tests just the showing and the letting go.
        QTest::newRow("unbekannt") << u"Sonst"_s << true << QString();
        QTest::newRow("nicht eingeloggt") << u"Zeit"_s << false << QString();
    }
    void webLInk()
    {
        QFETCH(QString, schlüssel);
        QFETCH(bool, eingeloggt);
        QFETCH(QString, adresse);
        Kontofenster k;
        // A member name with characters that would add query parameters of their own.
        k.werte.AuktionsUser = u"kv&bieter=1"_s;
        k.sitzung.EingeLogt = eingeloggt;
        k.w.WebLInk(schlüssel);
        if (!eingeloggt) {
            QCOMPARE(k.meldungen.boxen.size(), 1);
            QCOMPARE(k.meldungen.boxen.at(0).symbol, Meldungen::Symbol::Warnung);
            QCOMPARE(k.meldungen.boxen.at(0).titel, u"Palvaro: Fehler"_s);
            QCOMPARE(k.meldungen.boxen.at(0).text, u"Nicht bei eBay eingeloggt."_s);
            QVERIFY(k.motoren.isEmpty());
            // The control is created by the first link that is let through, so after a refusal the
            // pointer is still null.
            QVERIFY(!k.w.IE_Kv1_5());
            return;
        }
        QVERIFY(k.meldungen.boxen.isEmpty());
        QCOMPARE(k.motoren.size(), 1);
        // The order matters: the navigation comes first and "loslassen" last, since a control that
        // has let go can no longer show its browser.
        const QStringList aufrufe = k.motoren.at(0)->aufrufe;
        if (!adresse.isEmpty())
            QCOMPARE(aufrufe.value(0), u"navigieren "_s + adresse);
        QVERIFY(aufrufe.contains(u"sichtbar 1"_s));
        QCOMPARE(aufrufe.last(), u"loslassen"_s);
        // Let go: the next link gets a browser of its own, the window of this one stays with the user.
        QVERIFY(!k.w.IE_Kv1_5()->hatBrowser());
        k.w.WebLInk(schlüssel);
        QCOMPARE(k.motoren.size(), 2);
    }

    // Every sign-in page a control may fill in is https, and so is every page that may lead to one.
    void anmeldewege_sindHttps()
    {
        Kontofenster k;
        k.einstellungen.schreiben(Einstellung::SeiteDE, u"ebay.test"_s); // the session runs on the German site
        k.konto.speichern({Name, Pass, u"4"_s, u"8"_s});
        const Gebotsverteilung::Zugang z = k.w.bietZugang();
        QCOMPARE(z.eBaySing, u"https://127.0.0.1:9/ws2/eBayISAPI.dll?SignIn"_s);
        QCOMPARE(z.EbayBiten, u"https://127.0.0.1:9/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item="_s);
        QCOMPARE(z.EbaySofort,
                 u"https://127.0.0.1:9/ws/eBayISAPI.dll?MfcISAPICommand=BinConfirm&fb=1&co_partnerid=&item="_s);

        // The sign-out alone fetches the sign-in page over plain http; its controls keep the https one.
        QVERIFY(k.sitzung.LogInGo());
        QCOMPARE(k.navigiert().value(0), u"http://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s);
        // The two controls sign in on different hosts, control 0 on the German sign-in host at
        // port 1 and control 1 at port 9. Both keep https, although the address fetched just above
        // is http.
        QCOMPARE(k.sitzung.IE_Kv1(0).felder().eBaySing, u"https://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s);
        QCOMPARE(k.sitzung.IE_Kv1(1).felder().eBaySing, u"https://127.0.0.1:9/ws2/eBayISAPI.dll?SignIn"_s);

        // Set by hand to skip the sign-in. AuktionsLink has to run before the next check, because
        // it creates the control whose fields are read there.
        k.sitzung.EingeLogt = true;
        k.w.AuktionsLink(u"https://127.0.0.1:9/x"_s);
        QCOMPARE(k.w.IE_Kv1_5()->felder().eBaySing, u"https://127.0.0.1:1/ws2/eBayISAPI.dll?SignIn"_s);
    }

    void bebugLabel_oeffnetDenZugang()
    {
        Kontofenster k;
        k.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k.w));
        QCOMPARE(k.w.BebugLabel->text(), QString());
        QCOMPARE(k.w.BebugLabel->pos(), QPoint(0, 0));
        // The label has no text, so nothing on screen hints at it. Without a position the click
        // goes to its centre, and one click must give exactly one call.
        QTest::mouseClick(k.w.BebugLabel, Qt::LeftButton);
        QCOMPARE(k.zugangsprompt, 1);
    }

    void abbrechen_verbirgt()
    {
        Kontofenster k;
        k.w.show();
        k.ausfüllen(Name, Pass, u"4"_s, u"8"_s);
        // All four fields are valid here, so the empty store is due to the button and not to a
        // refused save.
        k.w.Abbrechen->click();
        QVERIFY(!k.w.isVisible());
        QVERIFY(k.konto.laden().name.isEmpty());
    }
};

// Creates a QApplication, which the widgets need. The .moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstLogIN)
#include "tst_login.moc"
