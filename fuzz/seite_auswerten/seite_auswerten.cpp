// The item page parser on arbitrary page bytes: reading a page and writing it into a row in
// every bid state, with the account named or not, must neither crash nor leave the row broken.
//
// Input: the first byte chooses the row's state, the account name and the countdown; the
// rest is the page.

#include "anzeigeschalter.h"
#include "auktionstabelle.h"
#include "belegung.h"
#include "betrag.h"
#include "debuglog.h"
#include "kontowerte.h"
#include "loescher.h"
#include "seitenauswertung.h"
#include "testuhr.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir *ordner = nullptr;
const Zustand Zustände[] = {Zustand::Keiner,  Zustand::Manuell,   Zustand::Auto,         Zustand::Setzen,
                            Zustand::Warten,  Zustand::Bieten,    Zustand::Überboten,    Zustand::Höchstbieter};
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    ordner = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t wahl = data[0];
    const QString seite = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    TestUhr uhr;
    DebugLog log(uhr, ordner->filePath(QStringLiteral("fehlerM.txt")));
    log.setAusgabe(false);
    AuktionsTabelle tabelle;
    AuctionEntry zeile;
    zeile.AuktionsNr = QStringLiteral("110012345601");
    zeile.zustand = Zustände[wahl & 7];
    tabelle.setzen({zeile});
    struct : Belegung
    {
        bool belegt() const override { return false; }
    } frei;
    Kontowerte konto;
    konto.AuktionsUser = (wahl & 8) ? QStringLiteral("palvaro_tester") : QString();
    Anzeigeschalter schalter;
    schalter.CountdownAn = (wahl & 16) != 0;
    Löscher löscher;
    Seitenauswertung auswertung(uhr, tabelle, frei, konto, schalter, löscher, log);

    const std::optional<Seitenangaben> angaben = SeiteLesen(seite);
    if (angaben) {
        auswertung.Anwenden(*angaben, 1 + (wahl >> 6)); // rows 1 to 4: only row 1 exists
        const AuctionEntry &e = tabelle.zeile(1);
        if (e.zustand == Zustand::Höchstbieter && zeile.zustand != Zustand::Höchstbieter
            && angaben->Höchstbieter != QStringLiteral("palvaro_tester"))
            std::abort(); // only the account's own name makes it the high bidder
        if (e.Sofortkauf && !(angaben->PosSofort > 1 && angaben->PosSofort < angaben->PosBeschreibung))
            std::abort();
    }
    Betrag::lesen(seite.left(64));
    return 0;
}
