#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The codes the control raises with StatusGeb; the host acts on them. Codes 4, 9, 15 and 17 to
// 19 are not used.
enum class Statuscode : qint16 {
    Abgemeldet = 0,
    ZurAnmeldung = 1,
    AnmeldungGesendet = 2,
    Angemeldet = 3,
    GebotGesetzt = 5,
    WartenAufBietzeit = 6,
    GebotBestätigen = 7,
    Höchstbieter = 8,
    KeineVerbindung = 10,
    ZugangUngültig = 11,
    Verifizierung = 12,
    CookiesGesperrt = 13,
    NeuEinloggen = 14,
    Überboten = 16,
    GebotBeendet = 20,
    AuktionBeendet = 21,
};

// Each status the control raises; some codes come with more than one text.
enum class Statusmeldung {
    LoginBusy,
    Ausgeloggt,
    ZurAnmeldung,
    AnmeldungGesendet,
    AnmeldungErfolgreich,
    GebotGesetzt,
    WartenAufBietzeit,
    GebotBestätigen,
    AuktionGewonnen,
    KeineVerbindung,
    ZugangUngültig,
    Verifizierung,
    CookiesGesperrt,
    NeuEinloggen,
    Überboten,
    FehlerBeimBieten,
    GebotGestoppt,
    AuktionBeendet,
    GebotClose,
};

struct Statuseintrag {
    Statusmeldung meldung;
    Statuscode code;
    const char16_t *text; // as the host shows it
    const char *bedeutung;
};

// The one table of statuses: code, text and meaning of each.
const Statuseintrag &Status(Statusmeldung meldung);

QString Statustext(Statusmeldung meldung);

// One status as the control reports it to its host, with what the host needs to act on it.
struct Statusbericht
{
    Statuscode code = Statuscode::Abgemeldet;
    QString text; // as the status line shows it
    qint32 ListIndex = 0;
    // Which status of the table; none for a pair outside it (such as the empty one StatusP
    // raises before any status).
    std::optional<Statusmeldung> meldung;
    // With Überboten: the site took the bid and another bidder's maximum is higher; otherwise
    // it refused the bid as too low.
    bool gebotAngenommen = false;
};

// The status a raised text and code stand for; none for a pair outside the table (such as the
// empty one StatusP raises before any status).
std::optional<Statusmeldung> StatusAus(const QString &text, qint16 code);
