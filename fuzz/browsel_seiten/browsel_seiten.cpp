// Any page text through the browser control's page recognition and the flows it starts, on the
// scripted engine: the first byte picks the situation of the control, the rest is the page.

#include "ie_kv.h"
#include "skriptmotor.h"
#include "uhr.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {
using namespace Qt::StringLiterals;

class StandUhr : public Uhr
{
public:
    QDateTime zeit = QDateTime(QDate(2024, 5, 10), QTime(23, 59, 58));
    QDateTime jetzt() const override { return zeit; }
};

const QString Pass = u"Pw-Fuzz#91"_s;

void Pruefen(bool bedingung)
{
    if (!bedingung)
        std::abort();
}

void Laufen(StandUhr &uhr, IE_Kv &kv, int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        uhr.zeit = uhr.zeit.addMSecs(90);
        if (kv.timeOut().isActive())
            kv.TimeOutTick();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    static int argc = 1;
    static char name[] = "browsel_seiten";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (groesse == 0)
        return 0;

    const quint8 lage = daten[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(daten + 1), qsizetype(groesse - 1));

    StandUhr uhr;
    QObject halter;
    SkriptMotor *motor = nullptr;
    IE_Kv kv(uhr, [&]() -> Motor * {
        motor = new SkriptMotor(&halter);
        return motor;
    });
    const int gebot = lage & 3;
    QStringList debug;
    QObject::connect(&kv, &IE_Kv::DebugSend, &halter, [&](const QString &z) { debug.append(z); });
    QObject::connect(&kv, &IE_Kv::StatusGeb, &halter, [&](const QString &, qint16 code, qint32 zeile) {
        Pruefen(code >= 0 && code <= 21 && code != 4 && code != 9 && code != 15 && (code < 17 || code > 19));
        Pruefen(zeile == (gebot ? 5 : 0));
    });
    kv.LoginDaten(u"ebay.test"_s, u"https://signin.ebay.test/ws2/eBayISAPI.dll?SignIn"_s, u"Fuzz_Mitglied"_s, Pass);
    kv.GebotDaten(u"http://offer.ebay.test/bid?item="_s, u"http://offer.ebay.test/bin?item="_s);

    // Bits 0-1: no bid, a bid ahead, a bid whose time has passed; bit 2: sign in by itself;
    // bit 3: the page comes a second time (after the bid form, after the confirmation).
    if (gebot == 0)
        kv.HtmlSet(u"http://my.<S>/MyeBay"_s, lage & 4, lage & 16, !(lage & 16));
    else
        kv.GebotSet(u"5001"_s, u"12,50"_s, uhr.jetzt().addSecs(gebot == 1 ? 3 : -3), false, 5);

    const int runden = (lage & 8) ? 3 : 1;
    for (int r = 0; r < runden; ++r) {
        if (!motor)
            break;
        motor->seiteLaden(text);
        Laufen(uhr, kv, 40);
    }
    Pruefen(kv.felder().BietSchritt >= 0 && kv.felder().BietSchritt <= 3);
    for (const QString &z : std::as_const(debug))
        Pruefen(!z.contains(Pass));
    kv.IEtrennen();
    return 0;
}
