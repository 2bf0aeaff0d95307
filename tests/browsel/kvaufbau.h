#pragma once

#include "ie_kv.h"
#include "skriptbrowser.h"
#include "testuhr.h"

#include <QList>
#include <QStringList>

// One control on the scripted engine and the standing clock, with everything it reported.
struct KvAufbau : SkriptBrowser
{
    struct Status
    {
        QString text;
        int code;
        int listIndex;
    };

    TestUhr uhr;
    // The engines outlive the control, so a test can still look at one the control let go.
    IE_Kv kv{uhr, [this, neu = fabrik()]() -> Motor * { return fabrikLiefert ? neu() : nullptr; }};
    bool fabrikLiefert = true;
    QList<Status> stati;
    QStringList debug;
    int complett = 0;
    // Every report in order: "S<code>" for a status, "C" for Complett.
    QStringList folge;

    static inline const QString Name = QStringLiteral("Palvaro_Tester");
    static inline const QString Pass = QStringLiteral("Ge#heim-7q");
    static inline const QString Anmeldung = QStringLiteral("https://signin.test/ws2/eBayISAPI.dll?SignIn");
    static inline const QString Bieten = QStringLiteral("http://offer.test/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item=");
    static inline const QString Sofort = QStringLiteral("http://offer.test/ws/eBayISAPI.dll?MfcISAPICommand=BinConfirm&fb=1&co_partnerid=&item=");

    KvAufbau()
    {
        QObject::connect(&kv, &IE_Kv::StatusGeb, &halter, [this](const QString &t, qint16 c, qint32 i) {
            stati.append({t, c, i});
            folge.append(QStringLiteral("S") + QString::number(c));
        });
        QObject::connect(&kv, &IE_Kv::Complett, &halter, [this] {
            ++complett;
            folge.append(QStringLiteral("C"));
        });
        QObject::connect(&kv, &IE_Kv::DebugSend, &halter, [this](const QString &t) { debug.append(t); });
        kv.LoginDaten(QStringLiteral("ebay.test"), Anmeldung, Name, Pass);
        kv.GebotDaten(Bieten, Sofort);
    }

    SkriptMotor &motor() { return *motoren.last(); }

    void vor(double sekunden) { uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000))); }

    // Lets time pass as the control's timer sees it: a tick every 90 ms while it runs.
    void laufen(double sekunden)
    {
        const QDateTime ende = uhr.jetzt().addMSecs(qRound64(sekunden * 1000));
        while (uhr.jetzt().addMSecs(90) <= ende) {
            vor(0.09);
            if (kv.timeOut().isActive())
                kv.TimeOutTick();
        }
        uhr.stellen(ende);
    }

    // A page arrives in full and is evaluated after its settle time.
    void seiteAuswerten(const QString &text, const QString &adresse = {})
    {
        motor().seiteLaden(text, adresse);
        laufen(0.7);
    }

    QList<int> codes() const
    {
        QList<int> c;
        for (const Status &s : stati)
            c.append(s.code);
        return c;
    }

    // The engine's calls since the given position, without the stops that go with every evaluation.
    QStringList aufrufeAb(qsizetype ab) const
    {
        QStringList a;
        for (const QString &x : motoren.last()->aufrufe.mid(ab)) {
            if (x != QStringLiteral("stoppen"))
                a.append(x);
        }
        return a;
    }
};
