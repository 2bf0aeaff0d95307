#include "benachrichtigung.h"
#include "dbusmockbus.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "frmanzeige.h"
#include "login.h"
#include "palvarofixture.h"
#include "sitzung.h"
#include "testeinstellungen.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString Dienst = u"org.freedesktop.Notifications"_s;
const QString Pfad = u"/org/freedesktop/Notifications"_s;
const QString Attrappe = u"org.freedesktop.DBus.Mock"_s;

// One Notify call as the service received it.
struct Notiz
{
    QString programm, symbol, überschrift, text;
    QStringList aktionen;
    QVariantMap hinweise;
};
} // namespace

// The notifications against python-dbusmock's notification daemon on a private session bus.
class TstBenachrichtigung : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    TestUhr m_uhr{QDateTime(QDate(2026, 12, 15), QTime(12, 0))};
    DbusmockBus m_bus{u"benachrichtigungtest"_s};

    QDBusMessage attrappe(const QString &methode, const QVariantList &argumente) const
    {
        return m_bus.rufen(Dienst, Pfad, Attrappe, methode, argumente);
    }

    QList<Notiz> notizen() const
    {
        QList<Notiz> liste;
        for (const QVariantList &a : m_bus.aufrufe(Dienst, Pfad, u"Notify"_s))
            liste.append({a.value(0).toString(), a.value(2).toString(), a.value(3).toString(), a.value(4).toString(),
                          qdbus_cast<QStringList>(a.value(5)), qdbus_cast<QVariantMap>(a.value(6))});
        return liste;
    }

    // The service numbers its notifications in turn: the one before the test's own is the last sent.
    uint letzteNummer() const
    {
        QDBusMessage notiz = QDBusMessage::createMethodCall(Dienst, Pfad, Dienst, u"Notify"_s);
        notiz << u"test"_s << uint(0) << QString() << u"test"_s << QString() << QStringList() << QVariantMap()
              << qint32(-1);
        const QDBusMessage antwort = m_bus.verbindung().call(notiz);
        return antwort.arguments().value(0).toUInt() - 1;
    }

    void klicken(uint nummer, const QString &aktion)
    {
        attrappe(u"EmitSignal"_s, {Dienst, u"ActionInvoked"_s, u"us"_s,
                                   QVariantList{QVariant::fromValue(QDBusVariant(nummer)),
                                                QVariant::fromValue(QDBusVariant(aktion))}});
    }

    // What the service says it can; with markup it reads the body as markup.
    void fähigkeiten(bool markup)
    {
        const QString liste = markup ? u"['body', 'body-markup', 'actions']"_s : u"['body', 'actions']"_s;
        const QString code = u"ret = "_s + liste;
        QCOMPARE(attrappe(u"AddMethod"_s, {Dienst, u"GetCapabilities"_s, QString(), u"as"_s, code}).type(),
                 QDBusMessage::ReplyMessage);
    }

private Q_SLOTS:
    void initTestCase()
    {
        EinstellungenIsolieren(m_ordner.filePath(u"einstellungen"_s));
        const QString fehler = m_bus.starten(u"notification_daemon"_s, Dienst);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }

    void init()
    {
        fähigkeiten(true);
        QCOMPARE(attrappe(u"ClearCalls"_s, {}).type(), QDBusMessage::ReplyMessage);
        Einstellungen().schreiben(Einstellung::Benachrichtigungen, true);
    }

    // One notification per auction and outcome, with the title, the auction and what to do; the
    // status that the bid controls repeat tells nothing new.
    void gebotsausgang_data()
    {
        QTest::addColumn<int>("ausgang");
        QTest::addColumn<QString>("überschrift");
        QTest::addColumn<QString>("tun");
        QTest::newRow("H. B.") << int(Zustand::Höchstbieter) << u"Höchstbietender: Röhrenradio"_s
                               << u"Sie müssen nichts tun"_s;
        QTest::newRow("Ü. B.") << int(Zustand::Überboten) << u"Überboten: Röhrenradio"_s
                               << u"mit „Gebot ändern“ erhöhen"_s;
        QTest::newRow("Fehler") << int(Zustand::Fehler) << u"Gebot nicht abgegeben: Röhrenradio"_s
                                << u"(nicht bei eBay eingeloggt). Prüfen Sie die Verbindung"_s;
    }
    void gebotsausgang()
    {
        QFETCH(int, ausgang);
        QFETCH(QString, überschrift);
        QFETCH(QString, tun);
        const Einstellungen einstellungen;
        DebugLog log(m_uhr, m_ordner.filePath(u"fehlerM.txt"_s));
        Benachrichtigung b(einstellungen, log, m_bus.verbindung());
        const auto z = static_cast<Zustand>(ausgang);
        b.gebotsausgang(u"110012345601"_s, u"Röhrenradio"_s, z, u"nicht bei eBay eingeloggt"_s);
        b.gebotsausgang(u"110012345601"_s, u"Röhrenradio"_s, z, u"nicht bei eBay eingeloggt"_s);
        // Another auction, and a title that is not known yet.
        b.gebotsausgang(u"110012345602"_s, QString(), z, u"nicht bei eBay eingeloggt"_s);
        QTRY_COMPARE(notizen().size(), 2);
        const QList<Notiz> n = notizen();
        QCOMPARE(n.at(0).überschrift, überschrift);
        QVERIFY2(n.at(0).text.contains(u"Auktion 110012345601"_s), qPrintable(n.at(0).text));
        QVERIFY2(n.at(0).text.contains(tun), qPrintable(n.at(0).text));
        QCOMPARE(n.at(0).programm, u"Ombrix Palvaro"_s);
        QCOMPARE(n.at(0).symbol, u"palvaro"_s);
        QCOMPARE(n.at(0).hinweise.value(u"desktop-entry"_s).toString(), u"de.ombrix.palvaro"_s);
        QVERIFY(n.at(0).aktionen.contains(u"default"_s));
        QCOMPARE(n.at(1).überschrift, überschrift.section(u": "_s, 0, 0) + u": Auktion 110012345602"_s);
        QVERIFY(!log.text().contains(u"Desktop-Benachrichtigungen"_s));
    }

    // After the end, once the item page decided, one notification says whether the auction was won.
    void auktionsende_data()
    {
        QTest::addColumn<int>("ausgang");
        QTest::addColumn<QString>("überschrift");
        QTest::addColumn<QString>("text");
        QTest::newRow("gewonnen") << int(Zustand::Höchstbieter) << u"Auktion gewonnen: Röhrenradio"_s
                                  << u"Laut Artikelseite haben Sie Auktion 110012345601 gewonnen."_s;
        QTest::newRow("überboten") << int(Zustand::Überboten) << u"Auktion nicht gewonnen: Röhrenradio"_s
                                   << u"Auktion 110012345601 ist beendet; laut Artikelseite wurden Sie überboten."_s;
    }
    void auktionsende()
    {
        QFETCH(int, ausgang);
        QFETCH(QString, überschrift);
        QFETCH(QString, text);
        PalvaroFixture f(m_bus.adresse());
        Palvaro &p = *f.palvaro;
        const auto z = static_cast<Zustand>(ausgang);
        // Before the end the bid control's word stands in the status line.
        p.login()->Statusweitergabe(u"Sie wurden überboten, neues Gebot."_s);
        for (int i = 0; i < 2; ++i)
            Q_EMIT p.abruf().auswertung.ausgangNachEnde(u"110012345601"_s, u"Röhrenradio"_s, z);
        QTRY_COMPARE(notizen().size(), 1);
        QCOMPARE(notizen().at(0).überschrift, überschrift);
        QVERIFY2(notizen().at(0).text.contains(text), qPrintable(notizen().at(0).text));
        const QString zeile = z == Zustand::Höchstbieter ? u"Auktion 110012345601 gewonnen"_s
                                                          : u"Auktion 110012345601 beendet, Sie wurden überboten"_s;
        QCOMPARE(p.login()->lblStatus->text(), zeile);
        QCOMPARE(p.anzeige()->Status()->text(), zeile);
    }

    // Titles, reasons and pages may hold markup. The summary is plain text for every service; the
    // body is escaped where the service reads it as markup, so that it shows, whole, as written.
    void markup_data()
    {
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("grund");
        QTest::addColumn<QString>("imText");
        const QList<std::tuple<const char *, QString, QString>> gründe{
            {"tags", u"<b>fett</b><img src=http://127.0.0.1:1/x.png>"_s,
             u"&lt;b&gt;fett&lt;/b&gt;&lt;img src=http://127.0.0.1:1/x.png&gt;"_s},
            {"link", u"<a href=\"http://127.0.0.1:1/\">hier</a>"_s, u"&lt;a href=\"http://127.0.0.1:1/\"&gt;hier&lt;/a&gt;"_s},
            {"bare & and <", u"Preis < 5 & mehr"_s, u"Preis &lt; 5 &amp; mehr"_s},
            {"entity", u"&amp;"_s, u"&amp;amp;"_s}};
        for (const auto &[name, grund, geschützt] : gründe) {
            QTest::addRow("body-markup, %s", name) << true << grund << geschützt;
            QTest::addRow("plain body, %s", name) << false << grund << grund;
        }
    }
    void markup()
    {
        QFETCH(bool, markup);
        QFETCH(QString, grund);
        QFETCH(QString, imText);
        fähigkeiten(markup);
        const Einstellungen einstellungen;
        DebugLog log(m_uhr, m_ordner.filePath(u"fehlerM.txt"_s));
        Benachrichtigung b(einstellungen, log, m_bus.verbindung());
        const QString titel = u"<b>Röhre</b> & <img src=http://127.0.0.1:1/y.png> <"_s;
        b.gebotsausgang(u"110012345601"_s, titel, Zustand::Fehler, grund);
        QTRY_COMPARE(notizen().size(), 1);
        const Notiz n = notizen().at(0);
        QCOMPARE(n.überschrift, u"Gebot nicht abgegeben: "_s + titel);
        QCOMPARE(n.text, u"Das Gebot auf Auktion 110012345601 hat eBay nicht rechtzeitig erreicht ("_s + imText
                             + u"). Prüfen Sie die Verbindung und „Einstellungen“ → „Mein Account“; das "
                               "Ereignisprotokoll nennt die Ursache."_s);
    }

    // The session that cannot be kept and the clock that was not set before a bid phase.
    void sitzungUndUhr()
    {
        const Einstellungen einstellungen;
        DebugLog log(m_uhr, m_ordner.filePath(u"fehlerM.txt"_s));
        Benachrichtigung b(einstellungen, log, m_bus.verbindung());
        b.anmeldungAbgewiesen(Statuscode::ZugangUngültig);
        b.anmeldungAbgewiesen(Statuscode::Verifizierung);
        const QString grund = u"Die Uhr wurde nicht gestellt: Sie dürfen die Systemzeit nicht ändern."_s;
        b.uhrNichtGestellt(u"110012345601"_s, grund);
        b.uhrNichtGestellt(u"110012345601"_s, grund);
        b.uhrNichtGestellt(u"110012345601, 110012345602"_s, grund);
        QTRY_COMPARE(notizen().size(), 4);
        const QList<Notiz> n = notizen();
        QCOMPARE(n.at(0).überschrift, u"eBay-Anmeldung abgewiesen"_s);
        QVERIFY(n.at(0).text.startsWith(u"Ihre Zugangsdaten. sind ungültig."_s));
        QVERIFY(n.at(0).text.contains(u"„Einstellungen“ → „Mein Account“"_s));
        QCOMPARE(n.at(1).überschrift, u"eBay verlangt einen Verifizierungscode"_s);
        QCOMPARE(n.at(2).überschrift, u"Uhr vor dem Bieten nicht gestellt"_s);
        QVERIFY(n.at(2).text.startsWith(grund));
        QVERIFY(n.at(2).text.contains(u"110012345601"_s));
        QVERIFY(n.at(2).text.contains(u"„Synchronisieren“"_s));
        QVERIFY(n.at(3).text.contains(u"110012345601, 110012345602"_s));
    }

    // A bid the site would not take, told by the program ten minutes before its bid window, by
    // the increments of the setting; an unreadable setting leaves eBay's table in force.
    void gebotZuNiedrig_data()
    {
        QTest::addColumn<QString>("schritte");
        QTest::addColumn<QString>("gebot");
        QTest::addColumn<QString>("mindest");
        QTest::addColumn<bool>("unlesbar");
        QTest::newRow("eBay's table") << Einstellung::Gebotsschritte.standard << u"12,60"_s << u"13,00"_s << false;
        QTest::newRow("own table") << u"0,00=1,00"_s << u"13,00"_s << u"13,50"_s << false;
        QTest::newRow("unreadable table") << u"0,00=1,00;0,00=2,00"_s << u"12,60"_s << u"13,00"_s << true;
    }
    void gebotZuNiedrig()
    {
        QFETCH(QString, schritte);
        QFETCH(QString, gebot);
        QFETCH(QString, mindest);
        QFETCH(bool, unlesbar);
        PalvaroFixture f(m_bus.adresse());
        Einstellungen().schreiben(Einstellung::Gebotsschritte, schritte);
        Einstellungen().schreiben(Einstellung::VerbindugsModus, 3);
        Palvaro &p = *f.palvaro;
        p.starten(true);
        AuctionEntry e;
        e.AuktionsNr = u"110012345601"_s;
        e.Titel = u"Röhrenradio"_s;
        e.EndzeitDatum = f.uhr.jetzt().addSecs(700).toUTC();
        e.Preis = Betrag(1250);
        e.Angebot = Angebotsart::Gebote;
        e.GeboteAnzahl = 3;
        e.MeinGebot = Betrag::lesen(gebot);
        e.zustand = Zustand::Auto;
        e.Status = u"Auto"_s;
        p.tabelle().setzen({e});
        p.lauf().Durchlauf();
        p.lauf().Durchlauf();
        QTRY_COMPARE(notizen().size(), 1);
        const Notiz n = notizen().at(0);
        QCOMPARE(n.überschrift, u"Gebot zu niedrig: Röhrenradio"_s);
        QCOMPARE(n.text, u"Ihr Maximalgebot von %1 EUR auf Auktion 110012345601 nimmt eBay nicht an: Das Mindestgebot "
                         "ist jetzt %2 EUR. Erhöhen Sie es mit „Gebot ändern“, bevor das Bieten beginnt."_s.arg(gebot,
                                                                                                                mindest));
        QCOMPARE(p.log().text().contains(u"Einstellung Gebotsschritte unlesbar"_s), unlesbar);
    }

    // Without a bus, or with a bus that has no notification service, the calls come back at
    // once; the event log says so once.
    void ohneDienst_data()
    {
        QTest::addColumn<bool>("mitBus");
        QTest::newRow("kein Session-D-Bus") << false;
        QTest::newRow("kein Dienst") << true;
    }
    void ohneDienst()
    {
        QFETCH(bool, mitBus);
        DbusmockBus ohneDienst(u"ohnedienst"_s);
        if (mitBus)
            QCOMPARE(ohneDienst.starten(u"timedated"_s, u"org.freedesktop.timedate1"_s), QString());
        const QDBusConnection bus = mitBus ? ohneDienst.verbindung()
                                           : QDBusConnection::connectToBus(u"unix:path=/nonexistent/palvaro"_s,
                                                                           u"keinbus"_s);
        const Einstellungen einstellungen;
        QTemporaryDir ordner;
        DebugLog log(m_uhr, ordner.filePath(u"fehlerM.txt"_s));
        {
            Benachrichtigung b(einstellungen, log, bus);
            b.gebotsausgang(u"110012345601"_s, u"Röhrenradio"_s, Zustand::Höchstbieter);
            b.anmeldungAbgewiesen(Statuscode::ZugangUngültig);
            QTRY_VERIFY(log.text().contains(u"Desktop-Benachrichtigungen nicht möglich: "_s));
            // The bus answers in order: once its answer to a later call is in, so are both errors.
            bus.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                    u"org.freedesktop.DBus"_s, u"GetId"_s));
            QCoreApplication::processEvents();
        }
        QCOMPARE(log.text().count(u"Desktop-Benachrichtigungen nicht möglich"_s), 1);
        QDBusConnection::disconnectFromBus(u"keinbus"_s);
    }

    // The menu item of "Einstellungen" switches them off and on, and a click on a notification
    // brings the main window out of the notification area.
    void schalterUndKlickImProgramm()
    {
        PalvaroFixture f(m_bus.adresse());
        Palvaro &p = *f.palvaro;
        p.anzeige()->EinstellungenLesen();
        QAction *schalter = p.anzeige()->Benachrichtigungen_M();
        QCOMPARE(schalter->text(), u"Desktop-Benachrichtigungen"_s);
        QVERIFY(schalter->isChecked());
        schalter->trigger();
        QVERIFY(!Einstellungen().lesen(Einstellung::Benachrichtigungen));
        Q_EMIT p.gebote().ausgang(u"110012345601"_s, u"Röhrenradio"_s, Zustand::Höchstbieter, QString());
        schalter->trigger();
        QVERIFY(Einstellungen().lesen(Einstellung::Benachrichtigungen));
        Q_EMIT p.gebote().ausgang(u"110012345602"_s, u"Plattenspieler"_s, Zustand::Überboten, QString());
        // Messages on one connection arrive in order: the one switched off would have come first.
        QTRY_COMPARE(notizen().size(), 1);
        QCOMPARE(notizen().at(0).überschrift, u"Überboten: Plattenspieler"_s);

        // The session and the clock: a clock left unset outside a bid phase is no news.
        const QString grund = u"Die Uhr wurde nicht gestellt: Zeitserver 127.0.0.1:1 antwortet nicht."_s;
        p.monitor().BietphaseAktiv = false;
        Q_EMIT p.internetTime().automatischNichtGestellt(grund);
        p.monitor().BietphaseAktiv = true;
        p.monitor().BietAuktionen = u"110012345602"_s;
        Q_EMIT p.internetTime().automatischNichtGestellt(grund);
        Q_EMIT p.sitzung()->anmeldungAbgewiesen(Statuscode::ZugangUngültig);
        QTRY_COMPARE(notizen().size(), 3);
        QCOMPARE(notizen().at(1).überschrift, u"Uhr vor dem Bieten nicht gestellt"_s);
        QCOMPARE(notizen().at(2).überschrift, u"eBay-Anmeldung abgewiesen"_s);

        p.anzeige()->show();
        p.anzeige()->InsInfobereich();
        QVERIFY(p.tray().ImTray);
        QVERIFY(!p.anzeige()->isVisible());
        QSignalSpy angeklickt(&p.benachrichtigung(), &Benachrichtigung::angeklickt);
        const uint nummer = letzteNummer();
        // Another program's notification, and another action of this one, are not its click.
        klicken(nummer + 1000, u"default"_s);
        klicken(nummer, u"andere"_s);
        klicken(nummer, u"default"_s);
        QTRY_VERIFY(!p.tray().ImTray);
        QVERIFY(p.anzeige()->isVisible());
        // The signals arrive in order, so the two before were seen and left alone.
        QCOMPARE(angeklickt.size(), 1);
    }
};

QTEST_MAIN(TstBenachrichtigung)
#include "tst_benachrichtigung.moc"
